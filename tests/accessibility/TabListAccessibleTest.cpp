// The tab list object on a small strip of fixed tabs, read through the system's
// AccessibleObjectFromWindow as a screen reader reads it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AccessTestSupport.h"
#include "kit/Strings.h"
#include "kit/TabListAccessible.h"
#include "kit/Wnd.h"
#include "support/Sandbox.h"

namespace a11y_test {
namespace {

// FakeStrip is both the window and the tab source, so what the accessible object reports can be
// checked against plain fields the tests set. A WM_GETOBJECT request reaches its WindowProc, where
// the owner answers with the object; that object then calls back into the strip for names,
// rectangles, states and hits. The strip counts tabs from 0 and the object's children count from
// 1, so child 3 is index 2. When the window is destroyed the owner is told, and objects still held
// answer with CO_E_OBJNOTCONNECTED.
constexpr int kTabWidth = 40, kTabHeight = 20, kButtonWidth = 20;

// Tabs of 40 x 20 in a row after a 20 pixel wide button window; the first `scrolled` tabs
// are scrolled away under the button.
class FakeStrip : public CWnd, public kit::ITabListSource {
 public:
  explicit FakeStrip(std::vector<std::string> tabs) : names(std::move(tabs)) {}
  ~FakeStrip() override {
    // Done here because a base destructor could no longer reach this class's WindowProc, and the
    // owner would not hear of the window's end.
    if (m_hWnd) DestroyWindow();
  }
  bool Create(HWND parent) {
    const std::string cls = RegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The client area is 200 x 20: the button takes 20 pixels and four tabs 160, which leaves 20
    // empty pixels at the right for the hit tests.
    if (!CreateEx(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 30}, parent, 7)) return false;
    // A real child window rather than a painted one, so a hit on it has an accessible object of
    // its own to return.
    button = ::CreateWindowExA(0, "BUTTON", "<", WS_CHILD | WS_VISIBLE, 0, 0, kButtonWidth, kTabHeight,
                               m_hWnd, nullptr, nullptr, nullptr);
    return button != nullptr;
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_GETOBJECT) {
      LRESULT result = 0;
      // The owner takes only the requests it answers; the others go on to the base class, and the
      // system's own objects serve them.
      if (owner.OnGetObject(wp, lp, &result)) return result;
    } else if (msg == WM_NCDESTROY) {
      // This is the last message a window receives, so the object is cut off before the handle
      // goes; the message still continues to the base class.
      owner.OnDestroyed();
    }
    return CWnd::WindowProc(msg, wp, lp);
  }

  HWND TabListWindow() const override { return m_hWnd; }
  std::string TabListName() const override { return "Fakes"; }
  int TabCount() const override { return static_cast<int>(names.size()); }
  std::string TabName(int index) const override { return names.at(static_cast<size_t>(index)); }
  BOOL TabRect(int index, RECT* rect) const override {
    if (index < 0 || index >= TabCount()) return FALSE;
    // With one tab scrolled away, tab 0 runs from 20 + (0 - 1) * 40 = -20 to 20, under the button,
    // and tab 1 starts at 20.
    const int left = kButtonWidth + (index - scrolled) * kTabWidth;
    *rect = RECT{left, 0, left + kTabWidth, kTabHeight};
    return TRUE;
  }
  BOOL TabSelected(int index) const override { return index == selected; }
  BOOL TabOffscreen(int index) const override { return index < scrolled; }
  int TabHitTest(int x, int y) const override {
    // Points over the button leave first: x = 19 would give -1 / 40, which truncates to 0 and
    // would name the first visible tab.
    if (x < kButtonWidth || y < 0 || y >= kTabHeight) return -1;
    // The inverse of TabRect: with nothing scrolled, x = 141 gives 121 / 40 = 3, the fourth tab,
    // while x = 185 gives 4, past the last of four tabs, and ends as -1.
    const int index = (x - kButtonWidth) / kTabWidth + scrolled;
    return index < TabCount() ? index : -1;
  }
  void TabDefaultAction(int index) override {
    actions.push_back(index);
    selected = index;
    // Runs last, when the action is already recorded, because the callback may destroy the window.
    if (onAction) onAction();
  }

