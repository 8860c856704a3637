/*
 * Creates CPopupText windows on tab strips and plain parents and checks their owner, styles, outer
 * size, way of showing and colours. The Tip fixture gives a hidden tip with margins of 2 on a
 * strip set to Courier New; the other tests build their own tip and keep the margins it is
 * constructed with. Expected sizes come from measuring the same text in a separate DC, so a size
 * test sets the text first and reads the window rectangle afterwards. The activation test needs a
 * visible host and therefore uses the shared one.
 */
#include <gtest/gtest.h>

#include "StripTestSupport.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabCtrl.h"
#include "tabstrip/PopupText.h"

using tabstrip_test::HostWindow;
using tabstrip_test::MakeStrip;

namespace {

// Size of a text in a DC's default font, the system font.
SIZE SystemFontText(const std::string& text) {
  return tabstrip_test::MeasureText(text, static_cast<HFONT>(::GetStockObject(SYSTEM_FONT)));
}

class Tip : public ::testing::Test {
 protected:
  void SetUp() override {
    // Courier New differs in width from the system font, so a tip that measured in the strip's
    // font would fail the size checks below.
    strip.SetTabFontOption(TF_COURIER_NEW);
    ASSERT_TRUE(MakeStrip(strip, host, 300, FALSE, FALSE));
    ASSERT_TRUE(tip.Create(POINT{0, 0}, &strip, 0, 0));
    tip.Hide();
    tip.SetMargins(2, 2);
  }
  HostWindow host;
  CFolderTabCtrl strip;
  CPopupText tip;
};

// A pop-up cannot be owned by a child window: Windows gives it the strip's top-level window.
TEST_F(Tip, IsAHiddenToolWindowOwnedByTheStripsFrame) {
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(::GetWindow(tip.m_hWnd, GW_OWNER), host.m_hWnd);
  const LONG_PTR style = ::GetWindowLongPtrA(tip.m_hWnd, GWL_STYLE);
  // WS_CAPTION is WS_BORDER plus WS_DLGFRAME, so the mask adds WS_DLGFRAME and WS_CHILD as bits
  // that must be clear.
  EXPECT_EQ(style & (WS_POPUP | WS_BORDER | WS_CHILD | WS_CAPTION), WS_POPUP | WS_BORDER);
  EXPECT_TRUE(::GetWindowLongPtrA(tip.m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

// Outer size = text + 2 x margin, border included, top-left corner kept; the system font
// whatever the strip's tab font.
TEST_F(Tip, SizesItselfToItsTextInTheSystemFontAndKeepsItsCorner) {
  tip.SetWindowPos(nullptr, 200, 150, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
  // The middle text is much shorter than its neighbours, so the window has to shrink and grow
  // again with the corner held.
  for (const char* text : {"C:\\work\\project\\main.cpp", "*.H", "12 windows, 3 documents"}) {
    SCOPED_TRACE(text);
    tip.SetWindowText(text);
    const RECT r = tip.GetWindowRect();
    const SIZE t = SystemFontText(text);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, t.cx + 4);
    EXPECT_EQ(r.bottom - r.top, t.cy + 4);
    EXPECT_EQ(tip.GetWindowText(), text);
  }
  const SIZE courier =
      tabstrip_test::MeasureText("C:\\work\\project\\main.cpp", strip.GetTabFontHandle(FALSE, FALSE));
  EXPECT_NE(courier.cx, SystemFontText("C:\\work\\project\\main.cpp").cx);  // the fonts do differ
}

// A parent that answers WM_GETFONT.
class FontParent : public CWnd {
 public:
  ~FontParent() override { DestroyWindow(); }
  HFONT font = nullptr;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(font);
    return CWnd::WindowProc(msg, wp, lp);
  }
};

TEST(TipStyles, MeasuresInTheFontItsParentGives) {
  HostWindow host;
  FontParent parent;
  const std::string cls = CWnd::RegisterWndClass(0);
  ASSERT_TRUE(parent.CreateEx(0, cls.c_str(), "", WS_CHILD, RECT{0, 0, 50, 50}, host.m_hWnd, 3));
  LOGFONTA lf{};
  lf.lfHeight = 30;
  lstrcpyA(lf.lfFaceName, "Courier New");
  kit::unique_hfont big(::CreateFontIndirectA(&lf));
  parent.font = big.get();
  // Declared after the font and the parent, so the tip is gone before either of them is.
  CPopupText tip;
  ASSERT_TRUE(tip.Create(POINT{10, 10}, &parent));
  tip.SetWindowText("measured");
  const RECT r = tip.GetWindowRect();
  const SIZE t = tabstrip_test::MeasureText("measured", big.get());
  // The margins are left as constructed, 4 on each side: a text 60 wide gives a window 68 wide.
  EXPECT_EQ(r.right - r.left, t.cx + 8);
  EXPECT_EQ(r.bottom - r.top, t.cy + 8);
}

TEST(TipStyles, RightJustifiedGrowsToTheLeftAndTransparentPassesTheMouseOn) {
  HostWindow host;
  CPopupText tip;
  ASSERT_TRUE(
      tip.Create(POINT{300, 100}, host.m_hWnd, CPopupText::PTS_JUSTIFYRIGHT | CPopupText::PTS_TRANSPARENT));
  tip.SetWindowText("a longer text");
  RECT r = tip.GetWindowRect();
  // The x given to Create is the right edge here: with a text 40 wide the window is 48 wide and
  // runs from 252 to 300.
  EXPECT_EQ(r.right, 300);
  tip.SetWindowText("x");
  r = tip.GetWindowRect();
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.right - r.left, SystemFontText("x").cx + 8);  // margins 4 at construction
  EXPECT_EQ(tip.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, r.top + 1)), HTTRANSPARENT);
}

