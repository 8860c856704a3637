#include "stress/StressSession.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "dialogs/SplashWnd.h"
#include "filetabs/FileTab.h"
#include "filetabs/TabTips.h"
#include "grouping/GroupRules.h"
#include "grouptabs/GroupTab.h"
#include "host/AddInManager.h"
#include "host/HostIds.h"
#include "host/IdeDocument.h"
#include "host/TextWindow.h"
#include "idelink/IdeLink.h"
#include "idelink/WindowRecord.h"
#include "kit/Handles.h"
#include "shell/FileShellMenu.h"
#include "shell/VerbThread.h"
#include "tabstrip/FolderTabItem.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace stress {

namespace {

// A timer without a window hands its callback nothing but the id, so this map leads from the id
// back to the object that set it.
std::map<UINT_PTR, ModalAnswers*>& Answerers() {
  static std::map<UINT_PTR, ModalAnswers*> answerers;
  return answerers;
}

// The request and the result of one search, carried through the enumeration's LPARAM.
struct ThreadWindow {
  const char* className;
  bool enabledOnly;
  HWND found;
};

BOOL CALLBACK FindVisible(HWND hwnd, LPARAM lp) {
  auto* want = reinterpret_cast<ThreadWindow*>(lp);
  char name[64] = {};
  ::GetClassNameA(hwnd, name, sizeof(name));
  const bool dialog = std::string(name) == "#32770";
  // A dialog is judged by whether it awaits an answer, which is not the same test as being
  // visible; menus and other classes need only be visible.
  const bool shown = dialog ? testing_support::IsDialogAwaitingAnswer(hwnd) : ::IsWindowVisible(hwnd);
  if (shown && std::string(name) == want->className && (!want->enabledOnly || ::IsWindowEnabled(hwnd))) {
    want->found = hwnd;
    // FALSE ends the enumeration, so found is the first match in the system's order.
    return FALSE;
  }
  return TRUE;
}

// Searches the calling thread's windows, so it has to run on the thread that owns the menus and
// dialogs. Null when nothing matches.
HWND FindThreadWindow(const char* className, bool enabledOnly = false) {
  ThreadWindow want{className, enabledOnly, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindVisible, reinterpret_cast<LPARAM>(&want));
  return want.found;
}

BOOL CALLBACK FindVisibleOfOtherThread(HWND hwnd, LPARAM lp) {
  DWORD process = 0;
  const DWORD thread = ::GetWindowThreadProcessId(hwnd, &process);
  if (process != ::GetCurrentProcessId() || thread == ::GetCurrentThreadId()) return TRUE;
  return FindVisible(hwnd, lp);
}

// A shell command's window (a property sheet) has a thread of its own.
HWND FindDialogOfOtherThread() {
  ThreadWindow want{"#32770", true, nullptr};
  ::EnumWindows(FindVisibleOfOtherThread, reinterpret_cast<LPARAM>(&want));
  return want.found;
}

// A button's text as the harness's answer names it: without '&'.
std::string Plain(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

// Parallel lists: texts[i] is the plain text of handles[i].
struct Buttons {
  std::vector<HWND> handles;
  std::vector<std::string> texts;
};

BOOL CALLBACK CollectButtons(HWND hwnd, LPARAM lp) {
  if (!testing_support::IsPushButton(hwnd) || !::IsWindowEnabled(hwnd)) return TRUE;
  char text[128] = {};
  ::GetWindowTextA(hwnd, text, sizeof(text));
  const std::string plain = Plain(text);
  // The buttons that close the dialog; others (the colour swatch) open more dialogs.
  static const char* const kClosing[] = {"Yes", "No", "OK", "Cancel"};
  for (const char* closing : kClosing) {
    if (_stricmp(plain.c_str(), closing) == 0) {
      auto* b = reinterpret_cast<Buttons*>(lp);
      b->handles.push_back(hwnd);
      b->texts.push_back(plain);
    }
  }
  return TRUE;
}

// The last time the main thread finished settling; the watchdog reads it.
std::atomic<DWORD> g_heartbeat{0};
// The thread whose windows the watchdog enumerates; set before the watchdog thread is created.
DWORD g_mainThread = 0;

// Every top-level window of the main thread, hidden ones too (a dialog not shown yet takes
// the drivers' presses as well). The text is read without sending the window a message: the
// main thread may be the one that does not answer.
BOOL CALLBACK PrintWindow(HWND hwnd, LPARAM) {
  char name[64] = {}, text[128] = {};
  wchar_t wide[128] = {};
  ::GetClassNameA(hwnd, name, sizeof(name));
  ::InternalGetWindowText(hwnd, wide, 128);
  ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
  std::fprintf(stderr, "  window %p %s \"%s\"%s%s owner %p\n", static_cast<void*>(hwnd), name, text,
               ::IsWindowVisible(hwnd) ? "" : " (hidden)", ::IsWindowEnabled(hwnd) ? "" : " (disabled)",
               static_cast<void*>(::GetWindow(hwnd, GW_OWNER)));
  return TRUE;
}

uintptr_t g_mainStackBase = 0;

// The code addresses on the main thread's stack (module+offset; addr2line on the module
// names the functions): where it waits while a dialog stays unanswered. The stack is copied
// while the thread is suspended, with no call that could wait for a lock it holds.
void PrintMainThreadStack() {
  static uintptr_t words[16 * 1024];
  HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, g_mainThread);
  if (!thread) return;
  size_t n = 0;
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  ::SuspendThread(thread);
  if (::GetThreadContext(thread, &context)) {
#if defined(__i386__)
    words[n++] = context.Eip;
    const uintptr_t sp = context.Esp;
#else
    words[n++] = context.Rip;
    const uintptr_t sp = context.Rsp;
#endif
    for (uintptr_t p = sp; p + sizeof(uintptr_t) <= g_mainStackBase && n < std::size(words);
         p += sizeof(uintptr_t))
      words[n++] = *reinterpret_cast<const uintptr_t*>(p);
  }
  ::ResumeThread(thread);
  ::CloseHandle(thread);
  std::fprintf(stderr, "  the main thread's code addresses, innermost first:");
  for (size_t i = 0; i < n; ++i) {
    MEMORY_BASIC_INFORMATION m{};
    if (!::VirtualQuery(reinterpret_cast<void*>(words[i]), &m, sizeof(m)) || m.Type != MEM_IMAGE ||
        !(m.Protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)))
      continue;
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(static_cast<HMODULE>(m.AllocationBase), path, MAX_PATH);
    const char* name = std::strrchr(path, '\\');
    std::fprintf(stderr, " %s+%lx", name ? name + 1 : path,
                 static_cast<unsigned long>(words[i] - reinterpret_cast<uintptr_t>(m.AllocationBase)));
  }
  std::fprintf(stderr, "\n");
}

