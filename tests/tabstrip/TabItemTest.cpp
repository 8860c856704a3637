/*
 * Checks how a tab item picks its text colour and how its trapezoid is built. The colour tests
 * create short-lived items against a memory keyed by tab text that outlives them, then read the
 * result from a later item or straight from the memory. A new item's constructor both consults
 * that memory and writes to it, so the order in which items are created decides the outcome. The
 * shape test compares outline points for a given box, then builds the region and probes it with
 * hit tests.
 */
#include <gtest/gtest.h>

#include "StripTestSupport.h"
#include "tabstrip/FolderTabItem.h"

namespace {

const COLORREF kRed = RGB(200, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

class TabColorMemory : public ::testing::Test {
 protected:
  // Entries outlive the items and the tests, so the memory is emptied on both sides of each test;
  // TabShape, which has no fixture, also leaves an entry for its "t" items.
  void SetUp() override { ClearTabColorMemory(); }
  void TearDown() override { ClearTabColorMemory(); }
  static COLORREF Remembered(const std::string& text) {
    COLORREF c = CLR_INVALID;
    // CLR_INVALID marks a missing entry: no RGB() value equals it, whereas 0 would be mistaken for
    // kBlack.
    return LookupTabColor(text, &c) ? c : CLR_INVALID;
  }
};

TEST_F(TabColorMemory, AColourSurvivesDeletingAndAddingTheSameTextAgain) {
  {
    CFolderTabItem item("x.cpp", kBlack, FALSE, FALSE);
    EXPECT_EQ(Remembered("x.cpp"), kBlack);  // every new item is remembered
    item.SetTextColor(kRed);
  }
  CFolderTabItem again("x.cpp", kBlack, FALSE, FALSE);
  EXPECT_EQ(again.GetTextColor(), kRed);
  CFolderTabItem other("X.CPP", kBlack, FALSE, FALSE);  // the key compares case-sensitively
  EXPECT_EQ(other.GetTextColor(), kBlack);
}

TEST_F(TabColorMemory, ThePlainTextTakesOverTheColourOfTheModifiedMarkAndDropsIt) {
  { CFolderTabItem("x.cpp *", kBlack, FALSE, FALSE).SetTextColor(kRed); }
  // No exact "x.cpp" entry exists yet, so the constructor takes red from "x.cpp *" in place of the
  // black passed in and moves it to the plain key, leaving one entry.
  CFolderTabItem item("x.cpp", kBlack, FALSE, FALSE);
  EXPECT_EQ(item.GetTextColor(), kRed);
  EXPECT_EQ(Remembered("x.cpp *"), CLR_INVALID);
  EXPECT_EQ(Remembered("x.cpp"), kRed);
  EXPECT_EQ(GetTabColorMemorySize(), 1u);
}

TEST_F(TabColorMemory, AnExactEntryWinsOverTheModifiedMarkWhichThenStays) {
  { CFolderTabItem("x.cpp *", kBlack, FALSE, FALSE).SetTextColor(kRed); }
  { CFolderTabItem("x.cpp", kBlack, FALSE, FALSE); }  // takes red, drops the marked entry
  { CFolderTabItem("x.cpp *", kBlack, FALSE, FALSE).SetTextColor(RGB(0, 0, 200)); }
  // Memory now holds red for "x.cpp" and blue for "x.cpp *"; the exact match is used, so the
  // marked entry is neither read nor removed.
  CFolderTabItem item("x.cpp", kBlack, FALSE, FALSE);
  EXPECT_EQ(item.GetTextColor(), kRed);
  EXPECT_EQ(Remembered("x.cpp *"), RGB(0, 0, 200));
}

TEST_F(TabColorMemory, RenamingMovesTheEntry) {
  CFolderTabItem item("x.cpp", kBlack, FALSE, FALSE);
  item.SetTextColor(kRed);
  item.SetText("y.cpp");
  EXPECT_EQ(item.GetTextColor(), kRed);
  EXPECT_EQ(Remembered("y.cpp"), kRed);
  EXPECT_EQ(Remembered("x.cpp"), CLR_INVALID);
  CFolderTabItem reopened("x.cpp", kBlack, FALSE, FALSE);
  EXPECT_EQ(reopened.GetTextColor(), kBlack);
}

TEST_F(TabColorMemory, UnchangedTextOrColourTouchesNothing) {
  CFolderTabItem item("x.cpp", kRed, FALSE, FALSE);
  // Emptied while the item lives, so any write by the setters would show up as a new entry.
  ClearTabColorMemory();
  item.SetTextColor(kRed);
  item.SetText("x.cpp");
  EXPECT_EQ(GetTabColorMemorySize(), 0u);
  item.SetTextColor(kBlack);
  EXPECT_EQ(Remembered("x.cpp"), kBlack);
}

TEST_F(TabColorMemory, NewTabsWithoutAMemoryTakeTheDefaultTheOwnerPasses) {
  // The default colour is global and the fixture does not reset it, so the test puts it back
  // itself.
  const COLORREF saved = GetDefaultTabTextColor();
  SetDefaultTabTextColor(RGB(0, 128, 0));
  CFolderTabItem item("new.h", GetDefaultTabTextColor(), TRUE, TRUE);
  EXPECT_EQ(item.GetTextColor(), RGB(0, 128, 0));
  EXPECT_TRUE(item.IsVertical());
  EXPECT_TRUE(item.IsFlipped());
  SetDefaultTabTextColor(saved);
}

// The long side of the trapezoid lies on the edge facing the documents: a point in the
// corner of the long side is inside, the same point in the short side's corner is outside.
TEST(TabShape, OutlineAndRegionFaceTheDocumentsInEveryOrientation) {
  struct Case {
    BOOL vertical, flip;
    POINT p[4];
    POINT inside, outside;  // relative to the box's top-left corner
  };
  // Slanted ends take 8 each, so the short side runs from 8 to 32.
  const int w = 40;  // text 18 wide: box 40 x 16
  const Case cases[] = {
      {FALSE, FALSE, {{0, 0}, {8, 16}, {32, 16}, {40, 0}}, {1, 0}, {1, 15}},
      {FALSE, TRUE, {{0, 16}, {8, 0}, {32, 0}, {40, 16}}, {1, 15}, {1, 0}},
      {TRUE, FALSE, {{16, 0}, {0, 8}, {0, 32}, {16, 40}}, {15, 1}, {0, 1}},
      {TRUE, TRUE, {{0, 0}, {16, 8}, {16, 32}, {0, 40}}, {0, 1}, {15, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vertical " << c.vertical << " flip " << c.flip);
    CFolderTabItem item("t", kBlack, c.vertical, c.flip);
    const RECT box = c.vertical ? RECT{0, 0, 16, w} : RECT{0, 0, w, 16};
    POINT p[4];
    item.GetOutline(box, p);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(p[i].x, c.p[i].x) << "point " << i;
      EXPECT_EQ(p[i].y, c.p[i].y) << "point " << i;
    }
    // Placed 100 along the strip: the region moves with the box.
    kit::unique_hdc dc(::CreateCompatibleDC(nullptr));
    const int extent = item.BuildShape(dc.get(), 100);
    // Measured with the DC's current font, so the expected extent holds whatever width "t" has;
    // the probe points sit by the top-left corner and do not depend on it either.
    const SIZE text =
        tabstrip_test::MeasureText("t", static_cast<HFONT>(::GetCurrentObject(dc.get(), OBJ_FONT)));
    EXPECT_EQ(extent, text.cx + 22);
    const RECT& r = item.GetRect();
    EXPECT_EQ(c.vertical ? r.top : r.left, 100);
    EXPECT_EQ(c.vertical ? r.right - r.left : r.bottom - r.top, 16);
    EXPECT_EQ(c.vertical ? r.bottom - r.top : r.right - r.left, text.cx + 22);
    EXPECT_TRUE(item.HitTest(r.left + c.inside.x, r.top + c.inside.y));
    EXPECT_FALSE(item.HitTest(r.left + c.outside.x, r.top + c.outside.y));
  }
}

}  // namespace
