#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StripTestSupport.h"
#include "kit/Strings.h"
#include "tabstrip/FolderTabCtrl.h"

using tabstrip_test::HostWindow;
using tabstrip_test::MakeStrip;
using tabstrip_test::MeasureText;

namespace {

class StripTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearTabColorMemory(); }
  void TearDown() override { ClearTabColorMemory(); }

  void Make(int length = 400, BOOL vertical = FALSE, BOOL flip = FALSE, int order = TO_ORIGINAL) {
    strip.SetTabOrder(order);
    ASSERT_TRUE(MakeStrip(strip, host, length, vertical, flip));
  }
  void Add(std::initializer_list<const char*> texts) {
    for (const char* t : texts) strip.InsertTab(t);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < strip.GetTabCount(); ++i) out.push_back(strip.GetTabText(i));
    return out;
  }
  std::string CurText() const { return strip.GetTabText(strip.GetCurTab()); }
  // The far edge of tab i in client coordinates along the strip.
  int Far(int i) const {
    RECT r;
    strip.GetTabRect(&r, i);
    return strip.IsVertical() ? r.bottom : r.right;
  }
  int Length() const {
    RECT c = strip.GetClientRect();
    return strip.IsVertical() ? c.bottom : c.right;
  }

  HostWindow host;
  CFolderTabCtrl strip;
};

using Names = std::vector<std::string>;

TEST_F(StripTest, CreateForcesTheThicknessAndMakesTheTwoButtons) {
  for (BOOL vertical : {FALSE, TRUE}) {
    CFolderTabCtrl s;
    const RECT r{0, 0, 200, 200};
    ASSERT_TRUE(s.Create(WS_CHILD | WS_VISIBLE, r, host, 7, STRIP_SCROLLBUTTONS, vertical, FALSE));
    const RECT c = s.GetClientRect();
    EXPECT_EQ(vertical ? c.right : c.bottom, 16);
    EXPECT_EQ(vertical ? c.bottom : c.right, 200);
    EXPECT_EQ(kit::GetClassNameString(s.GetSafeHwnd()), "TSY_FolderTab");
    EXPECT_EQ(s.GetButtonExtent(), 32);
    HWND b1 = ::GetDlgItem(s.GetSafeHwnd(), 1), b2 = ::GetDlgItem(s.GetSafeHwnd(), 2);
    ASSERT_TRUE(b1 && b2);
    RECT r1, r2;
    ::GetWindowRect(b1, &r1);
    ::GetWindowRect(b2, &r2);
    ::MapWindowPoints(nullptr, s.GetSafeHwnd(), reinterpret_cast<POINT*>(&r1), 2);
    ::MapWindowPoints(nullptr, s.GetSafeHwnd(), reinterpret_cast<POINT*>(&r2), 2);
    const RECT first{0, 0, 16, 16};
    EXPECT_TRUE(::EqualRect(&r1, &first));
    const RECT second = vertical ? RECT{0, 16, 16, 32} : RECT{16, 0, 32, 16};
    EXPECT_TRUE(::EqualRect(&r2, &second));
    // An empty strip: both disabled, nothing to hit, indexes at 0.
    EXPECT_FALSE(::IsWindowEnabled(b1));
    EXPECT_FALSE(::IsWindowEnabled(b2));
    EXPECT_EQ(s.TabFromPoint(100, 8), -1);
    EXPECT_EQ(s.TabFromPoint(8, 100), -1);
    EXPECT_EQ(s.GetCurTab(), 0);
    EXPECT_EQ(s.GetFirstVisible(), 0);
  }
  CFolderTabCtrl plain;
  ASSERT_TRUE(plain.Create(WS_CHILD, RECT{0, 0, 100, 16}, host, 8, 0, FALSE, FALSE));
  EXPECT_EQ(plain.GetButtonExtent(), 0);
  EXPECT_EQ(::GetWindow(plain.GetSafeHwnd(), GW_CHILD), nullptr);
}