  std::vector<std::string> names;
  int selected = 0;
  int scrolled = 0;
  std::vector<int> actions;
  std::function<void()> onAction;
  HWND button = nullptr;
  // Declared last, so it is destroyed before the fields that the source methods read.
  kit::CTabListAccessibleOwner owner{this};
};

class TabListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string cls = CWnd::RegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    ASSERT_TRUE(
        frame.CreateEx(0, cls.c_str(), "frame", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 200}, nullptr, 0));
    strip = std::make_unique<FakeStrip>(std::vector<std::string>{"one", "two", "three", "four"});
    ASSERT_TRUE(strip->Create(frame.m_hWnd));
    // Not the first tab, so a selection reported from a default of 0 would show.
    strip->selected = 1;
    acc = ClientObject(strip->m_hWnd);
    ASSERT_TRUE(acc);
  }
  POINT Screen(int x, int y) const {
    POINT pt{x, y};
    ::ClientToScreen(strip->m_hWnd, &pt);
    return pt;
  }

  // Members are destroyed in reverse order: the object is released first, then the strip with its
  // child window, then the frame that is its parent.
  CWnd frame;
  std::unique_ptr<FakeStrip> strip;
  kit::ComPtr<IAccessible> acc;
};

TEST_F(TabListTest, ListAndTabsCarryTheirRolesNamesAndStates) {
  EXPECT_EQ(Role(acc.get(), CHILDID_SELF), ROLE_SYSTEM_PAGETABLIST);
  EXPECT_EQ(Name(acc.get(), CHILDID_SELF), "Fakes");
  EXPECT_EQ(State(acc.get(), CHILDID_SELF), 0);
  strip->scrolled = 1;
  EXPECT_EQ(ChildNames(acc.get()), (std::vector<std::string>{"one", "two", "three", "four"}));
  // Entry id - 1 belongs to child id: tab 0 is the scrolled one and tab 1 the selected one.
  const LONG expected[] = {STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_OFFSCREEN,
                           STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED, STATE_SYSTEM_SELECTABLE,
                           STATE_SYSTEM_SELECTABLE};
  for (long id = 1; id <= 4; ++id) {
    EXPECT_EQ(Role(acc.get(), id), ROLE_SYSTEM_PAGETAB) << id;
    EXPECT_EQ(State(acc.get(), id), expected[id - 1]) << id;
    kit::ComPtr<IDispatch> child;
    EXPECT_EQ(acc->get_accChild(Child(id), child.put()), S_FALSE) << "tabs are simple children";
  }
  kit::Variant selection;
  ASSERT_EQ(acc->get_accSelection(selection.put()), S_OK);
  EXPECT_EQ(selection.ref().vt, VT_I4);
  EXPECT_EQ(selection.ref().lVal, 2);
  kit::Bstr action;
  ASSERT_EQ(acc->get_accDefaultAction(Child(3), action.put()), S_OK);
  EXPECT_EQ(kit::FromBstr(action.get()), "Switch");

  // A hidden strip hides its tabs too; ids outside the tabs are refused.
  strip->ShowWindow(SW_HIDE);
  // The strip itself reports tab 2 as on screen, so both extra bits come from the hidden window.
  EXPECT_EQ(State(acc.get(), 3), STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN);
  kit::Bstr name;
  EXPECT_EQ(acc->get_accName(Child(5), name.put()), E_INVALIDARG);
  EXPECT_EQ(acc->get_accName(Child(-3), name.put()), E_INVALIDARG);
}

