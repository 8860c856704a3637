#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "filetabs/StripHarness.h"
#include "tabstrip/NameSuffixes.h"

namespace {

using strip_harness::Harness;
using strip_harness::HoverTab;
using strip_harness::Tick;
using strip_harness::TipShown;
using Texts = std::vector<std::string>;

class FileTab : public strip_harness::StripTest {};

// Every tab has one entry in each map and the tab and window lookups agree.
void ExpectConsistent(const CFileTab& strip, const std::vector<CWindowRecord*>& records) {
  ASSERT_EQ(strip.GetWindowCount(), static_cast<int>(records.size()));
  for (CWindowRecord* r : records) {
    int index = strip.FindTab(r->m_hWnd);
    ASSERT_GE(index, 0) << r->m_caption;
    EXPECT_EQ(strip.GetTabWindow(index), r->m_hWnd);
    EXPECT_EQ(strip.GetTabText(index), r->m_name);
  }
}

TEST_F(FileTab, AlphabeticPlacementKeepsTheHighlightOnItsWindowUntilTheIdeSelects) {
  Harness h;
  auto* zeta = h.Open("zeta.cpp");
  h.Activate(zeta);
  CFileTab* cpp = h.Strip("*.CPP");
  ASSERT_NE(cpp, nullptr);
  cpp->SetTabOrder(TO_ALPHABETIC);
  auto* alpha = h.Open("C:\\src\\Alpha.cpp");
  auto* mid = h.Open("mid.cpp");
  EXPECT_EQ(Harness::Texts(*cpp), (Texts{"Alpha.cpp", "mid.cpp", "zeta.cpp"}));
  // Tabs put in before it move the highlight along with its window.
  EXPECT_EQ(cpp->GetCurrentWindow(), zeta->m_hWnd);
  h.Activate(mid);
  EXPECT_EQ(Harness::CurrentText(*cpp), "mid.cpp");
  EXPECT_EQ(cpp->GetCurrentWindow(), mid->m_hWnd);
  // Renaming moves the tab to its new alphabetic place.
  h.Rename(alpha, "C:\\src\\omega.cpp");
  EXPECT_EQ(Harness::Texts(*cpp), (Texts{"mid.cpp", "omega.cpp", "zeta.cpp"}));
  ExpectConsistent(*cpp, {zeta, alpha, mid});
}

TEST_F(FileTab, MruMovesTheActivatedTabToTheFarEndEveryTime) {
  Harness h;
  std::vector<CWindowRecord*> r{h.Open("a.cpp")};
  CFileTab* cpp = h.Strip("*.CPP");
  cpp->SetTabOrder(TO_MRU_RIGHTMOST);
  for (const char* name : {"b.cpp", "c.cpp", "d.cpp", "e.cpp"}) r.push_back(h.Open(name));
  h.Activate(r[2]);
  EXPECT_EQ(Harness::Texts(*cpp), (Texts{"a.cpp", "b.cpp", "d.cpp", "e.cpp", "c.cpp"}));
  EXPECT_EQ(cpp->GetCurTab(), 4);
  h.Activate(r[2]);
  EXPECT_EQ(Harness::Texts(*cpp), (Texts{"a.cpp", "b.cpp", "d.cpp", "e.cpp", "c.cpp"}));
  h.Activate(r[0]);
  EXPECT_EQ(Harness::Texts(*cpp), (Texts{"b.cpp", "d.cpp", "e.cpp", "c.cpp", "a.cpp"}));
  ExpectConsistent(*cpp, r);
}

TEST_F(FileTab, ModifiedMarkRenamesTheTabAndKeepsItsColour) {
  Harness h;
  auto* main = h.Open("main.cpp");
  CFileTab* cpp = h.Strip("*.CPP");
  cpp->GetTabAt(0)->SetTextColor(RGB(255, 0, 0));
  h.Rename(main, "main.cpp *");
  EXPECT_EQ(cpp->GetTabText(0), "main.cpp *");
  EXPECT_EQ(cpp->GetTabAt(0)->GetTextColor(), RGB(255, 0, 0));
  EXPECT_EQ(h.groups->GetGroupCount(), 1);
}

TEST_F(FileTab, RemovingTheCurrentTabInTheMiddleMakesTheNextCurrent) {
  Harness h;
  auto* a = h.Open("a.cpp");
  auto* b = h.Open("b.cpp");
  auto* c = h.Open("c.cpp");
  h.Activate(b);
  CFileTab* cpp = h.Strip("*.CPP");
  h.Close(b);
  EXPECT_EQ(Harness::Texts(*cpp), (Texts{"a.cpp", "c.cpp"}));
  EXPECT_EQ(cpp->GetCurrentWindow(), c->m_hWnd);
  ExpectConsistent(*cpp, {a, c});
}

TEST_F(FileTab, NullRecordsAndUnknownWindowsChangeNothing) {
  Harness h;
  auto* a = h.Open("a.cpp");
  CFileTab* cpp = h.Strip("*.CPP");
  CWindowRecord stranger(reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7777)));
  stranger.SetCaption("x.cpp");
  for (CWindowRecord* r : {static_cast<CWindowRecord*>(nullptr), &stranger}) {
    cpp->Modify(r);
    cpp->Select(r);
    cpp->Remove(r);
  }
  cpp->Add(nullptr);
  // A window added twice keeps one tab.
  cpp->Add(a);
  ExpectConsistent(*cpp, {a});
  EXPECT_EQ(h.placeholder->GetWindowCount(), 0);
}

