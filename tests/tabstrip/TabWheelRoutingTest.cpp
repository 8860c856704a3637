// Where a wheel turn lands: Windows hands WM_MOUSEWHEEL to the window with the keyboard
// focus (the IDE's editor, where the focus stays while the mouse is over a strip), not to
// the strip under the mouse; the strip takes the turns meant for it from there. The pointer
// is placed as a user's would be: the strips hook the thread's messages only while it is
// over one of them. Shown windows and the screen's pointer: a desktop test.
#include <gtest/gtest.h>

#include <string>

#include "StripTestSupport.h"
#include "kit/Wnd.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabCtrl.h"
#include "tabstrip/StripInputRouter.h"

using testing_support::PumpMessages;
using testing_support::PumpUntil;

namespace {

// An editor that counts the wheel messages it is given.
class Editor : public CWnd {
 public:
  int wheels = 0;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) {
      ++wheels;
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
};

class WheelRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tabstrip_test::MakeStrip(strip, host.GetSafeHwnd(), 300, FALSE, FALSE));
    for (int i = 0; i < 30; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
    const std::string cls = CWnd::RegisterWndClass(0);
    ASSERT_TRUE(editor.CreateEx(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, RECT{0, 100, 300, 300},
                                host.GetSafeHwnd(), 7));
    ::SetForegroundWindow(host.GetSafeHwnd());
    ::SetFocus(editor.GetSafeHwnd());
    ASSERT_EQ(::GetFocus(), editor.GetSafeHwnd());
    PointTo(OnEditor());
    ASSERT_FALSE(CStripInputRouter::IsHooked());
  }
  void TearDown() override { editor.DestroyWindow(); }

  static POINT OnScreen(HWND window, POINT client) {
    ::ClientToScreen(window, &client);
    return client;
  }
  POINT OnTabs() const { return OnScreen(strip.GetSafeHwnd(), POINT{150, 8}); }
  POINT OnButton() const { return OnScreen(strip.GetSafeHwnd(), POINT{8, 8}); }
  POINT OnEditor() const { return OnScreen(editor.GetSafeHwnd(), POINT{150, 50}); }
  // Moves the pointer there, as the mouse would: the windows under it get a move.
  static void PointTo(POINT at) {
    ::SetCursorPos(at.x, at.y);
    PumpMessages(10);
  }
  // A turn where the pointer is, given to the focus window.
  static void Turn(UINT msg, int delta) {
    POINT at{};
    ::GetCursorPos(&at);
    ::PostMessageA(::GetFocus(), msg, MAKEWPARAM(0, delta), MAKELPARAM(at.x, at.y));
    PumpMessages(10);
  }

  tabstrip_test::HostWindow& host = tabstrip_test::VisibleHost();
  CFolderTabCtrl strip;
  Editor editor;
};

TEST_F(WheelRouting, ATurnOverAStripReachesItFromTheFocusWindowAndOtherTurnsStayThere) {
  PointTo(OnTabs());
  Turn(WM_MOUSEWHEEL, -WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), 1);
  Turn(WM_MOUSEHWHEEL, WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), 2);
  PointTo(OnButton());
  Turn(WM_MOUSEWHEEL, -WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), 3);
  EXPECT_EQ(editor.wheels, 0);
  PointTo(OnEditor());
  Turn(WM_MOUSEWHEEL, -WHEEL_DELTA);
  EXPECT_EQ(editor.wheels, 1);
  EXPECT_EQ(strip.GetFirstVisible(), 3);
  EXPECT_EQ(::GetFocus(), editor.GetSafeHwnd());
}

