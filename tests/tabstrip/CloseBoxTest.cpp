// The close boxes of a strip's tabs: where they are and when they show, how they look, and
// that a click on one is a press and a release on the same box that activates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StripTestSupport.h"
#include "tabstrip/FolderTabCtrl.h"

using tabstrip_test::HostWindow;
using tabstrip_test::MakeStrip;
using tabstrip_test::Render;

namespace {

class BoxStrip : public CFolderTabCtrl {
 public:
  ~BoxStrip() override { DestroyWindow(); }
  std::vector<int> closed, activated;

 protected:
  BOOL OnActivateTab(int index) override {
    activated.push_back(index);
    return FALSE;
  }
  void OnTabCloseBox(int index) override { closed.push_back(index); }
};

class CloseBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTabColorMemory();
    strip.EnableCloseBox(TRUE);
    ASSERT_TRUE(MakeStrip(strip, host.GetSafeHwnd(), 600, FALSE, FALSE));
    for (const char* t : {"a.cpp", "bb.cpp", "ccc.cpp"}) strip.InsertTab(t);
  }
  void TearDown() override {
    ::ReleaseCapture();
    ClearTabColorMemory();
  }
  void Mouse(UINT msg, POINT pt, WPARAM keys = 0) { strip.SendMessage(msg, keys, MAKELPARAM(pt.x, pt.y)); }
  // The middle of the tab's box, computed from the tab: its far margin, centred across.
  POINT BoxMiddle(int i) const {
    RECT r{};
    strip.GetTabRect(&r, i);
    return POINT{r.right - TAB_TEXT_MARGIN - 5, TAB_STRIP_THICKNESS / 2};
  }
  POINT TabMiddle(int i) const {
    RECT r{};
    strip.GetTabRect(&r, i);
    return POINT{r.left + 20, TAB_STRIP_THICKNESS / 2};
  }
  std::vector<RECT> Rects() const {
    std::vector<RECT> out(strip.GetTabCount());
    for (int i = 0; i < strip.GetTabCount(); ++i) strip.GetTabRect(&out[i], i);
    return out;
  }

  HostWindow host;
  BoxStrip strip;
};

bool Same(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!::EqualRect(&a[i], &b[i])) return false;
  return true;
}

