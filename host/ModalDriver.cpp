/*
 * Finds open popup menus and modal dialogs by polling, and works on them with simulated clicks and
 * posted messages. A timer tick does one small step and returns, because the modal loop being
 * driven has to run before that step takes effect. Progress is therefore kept in members between
 * ticks: the path and step of a menu choice, the dialog last seen, and tick counters that serve as
 * timeouts. Requests are only stored when made, so they must be in place when the menu or dialog
 * opens, or within the few ticks of patience after it. Dialogs are looked at only on ticks that
 * find no menu.
 */
#include "host/ModalDriver.h"

#include <cctype>
#include <cstdio>

#include "host/HostLog.h"
#include "host/InputSender.h"
#include "host/Screenshot.h"
#include "kit/Strings.h"

namespace host {
namespace {

constexpr UINT_PTR kTimerId = 1;
// At 60 ms a tick, a patience of 15 ticks comes to about 0.9 seconds.
constexpr UINT kTickMs = 60;
// An unanswered dialog is cancelled after this many ticks so a script cannot hang on it.
constexpr int kDialogPatience = 15;
// A submenu a click should have opened is given up after this many ticks.
constexpr int kMenuPatience = 15;

// Makes "&Yes" and "yes" equal. The cast to unsigned char is needed because tolower is undefined
// for negative values, which a plain char above 127 can have.
std::string Normalise(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '&') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Depth-first search that leaves the item positions from the top menu down in path: the second
// entry of a submenu at position 3 gives {3, 1}. Only entries without a submenu are compared with
// the ID, and the first match wins. When nothing matches, path is left as it came in, since each
// pushed position is popped again.
bool FindPath(HMENU menu, UINT id, std::vector<int>* path) {
  const int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      path->push_back(i);
      if (FindPath(sub, id, path)) return true;
      path->pop_back();
    } else if (::GetMenuItemID(menu, i) == id) {
      path->push_back(i);
      return true;
    }
  }
  return false;
}

struct FindCtx {
  const char* cls;
  HWND after;
  // False until the enumeration has gone by the window in after; matches up to and including that
  // one are skipped.
  bool passed;
  HWND found;
};

struct MenuCtx {
  HMENU menu;
  HWND found;
};

// "#32768" is the system's window class for popup menus. Several can be open at once, so each is
// asked by message which menu it shows. Returning FALSE ends the enumeration at the match.
BOOL CALLBACK FindMenuWindow(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<MenuCtx*>(lp);
  if (kit::GetClassNameString(w) == "#32768" && ::IsWindowVisible(w) &&
      reinterpret_cast<HMENU>(::SendMessageA(w, MN_GETHMENU, 0, 0)) == c->menu) {
    c->found = w;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindClassAfter(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<FindCtx*>(lp);
  if (kit::GetClassNameString(w) != c->cls || !::IsWindowVisible(w)) return TRUE;
  if (!c->passed) {
    c->passed = w == c->after;
    return TRUE;
  }
  c->found = w;
  return FALSE;
}

// Looks at direct children only. Check boxes, radio buttons and group boxes are of class "Button"
// too and count here.
bool HasButton(HWND dialog) {
  for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (::lstrcmpiA(kit::GetClassNameString(c).c_str(), "Button") == 0) return true;
  return false;
}

BOOL CALLBACK FindModalDialog(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<FindCtx*>(lp);
  DWORD process = 0;
  ::GetWindowThreadProcessId(w, &process);
  if (process != ::GetCurrentProcessId()) return TRUE;
  // A modal dialog has disabled its owner and has buttons to answer; a modeless one or a
  // dialog without buttons (a splash) is left alone.
  HWND owner = ::GetWindow(w, GW_OWNER);
  // A dialog without an owner has nothing to disable, so it counts as modal.
  const bool modal = !owner || !::IsWindowEnabled(owner);
  // The dialog itself must be enabled as well: one that has opened a further modal dialog is
  // disabled by it, so the inner one is answered first.
  if (kit::GetClassNameString(w) == c->cls && ::IsWindowVisible(w) && ::IsWindowEnabled(w) && modal &&
      HasButton(w)) {
    c->found = w;
    return FALSE;
  }
  return TRUE;
}

// F10 or Alt puts the menu bar into menu mode: the menu loop runs with no popup open.
bool InMenuBarMode() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return ::GetGUIThreadInfo(::GetCurrentThreadId(), &info) &&
         (info.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE));
}

}  // namespace