// The hook costs every message of the thread: it comes with the pointer onto a strip and
// goes when the pointer leaves the strip and its buttons, onto another window of the thread
// or off the thread's windows altogether.
TEST_F(WheelRouting, TheHookIsThereOnlyWhileThePointerIsOverAStripOrItsButtons) {
  const RECT hostBox = host.GetWindowRect();
  const POINT offTheHost{hostBox.right + 50, hostBox.bottom + 50};
  ASSERT_LT(offTheHost.x, ::GetSystemMetrics(SM_CXSCREEN));
  ASSERT_LT(offTheHost.y, ::GetSystemMetrics(SM_CYSCREEN));
  // A second strip right below the first: the pointer goes from one onto the other.
  CFolderTabCtrl next;
  ASSERT_TRUE(tabstrip_test::MakeStrip(next, host.GetSafeHwnd(), 300, FALSE, FALSE));
  next.MoveWindow(RECT{10, 10 + TAB_STRIP_THICKNESS, 310, 10 + 2 * TAB_STRIP_THICKNESS}, TRUE);
  const POINT onNext = OnScreen(next.GetSafeHwnd(), POINT{150, 8});
  const struct {
    const char* what;
    POINT from;
    POINT to;
    bool atOnce;  // the thread's own window gets the move; elsewhere the leave comes later
  } leaves[] = {
      {"from the tabs onto the editor", OnTabs(), OnEditor(), true},
      {"from a button onto the editor", OnButton(), OnEditor(), true},
      {"from the tabs off the host", OnTabs(), offTheHost, false},
      {"from the tabs over a button off the host", OnButton(), offTheHost, false},
      {"from the tabs over the next strip off the host", onNext, offTheHost, false},
  };
  for (const auto& leave : leaves) {
    PointTo(OnTabs());
    EXPECT_TRUE(CStripInputRouter::IsHooked()) << leave.what;
    PointTo(leave.from);
    // Past the time the strip's own leave takes to come: the button or the next strip keeps
    // the hook.
    PumpMessages(600);
    EXPECT_TRUE(CStripInputRouter::IsHooked()) << leave.what;
    PointTo(leave.to);
    if (leave.atOnce) {
      EXPECT_FALSE(CStripInputRouter::IsHooked()) << leave.what;
    }
    EXPECT_TRUE(PumpUntil([] { return !CStripInputRouter::IsHooked(); }, 3000)) << leave.what;
  }
  // Off the strip a turn meant for it is not taken any more.
  PointTo(OnEditor());
  const POINT tabs = OnTabs();
  ::PostMessageA(::GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(tabs.x, tabs.y));
  PumpMessages(10);
  EXPECT_EQ(editor.wheels, 1);
  EXPECT_EQ(strip.GetFirstVisible(), 0);
}

// Shown or moved under a pointer that does not move, a strip gets no mouse message.
TEST_F(WheelRouting, AStripShownOrMovedUnderARestingPointerTakesTheTurns) {
  strip.ShowWindow(SW_HIDE);
  PointTo(OnTabs());
  ASSERT_FALSE(CStripInputRouter::IsHooked());
  strip.ShowWindow(SW_SHOW);
  Turn(WM_MOUSEWHEEL, -WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), 1);

  PointTo(OnEditor());
  ASSERT_FALSE(CStripInputRouter::IsHooked());
  POINT rest = OnEditor();
  ::ScreenToClient(host.GetSafeHwnd(), &rest);
  strip.MoveWindow(RECT{10, rest.y - 8, 310, rest.y - 8 + TAB_STRIP_THICKNESS}, TRUE);  // over the editor
  Turn(WM_MOUSEWHEEL, -WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), 2);
  EXPECT_EQ(editor.wheels, 0);
  EXPECT_EQ(::GetFocus(), editor.GetSafeHwnd());

  // A strip made under it, shown from the start, and one raised over the window under it.
  const POINT free{500, 400};  // on the host, beside the editor
  PointTo(OnScreen(host.GetSafeHwnd(), free));
  ASSERT_FALSE(CStripInputRouter::IsHooked());
  CFolderTabCtrl made;
  ASSERT_TRUE(made.Create(WS_CHILD | WS_VISIBLE, RECT{free.x - 150, free.y - 8, free.x + 150, free.y + 8},
                          host.GetSafeHwnd(), 101, STRIP_SCROLLBUTTONS, FALSE, FALSE));
  for (int i = 0; i < 30; ++i) made.InsertTab("tab" + std::to_string(i) + ".cpp");
  Turn(WM_MOUSEWHEEL, -WHEEL_DELTA);
  EXPECT_EQ(made.GetFirstVisible(), 1);

  PointTo(OnScreen(editor.GetSafeHwnd(), POINT{150, 150}));
  ASSERT_FALSE(CStripInputRouter::IsHooked());
  rest = POINT{150, 150};
  ::MapWindowPoints(editor.GetSafeHwnd(), host.GetSafeHwnd(), &rest, 1);
  made.SetWindowPos(HWND_BOTTOM, 10, rest.y - 8, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);  // under the editor
  Turn(WM_MOUSEWHEEL, -WHEEL_DELTA);
  EXPECT_EQ(editor.wheels, 1) << "the editor hides the strip";
  made.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Turn(WM_MOUSEWHEEL, -WHEEL_DELTA);
  EXPECT_EQ(made.GetFirstVisible(), 2);
  EXPECT_EQ(editor.wheels, 1);
}

}  // namespace
