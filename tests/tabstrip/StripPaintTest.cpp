#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "StripTestSupport.h"
#include "tabstrip/FolderTabCtrl.h"

using tabstrip_test::Canvas;
using tabstrip_test::HostWindow;
using tabstrip_test::MakeStrip;
using tabstrip_test::Render;

namespace {

// Edges are black too, as is the default text colour the fixture sets, so ink counts have to leave
// out the edge rows and columns.
const COLORREF kBlack = RGB(0, 0, 0);

class StripPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTabColorMemory();
    saved = GetDefaultTabTextColor();
    SetDefaultTabTextColor(kBlack);
  }
  void TearDown() override {
    SetDefaultTabTextColor(saved);
    ClearTabColorMemory();
  }
  RECT Tab(const CFolderTabCtrl& s, int i) const {
    RECT r{};
    s.GetTabRect(&r, i);
    return r;
  }
  HostWindow host;
  COLORREF saved = 0;
};

// In the text-free margin of each tab: the current tab in the window colour, the others in
// the button-face colour; text in the default colour.
TEST_F(StripPaint, TheCurrentTabIsFilledWithTheWindowColourAndTheOthersWithButtonFace) {
  CFolderTabCtrl s;
  ASSERT_TRUE(MakeStrip(s, host, 500, FALSE, FALSE));
  for (const char* t : {"alpha.cpp", "beta.cpp", "gamma.cpp"}) s.InsertTab(t);
  s.SetCurTab(1, FALSE);
  Canvas c = Render(s);
  for (int i = 0; i < 3; ++i) {
    const RECT r = Tab(s, i);
    EXPECT_EQ(c.At(r.left + 9, 8), ::GetSysColor(i == 1 ? COLOR_WINDOW : COLOR_BTNFACE)) << i;
  }
  int black = 0;
  const RECT r = Tab(s, 0);
  // Eleven pixels off each end skip the slanted sides, and rows 1 to 14 skip the edge rows 0 and
  // 15, so the black counted is text.
  for (int x = r.left + 11; x < r.right - 11; ++x)
    for (int y = 1; y < 15; ++y) black += c.At(x, y) == kBlack;
  EXPECT_GT(black, 10);  // the text
}

struct EdgeCase {
  BOOL vertical, flip;
  DWORD style;
};

// The edge facing the documents is black except over the current tab, which looks joined.
TEST_F(StripPaint, TheInnerEdgeIsBrokenExactlyOverTheCurrentTab) {
  const EdgeCase cases[] = {{FALSE, FALSE, STRIP_SCROLLBUTTONS},
                            {FALSE, TRUE, STRIP_SCROLLBUTTONS},
                            {TRUE, FALSE, STRIP_SCROLLBUTTONS},
                            {TRUE, TRUE, STRIP_SCROLLBUTTONS},
                            {FALSE, FALSE, STRIP_SCROLLBUTTONS | STRIP_BORDER}};
  for (const EdgeCase& e : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "vertical " << e.vertical << " flip " << e.flip << " style " << e.style);
    CFolderTabCtrl s;
    ASSERT_TRUE(MakeStrip(s, host, 400, e.vertical, e.flip, e.style));
    for (const char* t : {"one.cpp", "two.cpp", "three.cpp"}) s.InsertTab(t);
    s.SetCurTab(1, FALSE);
    Canvas c = Render(s);
    const RECT cur = Tab(s, 1);
    // Inner edge: the row or column on the documents' side.
    const int edge = e.vertical ? (e.flip ? 0 : 15) : (e.flip ? 15 : 0);
    auto at = [&](int along) { return e.vertical ? c.At(edge, along) : c.At(along, edge); };
    const int start = e.vertical ? cur.top : cur.left, end = e.vertical ? cur.bottom : cur.right;
    for (int along = 32; along < 400; ++along) {
      // For a tab from 100 to 180 this skips 99 to 180, and the gap loop then checks 102 to 177;
      // the few pixels at each corner, where the slanted sides meet the edge, are left unchecked.
      if (along >= start - 1 && along <= end) continue;  // where the tab's own sides begin
      EXPECT_EQ(at(along), kBlack) << "at " << along;
    }
    for (int along = start + 2; along < end - 2; ++along)
      EXPECT_EQ(at(along), ::GetSysColor(COLOR_WINDOW)) << "gap at " << along;
    // Only the horizontal, unflipped case has the border, so row 15 is the outer edge and column
    // 399 the far end; unlike the inner edge, the outer one runs on past the current tab unbroken.
    if (e.style & STRIP_BORDER) {
      for (int x = 32; x < 399; ++x) EXPECT_EQ(c.At(x, 15), kBlack) << "outer edge at " << x;
      for (int y = 0; y < 16; ++y) EXPECT_EQ(c.At(399, y), kBlack) << "far end at " << y;
    }
  }
}

