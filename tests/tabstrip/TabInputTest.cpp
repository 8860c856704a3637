// The strip's own handling of the wheel, the middle button and tab drags, fed with the
// messages the mouse and the keyboard send (the real input runs in the harness tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StripTestSupport.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabCtrl.h"
#include "tabstrip/StripInputRouter.h"

using tabstrip_test::HostWindow;
using tabstrip_test::MakeStrip;
using tabstrip_test::Render;
using testing_support::PumpMessages;

namespace {

using Names = std::vector<std::string>;

class MiddleStrip : public CFolderTabCtrl {
 public:
  ~MiddleStrip() override { DestroyWindow(); }
  std::vector<int> closed, menus;

 protected:
  void OnTabMiddleClick(int index) override { closed.push_back(index); }
  BOOL OnTabMenu(int index, int, int) override {
    menus.push_back(index);
    return TRUE;
  }
};

class TabInput : public ::testing::Test {
 protected:
  void SetUp() override { ClearTabColorMemory(); }
  void TearDown() override {
    ::ReleaseCapture();
    ClearTabColorMemory();
  }
  void Make(int count, int length = 300, BOOL vertical = FALSE) {
    ASSERT_TRUE(MakeStrip(strip, host, length, vertical, FALSE));
    for (int i = 0; i < count; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
  }
  Names Texts() const {
    Names out;
    for (int i = 0; i < strip.GetTabCount(); ++i) out.push_back(strip.GetTabText(i));
    return out;
  }
  // The middle of tab i, or a point a fraction of its length along it.
  POINT At(int i, double along = 0.5) const {
    RECT r{};
    strip.GetTabRect(&r, i);
    return POINT{r.left + static_cast<LONG>((r.right - r.left) * along), 8};
  }
  void Mouse(UINT msg, POINT pt, WPARAM keys = MK_LBUTTON) {
    strip.SendMessage(msg, keys, MAKELPARAM(pt.x, pt.y));
  }
  void Wheel(int delta, bool horizontal = false) {
    strip.SendMessage(horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
  }
  // Presses tab from, moves in steps to the point and, when asked, lets go there.
  void Drag(int from, POINT to, bool release = true) {
    const POINT start = At(from);
    Mouse(WM_LBUTTONDOWN, start);
    for (int i = 1; i <= 4; ++i)
      Mouse(WM_MOUSEMOVE, POINT{start.x + (to.x - start.x) * i / 4, start.y + (to.y - start.y) * i / 4});
    if (release) Mouse(WM_LBUTTONUP, to, 0);
  }

  HostWindow host;
  CFolderTabCtrl strip;
};

TEST_F(TabInput, TheWheelScrollsOneTabPerNotchAndNoFurtherThanTheButtonsWould) {
  Make(30);
  const struct {
    const char* what;
    int delta;
    bool horizontal;
    int first;
  } steps[] = {
      {"a notch towards the user moves on", -WHEEL_DELTA, false, 1},
      {"two notches in one message", -2 * WHEEL_DELTA, false, 3},
      {"half a notch waits", -WHEEL_DELTA / 2, false, 3},
      {"the other half completes it", -WHEEL_DELTA / 2, false, 4},
      {"a notch away goes back", WHEEL_DELTA, false, 3},
      {"tilting right moves on", WHEEL_DELTA, true, 4},
      {"tilting left goes back", -WHEEL_DELTA, true, 3},
      {"back past the start stops at 0", 10 * WHEEL_DELTA, false, 0},
  };
  for (const auto& s : steps) {
    Wheel(s.delta, s.horizontal);
    EXPECT_EQ(strip.GetFirstVisible(), s.first) << s.what;
  }
  Wheel(-100 * WHEEL_DELTA);
  EXPECT_FALSE(strip.CanScrollForward());
  EXPECT_LT(strip.GetFirstVisible(), strip.GetTabCount() - 1);
  const int end = strip.GetFirstVisible();
  strip.ScrollBack();
  EXPECT_TRUE(strip.CanScrollForward()) << "the wheel stopped before the last tab fitted";
  EXPECT_EQ(strip.GetCurTab(), 0);  // scrolling selects nothing
  Wheel(-WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), end);
}

TEST_F(TabInput, AVerticalStripTakesTheWheelButNotTheTilt) {
  Make(30, 300, TRUE);
  Wheel(-WHEEL_DELTA);
  EXPECT_EQ(strip.GetFirstVisible(), 1);
  Wheel(WHEEL_DELTA, true);
  EXPECT_EQ(strip.GetFirstVisible(), 1);
}

// Scrolled on, a tab lies under the arrows and the list square: no point of the square may
// reach it, by a hit test, a middle click or a right click. The next tab on view still can.
TEST_F(TabInput, NothingOnTheListSquareReachesTheTabScrolledUnderIt) {
  MiddleStrip middle;
  ASSERT_TRUE(MakeStrip(middle, host, 300, FALSE, FALSE));
  for (int i = 0; i < 30; ++i) middle.InsertTab("tab" + std::to_string(i) + ".cpp");
  for (int i = 0; i < 3; ++i) middle.ScrollForward();
  RECT square{};
  ASSERT_TRUE(middle.GetListButtonRect(&square));
  RECT hidden{};
  middle.GetTabRect(&hidden, middle.GetFirstVisible() - 1);
  ASSERT_GT(hidden.right, square.left) << "no tab lies under the square";
  const int y = (square.top + square.bottom) / 2;
  for (int x = square.left; x < square.right; ++x) {
    EXPECT_EQ(middle.TabFromPoint(x, y), -1) << x;
    middle.SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(x, y));
    middle.SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(x, y));
    middle.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    middle.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
  }
  EXPECT_EQ(middle.closed, std::vector<int>{});
  EXPECT_EQ(middle.menus, std::vector<int>{});
  RECT shown{};
  middle.GetTabRect(&shown, middle.GetFirstVisible());
  EXPECT_EQ(middle.TabFromPoint((shown.left + shown.right) / 2, y), middle.GetFirstVisible());
}

