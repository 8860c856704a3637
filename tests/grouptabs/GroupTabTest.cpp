#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "filetabs/StripHarness.h"
#include "tabstrip/WindowListPopup.h"

namespace {

using strip_harness::Harness;
using strip_harness::HoverTab;
using strip_harness::Tick;
using strip_harness::TipShown;
using Texts = std::vector<std::string>;

class GroupTab : public strip_harness::StripTest {};

// Exactly the strip of `key` is visible among the group strips, and the placeholder hides.
void ExpectOnlyVisible(const Harness& h, const std::string& key) {
  // Comparing both ways catches a second visible strip as well as a hidden right one. If no group
  // had the key, this loop would pass with every strip hidden; the current tab's text below
  // catches that.
  for (const auto& [k, strip] : h.groups->GetGroups())
    EXPECT_EQ(strip->IsWindowVisible() != FALSE, k == key) << k;
  EXPECT_EQ(Harness::CurrentText(*h.groups), key);
}

TEST_F(GroupTab, WindowsAreFiledByKeyWithOneHiddenFileStripPerGroup) {
  Harness h;
  auto* main = h.Open("C:\\src\\main.cpp");
  auto* header = h.Open("C:\\src\\main.h");
  auto* stdafx = h.Open("C:\\src\\stdafx.cpp");
  auto* makefile = h.Open("C:\\src\\Makefile");
  auto* second = h.Open("C:\\src\\main.cpp:2");
  // Groups stand in the order their first windows came. A name without a dot gets the key "*", and
  // the ":2" of a second window is no part of its extension, so "main.cpp:2" joins *.CPP.
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"*.CPP", "*.H", "*"}));
  EXPECT_EQ(Harness::Texts(*h.Strip("*.CPP")), (Texts{"main.cpp", "stdafx.cpp", "main.cpp:2"}));
  EXPECT_EQ(Harness::Texts(*h.Strip("*.H")), (Texts{"main.h"}));
  EXPECT_EQ(Harness::Texts(*h.Strip("*")), (Texts{"Makefile"}));
  EXPECT_EQ(h.groups->GetWindowGroup(second->m_hWnd), "*.CPP");
  // New strips lie on the placeholder's place, hidden until a window of theirs is selected.
  RECT place = h.placeholder->GetWindowRect();
  for (const auto& [key, strip] : h.groups->GetGroups()) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(strip->IsWindowVisible());
    RECT r = strip->GetWindowRect();
    EXPECT_EQ(r.left, place.left);
    EXPECT_EQ(r.top, place.top);
    EXPECT_EQ(r.right, place.right);
    EXPECT_EQ(r.bottom - r.top, 16);
  }
  // Having groups is enough to hide the placeholder, even while no file strip is shown.
  EXPECT_FALSE(h.placeholder->IsWindowVisible());

  h.Activate(header);
  ExpectOnlyVisible(h, "*.H");
  EXPECT_EQ(h.Strip("*.H")->GetCurrentWindow(), header->m_hWnd);
  h.Activate(stdafx);
  ExpectOnlyVisible(h, "*.CPP");
  EXPECT_EQ(h.Strip("*.CPP")->GetCurrentWindow(), stdafx->m_hWnd);
  (void)main;
  (void)makefile;
}

TEST_F(GroupTab, SaveUnderAnotherExtensionMovesTheWindowAndSelectsItWhenActive) {
  Harness h;
  auto* a = h.Open("a.cpp");
  auto* b = h.Open("b.cpp");
  auto* header = h.Open("x.h");
  // Makes b the active window, so that its move to *.H has to take the selection along.
  h.Activate(b);
  h.Rename(b, "b.h");
  EXPECT_EQ(Harness::Texts(*h.Strip("*.CPP")), (Texts{"a.cpp"}));
  EXPECT_EQ(Harness::Texts(*h.Strip("*.H")), (Texts{"x.h", "b.h"}));
  ExpectOnlyVisible(h, "*.H");
  EXPECT_EQ(h.Strip("*.H")->GetCurrentWindow(), b->m_hWnd);
  EXPECT_EQ(h.groups->GetWindowGroup(b->m_hWnd), "*.H");

  // A window that was not active moves without changing the selection; the group it
  // leaves empty goes with its strip.
  h.Rename(a, "a.txt");
  // a was the only window left in *.CPP after b moved out, so its rename ends one group and makes
  // another, whose tab goes last.
  EXPECT_EQ(h.Strip("*.CPP"), nullptr);
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"*.H", "*.TXT"}));
  ExpectOnlyVisible(h, "*.H");

  // The same key: only the file tab is renamed.
  h.Rename(header, "x.h *");
  // The " *" after the extension does not enter the key, and the renamed tab keeps its place
  // before b.h.
  EXPECT_EQ(Harness::Texts(*h.Strip("*.H")), (Texts{"x.h *", "b.h"}));
}

