// The tests' own answerer of modal dialogs: it must answer even while other messages keep
// the dialog's queue busy, where a timer alone would never be made.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "support/Sandbox.h"

namespace {

constexpr UINT kAgain = WM_APP + 1;
bool g_busy = false;

// Posts itself a message at every one it gets while busy, so the queue is never empty.
LRESULT CALLBACK BusyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kAgain) {
    if (g_busy) ::PostMessageA(hwnd, kAgain, 0, 0);
    return 0;
  }
  return ::DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(ModalAnswer, AnswersAMessageBoxWhileOtherMessagesKeepItsQueueBusy) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = BusyProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "TsyBusyWindow";
  ::RegisterClassA(&wc);
  HWND busy = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
  ASSERT_NE(nullptr, busy);
  g_busy = true;
  ::PostMessageA(busy, kAgain, 0, 0);

  // Should the answer never come, the box is ended from outside after a while, as a failure.
  std::atomic<bool> done{false};
  std::thread watchdog([&done] {
    for (int i = 0; i < 200 && !done; ++i) ::Sleep(50);
    if (done) return;
    if (HWND box = ::FindWindowA("#32770", "busy queue")) ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  int result = 0;
  {
    testing_support::ModalAnswer answer("Cancel");
    result = ::MessageBoxA(nullptr, "answer me", "busy queue", MB_OKCANCEL);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ("busy queue", answer.caption());
  }
  done = true;
  watchdog.join();
  EXPECT_EQ(IDCANCEL, result);
  g_busy = false;
  ::DestroyWindow(busy);
  testing_support::PumpMessages();
}

}  // namespace