TEST_F(FileTab, CountsWithoutAnIdeTreatEveryWindowAsOneSavedDocument) {
  Harness h;
  h.Open("a.cpp");
  h.Open("b.cpp");
  CFileTab* cpp = h.Strip("*.CPP");
  EXPECT_EQ(cpp->GetWindowCount(), 2);
  EXPECT_EQ(cpp->GetDocumentCount(), 1);
  EXPECT_EQ(cpp->GetUnsavedCount(), 0);
  EXPECT_EQ(h.placeholder->GetCurrentWindow(), nullptr);
}

// The tip timer, mouse tracking and hover ticks, driven by messages.
// The menu images of both strip kinds, by command id.
std::map<UINT, HBITMAP> MenuImages(const CIdeTabStrip& strip) {
  std::map<UINT, HBITMAP> images;
  for (UINT id = 1; id < 0x10000; ++id)
    if (HBITMAP image = strip.GetMenuImages().GetImage(id)) images[id] = image;
  return images;
}

// Every strip, of either kind and of every group, shows the one set of images made for
// the first: a new group makes none.
TEST_F(FileTab, AllStripsShareOneSetOfMenuImages) {
  Harness h;
  h.Open("a.cpp");
  h.Open("b.h");
  const std::map<UINT, HBITMAP> first = MenuImages(*h.groups);
  ASSERT_FALSE(first.empty());
  for (CIdeTabStrip* s :
       {static_cast<CIdeTabStrip*>(h.Strip("*.CPP")), static_cast<CIdeTabStrip*>(h.Strip("*.H")),
        static_cast<CIdeTabStrip*>(h.placeholder)})
    EXPECT_EQ(MenuImages(*s), first);
}

// Side and border changes keep the strip's window and its menu images; starting a strip
// again loads the toolbar again and still keeps the one set made at the start.
TEST_F(FileTab, NewLooksAndASecondStartKeepTheOneSetOfMenuImages) {
  Harness h;
  h.Open("a.cpp");
  for (CIdeTabStrip* s :
       {static_cast<CIdeTabStrip*>(h.Strip("*.CPP")), static_cast<CIdeTabStrip*>(h.groups)}) {
    const std::map<UINT, HBITMAP> first = MenuImages(*s);
    const HWND hwnd = s->GetSafeHwnd();
    ASSERT_FALSE(first.empty());
    for (int round = 0; round < 2; ++round) {
      s->ApplyLook({FALSE, !(s->GetStripStyle() & STRIP_BORDER)});
      s->ApplyLook({TRUE, !s->IsFlipped()});
      EXPECT_EQ(s->GetSafeHwnd(), hwnd);
      EXPECT_EQ(MenuImages(*s), first);
    }
    s->Terminate();
    s->Initialize();
    EXPECT_EQ(MenuImages(*s), first);
  }
}