TEST_F(StripPaint, AnEmptyStripDrawsItsInnerEdgeUnbroken) {
  for (BOOL vertical : {FALSE, TRUE}) {
    CFolderTabCtrl s;
    ASSERT_TRUE(MakeStrip(s, host, 200, vertical, FALSE));
    Canvas c = Render(s);
    for (int along = 32; along < 200; ++along)
      EXPECT_EQ(vertical ? c.At(15, along) : c.At(along, 0), kBlack) << vertical << " " << along;
  }
}

// The buttons draw through the strip: grey arrows while disabled, black once enabled.
TEST_F(StripPaint, ScrollButtonsShowWhetherTheyCanScroll) {
  CFolderTabCtrl s;
  ASSERT_TRUE(MakeStrip(s, host, 120, FALSE, FALSE));
  const COLORREF grey = ::GetSysColor(COLOR_BTNSHADOW);
  // The first (longest) line of each arrow: button 1 column 9, button 2 column 16 + 6.
  Canvas empty = Render(s);
  EXPECT_EQ(empty.At(9, 7), grey);
  EXPECT_EQ(empty.At(16 + 6, 7), grey);
  // Ten tabs cannot fit in the 88 pixels beside the buttons, and one step forward leaves tabs
  // hidden at both ends, so both buttons become enabled.
  for (int i = 0; i < 10; ++i) s.InsertTab("tab" + std::to_string(i));
  s.ScrollForward();
  Canvas scrolled = Render(s);
  EXPECT_EQ(scrolled.At(9, 7), kBlack);
  EXPECT_EQ(scrolled.At(16 + 6, 7), kBlack);
}

// Where the ink of a text lies along a vertical strip: mostly at its start, since the text
// starts with wide letters and ends with dots.
double InkCentre(const Canvas& c, const RECT& r) {
  // Averages the y of every black pixel inside the margins: ink at 40, 42 and 50 gives 44.
  double sum = 0, n = 0;
  for (int y = r.top + 11; y < r.bottom - 11; ++y)
    for (int x = 1; x < 15; ++x)
      if (c.At(x, y) == kBlack) sum += y, n += 1;
  // No ink gives -1, which the caller's check for a centre above 0 turns into a failure instead of
  // a division by zero.
  return n ? sum / n : -1;
}

TEST_F(StripPaint, VerticalTextReadsUpwardsOnTheLeftAndDownwardsOnTheRight) {
  const std::string text = "WWWWW..........";
  for (BOOL flip : {FALSE, TRUE}) {
    SCOPED_TRACE(flip ? "right (flipped)" : "left");
    CFolderTabCtrl s;
    ASSERT_TRUE(MakeStrip(s, host, 400, TRUE, flip));
    s.InsertTab(text);
    LOGFONTA lf{};
    ::GetObjectA(s.GetTabFontHandle(TRUE, FALSE), sizeof(lf), &lf);
    // Escapement counts tenths of a degree counterclockwise: 900 makes the text run upwards, 2700
    // downwards.
    EXPECT_EQ(lf.lfEscapement, flip ? 2700 : 900);
    EXPECT_EQ(lf.lfHeight, 11);
    Canvas c = Render(s);
    const RECT r = Tab(s, 0);
    // For a tab from 32 to 132 the middle is 82; the wide letters pull the centre below that value
    // when the text starts at the top and above it when the text starts at the bottom.
    const double centre = InkCentre(c, r), middle = (r.top + r.bottom) / 2.0;
    ASSERT_GT(centre, 0) << "no text drawn";
    if (flip)
      EXPECT_LT(centre, middle);  // the text starts at the top
    else
      EXPECT_GT(centre, middle);  // the text starts at the bottom
  }
}

