// A hover tip never takes a click: with real input the press where the tip shows reaches the
// window under it, and the tip goes.
#include <gtest/gtest.h>
#include <windows.h>

#include "StripHarness.h"

namespace {

using strip_harness::Harness;

int g_presses = 0;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_LBUTTONDOWN) ++g_presses;
  return ::DefWindowProcA(hwnd, msg, wp, lp);
}

// The cursor is placed first, and the MOVE that follows has zero offsets, so it adds an input
// event without shifting the position. buttons only chooses between that move alone (n = 1) and a
// move, press and release (n = 3); its value is not sent.
void MouseTo(POINT screen, DWORD buttons) {
  ::SetCursorPos(screen.x, screen.y);
  INPUT in[3]{};
  in[0].type = in[1].type = in[2].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE;
  UINT n = 1;
  if (buttons) {
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    n = 3;
  }
  ::SendInput(n, in, sizeof(INPUT));
}

class TipClick : public strip_harness::StripTest {};

TEST_F(TipClick, APressWhereTheTipShowsReachesTheWindowUnderItAndTheTipGoes) {
  Harness h;
  for (const char* caption : {"C:\\src\\main.cpp", "C:\\src\\other.cpp", "C:\\src\\third.cpp"})
    h.Activate(h.Open(caption));
  CFileTab* strip = h.Strip("*.CPP");
  strip->SetTipInfo(TIP_WINDOW_NAME);
  // What lies above the file strip: the documents.
  WNDCLASSA wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "TipClickTarget";
  ::RegisterClassA(&wc);
  const RECT stripBox = strip->GetWindowRect();
  POINT corner{stripBox.left, stripBox.top};
  ::ScreenToClient(h.frame, &corner);
  // The target reaches from the top of the frame down to the strip's upper edge, since corner.y
  // serves as its height. That works because the harness puts the file strip at the bottom by
  // default.
  HWND target =
      ::CreateWindowExA(0, "TipClickTarget", "", WS_CHILD | WS_VISIBLE, corner.x, 0,
                        stripBox.right - stripBox.left, corner.y, h.frame, nullptr, wc.hInstance, nullptr);
  ASSERT_TRUE(target);

  POINT tab = strip_harness::TabCentre(*strip, 1);
  ::ClientToScreen(strip->m_hWnd, &tab);
  // The hover itself comes from real input and is awaited; only the ticks that bring up the tip
  // are sent by hand.
  MouseTo(tab, 0);
  ASSERT_TRUE(testing_support::PumpUntil([&] { return strip->GetHoverTab() == 1; }, 3000));
  strip_harness::Tick(*strip, 6);
  HWND tip = strip->GetTipWindow();
  ASSERT_TRUE(strip_harness::TipShown(tip));
  RECT tipBox{};
  ::GetWindowRect(tip, &tipBox);
  // The tip ends where the strip begins, so its centre, pressed below, lies over the target and
  // not over the strip.
  EXPECT_EQ(tipBox.bottom, stripBox.top);

  g_presses = 0;
  MouseTo(POINT{(tipBox.left + tipBox.right) / 2, (tipBox.top + tipBox.bottom) / 2}, MOUSEEVENTF_LEFTDOWN);
  EXPECT_TRUE(testing_support::PumpUntil([] { return g_presses > 0; }, 3000));
  EXPECT_TRUE(testing_support::PumpUntil([&] { return !strip_harness::TipShown(tip); }, 3000));
  ::DestroyWindow(target);
}

}  // namespace