// Tabs lie end to end in the horizontal bold font, overlapping by one slant; the first
// starts right after the buttons.
TEST_F(StripTest, LayoutMeasuresEveryTabInTheHorizontalBoldFont) {
  for (BOOL vertical : {FALSE, TRUE}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    CFolderTabCtrl s;
    s.SetTabFontOption(TF_COURIER_NEW);  // stored before Create, applied by it
    ASSERT_TRUE(MakeStrip(s, host, 600, vertical, TRUE));
    EXPECT_EQ(s.GetTabFontOption(), TF_COURIER_NEW);
    const char* texts[] = {"main.cpp", "a", "Resource.h", ""};
    for (const char* t : texts) s.InsertTab(t);
    int position = 32;
    for (int i = 0; i < 4; ++i) {
      const int w = MeasureText(texts[i], s.GetTabFontHandle(FALSE, TRUE)).cx;
      RECT r;
      ASSERT_TRUE(s.GetTabRect(&r, i));
      const RECT expected =
          vertical ? RECT{0, position, 16, position + w + 22} : RECT{position, 0, position + w + 22, 16};
      EXPECT_TRUE(::EqualRect(&r, &expected))
          << i << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
      position += w + 22 - 8;
    }
    RECT none;
    EXPECT_FALSE(s.GetTabRect(&none, 4));
    EXPECT_FALSE(s.GetTabRect(&none, -1));
  }
}

// Kept widths must be the widths a fresh measurement gives, after renames and font changes.
TEST_F(StripTest, KeptWidthsFollowTextAndFontChanges) {
  Make(2000);
  Add({"one.cpp", "two.cpp", "three.cpp", "four.cpp"});
  auto expectFresh = [this](const char* when) {
    SCOPED_TRACE(when);
    HFONT bold = strip.GetTabFontHandle(FALSE, TRUE);
    for (int i = 0; i < strip.GetTabCount(); ++i) {
      CFolderTabItem* item = strip.GetTabAt(i);
      EXPECT_EQ(item->GetRect().right - item->GetRect().left, MeasureText(item->GetText(), bold).cx + 22);
      if (i > 0) {
        EXPECT_EQ(item->GetRect().left, strip.GetTabAt(i - 1)->GetRect().right - 8);
      }
      // Regions kept or moved along must be the ones built afresh for the box.
      POINT p[4];
      item->GetOutline(item->GetRect(), p);
      kit::unique_hrgn fresh(::CreatePolygonRgn(p, 4, WINDING));
      EXPECT_TRUE(::EqualRgn(item->GetRegion(), fresh.get())) << item->GetText();
    }
  };
  expectFresh("inserted");
  strip.SetTabText(1, "a much longer name.cpp");
  expectFresh("renamed");
  for (int option : {TF_TIMES_NEW_ROMAN, TF_ARIAL, TF_DEFAULT}) {
    strip.SetTabFont(option);
    expectFresh("font changed");
  }
  strip.DeleteTabAt(0);
  expectFresh("deleted");
  strip.SetTabOrder(TO_ALPHABETIC);
  strip.InsertTab("0 first");  // every tab moves along
  expectFresh("inserted at the start");
  // A rename through the item itself is seen too.
  strip.GetTabAt(0)->SetText("x");
  strip.LayoutTabs();
  expectFresh("item renamed");
}