class FileTip : public FileTab {
 protected:
  void Open3(Harness& h) {
    for (const char* caption : {"C:\\src\\main.cpp *", "C:\\src\\other.cpp", "C:\\src\\third.cpp"})
      records.push_back(h.Open(caption));
    h.Activate(records[0]);
    strip = h.Strip("*.CPP");
    strip->SetTipInfo(TIP_WINDOW_NAME);
  }
  std::string TipText() const { return CWnd::FromHandle(strip->GetTipWindow())->GetWindowText(); }
  std::vector<CWindowRecord*> records;
  CFileTab* strip = nullptr;
};

TEST_F(FileTip, ShowsOnTheSixthTickThenTheNeighbourAtTheNextAndHidesOnLeaving) {
  Harness h;
  Open3(h);
  // The tip window is made on the first tick of resting on a tab, hidden, so the tick that
  // shows the tip only shows it: asked for each time.
  auto tip = [&] { return strip->GetTipWindow(); };
  HoverTab(*strip, 0);
  EXPECT_EQ(tip(), nullptr);
  Tick(*strip);
  ASSERT_NE(tip(), nullptr);
  EXPECT_FALSE(TipShown(tip()));
  Tick(*strip, 4);
  EXPECT_FALSE(TipShown(tip()));
  Tick(*strip);
  ASSERT_TRUE(TipShown(tip()));
  EXPECT_EQ(TipText(), "C:\\src\\main.cpp *");  // the window's caption, modified mark included
  Tick(*strip, 3);
  EXPECT_TRUE(TipShown(tip()));

  HoverTab(*strip, 1);
  EXPECT_FALSE(TipShown(tip()));
  Tick(*strip);
  ASSERT_TRUE(TipShown(tip()));
  EXPECT_EQ(TipText(), "C:\\src\\other.cpp");

  strip->SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(TipShown(tip()));
  EXPECT_EQ(strip->GetHoverTab(), -1);
  Tick(*strip, 10);
  EXPECT_FALSE(TipShown(tip()));

  // Moving off the tabs hides it at the next tick; coming back waits the whole delay.
  HoverTab(*strip, 2);
  Tick(*strip, 6);
  ASSERT_TRUE(TipShown(tip()));
  RECT client = strip->GetClientRect();
  strip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 2, 8));
  Tick(*strip);
  EXPECT_FALSE(TipShown(tip()));
  HoverTab(*strip, 2);
  Tick(*strip, 5);
  EXPECT_FALSE(TipShown(tip()));
  Tick(*strip);
  EXPECT_TRUE(TipShown(tip()));

  // Other timer ids are ignored.
  strip->SendMessage(WM_MOUSELEAVE);
  HoverTab(*strip, 0);
  for (int i = 0; i < 10; ++i) strip->SendMessage(WM_TIMER, 7, 0);
  EXPECT_FALSE(TipShown(tip()));
}

TEST_F(FileTip, NoTabTipShowsNothingAndAClickHidesTheTip) {
  Harness h;
  Open3(h);
  // The tip window comes while the mouse rests on a tab: asked for each time.
  auto tip = [&] { return strip->GetTipWindow(); };
  strip->SetTipInfo(TIP_NONE);
  HoverTab(*strip, 1);
  Tick(*strip, 8);
  EXPECT_EQ(tip(), nullptr);  // a strip that shows no tips makes no tip window

  strip->SetTipInfo(TIP_WINDOW_NAME);
  strip->SendMessage(WM_MOUSELEAVE);
  HoverTab(*strip, 1);
  Tick(*strip, 6);
  ASSERT_TRUE(TipShown(tip()));
  POINT p = strip_harness::TabCentre(*strip, 1);
  strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  EXPECT_FALSE(TipShown(tip()));
  EXPECT_EQ(strip->GetHoverTab(), -1);
  // The click asks the IDE; without one the current tab stays.
  EXPECT_EQ(strip->GetCurTab(), 0);
}