TEST_F(GroupTab, ClosingTheLastWindowOfAGroupRemovesItAndThePlaceholderReturns) {
  Harness h;
  auto* a = h.Open("a.cpp");
  auto* x = h.Open("x.h");
  auto* b = h.Open("b.cpp");
  h.Activate(x);
  EXPECT_EQ(h.groups->GetCurTab(), 1);
  h.Close(a);
  // b.cpp still holds *.CPP, so both groups stay; closing x next removes tab 1, and the current
  // tab becomes 0.
  EXPECT_EQ(h.groups->GetGroupCount(), 2);
  h.Close(x);
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"*.CPP"}));
  EXPECT_EQ(h.groups->GetCurTab(), 0);
  EXPECT_EQ(h.Strip("*.H"), nullptr);
  EXPECT_FALSE(h.placeholder->IsWindowVisible());
  h.Close(b);
  EXPECT_EQ(h.groups->GetGroupCount(), 0);
  EXPECT_EQ(h.groups->GetTabCount(), 0);
  EXPECT_TRUE(h.placeholder->IsWindowVisible());
  // Unknown and null records are ignored.
  CWindowRecord stranger(reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x4242)));
  // The caption would give the key *.CPP, so a group wrongly made for this record would show in
  // the count below.
  stranger.SetCaption("y.cpp");
  // The cast gives both list elements one type, without which the loop's type could not be
  // deduced.
  for (CWindowRecord* r : {static_cast<CWindowRecord*>(nullptr), &stranger}) {
    h.groups->Modify(r);
    h.groups->Remove(r);
    h.groups->Select(r);
  }
  h.groups->Add(nullptr);
  EXPECT_EQ(h.groups->GetGroupCount(), 0);
}

TEST_F(GroupTab, MruGroupOrderMovesTheSelectedGroupToTheEnd) {
  Harness h;
  h.groups->SetTabOrder(TO_MRU_RIGHTMOST);
  auto* a = h.Open("a.cpp");
  auto* x = h.Open("x.h");
  h.Open("r.rc");
  // The tabs start as *.CPP, *.H, *.RC. Selecting a moves *.CPP behind *.RC; selecting x then
  // moves *.H behind *.CPP, to index 2.
  h.Activate(a);
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"*.H", "*.RC", "*.CPP"}));
  h.Activate(x);
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"*.RC", "*.CPP", "*.H"}));
  EXPECT_EQ(h.groups->GetCurTab(), 2);
}

// The shown strip goes onto the file row at once, a hidden one when it shows (a hidden one
// whose length changes takes it at once); none is shown by the move.
TEST_F(GroupTab, FileStripsGoOnTheFileRowAndMovingNeverShowsThem) {
  Harness h;
  CWindowRecord* windows[] = {h.Open("a.cpp"), h.Open("x.h")};
  const struct {
    BOOL atTop, atRight;
    int cx, left, top;
  } cases[] = {
      {FALSE, FALSE, 800, 16, 584},
      {TRUE, TRUE, 800, 0, 0},
      {FALSE, TRUE, 900, 0, 584},
  };
  auto inFrame = [&h](const CWnd& w) {
    RECT r = w.GetWindowRect();
    ::MapWindowPoints(nullptr, h.frame, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cx);
    h.hook.Look(StripKind::File).flipped = c.atTop;
    h.hook.Look(StripKind::Group).flipped = c.atRight;
    WINDOWPOS pos{};
    pos.cx = c.cx;
    pos.cy = 600;
    pos.flags = SWP_NOZORDER | SWP_SHOWWINDOW;
    // The hook's layout puts the placeholder on the row too.
    h.placeholder->SetWindowPos(nullptr, c.left, c.top, c.cx - 16, 16, SWP_NOZORDER | SWP_NOACTIVATE);
    std::map<std::string, bool> shown;
    for (const auto& [key, strip] : h.groups->GetGroups()) shown[key] = strip->IsWindowVisible() != FALSE;
    h.groups->PositionFileStrips(pos);
    for (const auto& [key, strip] : h.groups->GetGroups()) {
      SCOPED_TRACE(key);
      const RECT r = inFrame(*strip);
      EXPECT_EQ(r.right - r.left, c.cx - 16);
      EXPECT_EQ(r.bottom - r.top, 16);
      EXPECT_EQ(strip->IsWindowVisible() != FALSE, shown[key]);
      if (shown[key]) {
        EXPECT_EQ(r.left, c.left);
      }
    }
    for (CWindowRecord* w : windows) {
      h.Activate(w);
      const RECT r = inFrame(*h.Strip(h.groups->GetWindowGroup(w->m_hWnd)));
      EXPECT_EQ(r.left, c.left);
      EXPECT_EQ(r.top, c.top);
      EXPECT_EQ(r.right - r.left, c.cx - 16);
    }
  }
}