// A change to one tab moves only the starts of the tabs after it; every box and region must
// then be the one a whole layout of the same tabs gives, and a click in the middle of each
// tab on view must hit it.
TEST_F(StripTest, ChangingOneTabLeavesTheLayoutAWholeLayoutGives) {
  struct Change {
    const char* name;
    int order;
    void (*apply)(CFolderTabCtrl& s);
  };
  const Change changes[] = {
      {"delete in the middle", TO_ORIGINAL, [](CFolderTabCtrl& s) { s.DeleteTabAt(s.GetTabCount() / 2); }},
      {"delete the first", TO_ORIGINAL, [](CFolderTabCtrl& s) { s.DeleteTabAt(0); }},
      {"insert at the end", TO_ORIGINAL, [](CFolderTabCtrl& s) { s.InsertTab("appended name.cpp"); }},
      {"move to the start", TO_ORIGINAL, [](CFolderTabCtrl& s) { s.MoveTab(s.GetTabCount() / 2, 0); }},
      {"move to the end", TO_ORIGINAL, [](CFolderTabCtrl& s) { s.MoveTab(3, s.GetTabCount() - 1); }},
      {"rename in place", TO_ORIGINAL,
       [](CFolderTabCtrl& s) { s.SetTabText(5, "a far longer name than before.h"); }},
      {"lock in the middle", TO_ORIGINAL,
       [](CFolderTabCtrl& s) { s.SetTabReadOnly(s.GetTabCount() / 2, TRUE); }},
      {"to the end when used", TO_MRU_RIGHTMOST, [](CFolderTabCtrl& s) { s.SetCurTab(4, FALSE); }},
      {"insert at the start", TO_ALPHABETIC, [](CFolderTabCtrl& s) { s.InsertTab("0 first.cpp"); }},
      {"insert in the middle", TO_ALPHABETIC, [](CFolderTabCtrl& s) { s.InsertTab("m middle name.cpp"); }},
      {"rename to elsewhere", TO_ALPHABETIC, [](CFolderTabCtrl& s) { s.SetTabText(2, "zz last.cpp"); }},
      {"delete in the middle", TO_ALPHABETIC, [](CFolderTabCtrl& s) { s.DeleteTabAt(s.GetTabCount() / 2); }},
  };
  struct Shape {
    RECT box;
    kit::unique_hrgn region;
  };
  auto shapes = [](const CFolderTabCtrl& s) {
    std::vector<Shape> out;
    for (int i = 0; i < s.GetTabCount(); ++i) {
      Shape shape{{}, kit::unique_hrgn(::CreateRectRgn(0, 0, 0, 0))};
      s.GetTabRect(&shape.box, i);
      ::CombineRgn(shape.region.get(), s.GetTabAt(i)->GetRegion(), nullptr, RGN_COPY);
      out.push_back(std::move(shape));
    }
    return out;
  };
  for (BOOL vertical : {FALSE, TRUE}) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.name) + (vertical ? ", vertical" : ""));
      CFolderTabCtrl s;
      s.SetTabOrder(c.order);
      ASSERT_TRUE(MakeStrip(s, host, 700, vertical, FALSE));
      for (int i = 0; i < 40; ++i)
        s.InsertTab(std::string(1 + i % 7, static_cast<char>('a' + i % 26)) + ".cpp");
      s.SetCurTab(s.GetTabCount() - 1, FALSE);  // scrolled: the view starts after the first tabs
      const std::vector<Shape> before = shapes(s);
      c.apply(s);
      const std::vector<Shape> changed = shapes(s);
      const int first = s.GetFirstVisible();
      const BOOL forward = s.CanScrollForward(), list = s.HasListButton();
      for (int i = first; i < s.GetTabCount(); ++i) {
        const RECT& r = changed[static_cast<size_t>(i)].box;
        if ((vertical ? r.bottom : r.right) > Length()) break;
        const int middle = vertical ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2;
        EXPECT_EQ(vertical ? s.TabFromPoint(8, middle) : s.TabFromPoint(middle, 8), i);
      }
      s.LayoutTabs();
      const std::vector<Shape> whole = shapes(s);
      ASSERT_EQ(changed.size(), whole.size());
      bool moved = before.size() != whole.size();
      for (size_t i = 0; !moved && i < whole.size(); ++i) moved = !::EqualRect(&before[i].box, &whole[i].box);
      EXPECT_TRUE(moved) << "the change moved no tab";
      for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_TRUE(::EqualRect(&changed[i].box, &whole[i].box)) << i;
        EXPECT_TRUE(::EqualRgn(changed[i].region.get(), whole[i].region.get())) << i;
      }
      EXPECT_EQ(s.GetFirstVisible(), first);
      EXPECT_EQ(s.CanScrollForward(), forward);
      EXPECT_EQ(s.HasListButton(), list);
    }
  }
}

TEST_F(StripTest, AlphabeticOrderInsertsBeforeTheFirstTextNotLessThanTheNewOne) {
  Make(600, FALSE, FALSE, TO_ALPHABETIC);
  Add({"A.cpp", "c.cpp"});
  EXPECT_EQ(strip.InsertTab("b.cpp"), 1);
  EXPECT_EQ(strip.InsertTab("a.CPP"), 0);  // equal without case: the newest first
  EXPECT_EQ(strip.InsertTab("z.h"), 4);
  EXPECT_EQ(Texts(), (Names{"a.CPP", "A.cpp", "b.cpp", "c.cpp", "z.h"}));
}

// A tab put in before the current or the first visible one does not take their places.
TEST_F(StripTest, AddingBeforeTheCurrentAndFirstVisibleTabsKeepsThemOnTheirTabs) {
  Make(160, FALSE, FALSE, TO_ALPHABETIC);
  Add({"b.cpp", "d.cpp", "f.cpp", "h.cpp"});
  strip.ScrollForward();
  strip.SetCurTab(2, FALSE);
  ASSERT_EQ(strip.GetFirstVisible(), 1);
  for (const char* added : {"a.cpp", "e.cpp", "g.cpp", "c.cpp"}) {
    SCOPED_TRACE(added);
    strip.InsertTab(added);
    EXPECT_EQ(CurText(), "f.cpp");
    EXPECT_EQ(strip.GetTabText(strip.GetFirstVisible()), "d.cpp");
  }
  EXPECT_EQ(strip.GetCurTab(), 5);
}