// The tip timer runs only while the mouse is on a strip: from the first move over it to its
// leaving or the strip's hiding. KillTimer tells whether it ran (and stops it).
TEST_F(FileTip, TheTimerRunsOnlyWhileTheMouseIsOnTheStrip) {
  Harness h;
  Open3(h);
  h.Open("C:\\src\\other.h");
  auto runs = [](CFolderTabCtrl& s) { return ::KillTimer(s.GetSafeHwnd(), CTabHoverTip::kTimerId) != FALSE; };
  EXPECT_FALSE(runs(*strip));
  EXPECT_FALSE(runs(*h.groups));
  for (CFolderTabCtrl* s : {static_cast<CFolderTabCtrl*>(strip), static_cast<CFolderTabCtrl*>(h.groups)}) {
    HoverTab(*s, 0);
    s->SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(runs(*s));
    HoverTab(*s, 0);
    EXPECT_TRUE(runs(*s));
    s->SendMessage(WM_MOUSELEAVE);
  }
  // A strip hidden under the mouse gets no leave.
  HoverTab(*strip, 1);
  h.Activate(h.link.FindRecord(h.Strip("*.H")->GetCurrentWindow()));
  ASSERT_FALSE(strip->IsWindowVisible());
  EXPECT_FALSE(runs(*strip));
  // Still due on the sixth tick once the mouse is back.
  h.Activate(records[0]);
  HoverTab(*strip, 0);
  Tick(*strip, 6);
  EXPECT_TRUE(TipShown(strip->GetTipWindow()));
  // Hidden by its placing (no WM_SHOWWINDOW), the strip takes its tip and timer along.
  ::SetWindowPos(strip->GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(TipShown(strip->GetTipWindow()));
  EXPECT_FALSE(runs(*strip));
}

// Dragging a tab, the current one included (its press asks the IDE for nothing), hides the
// tip and shows none until the drag is over.
TEST_F(FileTip, NoTipWhileATabIsDragged) {
  Harness h;
  Open3(h);
  HoverTab(*strip, 0);
  Tick(*strip, 6);
  ASSERT_TRUE(TipShown(strip->GetTipWindow()));
  const POINT p = strip_harness::TabCentre(*strip, 0);
  strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  strip->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + 30, p.y));
  ASSERT_TRUE(strip->IsDraggingTab());
  EXPECT_FALSE(TipShown(strip->GetTipWindow()));
  Tick(*strip, 8);
  EXPECT_FALSE(TipShown(strip->GetTipWindow()));
  EXPECT_EQ(strip->GetHoverTab(), -1);
  strip->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x + 30, p.y));
  EXPECT_FALSE(strip->IsDraggingTab());
}

// Holding the list square down and moving onto a tab shows no tip there until the button is
// up again, as when the square was a button window that kept the mouse to itself.
TEST_F(FileTip, NoTipWhileTheListSquareIsHeld) {
  Harness h;
  Open3(h);
  for (int i = 0; i < 30; ++i) h.Open("C:\\src\\more" + std::to_string(i) + ".cpp");
  h.Activate(records[0]);
  ASSERT_TRUE(strip->HasListButton());
  RECT square{};
  ASSERT_TRUE(strip->GetListButtonRect(&square));
  strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(square.left + 4, square.top + 4));
  const POINT p = strip_harness::TabCentre(*strip, strip->GetFirstVisible());
  strip->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  Tick(*strip, 8);
  EXPECT_FALSE(TipShown(strip->GetTipWindow()));
  strip->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  EXPECT_FALSE(strip->IsListButtonHeld());
  HoverTab(*strip, strip->GetFirstVisible());
  Tick(*strip, 6);
  EXPECT_TRUE(TipShown(strip->GetTipWindow()));
}

