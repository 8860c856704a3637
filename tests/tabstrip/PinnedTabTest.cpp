// Pinned tabs: first in every order, in pinning order, back to their place when unpinned,
// kept by the orders and moves, and a pin where the close box would be.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "StripTestSupport.h"
#include "tabstrip/FolderTabCtrl.h"

using tabstrip_test::HostWindow;
using tabstrip_test::MakeStrip;

namespace {

// Drives a tab strip through short scripts of pinning, moving, adding and reordering, then
// compares the resulting display order with an expected string. Each table case sets an order,
// adds the same four tabs, runs its steps and reads the strip back as text with the pinned tabs
// starred. Two further tests look at the mark at a tab's end and click on it. Close requests are
// only recorded, so a test can tell that a click asked for none.
class PinStrip : public CFolderTabCtrl {
 public:
  // Destroys the window while this class is still whole: once the base destructor runs, virtual
  // calls no longer reach the override and closed is gone.
  ~PinStrip() override { DestroyWindow(); }
  std::vector<int> closed;

 protected:
  void OnTabCloseBox(int index) override { closed.push_back(index); }
};

// Gives the display index of the first match, or -1, which RunSteps hands on unchecked, so scripts
// need distinct texts that exist.
int Find(const CFolderTabCtrl& strip, const std::string& text) {
  for (int i = 0; i < strip.GetTabCount(); ++i)
    if (strip.GetTabText(i) == text) return i;
  return -1;
}

// The texts in shown order, the pinned ones marked with a leading '*'.
std::string Shown(const CFolderTabCtrl& strip) {
  std::string out;
  for (int i = 0; i < strip.GetTabCount(); ++i) {
    if (!out.empty()) out += ' ';
    out += (strip.IsTabPinned(i) ? "*" : "") + strip.GetTabText(i);
  }
  return out;
}

// Steps, space separated: "p:x" pins x, "u:x" unpins it, "c:x" makes it current, "i:x"
// adds it, "d:x" deletes it, "m:x>N" moves it to display index N, "o:N" takes order N.
void RunSteps(CFolderTabCtrl& strip, const std::string& steps) {
  std::istringstream in(steps);
  std::string step;
  // Splitting at white space means a tab text in a script can't contain a space.
  while (in >> step) {
    const char op = step[0];
    std::string arg = step.substr(2);
    switch (op) {
      case 'p':
      case 'u':
        // The index is looked up anew at each step, since earlier steps may have shifted the tabs.
        strip.SetTabPinned(Find(strip, arg), op == 'p');
        break;
      case 'c':
        strip.SetCurTab(Find(strip, arg), FALSE);
        break;
      case 'i':
        strip.InsertTab(arg);
        break;
      case 'd':
        strip.DeleteTabAt(Find(strip, arg));
        break;
      case 'm': {
        const size_t to = arg.find('>');
        // For "m:d>0" arg is "d>0" and to is 1, giving the text "d" and the index 0.
        strip.MoveTab(Find(strip, arg.substr(0, to)), std::stoi(arg.substr(to + 1)));
        break;
      }
      case 'o':
        strip.SetTabOrder(std::stoi(arg));
        break;
      default:
        // FAIL returns from RunSteps only; the calling test still goes on to compare the order.
        FAIL() << step;
    }
  }
}

class PinnedTabs : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTabColorMemory();
    strip.EnableCloseBox(TRUE);
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a strip without
    // a window.
    ASSERT_TRUE(MakeStrip(strip, host.GetSafeHwnd(), 900, FALSE, FALSE));
  }
  void TearDown() override { ClearTabColorMemory(); }
  void Add(std::initializer_list<const char*> texts) {
    for (const char* t : texts) strip.InsertTab(t);
  }

  // Declared before the strip so that it is destroyed after it: the child window goes before its
  // parent.
  HostWindow host;
  PinStrip strip;
};

struct PinCase {
  const char* name;
  int order;  // the order the tabs are added in
  // In "p:c p:a m:d>0 m:c>3" the pins give "*c *a d b"; d can't pass them and stays at 2, and c
  // stops at 1, the last pinned place, giving "*a *c d b".
  const char* steps;
  const char* shown;
};