TEST_F(TabListTest, ParentIsTheStripsWindowObjectAndOtherObjectIdsAreTheSystems) {
  kit::ComPtr<IDispatch> parent;
  ASSERT_EQ(acc->get_accParent(parent.put()), S_OK);
  auto window = parent.As<IAccessible>(IID_IAccessible);
  ASSERT_TRUE(window);
  EXPECT_NE(window.get(), acc.get());
  HWND hwnd = nullptr;
  EXPECT_EQ(::WindowFromAccessibleObject(window.get(), &hwnd), S_OK);
  EXPECT_EQ(hwnd, strip->m_hWnd);
  hwnd = nullptr;
  EXPECT_EQ(::WindowFromAccessibleObject(acc.get(), &hwnd), S_OK);
  EXPECT_EQ(hwnd, strip->m_hWnd);
  // Only the client object is ours: the scroll bars, the window itself go to the system.
  EXPECT_EQ(
      ::SendMessageA(strip->m_hWnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_VSCROLL))),
      0);
  // A reply of 0 to WM_GETOBJECT tells the system to supply its own object.
  EXPECT_EQ(
      ::SendMessageA(strip->m_hWnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_WINDOW))),
      0);
}

TEST_F(TabListTest, LocationAndHitTestUseTheStripsGeometryOnTheScreen) {
  const POINT origin = Screen(0, 0);
  const RECT tab3 = Location(acc.get(), 3);
  // Child 3 is index 2, so it starts 20 + 2 * 40 = 100 pixels from the strip's left edge.
  EXPECT_EQ(tab3.left, origin.x + kButtonWidth + 2 * kTabWidth);
  EXPECT_EQ(tab3.top, origin.y);
  EXPECT_EQ(tab3.right - tab3.left, kTabWidth);
  EXPECT_EQ(tab3.bottom - tab3.top, kTabHeight);
  const RECT list = Location(acc.get(), CHILDID_SELF);
  EXPECT_EQ(list.left, origin.x);
  EXPECT_EQ(list.right - list.left, 200);

  struct Case {
    POINT client;
    VARTYPE vt;
    LONG child;
  } cases[] = {
      {{kButtonWidth + 5, 5}, VT_I4, 1},
      {{kButtonWidth + 3 * kTabWidth + 1, 19}, VT_I4, 4},
      {{kButtonWidth + 4 * kTabWidth + 5, 5}, VT_I4, CHILDID_SELF},  // in the strip, past the tabs
      {{5, 5}, VT_DISPATCH, 0},                                      // the button's own object
      {{5, 40}, VT_EMPTY, 0},                                        // outside the strip
  };
  for (const Case& c : cases) {
    const POINT pt = Screen(c.client.x, c.client.y);
    kit::Variant hit;
    ASSERT_TRUE(SUCCEEDED(acc->accHitTest(pt.x, pt.y, hit.put()))) << c.client.x;
    EXPECT_EQ(hit.ref().vt, c.vt) << c.client.x << "," << c.client.y;
    if (c.vt == VT_I4) {
      EXPECT_EQ(hit.ref().lVal, c.child) << c.client.x;
    }
    if (c.vt == VT_DISPATCH) {
      HWND over = nullptr;
      auto button = kit::ComPtr<IDispatch>(hit.ref().pdispVal).As<IAccessible>(IID_IAccessible);
      ASSERT_TRUE(button);
      EXPECT_EQ(::WindowFromAccessibleObject(button.get(), &over), S_OK);
      EXPECT_EQ(over, strip->button);
    }
  }
}