struct StuckDialog {
  HWND hwnd = nullptr;
  DWORD since = 0;
  int presses = 0;
};

BOOL CALLBACK FindEnabledDialog(HWND hwnd, LPARAM lp) {
  // Sixteen bytes are enough: a longer class name is cut short but still differs from "#32770".
  char name[16] = {};
  ::GetClassNameA(hwnd, name, sizeof(name));
  if (std::string(name) != "#32770" || !testing_support::IsDialogAwaitingAnswer(hwnd) ||
      !::IsWindowEnabled(hwnd))
    return TRUE;
  *reinterpret_cast<HWND*>(lp) = hwnd;
  return FALSE;
}

// The button that ends a dialog without acting, as far as it has one: Cancel, No, OK, Yes
// (the first push button may open more: the about box's first is its web site's).
HWND ClosingButton(HWND dlg) {
  for (int id : {IDCANCEL, IDNO, IDOK, IDYES}) {
    HWND button = ::GetDlgItem(dlg, id);
    if (button && testing_support::IsPushButton(button) && ::IsWindowEnabled(button)) return button;
  }
  return nullptr;
}

// From the watchdog's thread: a dialog of the main thread left unanswered for 3 s (its
// timer starved by a stream of other messages) gets a closing button pressed by a posted
// click, which the dialog's loop takes before anything else; without one, Cancel is posted
// as Esc would. The first time a dialog needs it, what the main thread is doing is written.
void PressStuckDialog(StuckDialog& stuck) {
  HWND dlg = nullptr;
  ::EnumThreadWindows(g_mainThread, FindEnabledDialog, reinterpret_cast<LPARAM>(&dlg));
  if (!dlg || dlg != stuck.hwnd) {
    stuck = StuckDialog{dlg, ::GetTickCount()};
    return;
  }
  if (::GetTickCount() - stuck.since < 3000) return;
  std::fprintf(stderr, "the watchdog presses a dialog left unanswered for 3 s (%p)\n",
               static_cast<void*>(dlg));
  if (stuck.presses++ == 0) {
    ::EnumThreadWindows(g_mainThread, PrintWindow, 0);
    PrintMainThreadStack();
  }
  std::fflush(stderr);
  if (HWND button = ClosingButton(dlg))
    ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
  else
    ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  stuck.since = ::GetTickCount();
}

// A step that never ends (a modal loop nobody answers) ends the program with what is open,
// long before the test's time limit would, so the hang is seen for what it is.
void StartWatchdog() {
  static std::once_flag started;
  g_mainThread = ::GetCurrentThreadId();
  g_mainStackBase = reinterpret_cast<uintptr_t>(reinterpret_cast<NT_TIB*>(::NtCurrentTeb())->StackBase);
  g_heartbeat = ::GetTickCount();
  std::call_once(started, [] {
    std::thread([] {
      StuckDialog stuck;
      for (;;) {
        ::Sleep(200);
        PressStuckDialog(stuck);
        if (::GetTickCount() - g_heartbeat.load() < 90000) continue;
        std::fprintf(stderr, "a step has not ended for 90 s; the main thread's windows:\n");
        ::EnumThreadWindows(g_mainThread, PrintWindow, 0);
        PrintMainThreadStack();
        std::fflush(stderr);
        ::ExitProcess(3);
      }
    }).detach();
  });
}

}  // namespace

ModalAnswers::ModalAnswers() {
  // With no window the WM_TIMER goes to this thread's queue, and whichever loop is running
  // dispatches it: Settle's, a menu's or a dialog's. The object must be made on the thread that
  // pumps.
  timer_ = ::SetTimer(nullptr, 0, 10, OnTimer);
  Answerers()[timer_] = this;
}