TEST_F(StripPaint, FontsFollowTheOption) {
  struct Case {
    int option;
    const char* face;
    LONG horizontal, vertical;
  };
  const Case cases[] = {{TF_DEFAULT, "", 13, 11},
                        {TF_ARIAL, "Arial", 14, 12},
                        {TF_COURIER_NEW, "Courier New", 14, 13},
                        {TF_TIMES_NEW_ROMAN, "Times New Roman", 15, 12}};
  CFolderTabCtrl s;
  ASSERT_TRUE(MakeStrip(s, host, 300, FALSE, FALSE));
  for (const Case& k : cases) {
    s.SetTabFont(k.option);
    for (BOOL vertical : {FALSE, TRUE})
      for (BOOL bold : {FALSE, TRUE}) {
        LOGFONTA lf{};
        ASSERT_TRUE(::GetObjectA(s.GetTabFontHandle(vertical, bold), sizeof(lf), &lf));
        EXPECT_STREQ(lf.lfFaceName, k.face);
        EXPECT_EQ(lf.lfHeight, vertical ? k.vertical : k.horizontal);
        EXPECT_EQ(lf.lfWeight, bold ? 700 : 400);
        EXPECT_EQ(lf.lfEscapement, vertical ? 900 : 0);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
      }
  }
}

// A paint of two tabs far apart (the group strip's old and new current tab) draws both,
// with their neighbours' overlapping corners, as a paint of the whole strip does; so does
// a paint of part of one tab.
TEST_F(StripPaint, APaintOfTwoDistantTabsDrawsThemAsTheWholePaintDoes) {
  CFolderTabCtrl s;
  ASSERT_TRUE(MakeStrip(s, host, 400, TRUE, FALSE));
  for (int i = 0; i < 24; ++i) s.InsertTab("*.X" + std::to_string(i));
  s.ScrollForward();
  s.ScrollForward();
  s.SetCurTab(4, FALSE);
  const Canvas whole = Render(s);
  RECT halfOf7 = Tab(s, 7);
  halfOf7.bottom = (halfOf7.top + halfOf7.bottom) / 2;
  const std::vector<std::vector<RECT>> paints = {{Tab(s, 4), Tab(s, 11)}, {halfOf7}};
  for (const std::vector<RECT>& areas : paints) {
    kit::unique_hrgn clip(::CreateRectRgn(0, 0, 0, 0));
    for (const RECT& r : areas) {
      kit::unique_hrgn more(::CreateRectRgnIndirect(&r));
      ::CombineRgn(clip.get(), clip.get(), more.get(), RGN_OR);
    }
    Canvas part(whole.width(), whole.height(), ::GetSysColor(COLOR_BTNFACE));
    ::SelectClipRgn(part.dc(), clip.get());
    s.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(part.dc()), PRF_CLIENT);
    int differing = 0;
    for (const RECT& r : areas)
      for (int y = std::max(0L, r.top); y < std::min<LONG>(r.bottom, whole.height()); ++y)
        for (int x = 0; x < whole.width(); ++x) differing += part.At(x, y) != whole.At(x, y);
    EXPECT_EQ(differing, 0) << areas.size() << " areas";
  }
}