TEST_F(TabListTest, NavigatesAmongTheTabs) {
  struct Case {
    LONG dir;
    long from;
    HRESULT hr;
    // Zero can stand for no element because CHILDID_SELF, which is also 0, is not a target in this
    // table.
    LONG to;  // 0: no element
  } cases[] = {
      {NAVDIR_FIRSTCHILD, CHILDID_SELF, S_OK, 1},
      {NAVDIR_LASTCHILD, CHILDID_SELF, S_OK, 4},
      {NAVDIR_NEXT, 1, S_OK, 2},
      {NAVDIR_NEXT, 4, S_FALSE, 0},
      {NAVDIR_PREVIOUS, 3, S_OK, 2},
      {NAVDIR_PREVIOUS, 1, S_FALSE, 0},
      {NAVDIR_FIRSTCHILD, 2, S_FALSE, 0},
      {NAVDIR_NEXT, 9, E_INVALIDARG, 0},
  };
  for (const Case& c : cases) {
    kit::Variant end;
    EXPECT_EQ(acc->accNavigate(c.dir, Child(c.from), end.put()), c.hr) << c.dir << " from " << c.from;
    if (c.to) {
      EXPECT_EQ(end.ref().vt, VT_I4);
      EXPECT_EQ(end.ref().lVal, c.to) << c.dir << " from " << c.from;
    } else {
      EXPECT_EQ(end.ref().vt, VT_EMPTY) << c.dir << " from " << c.from;
    }
  }
  // The tabs are counted at the time of the call, so an emptied strip has no first child even for
  // an object fetched earlier.
  strip->names.clear();
  kit::Variant end;
  EXPECT_EQ(acc->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), end.put()), S_FALSE);
}

TEST_F(TabListTest, DefaultActionAndTakingTheSelectionSwitchTabs) {
  EXPECT_EQ(acc->accDoDefaultAction(Child(3)), S_OK);
  EXPECT_EQ(acc->accSelect(SELFLAG_TAKESELECTION, Child(4)), S_OK);
  EXPECT_EQ(acc->accSelect(SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS, Child(1)), S_OK);
  // Child ids 3, 4 and 1 arrive at the strip as indices 2, 3 and 0, in the order of the calls.
  EXPECT_EQ(strip->actions, (std::vector<int>{2, 3, 0}));
  // Nothing else switches: one tab is current at a time, the list has no action.
  EXPECT_EQ(acc->accSelect(SELFLAG_ADDSELECTION, Child(2)), E_INVALIDARG);
  EXPECT_EQ(acc->accSelect(SELFLAG_TAKESELECTION | SELFLAG_EXTENDSELECTION, Child(2)), E_INVALIDARG);
  EXPECT_EQ(acc->accSelect(SELFLAG_TAKESELECTION, Child(CHILDID_SELF)), E_INVALIDARG);
  // The list is a valid element without an action, hence a different code from the one for an id
  // that does not exist.
  EXPECT_EQ(acc->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(acc->accDoDefaultAction(Child(5)), E_INVALIDARG);
  EXPECT_EQ(strip->actions.size(), 3u);
}

// Every call a client can make, on an object whose strip has gone.
std::vector<std::pair<const char*, std::function<HRESULT(IAccessible*)>>> EveryCall() {
  // Wraps a call with a string result so that it fits the table: the string holder is made for
  // each run and goes with it, and only the HRESULT comes back.
  auto bstr = [](auto call) {
    return [call](IAccessible* a) {
      kit::Bstr b;
      return call(a, b.put());
    };
  };
  auto variant = [](auto call) {
    return [call](IAccessible* a) {
      kit::Variant v;
      return call(a, v.put());
    };
  };
  return {
      {"GetTypeInfoCount",
       [](IAccessible* a) {
         UINT n = 0;
         return a->GetTypeInfoCount(&n);
       }},
      {"Invoke",
       [](IAccessible* a) {
         // Null arguments are enough, since a disconnected object has to refuse before it looks at
         // them.
         return a->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr);
       }},
      {"get_accParent",
       [](IAccessible* a) {
         kit::ComPtr<IDispatch> d;
         return a->get_accParent(d.put());
       }},
      {"get_accChildCount",
       [](IAccessible* a) {
         LONG n = 0;
         return a->get_accChildCount(&n);
       }},
      {"get_accChild",
       [](IAccessible* a) {
         kit::ComPtr<IDispatch> d;
         // Child 1 existed while the strip lived, so the refusal cannot be put down to a bad id.
         return a->get_accChild(Child(1), d.put());
       }},
      {"get_accName", bstr([](IAccessible* a, BSTR* b) { return a->get_accName(Child(1), b); })},
      {"get_accValue", bstr([](IAccessible* a, BSTR* b) { return a->get_accValue(Child(1), b); })},
      {"get_accDescription",
       bstr([](IAccessible* a, BSTR* b) { return a->get_accDescription(Child(1), b); })},
      {"get_accRole", variant([](IAccessible* a, VARIANT* v) { return a->get_accRole(Child(1), v); })},
      {"get_accState", variant([](IAccessible* a, VARIANT* v) { return a->get_accState(Child(1), v); })},
      {"get_accHelp", bstr([](IAccessible* a, BSTR* b) { return a->get_accHelp(Child(1), b); })},
      {"get_accKeyboardShortcut",
       bstr([](IAccessible* a, BSTR* b) { return a->get_accKeyboardShortcut(Child(1), b); })},
      {"get_accFocus", variant([](IAccessible* a, VARIANT* v) { return a->get_accFocus(v); })},
      {"get_accSelection", variant([](IAccessible* a, VARIANT* v) { return a->get_accSelection(v); })},
      {"get_accDefaultAction",
       bstr([](IAccessible* a, BSTR* b) { return a->get_accDefaultAction(Child(1), b); })},
      {"accSelect", [](IAccessible* a) { return a->accSelect(SELFLAG_TAKESELECTION, Child(1)); }},
      {"accLocation",
       [](IAccessible* a) {
         LONG l, t, w, h;
         return a->accLocation(&l, &t, &w, &h, Child(1));
       }},
      {"accNavigate",
       variant([](IAccessible* a, VARIANT* v) { return a->accNavigate(NAVDIR_NEXT, Child(1), v); })},
      {"accHitTest", variant([](IAccessible* a, VARIANT* v) { return a->accHitTest(0, 0, v); })},
      {"accDoDefaultAction", [](IAccessible* a) { return a->accDoDefaultAction(Child(1)); }},
  };
}

