// A tab's close box as a screen reader finds it: a push button "Close" among the strip's
// children after its tabs, one for each box that shows, placed on its tab, whose Press
// closes that tab as a click on the box does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccessTestSupport.h"
#include "kit/Strings.h"
#include "kit/Wnd.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabCtrl.h"

namespace a11y_test {
namespace {

class ClosingStrip : public CFolderTabCtrl {
 public:
  ~ClosingStrip() override { DestroyWindow(); }
  std::vector<int> closed;

 protected:
  void OnTabCloseBox(int index) override { closed.push_back(index); }
};

class CloseBoxAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string cls = CWnd::RegisterWndClass(0);
    ASSERT_TRUE(frame.CreateEx(0, cls.c_str(), "frame", WS_POPUP, RECT{0, 0, 700, 100}, nullptr, 0));
    strip.EnableCloseBox(TRUE);
    ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 16}, frame.m_hWnd, 1, STRIP_SCROLLBUTTONS,
                             FALSE, FALSE));
    for (const char* t : {"a.cpp", "b.cpp", "c.cpp"}) strip.InsertTab(t);
  }
  void TearDown() override { frame.DestroyWindow(); }
  RECT ScreenRect(const RECT& client) const {
    RECT r = client;
    ::MapWindowPoints(strip.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  CWnd frame;
  ClosingStrip strip;
};

TEST_F(CloseBoxAccess, EachShownBoxIsAPushButtonOnItsTabThatClosesIt) {
  kit::ComPtr<IAccessible> acc = ClientObject(strip.GetSafeHwnd());
  ASSERT_TRUE(acc);
  EXPECT_EQ(ChildNames(acc.get()), (std::vector<std::string>{"a.cpp", "b.cpp", "c.cpp", "Close"}));
  // The pointer on c.cpp shows its box too: the boxes follow in the order of their tabs.
  RECT tab{};
  strip.GetTabRect(&tab, 2);
  strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(tab.left + 20, 8));
  ASSERT_EQ(ChildNames(acc.get()).size(), 5u);
  const long box = 5;
  EXPECT_EQ(Role(acc.get(), box), ROLE_SYSTEM_PUSHBUTTON);
  RECT expected{};
  ASSERT_TRUE(strip.GetCloseBoxRect(2, &expected));
  const RECT at = Location(acc.get(), box);
  const RECT screen = ScreenRect(expected);
  EXPECT_TRUE(::EqualRect(&at, &screen));
  kit::Variant hit;
  ASSERT_EQ(acc->accHitTest((at.left + at.right) / 2, (at.top + at.bottom) / 2, hit.put()), S_OK);
  EXPECT_EQ(hit.ref().lVal, box) << "the box is the child under its middle, not its tab";

  kit::Bstr action;
  ASSERT_EQ(acc->get_accDefaultAction(Child(box), action.put()), S_OK);
  EXPECT_EQ(kit::FromBstr(action.get()), kit::kButtonDefaultAction);
  ASSERT_EQ(acc->accDoDefaultAction(Child(box)), S_OK);
  EXPECT_TRUE(strip.closed.empty()) << "the press runs from the queue, not inside the call";
  testing_support::PumpMessages();
  EXPECT_EQ(strip.closed, std::vector<int>{2});
  EXPECT_EQ(strip.GetCurTab(), 0);

  strip.EnableCloseBox(FALSE);
  EXPECT_EQ(ChildNames(acc.get()).size(), 3u);
}

// Readers learn of each box that comes or goes: shown by its child id after the change,
// hidden by the one it had before. A pinned tab has no box and says it is pinned.
TEST_F(CloseBoxAccess, BoxesThatComeAndGoSendShowAndHideAndAPinnedTabSaysSo) {
  kit::ComPtr<IAccessible> acc = ClientObject(strip.GetSafeHwnd());
  ASSERT_TRUE(acc);
  WinEventRecorder events(strip.GetSafeHwnd());
  events.Take();
  auto boxEvents = [&events] {
    std::vector<std::string> kept;
    for (const std::string& e : events.Take())
      if (e.rfind("show", 0) == 0 || e.rfind("hide", 0) == 0) kept.push_back(e);
    return kept;
  };
  RECT tab{};
  strip.GetTabRect(&tab, 2);
  strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(tab.left + 20, 8));
  EXPECT_EQ(boxEvents(), (std::vector<std::string>{"show 5"}));  // three tabs, the current's box, then this
  strip.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(boxEvents(), (std::vector<std::string>{"hide 5"}));
  strip.SetCurTab(1, FALSE);
  EXPECT_EQ(boxEvents(), (std::vector<std::string>{"hide 4", "show 4"}));
  strip.SetTabPinned(1, TRUE);
  EXPECT_EQ(boxEvents(), (std::vector<std::string>{"hide 4"}));
  EXPECT_EQ(ChildNames(acc.get()), (std::vector<std::string>{"b.cpp, pinned", "a.cpp", "c.cpp"}));
  strip.EnableCloseBox(FALSE);
  strip.SetCurTab(2, FALSE);
  strip.EnableCloseBox(TRUE);
  EXPECT_EQ(boxEvents(), (std::vector<std::string>{"show 4"}));
}

}  // namespace
}  // namespace a11y_test
