#include "host/TabListDump.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/HostLog.h"
#include "kit/Strings.h"
#include "kit/TabListAccessible.h"

namespace host {

namespace {

VARIANT ChildId(long id) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// A failed call gives an empty name, so the caller still writes its line.
std::string NameOf(IAccessible* acc, long id) {
  kit::Bstr name;
  if (FAILED(acc->get_accName(ChildId(id), name.put()))) return {};
  return kit::FromBstr(name.get());
}

// What the tab draws as its text (its description), else its name.
std::string DrawnOf(IAccessible* acc, long id) {
  kit::Bstr drawn;
  if (FAILED(acc->get_accDescription(ChildId(id), drawn.put())) || !drawn.get()) return NameOf(acc, id);
  return kit::FromBstr(drawn.get());
}

// The 0 for an unreadable state has none of the tested flags set, so AppendTabLines shows such a
// tab as unselected and shown.
LONG StateOf(IAccessible* acc, long id) {
  kit::Variant state;
  if (FAILED(acc->get_accState(ChildId(id), state.put())) || state.ref().vt != VT_I4) return 0;
  return state.ref().lVal;
}

// The 0 for an unreadable role is not ROLE_SYSTEM_PUSHBUTTON, so AppendTabLines counts such a
// child among the tabs.
LONG RoleOf(IAccessible* acc, long id) {
  kit::Variant role;
  if (FAILED(acc->get_accRole(ChildId(id), role.put())) || role.ref().vt != VT_I4) return 0;
  return role.ref().lVal;
}

// " LEFT TOP WIDTH HEIGHT" of the child in frame's client coordinates.
std::string Place(IAccessible* acc, long id, HWND frame) {
  LONG left = 0, top = 0, width = 0, height = 0;
  acc->accLocation(&left, &top, &width, &height, ChildId(id));
  // accLocation answers in screen coordinates. Only the corner is converted, since the size stays
  // the same: with the frame's client area at screen 100,50, a tab at 130,80 is written as 30 30.
  POINT origin{left, top};
  ::ScreenToClient(frame, &origin);
  char text[64];
  std::snprintf(text, sizeof(text), " %ld %ld %ld %ld", static_cast<long>(origin.x),
                static_cast<long>(origin.y), static_cast<long>(width), static_cast<long>(height));
  return text;
}

LONG ScreenPlace(IAccessible* acc, long id, RECT* r) {
  LONG left = 0, top = 0, width = 0, height = 0;
  const HRESULT hr = acc->accLocation(&left, &top, &width, &height, ChildId(id));
  *r = RECT{left, top, left + width, top + height};
  return SUCCEEDED(hr);
}

// A close box names its tab by the tab it lies on: the one whose box holds its middle.
void AppendCloseBoxLine(IAccessible* acc, long id, const std::vector<long>& tabs, HWND frame,
                        std::string& out) {
  RECT box{};
  if (!ScreenPlace(acc, id, &box)) return;
  const POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  long tab = 0;
  for (long t : tabs)
    if (RECT r{}; ScreenPlace(acc, t, &r) && ::PtInRect(&r, middle)) tab = t;
  out += "close-box " + std::to_string(tab) + Place(acc, id, frame) + "\n";
}

// A pinned tab's name without what says so: the tab's own line keeps its name, and a
// pin line follows the tabs.
bool TakePinned(std::string* name) {
  const std::string suffix = kit::kPinnedSuffix;
  if (name->size() < suffix.size() || name->compare(name->size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  name->resize(name->size() - suffix.size());
  return true;
}

// Only gathers handles, so that FindTabList sends its messages after the enumeration has ended.
// Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return TRUE;
}

}  // namespace

kit::ComPtr<IAccessible> TabListOf(HWND hwnd) {
  kit::ComPtr<IAccessible> acc;
  // Only what the window answers itself: the system's stand-in objects do not count.
  const LRESULT answer =
      ::SendMessageA(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
  // Zero means the window has no object of its own. A positive answer is a reference that
  // ObjectFromLresult may turn into a pointer once only, so it cannot be stored for later use.
  if (answer <= 0) return acc;
  if (FAILED(::ObjectFromLresult(answer, IID_IAccessible, 0, acc.put_void()))) return {};
  kit::Variant role;
  // An object with any other role is treated like no object at all, so callers need only test for
  // null.
  if (!acc || FAILED(acc->get_accRole(ChildId(CHILDID_SELF), role.put())) || role.ref().vt != VT_I4 ||
      role.ref().lVal != ROLE_SYSTEM_PAGETABLIST)
    return {};
  return acc;
}

void AppendTabLines(HWND hwnd, HWND frame, std::string& out) {
  kit::ComPtr<IAccessible> acc = TabListOf(hwnd);
  if (!acc) return;
  LONG count = 0;
  if (FAILED(acc->get_accChildCount(&count))) return;
  // The children are the tabs, then the push buttons the strip draws after them: its list
  // button and the close buttons on tabs.
  std::vector<long> tabs, buttons, closeBoxes, pins;
  for (long id = 1; id <= count; ++id) {
    if (RoleOf(acc.get(), id) != ROLE_SYSTEM_PUSHBUTTON)
      tabs.push_back(id);
    else
      (NameOf(acc.get(), id) == kit::kCloseBoxName ? closeBoxes : buttons).push_back(id);
  }
  out += "tab-list " + Quote(NameOf(acc.get(), CHILDID_SELF)) + " " + std::to_string(tabs.size()) + "\n";
  for (long id : tabs) {
    const LONG state = StateOf(acc.get(), id);
    std::string name = NameOf(acc.get(), id);
    if (TakePinned(&name)) pins.push_back(id);
    out += "tab " + std::to_string(id) + " " + Quote(name) + Place(acc.get(), id, frame) + " " +
           (state & STATE_SYSTEM_SELECTED ? "selected" : "unselected") + " " +
           (state & (STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE) ? "offscreen" : "shown") + "\n";
    out += "drawn " + std::to_string(id) + " " + Quote(DrawnOf(acc.get(), id)) + "\n";
  }
  for (long id : pins) out += "pin " + std::to_string(id) + "\n";
  for (long id : closeBoxes) AppendCloseBoxLine(acc.get(), id, tabs, frame, out);
  for (long id : buttons) {
    const LONG state = StateOf(acc.get(), id);
    out += "button " + std::to_string(id) + " " + Quote(NameOf(acc.get(), id)) + Place(acc.get(), id, frame) +
           " " + (state & (STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE) ? "offscreen" : "shown") + "\n";
  }
}

HWND FindTabList(HWND frame, const std::string& strip) {
  std::vector<HWND> windows;
  ::EnumChildWindows(frame, CollectWindow, reinterpret_cast<LPARAM>(&windows));
  HWND first = nullptr;
  for (HWND hwnd : windows) {
    const bool byClass = kit::GetClassNameString(hwnd) == strip;
    kit::ComPtr<IAccessible> acc = TabListOf(hwnd);
    // The name is asked for only when the class does not match, which saves a call into the
    // window's object.
    if (!acc || !(byClass || NameOf(acc.get(), CHILDID_SELF) == strip)) continue;
    if (::IsWindowVisible(hwnd)) return hwnd;
    if (!first) first = hwnd;
  }
  return first;
}

std::string DoTabDefaultAction(HWND frame, const std::string& strip, const std::string& index) {
  HWND hwnd = FindTabList(frame, strip);
  // FindTabList returns just the window, so its object is fetched a second time; a null here
  // covers both no match and no answer.
  kit::ComPtr<IAccessible> acc = hwnd ? TabListOf(hwnd) : kit::ComPtr<IAccessible>();
  if (!acc) return "no tab strip " + Quote(strip);
  // Only a whole number from 1 names a tab: 0 (what atol makes of any text) is the list.
  char* end = nullptr;
  const long id = std::strtol(index.c_str(), &end, 10);
  const std::string noTab = "no tab " + Quote(index) + " in " + Quote(strip);
  // end must have reached the terminator: "2x" stops at the x and is refused, while "0" and "-1"
  // parse fully but fail the test for id.
  if (index.empty() || *end != '\0' || id < 1) return noTab;
  const HRESULT hr = acc->accDoDefaultAction(ChildId(id));
  // An id the strip itself rejects, such as one past its last child, gets the same message as a
  // malformed index.
  if (hr == E_INVALIDARG) return noTab;
  if (FAILED(hr)) {
    char text[64];
    std::snprintf(text, sizeof(text), "the default action failed (0x%08lx)", static_cast<unsigned long>(hr));
    return text;
  }
  return {};
}

}  // namespace host