TEST_F(StripTest, RenamingInAlphabeticOrderMovesTheTabAndKeepsTheOrderOfAdding) {
  Make(600, FALSE, FALSE, TO_ALPHABETIC);
  Add({"a", "b", "c", "d"});
  EXPECT_EQ(strip.SetTabText(0, "cc"), 2);
  EXPECT_EQ(Texts(), (Names{"b", "c", "cc", "d"}));
  EXPECT_EQ(strip.SetTabText(3, "D"), 3);
  EXPECT_EQ(strip.SetTabText(9, "x"), -1);
  strip.SetTabOrder(TO_ORIGINAL);
  EXPECT_EQ(Texts(), (Names{"cc", "b", "c", "D"}));
  EXPECT_EQ(strip.SetTabText(0, "zz"), 0);  // other orders keep the place
  EXPECT_EQ(Texts(), (Names{"zz", "b", "c", "D"}));
}

// In alphabetic order a renamed tab moves, but the current and first visible tabs stay on
// their items; a text that is unchanged, or still sorts where it stands among equal texts,
// moves nothing.
TEST_F(StripTest, RenamingInAlphabeticOrderKeepsTheCurrentAndFirstVisibleTabs) {
  struct Case {
    const char* what;
    int renamed;
    const char* text;
    Names after;
    const char* current;  // the current tab's text afterwards
  };
  // Before each case: a.cpp b.cpp res.cpp res.CPP x.cpp, res.cpp current, b.cpp first visible.
  const Case cases[] = {
      {"the current tab sorts first", 2, "0.cpp", {"0.cpp", "a.cpp", "b.cpp", "res.CPP", "x.cpp"}, "0.cpp"},
      {"a tab before it sorts last",
       0,
       "z.cpp",
       {"b.cpp", "res.cpp", "res.CPP", "x.cpp", "z.cpp"},
       "res.cpp"},
      {"a tab after it sorts first",
       4,
       "0.cpp",
       {"0.cpp", "a.cpp", "b.cpp", "res.cpp", "res.CPP"},
       "res.cpp"},
      {"unchanged text of equal texts",
       3,
       "res.CPP",
       {"a.cpp", "b.cpp", "res.cpp", "res.CPP", "x.cpp"},
       "res.cpp"},
      {"another case, still among equals",
       3,
       "RES.cpp",
       {"a.cpp", "b.cpp", "res.cpp", "RES.cpp", "x.cpp"},
       "res.cpp"},
      {"the first visible tab sorts last",
       1,
       "y.cpp",
       {"a.cpp", "res.cpp", "res.CPP", "x.cpp", "y.cpp"},
       "res.cpp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFolderTabCtrl s;
    s.SetTabOrder(TO_ALPHABETIC);
    ASSERT_TRUE(MakeStrip(s, host, 150, FALSE, FALSE));
    for (const char* t : {"x.cpp", "res.CPP", "res.cpp", "b.cpp", "a.cpp"}) s.InsertTab(t);
    ASSERT_EQ(s.GetTabText(2), "res.cpp");
    s.SetCurTab(2, FALSE);
    while (s.GetFirstVisible() > 1) s.ScrollBack();
    while (s.GetFirstVisible() < 1) s.ScrollForward();
    CFolderTabItem* firstVisible = s.GetTabAt(1);
    CFolderTabItem* renamed = s.GetTabAt(c.renamed);

    s.SetTabText(c.renamed, c.text);
    Names texts;
    for (int i = 0; i < s.GetTabCount(); ++i) texts.push_back(s.GetTabText(i));
    EXPECT_EQ(texts, c.after);
    EXPECT_EQ(s.GetTabText(s.GetCurTab()), c.current);
    if (s.GetTabAt(s.GetCurTab()) == renamed) {
      // The current tab moved before the view: the view follows it.
      EXPECT_EQ(s.GetFirstVisible(), s.GetCurTab());
    } else if (renamed != firstVisible) {
      EXPECT_EQ(s.GetTabAt(s.GetFirstVisible()), firstVisible);
    } else {
      EXPECT_EQ(s.GetFirstVisible(), 1);  // the view stays where it was
    }
  }
}

TEST_F(StripTest, MostRecentlyUsedMovesTheCurrentTabToTheEndAndOriginalOrderComesBack) {
  Make(800, FALSE, FALSE, TO_MRU_RIGHTMOST);
  Add({"t0", "t1", "t2", "t3", "t4"});
  EXPECT_EQ(strip.SetCurTab(1, FALSE), 4);
  EXPECT_EQ(Texts(), (Names{"t0", "t2", "t3", "t4", "t1"}));
  EXPECT_EQ(CurText(), "t1");
  strip.SetTabOrder(TO_ORIGINAL);
  EXPECT_EQ(Texts(), (Names{"t0", "t1", "t2", "t3", "t4"}));
  EXPECT_EQ(strip.GetCurTab(), 1);
  strip.SetTabOrder(TO_ALPHABETIC);
  EXPECT_EQ(CurText(), "t1");
  // Switching to most recently used moves the current tab to the end at once.
  strip.SetTabOrder(TO_MRU_RIGHTMOST);
  EXPECT_EQ(Texts(), (Names{"t0", "t2", "t3", "t4", "t1"}));
  EXPECT_EQ(strip.GetCurTab(), 4);
}

TEST_F(StripTest, SwitchingToAlphabeticOrderPutsTheNewestOfEqualTextsFirst) {
  Make(800);
  Add({"b", "B", "a", "b"});
  CFolderTabItem* newest = strip.GetTabAt(3);
  strip.SetTabOrder(TO_ALPHABETIC);
  EXPECT_EQ(Texts(), (Names{"a", "b", "B", "b"}));
  EXPECT_EQ(strip.GetTabAt(1), newest);
}

TEST_F(StripTest, DeletingKeepsOrShiftsTheCurrentAndFirstVisibleIndexes) {
  struct Case {
    int count, index, deleted, after;
  };
  // The same rule for both indexes: before it shifts down; at it keeps it, unless last.
  const Case cases[] = {
      {5, 2, 2, 2}, {5, 4, 4, 3}, {1, 0, 0, 0}, {5, 3, 1, 2},
      {5, 1, 3, 1}, {5, 0, 0, 0}, {5, 2, 7, 2}, {5, 2, -1, 2},
  };
  for (bool firstVisible : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (firstVisible ? "first visible " : "current ") << c.count
                                        << " tabs, " << c.index << ", delete " << c.deleted);
      CFolderTabCtrl s;
      ASSERT_TRUE(MakeStrip(s, host, 80, FALSE, FALSE));
      for (int i = 0; i < c.count; ++i) s.InsertTab("tab" + std::to_string(i));
      if (firstVisible)
        for (int i = 0; i < c.index; ++i) s.ScrollForward();
      else
        s.SetCurTab(c.index, FALSE);
      const std::string next = s.GetTabText(c.index + 1);
      s.DeleteTabAt(c.deleted);
      EXPECT_EQ(firstVisible ? s.GetFirstVisible() : s.GetCurTab(), c.after);
      if (c.deleted == c.index && c.index < c.count - 1) {
        EXPECT_EQ(s.GetTabText(firstVisible ? s.GetFirstVisible() : s.GetCurTab()), next);
      }
    }
}

