#pragma once
// The IDE stand-in in this process with the add-in connected, driven the way a user and the
// IDE drive it: files opened, typed into, saved and closed, windows activated by the IDE, by
// tab clicks and by keys, the commands of both context menus (their questions answered by a
// timer of this thread), the add-in unloaded and loaded again. Each action is also written
// down as the harness line that does the same in idehost.exe, so a run can be replayed.
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "addin/TSYAddIn.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "kit/ComPtr.h"
#include "support/Sandbox.h"

class CFolderTabCtrl;
class CFileTab;
class CGroupTab;

namespace stress {

constexpr char kAddInName[] = "TSY.TSY.1";

// Presses a button of every dialog or message box this thread shows and makes the choice of
// every popup menu it opens, from a thread timer that modal loops keep dispatching.
class ModalAnswers {
 public:
  ModalAnswers();
  ~ModalAnswers();
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

  // The next menu: the command id is posted to its owner unless it is grayed (0: cancelled).
  void ChooseInNextMenu(HWND owner, UINT id);
  // Buttons pressed are picked by this generator among those the dialog has, unless the
  // dialog has the preferred one (empty: none preferred).
  void SetRandom(std::mt19937* rng) { rng_ = rng; }
  void Prefer(const std::string& button) { preferred_ = button; }
  const std::string& Preferred() const { return preferred_; }
  // What happened since the last call: the buttons pressed, and whether the menu's command
  // was posted, in order.
  std::vector<std::string> TakePressed();
  bool MenuOpened() const { return menuSeen_; }
  bool MenuChosen() const { return menuChosen_; }
  // Dialogs that had to be pressed again or cancelled because a press did not close them.
  int Stuck() const { return stuck_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  void Tick();
  bool AnswerDialog();

  UINT_PTR timer_ = 0;
  std::mt19937* rng_ = nullptr;
  std::string preferred_;
  HWND menuOwner_ = nullptr;
  UINT menuId_ = 0;
  bool menuPending_ = false, menuSeen_ = false, menuChosen_ = false;
  HWND lastDialog_ = nullptr;
  int dialogTicks_ = 0;
  int strayMenuTicks_ = 0;
  int stuck_ = 0;
  std::vector<std::string> pressed_;
  bool ticking_ = false;
};

class Session {
 public:
  // folder: the session's files (created; it must be empty or absent).
  explicit Session(const std::string& folder);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the host and connects the add-in; FALSE when either fails.
  bool Start(bool connect = true);
  // firstTime: the IDE's bFirstTime (a first load adds the toolbar button).
  bool Connect(bool firstTime = true);
  // lastTime: the IDE's bLastTime (the add-in then closes every window, after telling).
  void Unload(bool lastTime = true);
  bool Connected() const { return connected_; }

  host::CIdeHost& Host() { return host_; }
  const std::string& Folder() const { return folder_; }
  std::string PathOf(const std::string& relative) const { return folder_ + "\\" + relative; }
  // Writes the file (and its folder) when it does not exist yet.
  void MakeFile(const std::string& relative);

  // ---- actions; each journals its harness line(s) ----
  host::CIdeWindow* Open(const std::string& relative);
  void Close(host::CIdeWindow* window);
  void NewWindow();
  void Type(const std::string& text);
  void Save();
  void SaveAs(const std::string& relative);
  void Activate(host::CIdeWindow* window);
  void ClickTab(CFolderTabCtrl* strip, int index);
  // The pointer onto the tab, then a click on the close box it shows.
  void ClickCloseBox(CFolderTabCtrl* strip, int index);
  // ctrl+tab (next MDI child) or ctrl+shift+tab.
  void NextWindowKey(bool previous);
  // Ctrl+Shift+T: the add-in's reopen command as its default key runs it.
  void ReopenKey();
  // Right-clicks the tab and chooses id from its menu; dialogs it opens get random answers.
  void MenuCommand(CFolderTabCtrl* strip, int index, UINT id);
  void Hover(CFolderTabCtrl* strip, int index);
  void ReloadAddIn();
  // Right-clicks the file tab and chooses the shell's command of that text (without '&')
  // from its "Shell Context Menu"; waits for the command's own thread, whose window (a
  // property sheet) is cancelled. False when the shell's menu has no such command.
  bool ShellCommand(CFileTab* strip, int index, const std::string& text);
  // Runs an add-in command as its key binding does (keys: the harness's name of that key).
  void AddInCommand(const std::string& name, const std::string& keys);
  // The same for a command without a default key: the replay binds the keystroke first
  // (keystroke: as the harness's bind writes it).
  void BoundCommand(const std::string& name, const std::string& keystroke, const std::string& keys);
  // A key pressed and let go at the focus, as the harness's key does (name: its name there).
  void Key(UINT vk, const std::string& name);
  // Typed at the focus, as the harness's type does into a list that has the focus.
  void TypeAtFocus(const std::string& text);
  // The tab dragged to just past the strip's far end (or its near end) and held there until
  // the strip has scrolled as far as it goes, then let go.
  void DragPastEnd(CFolderTabCtrl* strip, int index, bool farEnd);
  // The object-model call fails from now on, until ClearFault.
  void Fail(const std::string& call);
  void ClearFault(const std::string& call);
  // An event of the active window: a caption change (typing into an unmodified document,
  // saving a modified one), or a new window of a read-only document. False when no text
  // window is active.
  bool EventOnTheActiveWindow();

  // Dispatches what is queued until the queue stays empty.
  static void Settle();
  ModalAnswers& Answers() { return answers_; }
  std::mt19937& Random() { return rng_; }
  void Seed(unsigned seed) { rng_.seed(seed); }

  const std::vector<std::string>& Journal() const { return journal_; }
  void Note(const std::string& line) { journal_.push_back(line); }
  // The journal as a harness script run from the session folder (the files it opens must be
  // there as they were at the start).
  std::string ReplayScript(const std::string& header) const;
  // A caption relative to the session folder, as the script's activate and close take it.
  std::string RelativeCaption(host::CIdeWindow* window) const;

 private:
  // The frame-client point of a tab's middle ("click X Y" takes it); false without the tab.
  bool TabPoint(CFolderTabCtrl* strip, int index, POINT* strip_pt, POINT* frame_pt) const;
  void JournalAnswers(size_t insertAt);
  void PostKey(UINT vk, bool ctrl, bool shift);
  static std::string Quoted(const std::string& word);

  testing_support::RegistrySandbox sandbox_;
  std::string folder_;
  host::CIdeHost host_;
  kit::ComPtr<IDSAddIn> addIn_;
  bool connected_ = false;
  ModalAnswers answers_;
  std::mt19937 rng_;
  std::vector<std::string> journal_;
};

// Writes folder\\relative (and its folder) when it does not exist yet.
void MakeSessionFile(const std::string& folder, const std::string& relative);
// Deletes a folder with everything in it.
void RemoveTree(const std::string& folder);

// The strips' invariants against the host's windows; empty when they hold, else what broke.
// The add-in must be connected.
std::string CheckStrips(host::CIdeHost& host);

// The visible file strip of a group (null when none is shown).
CFileTab* ShownFileStrip(CGroupTab* groups);
// The connected add-in's group strip and its shown file strip (null when there is none).
CGroupTab* Groups();
CFileTab* Shown();
// Hovers a tab and lets the tip timer run until the tip is due, then leaves the strip.
void ShowTip(CFolderTabCtrl* strip, int index);

}  // namespace stress