ModalAnswers::~ModalAnswers() {
  ::KillTimer(nullptr, timer_);
  // A tick still queued after KillTimer finds no entry here, and OnTimer drops it instead of
  // calling a destroyed object.
  Answerers().erase(timer_);
}

// Must be called before the message that opens the menu, because that call does not return until
// the menu is closed. An id of 0 means that the next menu is closed with nothing chosen.
void ModalAnswers::ChooseInNextMenu(HWND owner, UINT id) {
  menuOwner_ = owner;
  menuId_ = id;
  menuPending_ = true;
  menuSeen_ = menuChosen_ = false;
}

// Hands the list over and leaves it empty, so a press is journaled once.
std::vector<std::string> ModalAnswers::TakePressed() {
  std::vector<std::string> out;
  out.swap(pressed_);
  return out;
}

void CALLBACK ModalAnswers::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Answerers().find(id);
  if (it != Answerers().end()) it->second->Tick();
}

void ModalAnswers::Tick() {
  // A tick dispatched while another is still at work does nothing.
  if (ticking_) return;
  ticking_ = true;
  // "#32768" is the system's window class for menus.
  HWND openMenu = FindThreadWindow("#32768");
  // A menu nobody asked for (the choice went to an earlier one) is closed after a while.
  strayMenuTicks_ = openMenu && !menuPending_ ? strayMenuTicks_ + 1 : 0;
  // More than 30 ticks of 10 ms, so about a third of a second. An armed choice keeps the count at
  // zero, since the block below then closes the menu at its first tick.
  if (strayMenuTicks_ > 30) {
    ::EndMenu();
    ++stuck_;
    strayMenuTicks_ = 0;
  }
  if (menuPending_) {
    if (HWND menuWindow = openMenu) {
      auto menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
      // Read before the menu is ended, while its handle is certainly valid. The value is -1 when
      // there is no menu, when the id is 0 or when the menu has no such item; in these cases
      // nothing is posted.
      const UINT state = menu && menuId_ ? ::GetMenuState(menu, menuId_, MF_BYCOMMAND) : UINT(-1);
      menuSeen_ = true;
      // Cleared whether or not the item can be chosen: one request is used up by one menu.
      menuPending_ = false;
      ::EndMenu();
      // A grayed item cannot be clicked: the menu only closes.
      if (state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED))) {
        ::PostMessageA(menuOwner_, WM_COMMAND, menuId_, 0);
        menuChosen_ = true;
      }
    }
  }
  AnswerDialog();
  ticking_ = false;
}

bool ModalAnswers::AnswerDialog() {
  // The enabled one: a dialog that opened another over itself is disabled until it closes.
  HWND dlg = FindThreadWindow("#32770", true);
  if (!dlg) dlg = FindDialogOfOtherThread();
  if (!dlg) {
    lastDialog_ = nullptr;
    return false;
  }
  if (dlg == lastDialog_) {
    // Still there: a press that did not close it (a click that came too early, a button
    // that only asks again) is repeated; one with no button to press is cancelled.
    if (++dialogTicks_ < 30) return false;
    ++stuck_;
  }
  dialogTicks_ = 0;
  lastDialog_ = dlg;
  Buttons b;
  ::EnumChildWindows(dlg, CollectButtons, reinterpret_cast<LPARAM>(&b));
  if (b.handles.empty()) {
    ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    return true;
  }
  size_t pick = rng_ ? std::uniform_int_distribution<size_t>(0, b.handles.size() - 1)(*rng_) : 0;
  for (size_t i = 0; i < b.texts.size(); ++i)
    if (!preferred_.empty() && _stricmp(b.texts[i].c_str(), preferred_.c_str()) == 0) pick = i;
  pressed_.push_back(b.texts[pick]);
  ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(b.handles[pick]), BN_CLICKED),
                 reinterpret_cast<LPARAM>(b.handles[pick]));
  return true;
}

Session::Session(const std::string& folder) : folder_(folder) {
  StartWatchdog();
  ::CreateDirectoryA(folder_.c_str(), nullptr);
  // The dialogs' answers draw from the session's own generator, so they belong to the same random
  // sequence as whatever else uses it.
  answers_.SetRandom(&rng_);
}

Session::~Session() {
  if (host_.IsRunning()) {
    // The add-in goes while the host still runs, and the last Settle drains what both have posted.
    Unload();
    host_.Shutdown(FALSE);
  }
  Settle();
}

// With connect false the host runs alone and the result tells only that it started.
bool Session::Start(bool connect) {
  // Both settings are reached through free functions and not through this object, so they are put
  // back before the host starts and an earlier session does not colour this one.
  ClearTabColorMemory();
  SetDefaultTabTextColor(0);
  host::HostOptions options;
  options.loadPackages = false;
  // The host loads no add-in by itself; Connect hands it the instance this session holds.
  options.loadAddIns = false;
  // The frame idehost.exe makes, so the replay's clicks land where these did.
  if (!host_.Start(options)) return false;
  Settle();
  return !connect || Connect();
}