TEST_F(StripTest, LookupsByTextMatchExactly) {
  Make();
  Add({"a.cpp", "A.cpp", "a.cpp"});
  EXPECT_EQ(strip.SetCurTabByText("A.cpp", FALSE), 1);
  EXPECT_EQ(strip.SetCurTabByText("a.CPP", FALSE), -1);
  strip.DeleteTab("a.cpp");  // the first match only
  EXPECT_EQ(Texts(), (Names{"A.cpp", "a.cpp"}));
  strip.DeleteTab("none");
  EXPECT_EQ(strip.GetTabCount(), 2);
  EXPECT_EQ(strip.IndexOfTab(strip.GetTabAt(1)), 1);
  EXPECT_EQ(strip.IndexOfTab(nullptr), 2);
  EXPECT_EQ(strip.GetTabAt(2), nullptr);
  EXPECT_EQ(strip.GetTabText(-1), "");
  EXPECT_EQ(strip.SetCurTab(2, TRUE), -1);
}

TEST_F(StripTest, OverlapsHitTheLaterTabUnlessTheEarlierIsCurrent) {
  Make(600);
  Add({"first.cpp", "second.cpp", "third.cpp"});
  strip.SetCurTab(2, FALSE);
  RECT r0;
  strip.GetTabRect(&r0, 0);
  // Near the outer edge, where the slanted sides of tab 0 and tab 1 overlap.
  const int x = r0.right - 4, y = 1;
  const int offset = strip.GetScrollOffset();
  ASSERT_TRUE(strip.GetTabAt(0)->HitTest(x - offset, y));
  ASSERT_TRUE(strip.GetTabAt(1)->HitTest(x - offset, y));
  HRGN region = strip.GetTabAt(0)->GetRegion();
  EXPECT_EQ(strip.TabFromPoint(x, y), 1);
  strip.SetCurTab(0, FALSE);
  EXPECT_EQ(strip.TabFromPoint(x, y), 0);
  EXPECT_EQ(strip.TabFromPoint(r0.left + 20, 8), 0);
  // Outside the tabs, on the buttons, below the strip: nothing.
  EXPECT_EQ(strip.TabFromPoint(Far(2) + 5, 8), -1);
  EXPECT_EQ(strip.TabFromPoint(20, 8), -1);
  EXPECT_EQ(strip.TabFromPoint(r0.left + 20, 16), -1);
  EXPECT_EQ(strip.TabFromPoint(r0.left + 20, -1), -1);
  // Scrolled, the first tab lies under the buttons and is not hit there.
  strip.ScrollForward();
  EXPECT_EQ(strip.TabFromPoint(20, 8), -1);
  EXPECT_EQ(strip.GetTabAt(0)->GetRegion(), region);  // hit testing built nothing
}

