// The folder tab strip's list square as a screen reader finds it: a push button named for
// what it opens, the strip's accessible child after its tabs, whose Press opens the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AccessTestSupport.h"
#include "kit/Strings.h"
#include "kit/Wnd.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabCtrl.h"

namespace a11y_test {
namespace {

// The tests fill a 300 pixel strip until its tabs no longer fit, then question the list button
// through the IAccessible object of the strip's window and compare the answers with the strip's
// own geometry and tab count. Child ids run from 1 over the tabs and the button takes the next
// one, so its id moves as tabs come and go. Opening the list runs a modal menu, so a thread timer
// must be ticking beforehand to close it. This flag carries the news from the timer callback back
// to the test.
bool g_menuSeen = false;

// Closes the first popup menu it finds shown, unanswered.
void CALLBACK CloseTheMenu(HWND, UINT, UINT_PTR, DWORD) {
  // The timer also ticks inside the menu's own message loop; ticks before the menu shows or after
  // it closes find none and must do nothing.
  const HWND menu = testing_support::ThreadMenuWindow();
  if (!menu) return;
  g_menuSeen = true;
  ::EndMenu();
}

class ListButtonAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string cls = CWnd::RegisterWndClass(0);
    ASSERT_TRUE(frame.CreateEx(0, cls.c_str(), "frame", WS_POPUP, RECT{0, 0, 400, 100}, nullptr, 0));
    ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 16}, frame.m_hWnd, 1, STRIP_SCROLLBUTTONS,
                             FALSE, FALSE));
  }
  void Overflow() {
    // Thirty tabs would have 10 pixels each in a 300 pixel strip, too few for these names, so the
    // button has to appear.
    for (int i = 0; i < 30; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
  }
  CWnd frame;
  CFolderTabCtrl strip;
};

TEST_F(ListButtonAccess, IsAPushButtonAfterTheTabsWhereTheStripDrawsIt) {
  for (int i = 0; i < 3; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
  // Taken before the strip overflows: the same object has to report the button later without being
  // fetched again.
  kit::ComPtr<IAccessible> acc = ClientObject(strip.GetSafeHwnd());
  ASSERT_TRUE(acc);
  EXPECT_EQ(ChildNames(acc.get()).size(), 3u);
  for (int i = 3; i < 30; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
  ASSERT_TRUE(strip.HasListButton());
  // Tabs 0 to 29 hold ids 1 to 30, so the button is child 31 but entry 30 of the zero-based name
  // list.
  const long button = 31;
  const std::vector<std::string> names = ChildNames(acc.get());
  ASSERT_EQ(names.size(), 31u);
  // The tabs keep their ids.
  EXPECT_EQ(names[0], "tab0.cpp");
  EXPECT_EQ(names[29], "tab29.cpp");
  EXPECT_EQ(Role(acc.get(), 30), ROLE_SYSTEM_PAGETAB);
  EXPECT_EQ(Role(acc.get(), button), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(names[30], "All tabs");
  kit::Bstr action;
  ASSERT_EQ(acc->get_accDefaultAction(Child(button), action.put()), S_OK);
  EXPECT_EQ(kit::FromBstr(action.get()), "Press");
  EXPECT_EQ(State(acc.get(), button) & STATE_SYSTEM_SELECTABLE, 0);

  RECT square{};
  ASSERT_TRUE(strip.GetListButtonRect(&square));
  // The strip answers in client coordinates, while accLocation and accHitTest work on the screen.
  strip.ClientToScreen(&square);
  const RECT at = Location(acc.get(), button);
  EXPECT_TRUE(::EqualRect(&at, &square)) << at.left << "," << at.top << " " << at.right << "," << at.bottom;
  kit::Variant hit;
  ASSERT_EQ(acc->accHitTest(square.left + 8, square.top + 8, hit.put()), S_OK);
  EXPECT_EQ(hit.ref().vt, VT_I4);
  EXPECT_EQ(hit.ref().lVal, button);
  kit::Variant last, next;
  ASSERT_EQ(acc->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), last.put()), S_OK);
  EXPECT_EQ(last.ref().lVal, button);
  ASSERT_EQ(acc->accNavigate(NAVDIR_NEXT, Child(30), next.put()), S_OK);
  EXPECT_EQ(next.ref().lVal, button);
  // A tab cannot make the button current.
  EXPECT_EQ(acc->accSelect(SELFLAG_TAKESELECTION, Child(button)), E_INVALIDARG);
}

TEST_F(ListButtonAccess, PressOpensTheListOnceTheQueueIsServed) {
  Overflow();
  kit::ComPtr<IAccessible> acc = ClientObject(strip.GetSafeHwnd());
  ASSERT_TRUE(acc);
  g_menuSeen = false;
  // Set before the queue is pumped, since the menu holds PumpUntil inside its loop until something
  // closes it.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, CloseTheMenu);
  // Queued, so the modal menu does not run inside the client's call.
  EXPECT_EQ(acc->accDoDefaultAction(Child(31)), S_OK);
  EXPECT_FALSE(g_menuSeen);
  EXPECT_TRUE(testing_support::PumpUntil([] { return g_menuSeen; }, 5000));
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(strip.GetCurTab(), 0);
}

TEST_F(ListButtonAccess, ComesAndGoesWithShowAndHideEvents) {
  strip.InsertTab("first.cpp");
  WinEventRecorder events(strip.GetSafeHwnd());
  events.Take();
  // Stops at the first tab that brings the button, so the tab count read next is the one at the
  // moment of the show event.
  for (int i = 0; !strip.HasListButton() && i < 30; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
  ASSERT_TRUE(strip.HasListButton());
  // The button's child id then: after the tabs.
  const std::string shown = "show " + std::to_string(strip.GetTabCount() + 1);
  for (int i = 0; i < 5; ++i) strip.InsertTab("more" + std::to_string(i) + ".cpp");
  std::vector<std::string> seen = events.Take();
  // If the button came with 12 tabs the event reads "show 13"; five more tabs move its id to 18,
  // yet it must not be announced again.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), shown), 1);
  EXPECT_EQ(
      std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("hide", 0) == 0; }),
      0);
  while (strip.GetTabCount() > 1) strip.DeleteTabAt(strip.GetTabCount() - 1);
  ASSERT_FALSE(strip.HasListButton());
  seen = events.Take();
  EXPECT_EQ(
      std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("hide", 0) == 0; }),
      1);
  EXPECT_EQ(
      std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("show", 0) == 0; }),
      0);
}

}  // namespace
}  // namespace a11y_test
