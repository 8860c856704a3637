// What a closed window showed is repainted on the windows that show it now, and on no
// window that others cover; the object model sees the close as before. The pictures are read
// from the screen, so the tests run in the session that no other test's windows share.
#include <cstdint>
#include <vector>

#include "HostFixture.h"
#include "host/TextWindow.h"

namespace hosttest {
namespace {

// The MDI client as it is on the screen, its children included.
std::vector<uint32_t> Pixels(HWND client) {
  RECT rc{};
  ::GetClientRect(client, &rc);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.right, -rc.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  kit::WindowDC dc(client);
  kit::unique_hdc mem(::CreateCompatibleDC(dc.get()));
  void* bits = nullptr;
  kit::unique_hbitmap bitmap(::CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return {};
  {
    kit::SelectObjectGuard select(mem.get(), bitmap.get());
    ::BitBlt(mem.get(), 0, 0, rc.right, rc.bottom, dc.get(), 0, 0, SRCCOPY);
  }
  ::GdiFlush();
  const auto* p = static_cast<const uint32_t*>(bits);
  return std::vector<uint32_t>(p, p + rc.right * rc.bottom);
}

bool HasUpdateRegion(host::CIdeWindow* w) {
  HWND edit = static_cast<host::CTextWindow*>(w)->Edit();
  return ::GetUpdateRect(w->m_hWnd, nullptr, FALSE) || ::GetUpdateRect(edit, nullptr, FALSE);
}

struct ClosePaintCase {
  const char* what;
  int count;     // windows opened
  int activate;  // brought to the front before the close; -1: none
  int close;
  int next;                  // the window active after it
  std::vector<int> covered;  // windows others cover before and after: nothing to repaint
};

void PrintTo(const ClosePaintCase& c, std::ostream* os) {
  *os << c.what;
}

class ClosePaintTest : public HostTest, public ::testing::WithParamInterface<ClosePaintCase> {};

// The windows cascade over eight places: each of the first four of twelve lies under the
// one opened eight later.
TEST_P(ClosePaintTest, WhatTheWindowShowedIsRepaintedWhereItIsSeen) {
  const ClosePaintCase c = GetParam();
  std::vector<host::CIdeWindow*> windows;
  for (int i = 0; i < c.count; ++i)
    windows.push_back(host_.OpenFile(File("f" + std::to_string(i) + ".cpp", "line " + std::to_string(i))));
  if (c.activate >= 0) host_.Activate(windows[c.activate]);
  testing_support::PumpMessages(50);
  ::HideCaret(nullptr);  // the blinking caret would make two pictures differ
  CEventRecorder events;
  ASSERT_TRUE(events.Connect(app()));
  const std::string closing = windows[c.close]->GetWindowText();

  ASSERT_TRUE(host_.CloseWindow(windows[c.close], 2));
  ASSERT_EQ(host_.ActiveWindow(), windows[c.next]);
  for (int i : c.covered) EXPECT_FALSE(HasUpdateRegion(windows[i])) << "window " << i;
  testing_support::PumpMessages(50);
  ::HideCaret(nullptr);
  const std::vector<uint32_t> shown = Pixels(host_.MDIClient());
  ::RedrawWindow(host_.MDIClient(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testing_support::PumpMessages(50);
  ::HideCaret(nullptr);
  EXPECT_TRUE(shown == Pixels(host_.MDIClient())) << "the screen differs from a full repaint";

  std::vector<std::string> expected;
  if (c.activate == c.close || c.activate < 0)
    expected = {"WindowDeactivate:" + closing, "WindowActivate:" + windows[c.next]->GetWindowText()};
  expected.push_back("BeforeDocumentClose:f" + std::to_string(c.close) + ".cpp");
  EXPECT_EQ(events.events, expected);
}

INSTANTIATE_TEST_SUITE_P(Closes, ClosePaintTest,
                         ::testing::Values(ClosePaintCase{"ActiveFromUnderOthers", 12, 1, 1, 11, {0, 2, 3}},
                                           ClosePaintCase{"TopmostUncoversOne", 12, -1, 11, 10, {0, 1, 2}},
                                           ClosePaintCase{"InTheMiddleNotActive", 12, 6, 5, 6, {0, 1, 2, 3}},
                                           ClosePaintCase{"TheLastUncoversTheBackground", 2, 0, 1, 0, {}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hosttest