// A shown tip belongs to its tab: it goes when that tab goes, moves along the strip or is
// hidden with its strip, and stays while its tab stays where it is.
TEST_F(FileTip, ATipGoesWhenItsTabGoesOrMoves) {
  using Records = std::vector<CWindowRecord*>;
  struct Case {
    const char* what;
    bool groupStrip;
    int hovered;
    void (*change)(Harness&, const Records&);
    bool stays;
  };
  // Windows a.cpp b.cpp c.cpp d.h e.txt, a.cpp active: files a b c, groups *.CPP *.H *.TXT.
  const Case cases[] = {
      {"file tab closed", false, 2, [](Harness& h, const Records& r) { h.Close(r[2]); }, false},
      {"file tab before it closed", false, 2, [](Harness& h, const Records& r) { h.Close(r[0]); }, false},
      {"file tab before it renamed longer", false, 1,
       [](Harness& h, const Records& r) { h.Rename(r[0], "a much longer name.cpp"); }, false},
      {"file strip hidden", false, 0, [](Harness& h, const Records& r) { h.Activate(r[3]); }, false},
      {"file strip scrolled", false, 1, [](Harness& h, const Records&) { h.Strip("*.CPP")->ScrollForward(); },
       false},
      {"file tab after it closed", false, 0, [](Harness& h, const Records& r) { h.Close(r[2]); }, true},
      {"last group closed", true, 2, [](Harness& h, const Records& r) { h.Close(r[4]); }, false},
      {"group before it closed", true, 2, [](Harness& h, const Records& r) { h.Close(r[3]); }, false},
      {"group after it closed", true, 0, [](Harness& h, const Records& r) { h.Close(r[4]); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    Records r;
    for (const char* caption : {"a.cpp", "b.cpp", "c.cpp", "d.h", "e.txt"}) r.push_back(h.Open(caption));
    h.Activate(r[0]);
    CIdeTabStrip* s = c.groupStrip ? static_cast<CIdeTabStrip*>(h.groups) : h.Strip("*.CPP");
    s->SetTipInfo(c.groupStrip ? TIP_FILE_EXT : TIP_WINDOW_NAME);
    HoverTab(*s, c.hovered);
    Tick(*s, 6);
    HWND tip = s->GetTipWindow();  // made while the mouse rested
    ASSERT_TRUE(TipShown(tip));
    c.change(h, r);
    EXPECT_EQ(TipShown(tip) != FALSE, c.stays);
    // Nor does it come back over whatever tab lies under the mouse now, until it moves.
    Tick(*s, 8);
    EXPECT_EQ(TipShown(tip) != FALSE, c.stays);
  }
}

// Where the tip goes: above a strip docked at the bottom, below one at the top, pulled in
// at the screen's right edge, never left of 0.
// With many IDE windows open each move or show of a window is dear: a tip is sized,
// placed and shown in one.
std::vector<HWND> g_moved;
LRESULT CALLBACK RecordMoves(int code, WPARAM wp, LPARAM lp) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGING) g_moved.push_back(message->hwnd);
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(FileTip, ATipShowsInOneWindowMove) {
  Harness h;
  Open3(h);
  HoverTab(*strip, 0);
  Tick(*strip, 6);
  ASSERT_TRUE(TipShown(strip->GetTipWindow()));
  strip->SendMessage(WM_MOUSELEAVE);
  g_moved.clear();
  HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordMoves, nullptr, ::GetCurrentThreadId());
  HoverTab(*strip, 1);
  Tick(*strip, 6);
  ::UnhookWindowsHookEx(hook);
  ASSERT_TRUE(TipShown(strip->GetTipWindow()));
  EXPECT_EQ(TipText(), "C:\\src\\other.cpp");
  EXPECT_EQ(std::count(g_moved.begin(), g_moved.end(), strip->GetTipWindow()), 1);
}

TEST_F(FileTip, PlacementFollowsDockingAndTheScreenEdges) {
  const int screen = ::GetSystemMetrics(SM_CXSCREEN);
  const struct {
    const char* what;
    int frameLeft;
    BOOL atTop;
    int tab;
  } cases[] = {
      {"bottom", 100, FALSE, 1},
      {"top", 100, TRUE, 1},
      {"right edge", screen - 120, FALSE, 2},
      {"left edge", -300, FALSE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    records.clear();
    Harness h(c.frameLeft, 200, c.atTop);
    Open3(h);
    // A long caption makes a wide tip.
    h.Rename(records[c.tab], std::string("C:\\a very long folder name for a wide tip\\") +
                                 h.Strip("*.CPP")->GetTabText(c.tab));
    strip = h.Strip("*.CPP");
    strip->SetTipInfo(TIP_WINDOW_NAME);
    HoverTab(*strip, c.tab);
    Tick(*strip, 6);
    HWND tip = strip->GetTipWindow();
    ASSERT_TRUE(TipShown(tip));
    RECT tab{};
    strip->GetTabRect(&tab, c.tab);
    strip->ClientToScreen(&tab);
    RECT r{};
    ::GetWindowRect(tip, &r);
    if (c.atTop)
      EXPECT_EQ(r.top, tab.bottom);
    else
      EXPECT_EQ(r.bottom, tab.top);
    if (tab.left + (r.right - r.left) > screen)
      EXPECT_EQ(r.right, screen);
    else if (tab.left < 0)
      EXPECT_EQ(r.left, 0);
    else
      EXPECT_EQ(r.left, tab.left);
    EXPECT_GE(r.left, 0);
    EXPECT_NE(::GetActiveWindow(), tip);
  }
}

}  // namespace