bool Session::Connect(bool firstTime) {
  addIn_ = kit::ComPtr<IDSAddIn>(static_cast<IDSAddIn*>(new CTSYAddIn()));
  connected_ = host_.AddIns().Connect(addIn_.get(), kAddInName, firstTime ? TRUE : FALSE) != 0;
  // The splash would sit over the frame for three seconds and take the dialogs' place.
  if (HWND splash = CTSYAddIn::Splash().m_hWnd) {
    // Wine's static control keeps the bitmap it loaded from the dialog template when it is
    // destroyed (Windows frees it): freed here, so handle counts see the add-in's own.
    HWND picture = ::GetDlgItem(splash, CSplashWnd::kPictureId);
    // Asked for while the picture control exists; after DestroyWindow there is no window left to
    // answer.
    const auto bitmap = reinterpret_cast<HGDIOBJ>(::SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ::DestroyWindow(splash);
    if (bitmap) ::DeleteObject(bitmap);
  }
  Settle();
  return connected_;
}

void Session::Unload(bool lastTime) {
  // The add-in may already be gone from the host, so a second Unload only clears the members and
  // settles.
  if (host_.AddIns().IsLoaded(kAddInName)) host_.AddIns().Unload(kAddInName, lastTime ? TRUE : FALSE);
  // The session's own reference is released after the host has disconnected the add-in.
  addIn_.reset();
  connected_ = false;
  Settle();
}

void Session::ReloadAddIn() {
  // The place before the unload line, where the answers to the questions of the disconnection have
  // to go.
  const size_t at = journal_.size();
  Note(std::string("unload-addin ") + kAddInName);
  Unload();
  JournalAnswers(at);  // the last disconnection tells about the windows it closes
  Note(std::string("load-addin ") + kAddInName);
  Connect();
  // idehost.exe shows the splash over the frame for three seconds after a connection.
  Note("wait 3300");
}

void Session::MakeFile(const std::string& relative) {
  MakeSessionFile(folder_, relative);
}

// Creates the last folder level of the path only: for "sub\a.cpp" it makes sub under folder, while
// folder itself must exist. A file that is already there keeps its contents.
void MakeSessionFile(const std::string& folder, const std::string& relative) {
  const std::string path = folder + "\\" + relative;
  const size_t slash = path.rfind('\\');
  if (slash != std::string::npos) ::CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
  if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  // Binary mode, so the "\r\n" is written as it stands.
  std::ofstream(path, std::ios::binary) << "// " << relative << "\r\n";
}

// Deletes depth first, because RemoveDirectory takes only an empty folder. The read-only attribute
// is cleared before each delete, which would fail otherwise, and the search handle is closed
// before the folder is removed, since it would keep the folder in use. A missing folder is passed
// over silently.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found{};
  HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Without this the recursion would enter the same folder again through "." and climb out of
      // it through "..".
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(path.c_str());
      }
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
  }
  ::RemoveDirectoryA(folder.c_str());
}

void Session::Settle() {
  // Bounded: a window that keeps posting to itself must not hold the test for ever.
  const DWORD start = ::GetTickCount();
  // Two empty passes in a row end it, with the time slice given up in between so that other
  // threads can post. The limit is tested between messages: a modal loop entered from
  // DispatchMessage is not cut short by it and depends on the timer's answers and the watchdog.
  for (int quiet = 0; quiet < 2 && ::GetTickCount() - start < 10000;) {
    MSG msg;
    bool any = false;
    while (::GetTickCount() - start < 10000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    quiet = any ? 0 : quiet + 1;
    if (!any) ::Sleep(0);
  }
  // Reached only when no modal loop holds the thread any more, which is what makes it a sign of
  // life.
  g_heartbeat = ::GetTickCount();
}

// Words with blanks, quotes or backslashes are quoted and escaped: sub\a.h becomes "sub\\a.h",
// while a.h stays bare. An empty word becomes "" so that the argument does not vanish.
std::string Session::Quoted(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"\\") == std::string::npos) return word;
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Cuts the session's folder off, so the journal also fits a replay in another folder. Case is
// ignored: with folder C:\s, the caption C:\S\a.h gives a.h. Other captions are returned whole.
std::string Session::RelativeCaption(host::CIdeWindow* window) const {
  const std::string caption = window->GetWindowText();
  const std::string prefix = folder_ + "\\";
  if (caption.size() > prefix.size() && _strnicmp(caption.c_str(), prefix.c_str(), prefix.size()) == 0)
    return caption.substr(prefix.size());
  return caption;
}

// insertAt is the journal's size before the command was noted. If "save" went in at 5 and Yes was
// pressed, "answer Yes" takes place 5 and "save" moves to 6.
void Session::JournalAnswers(size_t insertAt) {
  // The harness queues answers before the command that asks.
  std::vector<std::string> lines;
  for (const std::string& button : answers_.TakePressed()) lines.push_back("answer " + Quoted(button));
  journal_.insert(journal_.begin() + static_cast<std::ptrdiff_t>(insertAt), lines.begin(), lines.end());
}

host::CIdeWindow* Session::Open(const std::string& relative) {
  // Making the file leaves no line in the journal, so a replay needs it in its folder beforehand.
  MakeFile(relative);
  const size_t at = journal_.size();
  Note("open " + Quoted(relative));
  host::CIdeWindow* w = host_.OpenFile(PathOf(relative));
  Settle();
  JournalAnswers(at);
  return w;
}