TEST_F(TabListTest, AStripThatWentLeavesItsObjectDisconnected) {
  // Keeps the object alive through the strip's end, as a client in the middle of its reading
  // would.
  kit::ComPtr<IAccessible> held = acc;
  acc.reset();
  strip.reset();  // the window and every byte of the strip go
  for (const auto& [name, call] : EveryCall()) EXPECT_EQ(call(held.get()), CO_E_OBJNOTCONNECTED) << name;
  // The object still answers for its own lifetime.
  auto unknown = held.As<IUnknown>(IID_IUnknown);
  EXPECT_TRUE(unknown);
}

TEST_F(TabListTest, AStripDestroyedDuringItsDefaultActionDisconnectsSafely) {
  // TabDefaultAction runs this while accDoDefaultAction is still on the stack, so the object is
  // disconnected in the middle of its own call and must still return S_OK.
  strip->onAction = [this] { strip->DestroyWindow(); };
  EXPECT_EQ(acc->accDoDefaultAction(Child(3)), S_OK);
  LONG count = 0;
  // The FakeStrip still exists here: it is the end of the window, not of the C++ object, that
  // disconnects.
  EXPECT_EQ(acc->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
}

TEST_F(TabListTest, ANewWindowGetsANewObject) {
  kit::ComPtr<IAccessible> old = acc;
  // The same strip and owner get a second window, for which the owner has to make another object.
  strip->DestroyWindow();
  ASSERT_TRUE(strip->Create(frame.m_hWnd));
  kit::ComPtr<IAccessible> fresh = ClientObject(strip->m_hWnd);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(ChildNames(fresh.get()).size(), 4u);
  LONG count = 0;
  EXPECT_EQ(old->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  // The same window hands out the same object again.
  EXPECT_EQ(ClientObject(strip->m_hWnd).get(), fresh.get());
}

}  // namespace
}  // namespace a11y_test