namespace {

// The names the strip's tabs show, suffixes included, in display order.
Texts Shown(const CFolderTabCtrl& strip) {
  Texts out;
  for (int i = 0; i < strip.GetTabCount(); ++i) out.push_back(strip.GetTabDisplayName(i));
  return out;
}

TEST_F(FileTab, SameNamesShowTheirFoldersUntilTheClashGoes) {
  Harness h;
  auto* a = h.Open("C:\\include\\gtest\\gtest.h");
  auto* other = h.Open("C:\\include\\other.h");
  CFileTab* strip = h.Strip("*.H");
  EXPECT_EQ(Shown(*strip), (Texts{"gtest.h", "other.h"}));
  auto* b = h.Open("C:\\include\\gtest\\internal\\custom\\gtest.h");
  EXPECT_EQ(Shown(*strip), (Texts{"gtest.h  gtest", "other.h", "gtest.h  custom"}));
  // A third in another folder named "custom": the folders before it tell those two apart.
  auto* c = h.Open("C:\\vendor\\custom\\gtest.h *");
  const std::string cut = namesuffix::kEllipsis;
  EXPECT_EQ(Shown(*strip), (Texts{"gtest.h  gtest", "other.h", "gtest.h  " + cut + "\\internal\\" + cut,
                                  "gtest.h *  " + cut + "\\vendor\\" + cut}));
  h.Close(c);
  EXPECT_EQ(Shown(*strip), (Texts{"gtest.h  gtest", "other.h", "gtest.h  custom"}));
  // Saved under another name: the clash goes, and comes back with a save under the same name.
  h.Rename(b, "C:\\include\\gtest\\internal\\custom\\gtest-port.h");
  EXPECT_EQ(Shown(*strip), (Texts{"gtest.h", "other.h", "gtest-port.h"}));
  h.Rename(other, "C:\\lib\\gtest.h");
  EXPECT_EQ(Shown(*strip), (Texts{"gtest.h  gtest", "gtest.h  lib", "gtest-port.h"}));
  h.Close(a);
  EXPECT_EQ(Shown(*strip), (Texts{"gtest.h", "gtest-port.h"}));
}

TEST_F(FileTab, SameNamesSortBySuffixAndKeepTheirColoursAndTips) {
  Harness h;
  auto* first = h.Open("C:\\z\\util.h");
  CFileTab* strip = h.Strip("*.H");
  strip->GetTabAt(0)->SetTextColor(RGB(0, 128, 0));
  strip->SetTabOrder(TO_ALPHABETIC);
  h.Open("C:\\a\\util.h");
  h.Open("C:\\m\\b.h");
  EXPECT_EQ(Shown(*strip), (Texts{"b.h", "util.h  a", "util.h  z"}));
  // The colour memory holds the plain name: a second util.h takes the same colour.
  EXPECT_EQ(strip->GetTabAt(1)->GetTextColor(), RGB(0, 128, 0));
  strip->SetTipInfo(TIP_WINDOW_NAME);
  HoverTab(*strip, 2);
  Tick(*strip, 6);
  ASSERT_TRUE(TipShown(strip->GetTipWindow()));
  EXPECT_EQ(CWnd::FromHandle(strip->GetTipWindow())->GetWindowText(), first->m_caption);
}

TEST_F(FileTip, ATipWiderThanTheScreenIsCutInTheMiddle) {
  Harness h;
  Open3(h);
  const int screen = ::GetSystemMetrics(SM_CXSCREEN);
  std::string folder = "C:\\";
  while (static_cast<int>(folder.size()) * 4 < screen) folder += "a_folder_of_a_deep_source_tree\\";
  h.Rename(records[1], folder + "the_end_of_it.cpp");
  HoverTab(*strip, 1);
  Tick(*strip, 6);
  ASSERT_TRUE(TipShown(strip->GetTipWindow()));
  RECT r{};
  ::GetWindowRect(strip->GetTipWindow(), &r);
  EXPECT_GE(r.left, 0);
  EXPECT_LE(r.right, screen);
  const std::string text = TipText();
  EXPECT_EQ(text.rfind("C:\\a_folder", 0), 0u) << text;
  EXPECT_NE(text.find("..."), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 17), "the_end_of_it.cpp") << text;
}

}  // namespace