TEST_F(GroupTab, TipsShowTheKeyOrTheCountsAfterTheHover) {
  Harness h;
  auto* a = h.Open("a.cpp");
  h.Open("b.cpp");
  h.Open("x.h");
  h.Activate(a);
  CGroupTab& g = *h.groups;
  // The tip window comes while the mouse rests on a tab: asked for each time.
  auto tip = [&] { return g.GetTipWindow(); };
  auto tipText = [&] { return CWnd::FromHandle(tip())->GetWindowText(); };

  g.SetTipInfo(TIP_FILE_EXT);
  HoverTab(g, 0);
  Tick(g, 5);
  EXPECT_FALSE(TipShown(tip()));
  Tick(g);
  ASSERT_TRUE(TipShown(tip()));
  EXPECT_EQ(tipText(), "*.CPP File");
  // Beside the strip on the documents' side, level with the tab: the next tabs stay clear.
  RECT tab{}, r{};
  g.GetTabRect(&tab, 0);
  g.ClientToScreen(&tab);
  ::GetWindowRect(tip(), &r);
  EXPECT_EQ(r.left, g.GetWindowRect().right);
  EXPECT_EQ(r.top, tab.top);

  g.SetTipInfo(TIP_GROUP_INFO);
  HoverTab(g, 1);
  EXPECT_FALSE(TipShown(tip()));
  Tick(g);
  ASSERT_TRUE(TipShown(tip()));
  // Without an IDE no window has a document: all count as one, saved.
  EXPECT_EQ(tipText(), "1 Windows, 1 Documents, 0 Not Saved");

  g.SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(TipShown(tip()));
  g.SetTipInfo(TIP_NONE);
  HoverTab(g, 0);
  Tick(g, 8);
  EXPECT_FALSE(TipShown(tip()));
}

TEST_F(GroupTab, AGroupTipWithoutRoomBesideTheStripGoesToItsOtherSide) {
  const int screen = ::GetSystemMetrics(SM_CXSCREEN);
  Harness h(screen - 40, 100);
  h.Open("a.cpp");
  CGroupTab& g = *h.groups;
  g.SetTipInfo(TIP_GROUP_INFO);
  HoverTab(g, 0);
  Tick(g, 6);
  ASSERT_TRUE(TipShown(g.GetTipWindow()));
  RECT r{};
  ::GetWindowRect(g.GetTipWindow(), &r);
  EXPECT_EQ(r.right, g.GetWindowRect().left);
}

}  // namespace

// The group strip's list: a row per group in display order with its window count, the
// current group chosen; a choice is that group's tab clicked.
TEST_F(GroupTab, TheListOfTheGroupsHasARowPerGroupAndTheCurrentOneChosen) {
  Harness h;
  for (const char* caption : {"C:\\p\\a.cpp", "C:\\p\\b.cpp", "C:\\p\\c.h", "C:\\p\\d.rc"}) h.Open(caption);
  h.groups->SetCurTab(h.groups->TabOfKey("*.H"), TRUE);
  h.groups->ShowTabList();
  CWindowListPopup* list = CWindowListPopup::Current();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Shown().size(), 3u);
  EXPECT_EQ(list->GetSelected(), h.groups->TabOfKey("*.H"));
  CWindowListPopup::CloseAny();
  EXPECT_EQ(CWindowListPopup::Current(), nullptr);
}
