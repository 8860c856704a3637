#pragma once
// What the harness does to the modal UI a command opens: the next dialog or message box
// gets the button named by `answer` pressed (photographed first when the answer names a
// picture file); the next popup menu has its items written
// down (`menu-dump`) and then a command chosen (`choose`, by clicking the item) or is
// closed (`cancel-menu`). It watches from a timer of its own window, which every modal loop
// (message box, dialog, menu) keeps dispatching.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "kit/Wnd.h"

namespace host {

class CHostLog;

class CModalDriver : public CWnd {
 public:
  explicit CModalDriver(CHostLog& log);
  ~CModalDriver() override;

  BOOL Start();
  void Stop();
  void QueueAnswer(const std::string& button, const std::string& picture = {}) {
    answers_.push_back(Answer{button, picture});
  }
  void SetMenuDump(const std::string& path) { menuDump_ = path; }
  // A choose or cancel-menu still waiting for its menu when the next is given is an error:
  // the click meant to open that menu missed.
  void SetMenuChoice(UINT id);
  void SetMenuCancel();
  bool HasPendingAnswers() const { return !answers_.empty(); }

  // The menu-dump lines of a menu (exposed for tests).
  static std::string DescribeMenu(HMENU menu, int depth = 0);
  // Button text compared without case and '&'.
  static bool SameButtonText(const std::string& a, const std::string& b);

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  enum class Action { None, Choose, Cancel };
  struct Answer {
    std::string button;
    std::string picture;  // the dialog's picture is written here before it is answered
  };
  void OnTimer();
  bool HandleMenu();
  bool HandleMenuBar();
  void ForgetPendingAction();
  void EndChoice();
  // Logs why the choice cannot be made and closes the menu.
  void FailChoice(const std::string& why);
  bool HandleDialog();
  HWND FindOpenMenu(HWND after = nullptr) const;
  HWND MenuWindowOf(HMENU menu) const;
  HWND FindDialog() const;

  CHostLog& log_;
  std::deque<Answer> answers_;
  std::string menuDump_;
  Action menuAction_ = Action::None;
  UINT menuChoice_ = 0;
  // A choice inside a submenu: the item positions from the top menu down, clicked one per tick.
  std::vector<int> choicePath_;
  size_t choiceStep_ = 0;
  int choiceTicks_ = 0;  // ticks spent waiting for the submenu of the last click
  HMENU rootMenu_ = nullptr;
  HWND seenDialog_ = nullptr;
  int dialogTicks_ = 0;
  int menuTicks_ = 0;
};

}  // namespace host