void Session::Close(host::CIdeWindow* window) {
  const size_t at = journal_.size();
  // The caption is read first, as the window may not outlive the message below.
  Note("close " + Quoted(RelativeCaption(window)));
  ::SendMessageA(window->m_hWnd, WM_CLOSE, 0, 0);
  Settle();
  JournalAnswers(at);
}

void Session::NewWindow() {
  Note("new-window");
  ::SendMessageA(host_.MainFrame(), WM_COMMAND, host::ID_WINDOW_NEW, 0);
  Settle();
}

void Session::Type(const std::string& text) {
  host::CIdeWindow* w = host_.ActiveWindow();
  auto* tw = dynamic_cast<host::CTextWindow*>(w);
  // The replay's keys change nothing in a read-only document's edit.
  if (!tw || (::GetWindowLongA(tw->Edit(), GWL_STYLE) & ES_READONLY)) return;
  Note("type " + Quoted(text));
  ::SendMessageA(tw->Edit(), EM_SETSEL, 0, 0);
  ::SendMessageA(tw->Edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  Settle();
}

void Session::Save() {
  const size_t at = journal_.size();
  Note("save");
  ::SendMessageA(host_.MainFrame(), WM_COMMAND, host::ID_FILE_SAVE, 0);
  Settle();
  JournalAnswers(at);
}

void Session::SaveAs(const std::string& relative) {
  host::CIdeWindow* w = host_.ActiveWindow();
  // A refused call leaves neither a folder nor a journal line.
  if (!w || !w->Document()) return;
  const std::string path = PathOf(relative);
  const size_t slash = path.rfind('\\');
  ::CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
  const size_t at = journal_.size();
  Note("save-as " + Quoted(relative));
  host_.SaveDocumentAs(w->Document(), path);
  Settle();
  JournalAnswers(at);
}

void Session::Activate(host::CIdeWindow* window) {
  Note("activate " + Quoted(RelativeCaption(window)));
  host_.Activate(window);
  Settle();
}

// Finds the middle of a tab in two systems: strip_pt in the strip's client area for the messages
// sent here, frame_pt in the frame's client area for the journal. A tab from 10 to 50 gives x 30.
// On false frame_pt is untouched, though strip_pt may have been set.
bool Session::TabPoint(CFolderTabCtrl* strip, int index, POINT* strip_pt, POINT* frame_pt) const {
  RECT r{};
  if (!strip || !strip->GetTabRect(&r, index)) return false;
  *strip_pt = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // A real click reaches only a tab the strip shows there (not one scrolled away or under
  // the scroll buttons).
  const RECT client = strip->GetClientRect();
  if (!::PtInRect(&client, *strip_pt) || strip->TabFromPoint(strip_pt->x, strip_pt->y) != index) return false;
  // With no child at the point the call returns the strip itself, so another handle means that a
  // child window covers the tab.
  if (HWND child = ::ChildWindowFromPointEx(strip->m_hWnd, *strip_pt, CWP_SKIPINVISIBLE);
      child && child != strip->m_hWnd)
    return false;
  *frame_pt = *strip_pt;
  ::MapWindowPoints(strip->m_hWnd, host_.MainFrame(), frame_pt, 1);
  return true;
}

void Session::ClickTab(CFolderTabCtrl* strip, int index) {
  POINT at{}, frame{};
  if (!TabPoint(strip, index, &at, &frame)) return;
  Note("click " + std::to_string(frame.x) + " " + std::to_string(frame.y));
  // Kept apart from the strip object, because handling the button press may destroy the strip.
  const HWND hwnd = strip->m_hWnd;
  ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  if (::IsWindow(hwnd)) ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Settle();
}

void Session::ClickCloseBox(CFolderTabCtrl* strip, int index) {
  POINT at{}, frame{};
  if (!TabPoint(strip, index, &at, &frame)) return;
  const HWND hwnd = strip->m_hWnd;
  ::SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  RECT box{};
  if (!strip->GetCloseBoxRect(index, &box)) return;
  POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  POINT inFrame = middle;
  ::MapWindowPoints(hwnd, host_.MainFrame(), &inFrame, 1);
  const size_t mark = journal_.size();
  Note("click " + std::to_string(inFrame.x) + " " + std::to_string(inFrame.y));
  ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
  if (::IsWindow(hwnd)) ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
  Settle();
  JournalAnswers(mark);
}

void Session::ReopenKey() {
  const auto* command = host_.AddIns().FindCommand("TSYReopenClosed");
  if (!command) return;
  const size_t at = journal_.size();
  Note("key ctrl+shift+t");
  host_.AddIns().InvokeCommand(command->id);
  Settle();
  JournalAnswers(at);
}

void Session::NextWindowKey(bool previous) {
  Note(previous ? "key ctrl+shift+tab" : "key ctrl+tab");
  PostKey(VK_TAB, true, previous);
}

void Session::Key(UINT vk, const std::string& name) {
  const size_t at = journal_.size();
  Note("key " + name);
  PostKey(vk, false, false);
  JournalAnswers(at);
}

void Session::PostKey(UINT vk, bool ctrl, bool shift) {
  // The keys as the harness presses them: the thread's key state with the modifiers down
  // and the key to the focus, so the host's accelerators and MDI keys take it.
  BYTE saved[256] = {}, pressed[256] = {};
  ::GetKeyboardState(saved);
  std::copy(std::begin(saved), std::end(saved), std::begin(pressed));
  if (ctrl) pressed[VK_CONTROL] = pressed[VK_LCONTROL] = 0x80;
  if (shift) pressed[VK_SHIFT] = pressed[VK_LSHIFT] = 0x80;
  ::SetKeyboardState(pressed);
  HWND focus = ::GetFocus();
  if (!focus && host_.ActiveWindow()) focus = host_.ActiveWindow()->m_hWnd;
  const UINT scan = ::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  ::PostMessageA(focus, WM_KEYDOWN, vk, 1 | (scan << 16));
  ::PostMessageA(focus, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
  Settle();
  ::SetKeyboardState(saved);
}

void Session::TypeAtFocus(const std::string& text) {
  Note("type " + Quoted(text));
  const HWND focus = ::GetFocus();
  for (char c : text) ::PostMessageA(focus, WM_CHAR, static_cast<unsigned char>(c), 1);
  Settle();
}

void Session::DragPastEnd(CFolderTabCtrl* strip, int index, bool farEnd) {
  POINT from{}, frame{};
  if (!TabPoint(strip, index, &from, &frame)) return;
  const RECT client = strip->GetClientRect();
  // Two pixels past the end, across from the middle: still over a window of the IDE (the
  // frame's border or the group strip), where the replay's pointer gets its moves.
  POINT to = from;
  if (strip->IsVertical())
    to.y = farEnd ? client.bottom + 2 : client.top - 3;
  else
    to.x = farEnd ? client.right + 2 : client.left - 3;
  POINT toFrame = to;
  ::MapWindowPoints(strip->m_hWnd, host_.MainFrame(), &toFrame, 1);
  const size_t at = journal_.size();
  // Held for long enough that the replay's strip, one tab per 30-150 ms, gets to its end too.
  Note("drag " + std::to_string(frame.x) + " " + std::to_string(frame.y) + " " + std::to_string(toFrame.x) +
       " " + std::to_string(toFrame.y) + " 3000");
  const HWND hwnd = strip->m_hWnd;
  ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  for (int i = 1; i <= 8 && ::IsWindow(hwnd); ++i) {
    const POINT p{from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8};
    ::SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  // The strip's scrolling timer, tick by tick, until a tick scrolls no more.
  for (int tick = 0; tick < 200 && ::IsWindow(hwnd); ++tick) {
    const int first = strip->GetFirstVisible();
    ::SendMessageA(hwnd, WM_TIMER, CFolderTabCtrl::kDragScrollTimerId, 0);
    if (strip->GetFirstVisible() == first) break;
  }
  if (::IsWindow(hwnd)) ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  Settle();
  JournalAnswers(at);
}

void Session::MenuCommand(CFolderTabCtrl* strip, int index, UINT id) {
  POINT at{}, frame{};
  if (!TabPoint(strip, index, &at, &frame)) return;
  const size_t choiceAt = journal_.size();
  Note("rclick " + std::to_string(frame.x) + " " + std::to_string(frame.y));
  answers_.ChooseInNextMenu(strip->m_hWnd, id);
  // The menu runs its own loop inside this call; the chosen command arrives afterwards.
  ::SendMessageA(strip->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  Settle();
  // A line beginning with # is how the script carries remarks. "cancel-menu" stands for a menu
  // that opened but had the item grayed or lacked it.
  std::string choice = "# no menu opened";
  if (answers_.MenuOpened()) choice = answers_.MenuChosen() ? "choose " + std::to_string(id) : "cancel-menu";
  // Choice and answers both go in at choiceAt, the answers last, so they end up first: "answer
  // Yes", "choose 5", "rclick 30 10".
  journal_.insert(journal_.begin() + static_cast<std::ptrdiff_t>(choiceAt), choice);
  // Clears what was seen and chosen, hence after both were read. It also leaves a request with id
  // 0 armed, so a menu that opens unasked later is closed at once.
  answers_.ChooseInNextMenu(nullptr, 0);
  JournalAnswers(choiceAt);
}

bool Session::ShellCommand(CFileTab* strip, int index, const std::string& text) {
  CIdeLink* link = TheMDIClientHook().m_pLink;
  const HWND window = strip ? strip->GetTabWindow(index) : nullptr;
  if (!link || !window) return false;
  // The ids the strip's menu will have: the shell's menu for the same file, built alike.
  kit::unique_hmenu probe(::CreatePopupMenu());
  ::AppendMenuA(probe.get(), MF_STRING, 1, "Not Available");
  CFileShellMenu shellMenu(strip->m_hWnd, link->DocumentFullName(window));
  shellMenu.BuildMenu(probe.get());
  UINT id = 0;
  for (int i = 0; i < ::GetMenuItemCount(probe.get()); ++i) {
    char item[128] = {};
    ::GetMenuStringA(probe.get(), static_cast<UINT>(i), item, sizeof(item), MF_BYPOSITION);
    if (Plain(item) == text) id = ::GetMenuItemID(probe.get(), i);
  }
  if (id < ID_SHELL_FIRST || id > ID_SHELL_LAST) return false;
  const size_t at = journal_.size();
  const std::string preferred = answers_.Preferred();
  answers_.Prefer("Cancel");
  MenuCommand(strip, index, id);
  for (int i = 0; i < 200 && !shell::WaitForVerbThreads(0); ++i) {
    Settle();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  answers_.Prefer(preferred);
  JournalAnswers(at);
  // The sheet had no owner: once it is gone the replay's desktop may leave no window of the
  // IDE active, and the next real keys would go nowhere. The user clicks back into the IDE
  // (its status bar, where a click does nothing else); this session's keys reach the focus
  // without it.
  if (HWND bar = ::FindWindowExA(host_.MainFrame(), nullptr, STATUSCLASSNAMEA, nullptr)) {
    RECT r{};
    ::GetWindowRect(bar, &r);
    ::MapWindowPoints(nullptr, host_.MainFrame(), reinterpret_cast<POINT*>(&r), 2);
    Note("wait 300");
    Note("click " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
  }
  return true;
}

void Session::AddInCommand(const std::string& name, const std::string& keys) {
  const host::CAddInManager::Command* command = host_.AddIns().FindCommand(name);
  if (!command) return;
  const size_t at = journal_.size();
  Note("key " + keys);
  host_.AddIns().InvokeCommand(command->id);
  Settle();
  JournalAnswers(at);
}

void Session::BoundCommand(const std::string& name, const std::string& keystroke, const std::string& keys) {
  Note("bind " + keystroke + " " + name);
  AddInCommand(name, keys);
}

void Session::Fail(const std::string& call) {
  Note("fail " + call);
  host_.FailCall(call);
}

void Session::ClearFault(const std::string& call) {
  // The harness has no command that clears a fault: one due after a billion calls never is.
  Note("fail " + call + " 1000000000");
  host_.ClearFaults();
}

bool Session::EventOnTheActiveWindow() {
  host::CIdeWindow* w = host_.ActiveWindow();
  auto* text = dynamic_cast<host::CTextWindow*>(w);
  if (!text || !w->Document()) return false;
  if (::GetWindowLongA(text->Edit(), GWL_STYLE) & ES_READONLY)
    NewWindow();  // no key changes a read-only document: a window opens instead
  else if (w->Document()->IsModified())
    Save();
  else
    Type("x");
  return true;
}

void Session::Hover(CFolderTabCtrl* strip, int index) {
  POINT at{}, frame{};
  if (!TabPoint(strip, index, &at, &frame)) return;
  Note("hover " + std::to_string(frame.x) + " " + std::to_string(frame.y));
  // The ticks below are sent and not waited for, so the tip comes due without real time passing;
  // the loop stops if the strip is destroyed meanwhile.
  strip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  // The tip timer's ticks until the tip is due, so the next steps meet it shown.
  for (int tick = 0; tick <= tabtips::kDelayTicks && ::IsWindow(strip->m_hWnd); ++tick)
    strip->SendMessage(WM_TIMER, CTabHoverTip::kTimerId, 0);
  Settle();
}

std::string Session::ReplayScript(const std::string& header) const {
  std::ostringstream out;
  std::istringstream lines(header);
  // A header of several lines, such as a failure text, becomes one remark per line, so none of it
  // runs as a command.
  for (std::string line; std::getline(lines, line);) out << "# " << line << "\r\n";
  out << "wait 3300\r\n";  // the splash of the start-up connection
  for (const std::string& line : journal_) out << line << "\r\n";
  return out.str();
}

CFileTab* ShownFileStrip(CGroupTab* groups) {
  for (const auto& [key, strip] : groups->GetGroups())
    if (strip && strip->IsWindowVisible()) return strip.get();
  return nullptr;
}

// The group a window belongs to in the group strip's mode, worked out from the host's side:
// its name, or its document's folder.
static std::string ExpectedGroup(const CGroupTab& groups, host::CIdeWindow& window, const std::string& name) {
  switch (groups.GetGrouping()) {
    case grouping::GM_FILE_KIND:
      return grouping::KindKey(name, groups.GetFileKinds());
    case grouping::GM_FOLDER: {
      const host::CIdeDocument* doc = window.Document();
      const std::string path = doc && !doc->Path().empty() ? doc->Path() : window.GetWindowText();
      const size_t slash = path.rfind('\\');
      return grouping::FolderKey(slash == std::string::npos ? std::string() : path.substr(0, slash));
    }
    default:
      return CWindowRecord::GroupKeyOf(name);
  }
}

std::string CheckStrips(host::CIdeHost& host) {
  CMDIClientHook& hook = TheMDIClientHook();
  CGroupTab* groups = hook.m_pGroupTab.get();
  if (!groups) return "no group strip";
  std::ostringstream why;

  const auto& map = groups->GetGroups();
  if (groups->GetTabCount() != static_cast<int>(map.size()))
    why << groups->GetTabCount() << " group tabs for " << map.size() << " groups; ";
  std::multiset<std::string> tabKeys;
  for (int i = 0; i < groups->GetTabCount(); ++i) tabKeys.insert(groups->KeyOfTab(i));
  for (const auto& [key, strip] : map) {
    if (tabKeys.count(key) != 1) why << "group " << key << " has " << tabKeys.count(key) << " tabs; ";
    if (!strip) {
      why << "group " << key << " has no file strip; ";
      continue;
    }
    if (strip->GetTabCount() == 0) why << "the strip of " << key << " is empty; ";
  }

  const std::vector<host::CIdeWindow*> windows = host.Windows();
  int tabs = 0;
  for (const auto& [key, strip] : map) tabs += strip ? strip->GetTabCount() : 0;
  if (tabs != static_cast<int>(windows.size()))
    why << tabs << " file tabs for " << windows.size() << " windows; ";
  for (host::CIdeWindow* w : windows) {
    const std::string name = CWindowRecord::NameOf(w->GetWindowText());
    const std::string key = ExpectedGroup(*groups, *w, name);
    if (groups->GetWindowGroup(w->m_hWnd) != key)
      why << "\"" << name << "\" filed under " << groups->GetWindowGroup(w->m_hWnd) << " not " << key << "; ";
    CFileTab* strip = groups->GetFileStrip(key);
    const int tab = strip ? strip->FindTab(w->m_hWnd) : -1;
    if (tab < 0) {
      why << "\"" << name << "\" has no tab in " << key << "; ";
      continue;
    }
    if (strip->GetTabText(tab) != name)
      why << "tab \"" << strip->GetTabText(tab) << "\" for \"" << name << "\"; ";
  }
  // A tip shows only for a tab its strip has, on a strip that is shown.
  auto checkTip = [&why](const char* what, CIdeTabStrip* strip) {
    HWND tip = strip ? strip->GetTipWindow() : nullptr;
    if (!tip || !::IsWindowVisible(tip)) return;
    const int hover = strip->GetHoverTab();
    if (hover < 0 || hover >= strip->GetTabCount())
      why << "a tip shows for tab " << hover << " of " << what << " with " << strip->GetTabCount()
          << " tabs; ";
    if (!strip->IsWindowVisible()) why << "a tip shows for hidden " << what << "; ";
  };
  checkTip("the group strip", groups);
  for (const auto& [key, strip] : map) checkTip(("the strip of " + key).c_str(), strip.get());
  if (hook.GetViewHookCount() != windows.size())
    why << hook.GetViewHookCount() << " window records for " << windows.size() << " windows; ";

  int shown = 0;
  for (const auto& [key, strip] : map) shown += strip && strip->IsWindowVisible() ? 1 : 0;
  host::CIdeWindow* active = host.ActiveWindow();
  if (!windows.empty()) {
    if (shown != 1) why << shown << " file strips shown; ";
    const std::string key =
        active ? ExpectedGroup(*groups, *active, CWindowRecord::NameOf(active->GetWindowText())) : "";
    CFileTab* strip = active ? groups->GetFileStrip(key) : nullptr;
    if (!active) {
      why << "no active window; ";
    } else if (strip) {
      if (!strip->IsWindowVisible()) why << "the active window's strip " << key << " is hidden; ";
      if (strip->GetCurrentWindow() != active->m_hWnd)
        why << "the current tab of " << key << " is \""
            << (strip->GetCurTab() >= 0 ? strip->GetTabText(strip->GetCurTab()) : std::string("(none)"))
            << "\", not the active \"" << CWindowRecord::NameOf(active->GetWindowText()) << "\"; ";
      const int cur = groups->GetCurTab();
      if (cur < 0 || groups->KeyOfTab(cur) != key)
        why << "the current group tab is " << (cur >= 0 ? groups->GetTabText(cur) : std::string("(none)"))
            << ", not " << key << "; ";
      // In MRU order the most recently used tab is the one at the far end, unless it is
      // pinned: pinned tabs keep their places at the start in every order.
      for (const CFolderTabCtrl* s :
           {static_cast<const CFolderTabCtrl*>(strip), static_cast<const CFolderTabCtrl*>(groups)})
        if (s->GetTabOrder() == TO_MRU_RIGHTMOST && s->GetCurTab() != s->GetTabCount() - 1 &&
            !s->IsTabPinned(s->GetCurTab()))
          why << "in MRU order the current tab of " << (s == groups ? std::string("the group strip") : key)
              << " is not the last; ";
      for (int i = 0; i < strip->GetTabCount(); ++i)
        if (!strip->GetTabAt(i)->IsPinned() != !strip->IsTabPinned(i))
          why << "tab " << i << " of " << key << " is pinned out of the pinned tabs' place; ";
    }
  } else if (shown != 0) {
    why << shown << " group file strips shown without a window; ";
  }
  return why.str();
}

CGroupTab* Groups() {
  return TheMDIClientHook().m_pGroupTab.get();
}

// Null when there is no group strip, and also when none of its file strips is visible.
CFileTab* Shown() {
  return Groups() ? ShownFileStrip(Groups()) : nullptr;
}

// Sends the same move and ticks as Hover, but journals nothing, does not ask whether the tab is in
// view and pumps no messages. The closing WM_MOUSELEAVE tells the strip that the pointer has gone.
void ShowTip(CFolderTabCtrl* strip, int index) {
  RECT r{};
  if (!strip || !strip->GetTabRect(&r, index)) return;
  strip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  for (int tick = 0; tick <= tabtips::kDelayTicks; ++tick)
    strip->SendMessage(WM_TIMER, CTabHoverTip::kTimerId, 0);
  strip->SendMessage(WM_MOUSELEAVE, 0, 0);
}

}  // namespace stress
