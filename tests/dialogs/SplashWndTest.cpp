#include <gtest/gtest.h>

#include "dialogs/SplashWnd.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace {

using testing_support::PumpUntil;

RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

void Tick(CSplashWnd& splash, UINT_PTR id) {
  ::SendMessageA(splash.m_hWnd, WM_TIMER, id, 0);
}

TEST(Splash, IsTheArtworkAloneCentredOnTheScreen) {
  CSplashWnd splash;
  ASSERT_TRUE(splash.Create());
  splash.ShowWindow(SW_SHOW);
  splash.UpdateWindow();

  const RECT pic = WindowRectOf(splash.m_picture);
  const int w = pic.right - pic.left, h = pic.bottom - pic.top;
  EXPECT_EQ(w, 431);  // the picture takes the artwork's size
  EXPECT_EQ(h, 104);
  const RECT r = WindowRectOf(splash.m_hWnd);
  EXPECT_EQ(r.left, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2);
  EXPECT_EQ(r.top, (::GetSystemMetrics(SM_CYSCREEN) - h) / 2);
  EXPECT_EQ(r.right - r.left, w);
  EXPECT_EQ(r.bottom - r.top, h);
  EXPECT_EQ(splash.GetParent(), nullptr);
  const LONG_PTR style = ::GetWindowLongPtrA(splash.m_hWnd, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_DLGFRAME), 0);
}

TEST(Splash, SitsOnTheHostWindowWhenItExists) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "Afx:400000:0:10011:0:0";
  ::RegisterClassA(&wc);
  // A window of the class with a title is not the one.
  kit::unique_hwnd titled(::CreateWindowExA(0, wc.lpszClassName, "titled", WS_POPUP, 10, 500, 200, 100,
                                            nullptr, nullptr, wc.hInstance, nullptr));
  {
    CSplashWnd splash;
    ASSERT_TRUE(splash.Create());
    const RECT r = WindowRectOf(splash.m_hWnd);
    EXPECT_EQ(r.left, (::GetSystemMetrics(SM_CXSCREEN) - 431) / 2);
  }
  kit::unique_hwnd host(::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 120, 300, 500, 200, nullptr,
                                          nullptr, wc.hInstance, nullptr));
  CSplashWnd splash;
  ASSERT_TRUE(splash.Create());
  const RECT r = WindowRectOf(splash.m_hWnd);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.bottom, 300);  // its bottom edge on the host's top edge
  EXPECT_EQ(r.top, 300 - 104);
  EXPECT_EQ(r.right - r.left, 431);
}

TEST(Splash, HidesItselfOnTheThirdTickOfItsOwnTimer) {
  CSplashWnd splash;
  ASSERT_TRUE(splash.Create());
  splash.ShowWindow(SW_SHOW);
  EXPECT_EQ(splash.m_nTimerID, CSplashWnd::kTimerEvent);
  EXPECT_EQ(splash.m_nTickCount, 0u);

  Tick(splash, 7);  // some other timer of the window does not count
  Tick(splash, 1);
  Tick(splash, 1);
  EXPECT_EQ(splash.m_nTickCount, 2u);
  EXPECT_TRUE(splash.IsWindowVisible());
  Tick(splash, 1);
  EXPECT_FALSE(splash.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(splash.m_hWnd));  // hidden, not destroyed
}

TEST(Splash, ItsRealTimerHidesItAtTheThirdTick) {
  CSplashWnd splash;
  ASSERT_TRUE(splash.Create());
  splash.ShowWindow(SW_SHOW);
  // A click on it changes nothing.
  ::SendMessageA(splash.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::SendMessageA(splash.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // Bounds generous enough for a loaded machine: the tick counts are what is checked.
  EXPECT_TRUE(PumpUntil([&] { return splash.m_nTickCount >= 1; }));
  EXPECT_TRUE(splash.IsWindowVisible());
  EXPECT_TRUE(PumpUntil([&] { return !splash.IsWindowVisible(); }, 30000));
  EXPECT_EQ(splash.m_nTickCount, 3u);
}

TEST(Splash, DestructionKillsTheTimerAndANewConnectionShowsItAgain) {
  CSplashWnd splash;
  ASSERT_TRUE(splash.Create());
  HWND first = splash.m_hWnd;
  Tick(splash, 1);
  ::DestroyWindow(first);
  EXPECT_EQ(splash.m_hWnd, nullptr);
  EXPECT_EQ(splash.m_nTimerID, 0u);
  EXPECT_EQ(splash.m_nTickCount, 0u);

  // The static splash outlives a connection: each Create gives a fresh window, also while
  // the hidden window of the last one is still there.
  ASSERT_TRUE(splash.Create());
  for (int i = 0; i < 3; ++i) Tick(splash, 1);
  HWND hidden = splash.m_hWnd;
  ASSERT_TRUE(splash.Create());
  EXPECT_FALSE(::IsWindow(hidden));
  splash.ShowWindow(SW_SHOW);
  EXPECT_TRUE(splash.IsWindowVisible());
  EXPECT_EQ(splash.m_nTimerID, CSplashWnd::kTimerEvent);
  EXPECT_EQ(splash.m_nTickCount, 0u);
}

}  // namespace