TEST_F(TabInput, AMiddleClickIsADownAndAnUpOnTheSameTab) {
  MiddleStrip s;
  ASSERT_TRUE(MakeStrip(s, host, 600, FALSE, FALSE));
  for (const char* t : {"a.cpp", "b.cpp", "c.cpp"}) s.InsertTab(t);
  auto middle = [&](UINT msg, int tab) {
    RECT r{};
    s.GetTabRect(&r, tab);
    s.SendMessage(msg, 0, MAKELPARAM((r.left + r.right) / 2, 8));
  };
  middle(WM_MBUTTONDOWN, 1);
  middle(WM_MBUTTONUP, 1);
  middle(WM_MBUTTONDOWN, 0);
  middle(WM_MBUTTONUP, 2);  // let go over another tab: nothing
  middle(WM_MBUTTONUP, 2);  // an up without its down: nothing
  s.SendMessage(WM_MBUTTONDOWN, 0, MAKELPARAM(590, 8));
  s.SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(590, 8));  // past the tabs
  middle(WM_MBUTTONDOWN, 2);
  middle(WM_MBUTTONUP, 2);
  EXPECT_EQ(s.closed, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.GetTabCount(), 3);  // the strip itself closes nothing
  EXPECT_EQ(s.GetCurTab(), 0);
}

TEST_F(TabInput, DraggingReordersOnlyInTheOrderOfOpeningAndWhereTheStripAllowsIt) {
  const struct {
    const char* what;
    BOOL enabled;
    int order;
    Names after;
  } cases[] = {
      {"opening order", TRUE, TO_ORIGINAL, {"tab1.cpp", "tab2.cpp", "tab0.cpp", "tab3.cpp"}},
      {"alphabetic", TRUE, TO_ALPHABETIC, {"tab0.cpp", "tab1.cpp", "tab2.cpp", "tab3.cpp"}},
      {"most recently used", TRUE, TO_MRU_RIGHTMOST, {"tab1.cpp", "tab2.cpp", "tab3.cpp", "tab0.cpp"}},
      {"not enabled", FALSE, TO_ORIGINAL, {"tab0.cpp", "tab1.cpp", "tab2.cpp", "tab3.cpp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CFolderTabCtrl s;
    s.SetTabOrder(c.order);
    s.EnableTabDrag(c.enabled);
    ASSERT_TRUE(MakeStrip(s, host, 600, FALSE, FALSE));
    for (int i = 0; i < 4; ++i) s.InsertTab("tab" + std::to_string(i) + ".cpp");
    s.SetCurTab(0, TRUE);  // in MRU order tab0 moves to the end here
    const int from = s.IndexOfTab(s.GetTabAt(s.GetCurTab()));
    RECT r{}, target{};
    s.GetTabRect(&r, from);
    s.GetTabRect(&target, c.order == TO_MRU_RIGHTMOST ? 1 : 2);
    const int y = 8, x0 = (r.left + r.right) / 2, x1 = target.left + (target.right - target.left) * 3 / 4;
    s.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y));
    for (int i = 1; i <= 4; ++i)
      s.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x0 + (x1 - x0) * i / 4, y));
    EXPECT_EQ(!s.IsDraggingTab(), !(c.enabled && c.order == TO_ORIGINAL));
    // Where the order keeps the tabs in place the drag says so, instead of a silent nothing.
    const HCURSOR no = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_NO));
    EXPECT_EQ(::GetCursor() == no, c.enabled && c.order != TO_ORIGINAL);
    s.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x1, y));
    EXPECT_NE(::GetCursor(), no);
    Names texts;
    for (int i = 0; i < s.GetTabCount(); ++i) texts.push_back(s.GetTabText(i));
    EXPECT_EQ(texts, c.after);
    EXPECT_EQ(s.GetTabText(s.GetCurTab()), "tab0.cpp");  // the current tab went with its item
    EXPECT_FALSE(s.IsDraggingTab());
    EXPECT_NE(::GetCapture(), s.GetSafeHwnd());
  }
}