CModalDriver::CModalDriver(CHostLog& log) : log_(log) {}

CModalDriver::~CModalDriver() {
  Stop();
}

BOOL CModalDriver::Start() {
  // A second Start keeps the existing window and its timer.
  if (m_hWnd) return TRUE;
  const std::string cls = RegisterWndClass(0);
  // A message-only window is never visible and is not enumerated with the top-level windows, so
  // the driver cannot come across itself in its searches.
  if (!CreateEx(0, cls.c_str(), "IdeHost_ModalDriver", 0, RECT{0, 0, 0, 0}, HWND_MESSAGE, 0)) return FALSE;
  SetTimer(kTimerId, kTickMs);
  return TRUE;
}

void CModalDriver::Stop() {
  if (m_hWnd) DestroyWindow();
}

LRESULT CModalDriver::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == kTimerId) {
    OnTimer();
    return 0;
  }
  return DefWindowProc(msg, wp, lp);
}

void CModalDriver::OnTimer() {
  // HandleMenu returns true for as long as a menu is up, even when it only waits, which keeps the
  // dialog code off that tick.
  if (HandleMenu()) return;
  HandleDialog();
}

// Null when the menu is not on the screen, which is how HandleMenu notices that a submenu has not
// opened yet.
HWND CModalDriver::MenuWindowOf(HMENU menu) const {
  MenuCtx ctx{menu, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

HWND CModalDriver::FindOpenMenu(HWND after) const {
  // Without a window to start after, passed begins as true and the first visible menu window is
  // taken.
  FindCtx ctx{"#32768", after, after == nullptr, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindClassAfter, reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

HWND CModalDriver::FindDialog() const {
  FindCtx ctx{"#32770", nullptr, true, nullptr};
  // Any thread's: a shell verb shows its window (a property sheet) on a thread of its own.
  ::EnumWindows(FindModalDialog, reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

void CModalDriver::SetMenuChoice(UINT id) {
  // Has to come before the new ID is stored: the error logged for a choice still pending names the
  // old one.
  ForgetPendingAction();
  menuAction_ = Action::Choose;
  menuChoice_ = id;
}

void CModalDriver::SetMenuCancel() {
  ForgetPendingAction();
  menuAction_ = Action::Cancel;
}

void CModalDriver::ForgetPendingAction() {
  if (menuAction_ == Action::Choose)
    log_.Error("choose " + std::to_string(menuChoice_) + ": no menu opened for it");
  else if (menuAction_ == Action::Cancel)
    log_.Error("cancel-menu: no menu opened for it");
  EndChoice();
}

// Resets everything a choice carries from tick to tick. A requested dump and menuTicks_ are
// separate from the choice and stay.
void CModalDriver::EndChoice() {
  menuAction_ = Action::None;
  choicePath_.clear();
  choiceStep_ = 0;
  choiceTicks_ = 0;
  rootMenu_ = nullptr;
}

void CModalDriver::FailChoice(const std::string& why) {
  log_.Error("choose " + std::to_string(menuChoice_) + ": " + why);
  EndChoice();
  ::EndMenu();
}

// Returns true when a menu or menu-bar mode took up this tick.
bool CModalDriver::HandleMenu() {
  HWND menuWnd = FindOpenMenu();
  if (!menuWnd && InMenuBarMode()) return HandleMenuBar();
  if (!menuWnd) {
    menuTicks_ = 0;
    // Closed half way down: nothing of this menu may be carried over to the next one.
    if (choiceStep_ > 0) {
      log_.Error("choose " + std::to_string(menuChoice_) + ": the menu closed before the item was reached");
      EndChoice();
    }
    return false;
  }
  // Once the first click has been made, the window found may be that of a submenu, whereas
  // choicePath_ counts from the top menu. The remembered root is used from then on.
  HMENU menu =
      choiceStep_ > 0 ? rootMenu_ : reinterpret_cast<HMENU>(::SendMessageA(menuWnd, MN_GETHMENU, 0, 0));
  if (!menu) return true;
  // Written before any click, which could close the menu. The request is used up even when the
  // file cannot be opened, so the error is logged once and not on each tick.
  if (!menuDump_.empty()) {
    if (FILE* f = std::fopen(menuDump_.c_str(), "wb")) {
      const std::string text = DescribeMenu(menu);
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    } else {
      log_.Error("menu-dump: cannot write " + menuDump_);
    }
    menuDump_.clear();
  }
  if (menuAction_ == Action::Choose) {
    // The path is worked out once, at the first tick that sees the menu; later ticks only walk
    // along it.
    if (choicePath_.empty()) {
      if (!FindPath(menu, menuChoice_, &choicePath_)) {
        FailChoice("no such item in the menu");
        return true;
      }
      // A click on a grayed item does nothing: the menu would stay open and no command come.
      HMENU level = menu;
      for (int pos : choicePath_) {
        if (::GetMenuState(level, pos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) {
          FailChoice("the item or a submenu on its way is grayed");
          return true;
        }
        level = ::GetSubMenu(level, pos);
      }
      rootMenu_ = menu;
    }
    // Walk down: the top menu, then each submenu the previous click opened.
    HMENU level = menu;
    // With the path {3, 1}, step 0 stays at the top menu and clicks position 3; step 1 goes into
    // the submenu at 3 and clicks position 1 there.
    for (size_t i = 0; i < choiceStep_ && level; ++i) level = ::GetSubMenu(level, choicePath_[i]);
    if (!level || !MenuWindowOf(level)) {
      // Counted up before the comparison, so the 16th tick in vain gives up. A successful click
      // sets the count back to 0.
      if (++choiceTicks_ > kMenuPatience) FailChoice("the submenu did not open");
      return true;  // not open yet: next tick
    }
    RECT r{};
    // The rectangle is in screen coordinates, as ClickScreen takes them: an item from 100 to 200
    // across and 40 to 60 down is clicked at 150, 50.
    if (!::GetMenuItemRect(nullptr, level, choicePath_[choiceStep_], &r)) {
      FailChoice("the item cannot be reached");
      return true;
    }
    ClickScreen(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    choiceTicks_ = 0;
    // At most one click per tick, as the submenu it opens needs the menu loop to run. After the
    // last position the choice is over.
    if (++choiceStep_ >= choicePath_.size()) {
      log_.Write("menu: chose " + std::to_string(menuChoice_));
      EndChoice();
    }
    return true;
  }
  if (menuAction_ == Action::Cancel) {
    menuAction_ = Action::None;
    log_.Write("menu: cancelled");
    ::EndMenu();
    return true;
  }
  // Nothing asked for: close it, or the script would wait for ever.
  if (++menuTicks_ > 2) {
    log_.Write("menu: closed (no choose or cancel-menu given)");
    ::EndMenu();
  }
  return true;
}

// Nothing in menu-bar mode can be chosen or dumped: the mode is left as a stray menu is
// closed, or the script would wait in its loop for ever.
bool CModalDriver::HandleMenuBar() {
  // A pending choose is not used up here: it stays for the next real popup.
  if (menuAction_ == Action::Cancel) {
    menuAction_ = Action::None;
    log_.Write("menu: cancelled");
    ::EndMenu();
  } else if (++menuTicks_ > 2) {
    log_.Write("menu: closed (no choose or cancel-menu given)");
    ::EndMenu();
  }
  return true;
}

bool CModalDriver::HandleDialog() {
  HWND dlg = FindDialog();
  if (!dlg) {
    seenDialog_ = nullptr;
    return false;
  }
  // The tick count belongs to one dialog. seenDialog_ is also cleared after a dialog is answered
  // or cancelled, so one that stays open starts again with full patience.
  if (dlg != seenDialog_) {
    seenDialog_ = dlg;
    dialogTicks_ = 0;
  }
  std::string texts;
  std::vector<HWND> buttons;
  for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    const std::string cls = kit::GetClassNameString(c);
    const std::string text = kit::GetWindowTextString(c);
    if (::lstrcmpiA(cls.c_str(), "Button") == 0) {
      buttons.push_back(c);
    } else if (::lstrcmpiA(cls.c_str(), "Static") == 0 && !text.empty()) {
      if (!texts.empty()) texts += " | ";
      texts += text;
    }
  }
  const std::string caption = kit::GetWindowTextString(dlg);
  if (answers_.empty()) {
    // Waits through 14 ticks and cancels on the 15th, so an answer queued meanwhile still counts.
    if (++dialogTicks_ < kDialogPatience) return true;
    log_.Error("dialog " + Quote(caption) + " " + Quote(texts) + " -> unanswered, cancelled");
    ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    ::PostMessageA(dlg, WM_CLOSE, 0, 0);
    seenDialog_ = nullptr;
    return true;
  }
  if (!answers_.front().picture.empty()) {
    // Painted at once, and photographed a tick later so the screen shows what was painted.
    if (dialogTicks_++ == 0) {
      ::RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      return true;
    }
    if (!SaveWindowImage(dlg, answers_.front().picture))
      log_.Error("dialog " + Quote(caption) + ": cannot write " + answers_.front().picture);
  }
  // Copied because pop_front destroys the entry. The answer is spent even if no button matches, so
  // it cannot reach a later dialog.
  const std::string wanted = answers_.front().button;
  answers_.pop_front();
  // Posts the WM_COMMAND a click on the button would cause. Posting lets this timer handler return
  // before the dialog acts on it.
  for (HWND b : buttons) {
    if (SameButtonText(kit::GetWindowTextString(b), wanted)) {
      log_.Write("dialog " + Quote(caption) + " " + Quote(texts) + " -> " +
                 Quote(kit::GetWindowTextString(b)));
      ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(b), BN_CLICKED), reinterpret_cast<LPARAM>(b));
      seenDialog_ = nullptr;
      return true;
    }
  }
  log_.Error("dialog " + Quote(caption) + " " + Quote(texts) + " -> no button " + Quote(wanted) +
             ", cancelled");
  ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  seenDialog_ = nullptr;
  return true;
}

bool CModalDriver::SameButtonText(const std::string& a, const std::string& b) {
  return Normalise(a) == Normalise(b);
}

// Writes one line per entry, with the contents of a submenu right after its popup line and one
// level deeper. A checked item with ID 100 in a first-level submenu gives "item 1 100", its quoted
// text and "checked".
std::string CModalDriver::DescribeMenu(HMENU menu, int depth) {
  std::string out;
  const int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    mii.dwTypeData = text;
    // Item text beyond 255 characters is cut off, as the buffer also holds the terminating zero.
    mii.cch = sizeof(text);
    if (!::GetMenuItemInfoA(menu, i, TRUE, &mii)) continue;
    const std::string d = std::to_string(depth);
    if (mii.fType & MFT_SEPARATOR) {
      out += "separator " + d + "\n";
    } else if (mii.hSubMenu) {
      out += "popup " + d + " " + Quote(text) + "\n" + DescribeMenu(mii.hSubMenu, depth + 1);
    } else {
      out += "item " + d + " " + std::to_string(mii.wID) + " " + Quote(text);
      if (mii.fState & MFS_CHECKED) out += " checked";
      if (mii.fState & MFS_GRAYED) out += " grayed";
      if (mii.fState & MFS_DEFAULT) out += " default";
      out += "\n";
    }
  }
  return out;
}

}  // namespace host
