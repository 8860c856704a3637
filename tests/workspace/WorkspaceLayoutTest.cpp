/*
 * Checks how tabs share the width of the band, how long captions are cut, which tab a point hits,
 * which image a caption gets and which selections are accepted. Most layout checks replace text
 * measuring by five pixels a character, so that widths can be worked out by hand; one uses the
 * strip's real font. The strip is created without a hook, so the tests send WM_WORKSPACE_RESIZED
 * themselves, first to place it and again after changing its items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeWorkspace.h"
#include "kit/Handles.h"
#include "package/WorkspaceTabCtrl.h"
#include "support/Sandbox.h"

namespace {

using testing_support::PumpMessages;

constexpr int kCharWidth = 5;
constexpr int kIcon = 16;
// Fifty-two letters allow natural widths up to 52 * 5 + 25 = 285; beyond that substr would
// silently return a shorter text than asked for.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

int FixedMeasure(const std::string& s) {
  return kCharWidth * static_cast<int>(s.size());
}

// A strip whose texts are kCharWidth pixels a character, so natural widths are exact.
class FixedWidthStrip : public CWorkspaceTabCtrl {
 public:
  // Destroys the window while the object is still a FixedWidthStrip. Once the base destructor
  // runs, a virtual call to MeasureText would no longer reach the override.
  ~FixedWidthStrip() override { DestroyWindow(); }

 protected:
  int MeasureText(HDC, const std::string& text) const override { return FixedMeasure(text); }
};

// Text whose natural width (text + icon + 9) is the given one.
std::string OfNaturalWidth(int width) {
  // Exact only if the width less 25 is a multiple of 5: 40 gives (40 - 25) / 5 = 3 letters, and 42
  // would give the same 3.
  return kAlphabet.substr(0, static_cast<size_t>((width - kIcon - 9) / kCharWidth));
}

TEST(WorkspaceTabItem, LayoutKeepsNarrowTabsAndCutsTabsThatReachTheMaximum) {
  struct Case {
    int natural, maxWidth;
    int pitch, rectWidth;
    std::string display;
  };
  // The pitch is the step to the next tab, one pixel more than the rectangle. In the last case the
  // cut text would need 18 * 5 + 25 = 115 pixels, but the rectangle is held to 112 - 1 = 111.
  const Case cases[] = {
      {40, 41, 41, 40, "abc"},                     // below the maximum: natural width
      {40, 40, 40, 39, "a...  "},                  // equal to it: cut, the first candidate reaches it
      {150, 105, 105, 104, "abcdefghijk...  "},    // 5 (11 + 5) + 25 = 105 reaches exactly
      {125, 112, 112, 111, "abcdefghijklm...  "},  // 12 chars give 110, 13 give 115: the first not to fit
  };
  for (const Case& c : cases) {
    // Puts both inputs into one number: natural 40 with maximum 41 shows as 40041.
    SCOPED_TRACE(c.natural * 1000 + c.maxWidth);
    CWorkspaceTabItem item(0, OfNaturalWidth(c.natural));
    EXPECT_EQ(item.Layout(FixedMeasure, kIcon, 7, 3, c.maxWidth), c.pitch);
    EXPECT_EQ(item.m_naturalWidth, c.natural);
    EXPECT_EQ(item.m_rect.left, 7);
    EXPECT_EQ(item.m_rect.top, 3);
    EXPECT_EQ(item.m_rect.right - item.m_rect.left, c.rectWidth);
    // The height is a fixed 23, whatever the text or the maximum.
    EXPECT_EQ(item.m_rect.bottom, 3 + 23);
    EXPECT_EQ(item.m_displayText, c.display);
  }
}

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ws.Create(310, 120));  // a band of 300
    ASSERT_TRUE(strip.Create(ws.m_hWnd));
    strip.SendMessage(WM_WORKSPACE_RESIZED);
  }
  void Fill(const std::vector<std::string>& texts) {
    // The strip holds a tab for its page from the start, which would take part in the sharing and
    // spoil the sums.
    strip.RemoveAllItems();
    for (const auto& t : texts) strip.AddItem(0, t);
    strip.SendMessage(WM_WORKSPACE_RESIZED);
  }
  FakeWorkspace ws;
  FixedWidthStrip strip;
};

TEST_F(LayoutTest, TabsThatDoNotFitShareTheRoomTheNarrowOnesLeave) {
  Fill({OfNaturalWidth(40), OfNaturalWidth(50), OfNaturalWidth(150), OfNaturalWidth(160)});
  EXPECT_EQ(strip.GetTotalWidth(), 400);
  // The band divided by the number of tabs: 300 / 4. The tabs of 40 and 50 lie below it and leave
  // 35 and 25 pixels to the two wide ones.
  EXPECT_EQ(strip.GetAverageWidth(), 75);
  EXPECT_EQ(strip.GetMaximumWidth(), 105);  // (75 * 2 + 35 + 25) / 2
  // Each left is the one before plus its pitch: 5 + 41 = 46, 46 + 51 = 97, 97 + 105 = 202. A
  // narrow tab's pitch is its width plus one, a cut tab's is the maximum.
  const int lefts[] = {5, 46, 97, 202};
  const int widths[] = {40, 50, 104, 104};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const RECT& r = strip.GetItem(i)->m_rect;
    EXPECT_EQ(r.left, lefts[i]);
    EXPECT_EQ(r.right - r.left, widths[i]);
    EXPECT_EQ(r.top, 120 - 24);
    EXPECT_EQ(r.bottom, 120 - 24 + 23);
  }
  EXPECT_EQ(strip.GetItem(1)->m_displayText, OfNaturalWidth(50));
  // Natural widths of 150 and 160 end in the same text, since only the shared maximum decides
  // where to cut.
  EXPECT_EQ(strip.GetItem(2)->m_displayText, "abcdefghijk...  ");
  EXPECT_EQ(strip.GetItem(3)->m_displayText, "abcdefghijk...  ");
}

TEST_F(LayoutTest, TabsThatFitKeepTheirNaturalWidths) {
  Fill({OfNaturalWidth(100), OfNaturalWidth(100)});
  // The total of 200 is within the band, so the maximum is the whole band and nothing is cut.
  EXPECT_EQ(strip.GetMaximumWidth(), 300);
  EXPECT_EQ(strip.GetItem(0)->m_rect.right - strip.GetItem(0)->m_rect.left, 100);
  EXPECT_EQ(strip.GetItem(1)->m_rect.left, 5 + 101);
}

TEST_F(LayoutTest, WithoutWideTabsTheMaximumStaysTheBand) {
  // Every tab exactly the average: none is wide, so none is cut below the band width.
  Fill({OfNaturalWidth(100), OfNaturalWidth(100), OfNaturalWidth(100)});
  // 300 / 3 = 100. A tab counts as wide only above the average, so here there is no wide tab to
  // share spare room among.
  EXPECT_EQ(strip.GetAverageWidth(), 100);
  EXPECT_EQ(strip.GetMaximumWidth(), 300);
  EXPECT_EQ(strip.GetItem(2)->m_displayText, OfNaturalWidth(100));
}

TEST_F(LayoutTest, HitTestFindsTabsOnlyInsideTheBand) {
  Fill({OfNaturalWidth(40), OfNaturalWidth(50)});
  const int y = 120 - 24 + 5;
  struct Case {
    int x, y, expected;
  };
  // The first tab covers x from 5 to 44 and the second from 46 to 95; 45 is the gap between them
  // and hits neither.
  const Case cases[] = {
      {5, y, 0},          {44, y, 0}, {45, y, -1},
      {46, y, 1},         {95, y, 1}, {200, y, -1},  // band, past the tabs
      {10, 120 - 25, -1},                            // above the band
      {2, y, -1},                                    // left of the band
  };
  for (const Case& c : cases) EXPECT_EQ(strip.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(WorkspaceLayout, CutTextsWithTheStripFontAreTheFirstCandidateThatDoesNotFit) {
  FakeWorkspace ws;
  ASSERT_TRUE(ws.Create(130, 120));
  CWorkspaceTabCtrl strip;
  ASSERT_TRUE(strip.Create(ws.m_hWnd));
  strip.SendMessage(WM_WORKSPACE_RESIZED);
  strip.RemoveAllItems();
  const std::string text = "A workspace view with a long caption";
  strip.AddItem(-1, text);
  strip.SendMessage(WM_WORKSPACE_RESIZED);

  kit::WindowDC dc(strip.m_hWnd);
  kit::SelectObjectGuard font(dc.get(), ::GetStockObject(ANSI_VAR_FONT));
  // Repeats the natural width sum with the real font. DT_CALCRECT measures without drawing, and
  // the result matches the strip's only while the same font is selected.
  auto width = [&](const std::string& s) {
    RECT r{};
    ::DrawTextA(dc.get(), s.c_str(), static_cast<int>(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left + kIcon + 9;
  };
  const CWorkspaceTabItem* item = strip.GetItem(0);
  const int maxWidth = strip.GetMaximumWidth();
  EXPECT_EQ(maxWidth, 120);
  EXPECT_EQ(item->m_naturalWidth, width(text));
  const std::string& shown = item->m_displayText;
  ASSERT_GT(shown.size(), 5u);
  // The number of letters kept, without the five characters of the ending.
  const size_t k = shown.size() - 5;
  EXPECT_EQ(shown, text.substr(0, k) + "...  ");
  EXPECT_GE(width(shown), maxWidth);
  // Candidates start at one letter, so with k at 1 there is no shorter one to compare.
  if (k > 1) {
    EXPECT_LT(width(text.substr(0, k - 1) + "...  "), maxWidth);
  }
  EXPECT_EQ(item->m_rect.right - item->m_rect.left, maxWidth - 1);
}

TEST(WorkspaceLayout, ImageIndexesFollowTheCaptionsExactly) {
  struct Case {
    const char* caption;
    int index;
  };
  const Case cases[] = {{"ClassView", 0}, {"ResourceView", 1}, {"Data View", 2}, {"FileView", 3},
                        {"TSYView", 4},   {"fileview", -1},    {"DataView", -1}, {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(CWorkspaceTabCtrl::ImageIndexOf(c.caption), c.index) << c.caption;
}

TEST(WorkspaceLayout, SetCurSelKeepsItsIndexInRange) {
  FakeWorkspace ws;
  ASSERT_TRUE(ws.Create(300, 120));
  CWorkspaceTabCtrl strip;
  ASSERT_TRUE(strip.Create(ws.m_hWnd));
  strip.SendMessage(WM_WORKSPACE_RESIZED);
  // Together with the page's tab this makes two, so 0 and 1 are the valid indexes.
  strip.AddItem(3, "FileView");
  // A refused index returns -1 and leaves the selection alone; choosing the tab already selected
  // still succeeds.
  EXPECT_EQ(strip.SetCurSel(-1), -1);
  EXPECT_EQ(strip.SetCurSel(2), -1);
  EXPECT_EQ(strip.GetCurSel(), 0);
  EXPECT_EQ(strip.SetCurSel(1), 1);
  EXPECT_EQ(strip.SetCurSel(1), 1);
  EXPECT_EQ(strip.GetCurSel(), 1);
  EXPECT_EQ(strip.GetItemText(5), "");
  EXPECT_EQ(strip.GetItem(5), nullptr);
}

}  // namespace