TEST_F(TabInput, ADragStartsPastTheThresholdAndLandsInTheGapShownUnderTheMouse) {
  strip.EnableTabDrag(TRUE);
  Make(4, 600);
  // Within the threshold it stays a press.
  const POINT start = At(1);
  Mouse(WM_LBUTTONDOWN, start);
  EXPECT_EQ(strip.GetCurTab(), 1);  // the press activated it, as a click does
  Mouse(WM_MOUSEMOVE, POINT{start.x + ::GetSystemMetrics(SM_CXDRAG), start.y});
  EXPECT_FALSE(strip.IsDraggingTab());
  Mouse(WM_LBUTTONUP, start, 0);
  EXPECT_EQ(Texts(), (Names{"tab0.cpp", "tab1.cpp", "tab2.cpp", "tab3.cpp"}));

  // The gap follows the middles of the tabs; the strip shows it as a bar.
  const struct {
    POINT at;
    int gap;
  } gaps[] = {{At(0, 0.3), 0}, {At(0, 0.7), 1}, {At(2, 0.3), 2}, {At(3, 0.8), 4}};
  const COLORREF bar = ::GetSysColor(COLOR_HIGHLIGHT);
  for (const auto& g : gaps) {
    Drag(1, g.at, false);
    ASSERT_TRUE(strip.IsDraggingTab());
    EXPECT_EQ(strip.GetDropGap(), g.gap);
    // Between two tabs the bar stands where they overlap, at the end inside the last slant.
    RECT r{};
    strip.GetTabRect(&r, g.gap < 4 ? g.gap : 3);
    const int x = g.gap < 4 ? r.left + TAB_SLANT / 2 : r.right - TAB_SLANT / 2;
    const tabstrip_test::Canvas shown = Render(strip);
    for (int y = 0; y < TAB_STRIP_THICKNESS; ++y)
      EXPECT_EQ(shown.At(x, y), bar) << "gap " << g.gap << " y " << y;
    Mouse(WM_LBUTTONUP, g.at, 0);
    strip.MoveTab(strip.IndexOfTab(strip.GetTabAt(strip.GetCurTab())), 1);  // back to the start
  }
  EXPECT_EQ(Texts(), (Names{"tab0.cpp", "tab1.cpp", "tab2.cpp", "tab3.cpp"}));
  // Once released the bar is gone.
  const tabstrip_test::Canvas after = Render(strip);
  RECT r{};
  strip.GetTabRect(&r, 2);
  EXPECT_NE(after.At(r.left + TAB_SLANT / 2, 2), bar);
}