TEST(TipShowing, ShowsWithoutActivationAndHides) {
  HostWindow& host = tabstrip_test::VisibleHost();
  CFolderTabCtrl strip;
  ASSERT_TRUE(MakeStrip(strip, host, 300, FALSE, FALSE));
  CPopupText tip;
  ASSERT_TRUE(tip.Create(POINT{0, 0}, &strip, 0, 0));
  ::SetForegroundWindow(host.m_hWnd);
  ::SetActiveWindow(host.m_hWnd);
  ::SetFocus(host.m_hWnd);
  testing_support::PumpMessages();
  ASSERT_EQ(::GetActiveWindow(), host.m_hWnd);
  tip.SetWindowText("main.cpp");
  tip.Show(0);
  EXPECT_TRUE(tip.IsWindowVisible());
  // A click on it does not activate it either.
  EXPECT_EQ(tip.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(tip.m_hWnd),
                            MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  testing_support::PumpMessages();
  EXPECT_EQ(::GetActiveWindow(), host.m_hWnd);
  EXPECT_EQ(::GetFocus(), host.m_hWnd);
  tip.Hide();
  EXPECT_FALSE(tip.IsWindowVisible());
  // With a delay it shows at the first tick.
  tip.Show(5000);
  EXPECT_FALSE(tip.IsWindowVisible());
  // Sending the timer message by hand stands in for the 5000 ms wait.
  tip.SendMessage(WM_TIMER, CPopupText::kShowTimer, 0);
  EXPECT_TRUE(tip.IsWindowVisible());
  // KillTimer fails for a timer that no longer exists, so FALSE shows that the tick already
  // removed it.
  EXPECT_FALSE(tip.KillTimer(CPopupText::kShowTimer));
  EXPECT_EQ(::GetActiveWindow(), host.m_hWnd);
  tip.Hide();
}

TEST_F(Tip, PaintsItsTextInTheTooltipColours) {
  tip.SetWindowText("WWWW");
  const RECT c = tip.GetClientRect();
  // An odd fill colour makes the background check depend on the tip's own painting; an untouched
  // canvas would fail it.
  tabstrip_test::Canvas canvas(c.right, c.bottom, RGB(1, 2, 3));
  tip.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  EXPECT_EQ(canvas.At(0, 0), ::GetSysColor(COLOR_INFOBK));
  int ink = 0;
  for (int y = 0; y < c.bottom; ++y)
    for (int x = 0; x < c.right; ++x) ink += canvas.At(x, y) == ::GetSysColor(COLOR_INFOTEXT);
  EXPECT_GT(ink, 10);
}

}  // namespace
