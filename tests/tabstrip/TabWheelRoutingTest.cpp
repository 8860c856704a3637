// Where a wheel turn lands: Windows hands WM_MOUSEWHEEL to the window with the keyboard
// focus (the IDE's editor), not to the strip under the mouse; the strip takes the turns
// meant for it from there. A shown window and the screen's point: a desktop test.
#include <gtest/gtest.h>

#include <string>

#include "StripTestSupport.h"
#include "kit/Wnd.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabCtrl.h"

using testing_support::PumpMessages;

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

TEST(WheelRouting, ATurnOverAStripReachesItFromTheFocusWindowAndOtherTurnsStayThere) {
  tabstrip_test::HostWindow& host = tabstrip_test::VisibleHost();
  CFolderTabCtrl strip;
  ASSERT_TRUE(tabstrip_test::MakeStrip(strip, host.GetSafeHwnd(), 300, FALSE, FALSE));
  for (int i = 0; i < 30; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
  strip.ShowWindow(SW_SHOW);
  Editor editor;
  const std::string cls = CWnd::RegisterWndClass(0);
  ASSERT_TRUE(editor.CreateEx(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, RECT{0, 100, 300, 300},
                              host.GetSafeHwnd(), 7));
  ::SetForegroundWindow(host.GetSafeHwnd());
  ::SetFocus(editor.GetSafeHwnd());
  ASSERT_EQ(::GetFocus(), editor.GetSafeHwnd());

  auto turn = [&](UINT msg, POINT client, HWND over, int delta) {
    ::ClientToScreen(over, &client);
    ::PostMessageA(::GetFocus(), msg, MAKEWPARAM(0, delta), MAKELPARAM(client.x, client.y));
    PumpMessages(10);
  };
  const POINT onTabs{150, 8};
  turn(WM_MOUSEWHEEL, onTabs, strip.GetSafeHwnd(), -WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), 1);
  turn(WM_MOUSEHWHEEL, onTabs, strip.GetSafeHwnd(), WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), 2);
  turn(WM_MOUSEWHEEL, POINT{8, 8}, strip.GetSafeHwnd(), -WHEEL_DELTA);  // over a scroll button
  EXPECT_EQ(strip.GetFirstVisible(), 3);
  EXPECT_EQ(editor.wheels, 0);
  turn(WM_MOUSEWHEEL, POINT{150, 50}, editor.GetSafeHwnd(), -WHEEL_DELTA);
  EXPECT_EQ(editor.wheels, 1);
  EXPECT_EQ(strip.GetFirstVisible(), 3);
  editor.DestroyWindow();
}

}  // namespace