// Tabs d c b a are added in that order each time.
const PinCase kCases[] = {
    {"PinnedGoFirstInPinningOrder", TO_ORIGINAL, "p:b p:a", "*b *a d c"},
    {"UnpinnedGoBackToTheirAddingPlace", TO_ORIGINAL, "p:a p:c u:a", "*c d b a"},
    {"UnpinnedGoBackAmongThePinnedOnesPlaces", TO_ORIGINAL, "p:d p:c u:d", "*c d b a"},
    {"AlphabeticSortsOnlyTheUnpinned", TO_ALPHABETIC, "p:d p:b", "*d *b a c"},
    {"AlphabeticUnpinGoesToItsSortedPlace", TO_ALPHABETIC, "p:d p:a u:d", "*a b c d"},
    {"AlphabeticAddsAfterThePins", TO_ALPHABETIC, "p:d i:aa i:e i:0", "*d 0 a aa b c e"},
    {"AlphabeticRenameKeepsAPinnedTabFirst", TO_ALPHABETIC, "p:d o:0 o:1", "*d a b c"},
    {"MruLeavesAPinnedCurrentTabInPlace", TO_MRU_RIGHTMOST, "p:c c:c", "*c d b a"},
    {"MruMovesAnUnpinnedCurrentTabToTheEnd", TO_MRU_RIGHTMOST, "p:c c:b", "*c d a b"},
    {"OrderChangesKeepThePins", TO_ORIGINAL, "p:c p:a o:1 o:2 o:0", "*c *a d b"},
    {"AMoveStaysAmongItsKind", TO_ORIGINAL, "p:c p:a m:d>0 m:c>3", "*a *c d b"},
    {"AMoveAmongThePinnedChangesThePinningOrder", TO_ORIGINAL, "p:c p:a m:a>0 i:e u:a", "*c d b a e"},
    {"AMoveInAddingOrderSurvivesAnOrderChange", TO_ORIGINAL, "p:c m:a>1 o:1 o:0", "*c a d b"},
    {"ADeletedPinnedTabLeavesThePins", TO_ORIGINAL, "p:c p:a d:c u:a", "d b a"},
};

class PinOrders : public PinnedTabs, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinOrders, ShowTheTabsInThisOrder) {
  // Set before the tabs are added, so that they are inserted under this order.
  strip.SetTabOrder(GetParam().order);
  Add({"d", "c", "b", "a"});
  RunSteps(strip, GetParam().steps);
  EXPECT_EQ(GetParam().shown, Shown(strip)) << GetParam().steps;
}

INSTANTIATE_TEST_SUITE_P(Cases, PinOrders, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PinCase>& info) { return info.param.name; });

TEST_F(PinnedTabs, APinnedTabShowsAPinAndNoCloseBoxEvenWithBoxesOff) {
  Add({"a.cpp", "b.cpp", "c.cpp"});
  strip.SetCurTab(1, TRUE);
  const int pinned = strip.SetTabPinned(1, TRUE);
  ASSERT_EQ(0, pinned);
  EXPECT_EQ(0, strip.GetCurTab());  // the current tab followed its item
  EXPECT_EQ(TabEndMark::Pin, strip.GetTabAt(0)->GetEndMark());
  EXPECT_EQ(CloseBoxLook::Hidden, strip.GetCloseBoxLook(0));
  RECT pin{};
  ASSERT_TRUE(strip.GetTabAt(0)->GetEndMarkRect(&pin));
  // Only x takes the scroll offset, because the strip is horizontal.
  const POINT middle{(pin.left + pin.right) / 2 + strip.GetScrollOffset(), (pin.top + pin.bottom) / 2};
  EXPECT_EQ(-1, strip.CloseBoxFromPoint(middle.x, middle.y));
  // Press and release at one point make a full click, and SendMessage returns after handling, so
  // closed can be checked at once.
  strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
  strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
  EXPECT_TRUE(strip.closed.empty());
  EXPECT_TRUE(strip.ShownCloseBoxes().empty());
  strip.EnableCloseBox(FALSE);
  EXPECT_EQ(TabEndMark::Pin, strip.GetTabAt(0)->GetEndMark());
  EXPECT_EQ(TabEndMark::None, strip.GetTabAt(1)->GetEndMark());
  strip.SetTabPinned(0, FALSE);
  // Unpinned, b.cpp is back at index 1, so this looks at the tab that had the pin.
  EXPECT_EQ(TabEndMark::None, strip.GetTabAt(1)->GetEndMark());
}

TEST_F(PinnedTabs, APinMarkDrawsThePinWithoutPinningOrMovingTheTab) {
  Add({"a", "b", "c"});
  strip.SetTabPinMark(2, TRUE);
  // No star and the same order show that the mark alone neither pins nor moves the tab.
  EXPECT_EQ("a b c", Shown(strip));
  EXPECT_TRUE(strip.HasTabPinMark(2));
  EXPECT_EQ(TabEndMark::Pin, strip.GetTabAt(2)->GetEndMark());
  strip.SetTabPinMark(2, FALSE);
  // The close box returns because SetUp turned the boxes on.
  EXPECT_EQ(TabEndMark::CloseBox, strip.GetTabAt(2)->GetEndMark());
}

}  // namespace