TEST_F(CloseBox, TheCurrentTabAndTheOneUnderThePointerShowABoxAndNoTabMovesForIt) {
  const std::vector<RECT> steady = Rects();
  EXPECT_EQ(strip.ShownCloseBoxes(), std::vector<int>{0});
  Mouse(WM_MOUSEMOVE, TabMiddle(2));
  EXPECT_EQ(strip.GetHotTab(), 2);
  EXPECT_EQ(strip.ShownCloseBoxes(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(Same(Rects(), steady)) << "a tab moved when a box showed";
  RECT box{};
  ASSERT_TRUE(strip.GetCloseBoxRect(2, &box));
  EXPECT_TRUE(::PtInRect(&box, BoxMiddle(2)));
  EXPECT_FALSE(strip.GetCloseBoxRect(1, &box)) << "a tab neither current nor hot shows none";
  strip.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(strip.ShownCloseBoxes(), std::vector<int>{0});

  // Each tab keeps the same room for its box; without boxes the tabs are as they always were.
  HostWindow other;
  CFolderTabCtrl plain;
  ASSERT_TRUE(MakeStrip(plain, other.GetSafeHwnd(), 600, FALSE, FALSE));
  for (const char* t : {"a.cpp", "bb.cpp", "ccc.cpp"}) plain.InsertTab(t);
  RECT withBox{}, without{};
  int room = -1;
  for (int i = 0; i < 3; ++i) {
    strip.GetTabRect(&withBox, i);
    plain.GetTabRect(&without, i);
    const int extra = (withBox.right - withBox.left) - (without.right - without.left);
    EXPECT_GT(extra, 0);
    if (room >= 0) {
      EXPECT_EQ(extra, room);
    }
    room = extra;
  }
  strip.EnableCloseBox(FALSE);
  EXPECT_TRUE(strip.ShownCloseBoxes().empty());
  const tabstrip_test::Canvas off = Render(strip), never = Render(plain);
  for (int x = 0; x < 600; ++x)
    for (int y = 0; y < TAB_STRIP_THICKNESS; ++y)
      ASSERT_EQ(off.At(x, y), never.At(x, y)) << "boxes switched off differ from none at " << x << "," << y;
}

TEST_F(CloseBox, APressAndAReleaseOnTheSameBoxCloseItsTabWithoutActivatingIt) {
  const struct {
    const char* what;
    int tab;
    bool leaves;  // the pointer leaves the box before the release
    bool onBody;  // pressed on the tab, not its box
    std::vector<int> closed, activated;
  } cases[] = {
      {"the box of a background tab", 2, false, false, {2}, {}},
      {"the box of the current tab", 0, false, false, {0}, {}},
      {"a press that leaves the box first", 2, true, false, {}, {}},
      {"a press on the tab itself activates it", 1, false, true, {}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    strip.closed.clear();
    strip.activated.clear();
    strip.SetCurTab(0, TRUE);
    const POINT at = c.onBody ? TabMiddle(c.tab) : BoxMiddle(c.tab);
    Mouse(WM_MOUSEMOVE, at);
    Mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    if (!c.onBody) {
      EXPECT_EQ(strip.GetCloseBoxLook(c.tab), CloseBoxLook::Pressed);
    }
    const POINT up = c.leaves ? TabMiddle(c.tab) : at;
    Mouse(WM_MOUSEMOVE, up, MK_LBUTTON);
    if (c.leaves) {
      EXPECT_EQ(strip.GetCloseBoxLook(c.tab), CloseBoxLook::Hot) << "held off the box it is not pressed";
    }
    Mouse(WM_LBUTTONUP, up);
    EXPECT_EQ(strip.closed, c.closed);
    EXPECT_EQ(strip.activated, c.activated);
    EXPECT_NE(::GetCapture(), strip.GetSafeHwnd());
  }
  strip.EnableCloseBox(FALSE);
  strip.closed.clear();
  Mouse(WM_LBUTTONDOWN, BoxMiddle(2), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, BoxMiddle(2));
  EXPECT_TRUE(strip.closed.empty()) << "without boxes the far end of a tab is the tab";
}

TEST_F(CloseBox, TheBoxIsHiddenNormalHotOrPressedAsThePointerAndTheButtonSay) {
  // The box's corner pixel is its fill; the cross starts inside it.
  auto corner = [&](int i) { return Render(strip).At(BoxMiddle(i).x - 5, BoxMiddle(i).y - 5); };
  auto middle = [&](int i) { return Render(strip).At(BoxMiddle(i).x, BoxMiddle(i).y); };
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(middle(1), face) << "a background tab away from the pointer shows no box";
  EXPECT_EQ(middle(0), ::GetSysColor(COLOR_BTNTEXT)) << "the current tab's cross";
  Mouse(WM_MOUSEMOVE, TabMiddle(1));
  EXPECT_EQ(middle(1), ::GetSysColor(COLOR_GRAYTEXT)) << "the hovered tab's cross";
  EXPECT_EQ(corner(1), face);
  Mouse(WM_MOUSEMOVE, BoxMiddle(1));
  EXPECT_EQ(corner(1), ::GetSysColor(COLOR_BTNSHADOW)) << "hot";
  Mouse(WM_LBUTTONDOWN, BoxMiddle(1), MK_LBUTTON);
  EXPECT_EQ(corner(1), ::GetSysColor(COLOR_3DDKSHADOW)) << "pressed";
  Mouse(WM_LBUTTONUP, TabMiddle(1));
}

// The box keeps the gap a hint keeps from its name: the text before it is centred in the
// room the box leaves (it used to run three pixels into the box).
TEST_F(CloseBox, TheBoxStandsAsFarFromTheHintAsTheHintFromItsName) {
  strip.SetTabSuffix(0, "examples");
  RECT box{};
  ASSERT_TRUE(strip.GetCloseBoxRect(0, &box));
  const tabstrip_test::Canvas c = Render(strip);
  const COLORREF fill = ::GetSysColor(COLOR_WINDOW);
  int ink = -1;  // the last column of the text before the box
  for (int x = box.left - 1; x > box.left - 40 && ink < 0; --x)
    for (int y = 3; y < TAB_STRIP_THICKNESS - 3; ++y)
      if (c.At(x, y) != fill) ink = x;
  ASSERT_GE(ink, 0);
  // Six pixels at 96 DPI, less what the last glyph's side bearing leaves blank.
  EXPECT_GE(box.left - ink - 1, 5);
  EXPECT_LE(box.left - ink - 1, 8);
}

}  // namespace