// A hidden strip sent to the other side puts off turning its tabs: whatever reads or paints
// it first sees what a strip made on that side shows.
TEST_F(StripPaint, AHiddenStripSentToTheOtherSideReadsAndPaintsAsOneMadeThere) {
  using Reader = std::function<void(const CFolderTabCtrl& sent, const CFolderTabCtrl& made)>;
  // Each reader gets a fresh pair of strips in the loops below, so each one is the first to touch
  // the strip that was moved; on a shared pair the first reader would already have turned the tabs
  // for the rest.
  const std::pair<const char*, Reader> readers[] = {
      {"tabs",
       [](const CFolderTabCtrl& sent, const CFolderTabCtrl& made) {
         for (int i = 0; i < made.GetTabCount(); ++i) {
           EXPECT_TRUE(sent.GetTabAt(i)->IsFlipped()) << i;
           EXPECT_TRUE(::EqualRgn(sent.GetTabAt(i)->GetRegion(), made.GetTabAt(i)->GetRegion())) << i;
         }
       }},
      {"hit test",
       [](const CFolderTabCtrl& sent, const CFolderTabCtrl& made) {
         // Goes through two entry points, the accessible object's hit test and the strip's own,
         // and expects the same answer at each client pixel.
         const RECT c = made.GetClientRect();
         int differing = 0;
         for (int y = 0; y < c.bottom; ++y)
           for (int x = 0; x < c.right; ++x)
             differing += sent.Accessible().TabHitTest(x, y) != made.TabFromPoint(x, y);
         EXPECT_EQ(differing, 0);
       }},
      {"fonts",
       [](const CFolderTabCtrl& sent, const CFolderTabCtrl& made) {
         // Vertical fonts are asked for even on horizontal strips, because their escapement is
         // what depends on the side.
         for (BOOL bold : {FALSE, TRUE}) {
           LOGFONTA a{}, b{};
           ::GetObjectA(sent.GetTabFontHandle(TRUE, bold), sizeof(a), &a);
           ::GetObjectA(made.GetTabFontHandle(TRUE, bold), sizeof(b), &b);
           EXPECT_EQ(a.lfEscapement, b.lfEscapement) << bold;
         }
       }},
      {"picture",
       [](const CFolderTabCtrl& sent, const CFolderTabCtrl& made) {
         // Render sends the paint message itself, so a hidden strip still draws.
         const Canvas a = Render(sent), b = Render(made);
         int differing = 0;
         for (int y = 0; y < b.height(); ++y)
           for (int x = 0; x < b.width(); ++x) differing += a.At(x, y) != b.At(x, y);
         EXPECT_EQ(differing, 0);
       }},
  };
  for (BOOL vertical : {FALSE, TRUE}) {
    for (const auto& [name, read] : readers) {
      SCOPED_TRACE(::testing::Message() << name << (vertical ? ", vertical" : ", horizontal"));
      CFolderTabCtrl sent, made;
      ASSERT_TRUE(MakeStrip(sent, host, 300, vertical, FALSE));
      ASSERT_TRUE(MakeStrip(made, host, 300, vertical, TRUE));
      for (CFolderTabCtrl* s : {&sent, &made}) {
        for (const char* t : {"one.cpp", "two.cpp", "three.cpp"}) s->InsertTab(t);
        s->SetCurTab(1, FALSE);
      }
      // Hiding comes before the change of side, since it is the hidden state that lets the strip
      // put off turning its tabs.
      sent.ShowWindow(SW_HIDE);
      sent.SetLook(sent.GetStripStyle(), TRUE);
      EXPECT_TRUE(sent.IsFlipped());
      read(sent, made);
    }
  }
}

// Painting only draws what layout built: the regions stay the same objects.
TEST_F(StripPaint, PaintingBuildsNoRegions) {
  CFolderTabCtrl s;
  ASSERT_TRUE(MakeStrip(s, host, 300, FALSE, FALSE));
  for (int i = 0; i < 20; ++i) s.InsertTab("file" + std::to_string(i));
  std::vector<HRGN> before;
  for (int i = 0; i < 20; ++i) before.push_back(s.GetTabAt(i)->GetRegion());
  s.ScrollForward();
  Render(s);
  s.Invalidate();
  ::UpdateWindow(s.GetSafeHwnd());
  // Handles are compared, not shapes, so a region rebuilt with the same outline would fail too.
  // The scroll in between must keep them as well.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.GetTabAt(i)->GetRegion(), before[i]);
}

}  // namespace