TEST_F(StripTest, VerticalHitTestingRunsDownTheStrip) {
  Make(600, TRUE, FALSE);
  Add({"*.CPP", "*.H"});
  RECT r1;
  strip.GetTabRect(&r1, 1);
  EXPECT_EQ(strip.TabFromPoint(8, r1.top + 20), 1);
  EXPECT_EQ(strip.TabFromPoint(8, 20), -1);
  EXPECT_EQ(strip.TabFromPoint(20, r1.top + 20), -1);
}

// Clicks reach the derived strip through the hooks, in this order.
class HookedStrip : public CFolderTabCtrl {
 public:
  ~HookedStrip() override { DestroyWindow(); }
  std::vector<std::string> calls;
  BOOL takeOver = FALSE;

 protected:
  BOOL OnActivateTab(int index) override {
    calls.push_back("activate " + std::to_string(index) + " cur " + std::to_string(GetCurTab()));
    return takeOver;
  }
  BOOL OnTabActivated(int prev) override {
    calls.push_back("activated " + std::to_string(prev) + " cur " + std::to_string(GetCurTab()));
    return TRUE;
  }
  BOOL OnTabMenu(int index, int x, int y) override {
    calls.push_back("menu " + std::to_string(index) + " at " + std::to_string(x) + "," + std::to_string(y));
    return TRUE;
  }
};

TEST_F(StripTest, ClicksGoThroughTheHooks) {
  HookedStrip s;
  ASSERT_TRUE(MakeStrip(s, host, 600, FALSE, FALSE));
  s.InsertTab("a.cpp");
  s.InsertTab("b.cpp");
  s.InsertTab("c.cpp");
  RECT r1, r2;
  s.GetTabRect(&r1, 1);
  s.GetTabRect(&r2, 2);
  auto click = [&](UINT msg, const RECT& r) {
    s.SendMessage(msg, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, 8));
  };
  click(WM_LBUTTONDOWN, r1);
  click(WM_LBUTTONDOWN, r1);  // the current tab: nothing
  s.takeOver = TRUE;
  click(WM_LBUTTONDOWN, r2);  // the derived strip takes care of it: stays at 1
  click(WM_RBUTTONDOWN, r2);
  s.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 8));  // on the buttons
  s.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(590, 8));
  const std::string menu = "menu 2 at " + std::to_string((r2.left + r2.right) / 2) + ",8";
  EXPECT_EQ(s.calls,
            (Names{"activate 1 cur 0", "activated 0 cur 1", "activate 2 cur 1", "activated 1 cur 1", menu}));
}

// The accessible default action: a click on a shown strip; on a hidden one the current
// tab too goes through the hooks, since nothing of that strip is on view.
TEST_F(StripTest, SwitchingToATabClicksItAndInAHiddenStripAlsoTheCurrentOne) {
  HookedStrip s;
  ASSERT_TRUE(MakeStrip(s, tabstrip_test::VisibleHost(), 600, FALSE, FALSE));
  s.InsertTab("a.cpp");
  s.InsertTab("b.cpp");
  s.SwitchToTab(0);  // current and shown: nothing
  s.SwitchToTab(1);
  s.ShowWindow(SW_HIDE);
  s.SwitchToTab(1);
  s.SwitchToTab(2);  // no such tab
  s.SwitchToTab(-1);
  EXPECT_EQ(s.calls,
            (Names{"activate 1 cur 0", "activated 0 cur 1", "activate 1 cur 1", "activated 1 cur 1"}));
}