TEST_F(TabInput, EscapeLosingTheCaptureOrLeavingTheStripCancelsADrag) {
  strip.EnableTabDrag(TRUE);
  Make(4, 600);
  const Names order{"tab0.cpp", "tab1.cpp", "tab2.cpp", "tab3.cpp"};
  // Escape goes to the focus window; the strip holding the capture takes it from there.
  Drag(0, At(3, 0.8), false);
  ASSERT_TRUE(strip.IsDraggingTab());
  ASSERT_EQ(::GetCapture(), strip.GetSafeHwnd());
  ::PostMessageA(host.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  PumpMessages(10);
  EXPECT_FALSE(strip.IsDraggingTab());
  EXPECT_NE(::GetCapture(), strip.GetSafeHwnd());
  EXPECT_FALSE(CStripInputRouter::IsHooked()) << "the pointer is not over the strip";
  Mouse(WM_LBUTTONUP, At(3, 0.8), 0);
  EXPECT_EQ(Texts(), order);

  Drag(0, At(3, 0.8), false);
  ::SetCapture(host.GetSafeHwnd());
  EXPECT_FALSE(strip.IsDraggingTab());
  ::ReleaseCapture();

  Drag(0, POINT{At(3, 0.8).x, -20}, false);  // off the strip's side
  EXPECT_FALSE(strip.IsDraggingTab());
  Mouse(WM_LBUTTONUP, At(3, 0.8), 0);
  EXPECT_EQ(Texts(), order);
}

TEST_F(TabInput, ADragHeldAtEitherEndScrollsTheStripAndTheBarFollows) {
  strip.EnableTabDrag(TRUE);
  Make(30, 300);
  auto tick = [&] { strip.SendMessage(WM_TIMER, CFolderTabCtrl::kDragScrollTimerId, 0); };
  // Past the far end, across the strip still: the drag goes on and each step scrolls on.
  const POINT beyond{340, 8};
  Drag(1, beyond, false);
  ASSERT_TRUE(strip.IsDraggingTab());
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(strip.GetFirstVisible(), 3);
  // The bar stands in the last gap on view: before the tab the strip's end cuts.
  const int gap = strip.GetDropGap();
  RECT last{}, client = strip.GetClientRect();
  strip.GetTabRect(&last, gap);
  EXPECT_GT(gap, strip.GetFirstVisible());
  EXPECT_GT((last.left + last.right) / 2, client.right - 1) << "the gap is not the last on view";
  // Held there, the strip's own timer goes on scrolling.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return strip.GetFirstVisible() > 3; }, 5000));
  const int shownGap = strip.GetDropGap();
  Mouse(WM_LBUTTONUP, beyond, 0);
  // Taken out from before the gap, it lands just before it.
  EXPECT_EQ(strip.GetTabText(shownGap - 1), "tab1.cpp");
  EXPECT_EQ(strip.GetTabCount(), 30);

  // Over the arrow buttons it scrolls back, the bar before the first tab on view.
  const int first = strip.GetFirstVisible();
  const std::string dragged = strip.GetTabText(first + 1);
  Drag(first + 1, POINT{4, 8}, false);
  ASSERT_TRUE(strip.IsDraggingTab());
  tick();
  EXPECT_EQ(strip.GetFirstVisible(), first - 1);
  EXPECT_EQ(strip.GetDropGap(), first - 1);
  Mouse(WM_LBUTTONUP, POINT{4, 8}, 0);
  EXPECT_EQ(strip.GetTabText(first - 1), dragged);

  // Further out is quicker; with nothing to scroll an end only lands the tab there.
  EXPECT_EQ(CFolderTabCtrl::DragScrollPeriod(0), CFolderTabCtrl::kDragScrollPeriod);
  EXPECT_LT(CFolderTabCtrl::DragScrollPeriod(6 * TAB_STRIP_THICKNESS), CFolderTabCtrl::kDragScrollPeriod);
  CFolderTabCtrl fits;
  fits.EnableTabDrag(TRUE);
  ASSERT_TRUE(MakeStrip(fits, host, 600, FALSE, FALSE));
  for (const char* t : {"a.cpp", "b.cpp", "c.cpp"}) fits.InsertTab(t);
  RECT r{};
  fits.GetTabRect(&r, 0);
  fits.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 20, 8));
  for (int x : {200, 400, 620, 700}) fits.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 8));
  fits.SendMessage(WM_TIMER, CFolderTabCtrl::kDragScrollTimerId, 0);
  EXPECT_EQ(fits.GetFirstVisible(), 0);
  fits.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(700, 8));
  EXPECT_EQ(fits.GetTabText(2), "a.cpp");
}

TEST_F(TabInput, ADraggedPlaceStaysThroughNewTabsAndAnotherOrderAndBack) {
  strip.EnableTabDrag(TRUE);
  Make(4, 900);
  strip.SetCurTab(2, TRUE);
  Drag(0, At(3, 0.8));
  EXPECT_EQ(Texts(), (Names{"tab1.cpp", "tab2.cpp", "tab3.cpp", "tab0.cpp"}));
  EXPECT_EQ(strip.GetTabText(strip.GetCurTab()), "tab0.cpp");
  strip.InsertTab("new.cpp");
  strip.SetCurTab(1, TRUE);
  strip.SetTabOrder(TO_ALPHABETIC);
  strip.SetTabOrder(TO_ORIGINAL);
  EXPECT_EQ(Texts(), (Names{"tab1.cpp", "tab2.cpp", "tab3.cpp", "tab0.cpp", "new.cpp"}));
  EXPECT_EQ(strip.GetTabText(strip.GetCurTab()), "tab2.cpp");
}

}  // namespace
