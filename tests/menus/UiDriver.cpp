/*
 * Answers menus and dialogs from a ticker while their own modal loops hold up the test. Each tick
 * tries the current step, and a step that finds its window not yet there returns false and is
 * tried again. ChooseMenu and Press build such steps; both find their window through
 * FindThreadWindow and post the resulting command, so that it runs outside the step. Wait pumps
 * messages until the steps are done or time runs out.
 */
#include "menus/UiDriver.h"

#include <algorithm>
#include <cctype>

#include "support/Sandbox.h"

namespace menus_test {
namespace {

// Makes captions comparable: "P&in Tab" becomes "pin tab". The cast to unsigned char is needed
// because tolower is undefined for negative values.
std::string Plain(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Search {
  const char* cls;
  HWND found = nullptr;
};

// Returning FALSE ends the enumeration at the first match. A dialog must also await an answer and
// have a push button; other classes need only be visible.
BOOL CALLBACK FindVisible(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  char cls[64] = {};
  ::GetClassNameA(hwnd, cls, sizeof(cls));
  const bool dialog = std::string(cls) == "#32770";
  // The splash is a dialog too, shown for a while after each connection, but asks nothing.
  const bool shown =
      dialog ? testing_support::IsDialogAwaitingAnswer(hwnd) && testing_support::HasPushButton(hwnd)
             : ::IsWindowVisible(hwnd);
  if (std::string(cls) == s->cls && shown) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

struct Controls {
  std::string want;
  HWND button = nullptr;
  std::string texts;
};

// Goes on after finding the button so that the static texts behind it are collected too; texts "A"
// and "B" come out as "A|B". The wanted caption must already have gone through Plain.
BOOL CALLBACK ScanControls(HWND child, LPARAM lp) {
  auto* c = reinterpret_cast<Controls*>(lp);
  char text[1024] = {}, cls[32] = {};
  ::GetWindowTextA(child, text, sizeof(text));
  ::GetClassNameA(child, cls, sizeof(cls));
  std::string k = Plain(cls);
  if (k == "button" && Plain(text) == c->want) c->button = child;
  if (k == "static" && text[0]) {
    if (!c->texts.empty()) c->texts += "|";
    c->texts += text;
  }
  return TRUE;
}

}  // namespace

HWND FindThreadWindow(const char* className) {
  Search s{className};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindVisible, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

MenuDump DumpMenu(HMENU menu, const std::string& path) {
  MenuDump dump;
  int count = ::GetMenuItemCount(menu);
  UINT defaultId = ::GetMenuDefaultItem(menu, FALSE, 0);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP;
    info.dwTypeData = text;
    // The call overwrites cch with the caption's length, so info is built anew for each item.
    info.cch = sizeof(text);
    if (!::GetMenuItemInfoA(menu, i, TRUE, &info)) continue;
    MenuItem item;
    item.path = path;
    item.text = text;
    item.id = info.hSubMenu ? 0 : info.wID;
    item.popup = info.hSubMenu != nullptr;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.checked = (info.fState & MFS_CHECKED) != 0;
    item.grayed = (info.fState & MFS_GRAYED) != 0;
    item.image = info.hbmpItem != nullptr;
    item.isDefault = !item.popup && !item.separator && (info.fState & MFS_DEFAULT || info.wID == defaultId);
    dump.items.push_back(item);
    if (info.hSubMenu) {
      // Paths name submenus as read, without their mnemonic marks.
      std::string caption = item.text;
      caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
      // The parent's entry is already in the list, so its children follow it. Inside "Advanced", a
      // submenu "Shell Context Menu" gets the path "Advanced/Shell Context Menu".
      MenuDump sub = DumpMenu(info.hSubMenu, path.empty() ? caption : path + "/" + caption);
      dump.items.insert(dump.items.end(), sub.items.begin(), sub.items.end());
    }
  }
  return dump;
}

// The result points into items, so it is valid only while the dump lives unchanged.
const MenuItem* MenuDump::Find(UINT id) const {
  for (const MenuItem& item : items)
    if (!item.popup && !item.separator && item.id == id) return &item;
  return nullptr;
}

const MenuItem* MenuDump::FindText(const std::string& path, const std::string& text) const {
  for (const MenuItem& item : items)
    if (item.path == path && item.text == text) return &item;
  return nullptr;
}

std::vector<UINT> MenuDump::CheckedIn(UINT first, UINT last) const {
  std::vector<UINT> ids;
  for (const MenuItem& item : items)
    if (!item.popup && item.id >= first && item.id <= last && item.checked) ids.push_back(item.id);
  return ids;
}

std::vector<std::string> MenuDump::Level(const std::string& path) const {
  std::vector<std::string> texts;
  for (const MenuItem& item : items)
    if (item.path == path) texts.push_back(item.separator ? "-" : item.text);
  return texts;
}

// The time limit runs from here, not from Wait, so time spent in a modal loop before Wait counts.
// The ticker captures this and is the last member, so the fields Tick uses are set before it
// starts.
UiDriver::UiDriver(std::vector<Step> steps, DWORD timeoutMs)
    : steps_(std::move(steps)),
      start_(::GetTickCount()),
      timeout_(timeoutMs),
      ticker_(30, [this] { return Tick(); }) {}

UiDriver::~UiDriver() = default;

bool UiDriver::Wait() {
  testing_support::PumpUntil([this] { return finished() || ::GetTickCount() - start_ > timeout_; },
                             timeout_ + 1000);
  // Gives the messages posted by the last step time to be handled.
  testing_support::PumpMessages(50);
  return finished();
}

// A step may run a nested loop: the ticker does not tick inside itself.
bool UiDriver::Tick() {
  if (finished()) return false;
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
  // 0x20, or 32 ms.
  if (::GetTickCount() - start_ > timeout_) {
    // Whatever is still open is cancelled so the test can go on and fail.
    ::EndMenu();
    if (HWND dlg = FindThreadWindow("#32770")) ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    return false;
  }
  // next_ moves on only after the step returns true, so at most one step completes in a tick.
  if (!steps_[next_]()) return false;
  ++next_;
  return true;
}

UiDriver::Step UiDriver::ChooseMenu(HWND owner, UINT id, MenuDump* dump) {
  return [owner, id, dump] {
    HWND menuWindow = FindThreadWindow("#32768");
    if (!menuWindow) return false;
    auto menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    if (!menu) return false;
    // Read before EndMenu, as the owner may destroy the menu once its loop ends.
    if (dump) *dump = DumpMenu(menu);
    ::EndMenu();
    // EndMenu cancels the menu without a choice, so the command has to be posted separately.
    if (id) ::PostMessageA(owner, WM_COMMAND, id, 0);
    return true;
  };
}

UiDriver::Step UiDriver::Press(const std::string& button, std::string* texts) {
  std::string want = Plain(button);
  return [want, texts] {
    // Shared by all Press steps, so a second step waits for a new dialog instead of pressing the
    // old one again.
    static HWND lastPressed = nullptr;
    HWND dlg = FindThreadWindow("#32770");
    // A dialog answered by the previous step may still be on its way out.
    if (!dlg || (dlg == lastPressed && ::IsWindow(dlg))) return false;
    Controls c{want, nullptr, {}};
    ::EnumChildWindows(dlg, ScanControls, reinterpret_cast<LPARAM>(&c));
    // A dialog without the wanted button is left alone, and the step keeps waiting.
    if (!c.button) return false;
    if (texts) *texts = c.texts;
    lastPressed = dlg;
    ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(c.button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(c.button));
    return true;
  };
}

}  // namespace menus_test