class ScrollTest : public StripTest {
 protected:
  void SetUp() override {
    StripTest::SetUp();
    Make(300);
    for (int i = 0; i < 30; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
    b1 = ::GetDlgItem(strip.GetSafeHwnd(), 1);
    b2 = ::GetDlgItem(strip.GetSafeHwnd(), 2);
  }
  // The first visible index at which the last tab first fits, from the tabs' boxes.
  int FirstThatFits() const {
    const RECT& last = strip.GetTabAt(strip.GetTabCount() - 1)->GetRect();
    for (int f = 0; f < strip.GetTabCount(); ++f)
      if (last.right + strip.GetButtonExtent() - strip.GetTabAt(f)->GetRect().left <= Length()) return f;
    return strip.GetTabCount() - 1;
  }
  HWND b1 = nullptr, b2 = nullptr;
};

TEST_F(ScrollTest, ForwardIsEnabledOnlyWhileTheLastTabLiesBeyondTheStrip) {
  const int fits = FirstThatFits();
  ASSERT_GT(fits, 3);
  EXPECT_FALSE(::IsWindowEnabled(b1));
  int steps = 0;
  while (::IsWindowEnabled(b2) && steps < 100) {
    EXPECT_GT(Far(strip.GetTabCount() - 1), Length());
    strip.SendMessage(WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), reinterpret_cast<LPARAM>(b2));
    ++steps;
    EXPECT_TRUE(::IsWindowEnabled(b1));
  }
  EXPECT_EQ(strip.GetFirstVisible(), fits);
  EXPECT_LE(Far(strip.GetTabCount() - 1), Length());
  // The operation itself goes on to the last tab; the button stays off.
  while (strip.GetFirstVisible() < 29) strip.ScrollForward();
  strip.ScrollForward();
  EXPECT_EQ(strip.GetFirstVisible(), 29);
  EXPECT_FALSE(::IsWindowEnabled(b2));
  strip.SendMessage(WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(b1));
  EXPECT_EQ(strip.GetFirstVisible(), 28);
  while (strip.GetFirstVisible() > 0) strip.ScrollBack();
  strip.ScrollBack();
  EXPECT_EQ(strip.GetFirstVisible(), 0);
  EXPECT_FALSE(::IsWindowEnabled(b1));
  EXPECT_TRUE(::IsWindowEnabled(b2));
}

// A tab whose far edge lies exactly on the strip's far edge is on view: nothing is left to
// scroll to, and making it current scrolls nothing. One pixel less and both change.
TEST_F(StripTest, ATabEndingExactlyAtTheFarEdgeIsOnView) {
  for (BOOL vertical : {FALSE, TRUE}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    CFolderTabCtrl s;
    ASSERT_TRUE(MakeStrip(s, host, 1000, vertical, FALSE));
    for (int i = 0; i < 6; ++i) s.InsertTab("tab" + std::to_string(i) + ".cpp");
    HWND forward = ::GetDlgItem(s.GetSafeHwnd(), 2);
    auto farEdge = [&](int i) {
      RECT r{};
      s.GetTabRect(&r, i);
      return vertical ? r.bottom : r.right;
    };
    auto resize = [&](int length) {
      s.SetWindowPos(nullptr, 0, 0, vertical ? 16 : length, vertical ? length : 16,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const int last = s.GetTabCount() - 1;
    resize(farEdge(last));
    EXPECT_FALSE(::IsWindowEnabled(forward)) << "the last tab ends at the edge";
    resize(farEdge(last) - 1);
    EXPECT_TRUE(::IsWindowEnabled(forward)) << "the last tab ends one pixel beyond";

    resize(farEdge(3));
    s.SetCurTab(3, FALSE);
    EXPECT_EQ(s.GetFirstVisible(), 0) << "the target ends at the edge";
    s.SetCurTab(0, FALSE);
    resize(farEdge(3) - 1);
    s.SetCurTab(3, FALSE);
    EXPECT_EQ(s.GetFirstVisible(), 1) << "the target ends one pixel beyond";
  }
}

TEST_F(ScrollTest, MakingATabCurrentScrollsItIntoView) {
  EXPECT_EQ(strip.SetCurTab(20, FALSE), 20);
  EXPECT_LE(Far(20), Length());
  strip.ScrollBack();
  EXPECT_GT(Far(20), Length());  // the least scrolling that shows it
  strip.ScrollForward();
  EXPECT_EQ(strip.SetCurTab(3, FALSE), 3);
  EXPECT_EQ(strip.GetFirstVisible(), 3);
  // The user scrolls the current tab away: without force nothing happens, with force it
  // comes back into view.
  for (int i = 0; i < 10; ++i) strip.ScrollForward();
  EXPECT_EQ(strip.SetCurTab(3, FALSE), 3);
  EXPECT_EQ(strip.GetFirstVisible(), 13);
  EXPECT_EQ(strip.SetCurTab(3, TRUE), 3);
  EXPECT_EQ(strip.GetFirstVisible(), 3);
}

TEST_F(ScrollTest, ScrollingRepaintsAndMovesTheTabsByTheOffset) {
  ::SetParent(strip.GetSafeHwnd(),
              tabstrip_test::VisibleHost().m_hWnd);  // update regions need a shown window
  ::UpdateWindow(strip.GetSafeHwnd());
  RECT before;
  strip.GetTabRect(&before, 5);
  strip.ScrollForward();
  RECT dirty;
  EXPECT_TRUE(::GetUpdateRect(strip.GetSafeHwnd(), &dirty, FALSE));
  RECT after;
  strip.GetTabRect(&after, 5);
  const RECT& first = strip.GetTabAt(0)->GetRect();
  const RECT& second = strip.GetTabAt(1)->GetRect();
  EXPECT_EQ(before.left - after.left, second.left - first.left);
  // The tabs overflow: the list button takes a third square beside the arrows.
  EXPECT_EQ(strip.GetScrollOffset(), 48 - second.left);
}

// The current tab made current again in its place (every activation of a window of the
// shown group, on the group strip) repaints nothing; another tab repaints both.
TEST_F(StripTest, TheSameCurrentTabAgainRepaintsNothing) {
  Make();
  ::SetParent(strip.GetSafeHwnd(),
              tabstrip_test::VisibleHost().m_hWnd);  // update regions need a shown window
  Add({"c.cpp", "a.cpp", "b.cpp"});
  strip.SetCurTab(1, FALSE);
  ::UpdateWindow(strip.GetSafeHwnd());
  RECT dirty{};
  strip.SetCurTab(1, TRUE);
  EXPECT_FALSE(::GetUpdateRect(strip.GetSafeHwnd(), &dirty, FALSE));
  strip.SetCurTab(2, TRUE);
  ASSERT_TRUE(::GetUpdateRect(strip.GetSafeHwnd(), &dirty, FALSE));
  for (int i : {1, 2}) {
    RECT tab{}, both{};
    strip.GetTabRect(&tab, i);
    ::UnionRect(&both, &dirty, &tab);
    EXPECT_TRUE(::EqualRect(&both, &dirty)) << i;
  }
}

TEST_F(StripTest, ReplacingTheDefaultColourLeavesTabsWithTheirOwnColours) {
  const COLORREF saved = GetDefaultTabTextColor();
  SetDefaultTabTextColor(RGB(0, 0, 0));
  Make();
  ::SetParent(strip.GetSafeHwnd(), tabstrip_test::VisibleHost().m_hWnd);
  Add({"plain.cpp", "red.cpp"});
  strip.GetTabAt(1)->SetTextColor(RGB(255, 0, 0));
  ::UpdateWindow(strip.GetSafeHwnd());
  strip.ReplaceDefaultColor(RGB(0, 0, 255));
  EXPECT_EQ(strip.GetTabAt(0)->GetTextColor(), RGB(0, 0, 255));
  EXPECT_EQ(strip.GetTabAt(1)->GetTextColor(), RGB(255, 0, 0));
  EXPECT_EQ(GetDefaultTabTextColor(), RGB(0, 0, 0));  // the caller stores it
  RECT dirty;
  EXPECT_TRUE(::GetUpdateRect(strip.GetSafeHwnd(), &dirty, FALSE));
  SetDefaultTabTextColor(saved);
}

TEST_F(StripTest, DestroyingTheStripDeletesItsWindowAndButtons) {
  HWND window = nullptr, button = nullptr;
  {
    CFolderTabCtrl s;
    ASSERT_TRUE(MakeStrip(s, host, 300, FALSE, FALSE));
    s.InsertTab("x");
    window = s.GetSafeHwnd();
    button = ::GetDlgItem(window, 1);
  }
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(::IsWindow(button));
}

}  // namespace
