// What a tab shows beside its text: the suffix that tells same names apart, the middle cut
// of a name too long for the strip, the read-only lock; and the list button of a strip
// whose tabs do not all fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "StripTestSupport.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabCtrl.h"
#include "tabstrip/HintColour.h"
#include "tabstrip/NameSuffixes.h"

using tabstrip_test::Canvas;
using tabstrip_test::HostWindow;
using tabstrip_test::MakeStrip;
using tabstrip_test::Render;

namespace {

using Strings = std::vector<std::string>;

// The hints' ellipsis written as "~" in the expectations.
std::string Tilde(std::string text) {
  for (size_t at; (at = text.find(namesuffix::kEllipsis)) != std::string::npos;) text.replace(at, 1, "~");
  return text;
}
Strings Tildes(const Strings& hints) {
  Strings out;
  for (const std::string& h : hints) out.push_back(Tilde(h));
  return out;
}

TEST(NameSuffixes, TheFewestPartsThatTellSameNamesApartWithTheSharedOnesLeftOut) {
  const struct {
    const char* what;
    std::vector<namesuffix::Entry> entries;
    Strings suffixes;
  } cases[] = {
      {"one folder is enough",
       {{"gtest.h", "C:\\include\\gtest"}, {"gtest.h", "C:\\include\\gtest\\internal\\custom"}},
       {"gtest", "custom"}},
      {"one part nearer the file than two, the parts before it differing",
       {{"util.h", "C:\\a\\x\\util"}, {"util.h", "C:\\b\\y\\util"}, {"util.h", "C:\\c"}},
       {"~\\x\\~", "~\\y\\~", "c"}},
      {"unique names stay plain, case does not tell names apart",
       {{"Main.cpp", "C:\\p"}, {"main.CPP", "C:\\q"}, {"other.cpp", "C:\\q"}},
       {"p", "q", ""}},
      {"windows of one document need nothing", {{"a.cpp", "C:\\src"}, {"a.cpp", "C:\\SRC"}}, {"", ""}},
      {"case-only differences are one folder; the others show as written",
       {{"x.h", "C:\\Inc\\A"}, {"x.h", "C:\\inc\\a"}, {"x.h", "C:\\inc\\B"}},
       {"A", "a", "B"}},
      {"a folder that ends another one keeps its own part",
       {{"a.cpp", "src"}, {"a.cpp", "C:\\x\\src"}},
       {"src", "x\\~"}},
      {"a name without a folder", {{"a.cpp", ""}, {"a.cpp", "C:\\lib"}}, {"", "lib"}},
      {"equal names at different depths",
       {{"x.h", "C:\\src"}, {"x.h", "C:\\src\\lib\\win"}, {"x.h", "C:\\win"}},
       {"src", "lib\\~", "C:\\win"}},
      {"a clash inside one folder's subfolders",
       {{"x.h", "C:\\p"}, {"x.h", "C:\\p\\a"}, {"x.h", "C:\\p\\b"}},
       {"p", "a", "b"}},
      {"a shared tail, the nearest part that tells",
       {{"x.h", "C:\\a\\p1\\v1\\inc"}, {"x.h", "C:\\a\\p2\\v1\\inc"}, {"x.h", "C:\\a\\p3\\v2\\inc"}},
       {"p1\\~", "p2\\~", "~\\v2\\~"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tildes(namesuffix::Compute(c.entries)), c.suffixes) << c.what;

  // A vendored library's headers for many platforms, each in three variants: the shared
  // "include\openssl" goes, and platform and variant together tell each copy apart.
  const char* const platforms[] = {
      "BSD-x86",       "BSD-x86_64",          "linux-x86_64",   "linux-aarch64",      "linux-armv4",
      "linux-elf",     "linux-ppc64le",       "linux-mips64",   "linux32-riscv32",    "linux64-riscv64",
      "linux64-s390x", "linux64-loongarch64", "darwin-i386-cc", "darwin64-x86_64-cc", "darwin64-arm64-cc",
      "VC-WIN32",      "VC-WIN64A",           "VC-WIN64-ARM",   "solaris-x86-gcc",    "aix64-gcc-as"};
  std::vector<namesuffix::Entry> entries;
  Strings expected;
  for (const char* platform : platforms)
    for (const char* variant : {"asm", "asm_avx2", "no-asm"}) {
      entries.push_back({"ssl.h", std::string("C:\\deps\\openssl\\archs\\") + platform + "\\" + variant +
                                      "\\include\\openssl"});
      expected.push_back(std::string(platform) + "\\" + variant + "\\~");
    }
  ASSERT_EQ(entries.size(), 60u);
  EXPECT_EQ(Tildes(namesuffix::Compute(entries)), expected);
}

TEST(NameSuffixes, TheModifiedMarkAndTheWindowNumberAreNotPartOfTheName) {
  EXPECT_EQ(namesuffix::BaseName("util.h *"), "util.h");
  EXPECT_EQ(namesuffix::BaseName("util.h:2"), "util.h");
  EXPECT_EQ(namesuffix::BaseName("util.h:2 *"), "util.h");
  EXPECT_EQ(namesuffix::BaseName("C:x"), "C:x");
  EXPECT_EQ(namesuffix::FolderOf("C:\\src\\util.h"), "C:\\src");
  EXPECT_EQ(namesuffix::FolderOf("util.h"), "");
  // Tabs clash by their key: the name without marks and without regard to case.
  EXPECT_EQ(namesuffix::NameKey("Util.H:2 *"), namesuffix::NameKey("util.h"));
  EXPECT_NE(namesuffix::NameKey("util.h"), namesuffix::NameKey("util.hpp"));
}

class TabLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTabColorMemory();
    saved = GetDefaultTabTextColor();
    SetDefaultTabTextColor(RGB(0, 0, 0));
  }
  void TearDown() override {
    SetDefaultTabTextColor(saved);
    ClearTabColorMemory();
  }
  RECT Tab(int i) const {
    RECT r{};
    strip.GetTabRect(&r, i);
    return r;
  }
  // Pixels of a colour in a column range across the text rows.
  int Count(const Canvas& c, int from, int to, COLORREF color) const {
    int n = 0;
    for (int x = from; x < to; ++x)
      for (int y = 1; y < 15; ++y) n += c.At(x, y) == color;
    return n;
  }
  // Where the tab's drawing starts: its box less the margin, centred.
  int ContentStart(int i) const {
    const RECT r = Tab(i);
    const int inner = r.right - r.left - 22;
    return r.left + 11 + inner / 2 - strip.GetTabAt(i)->GetTextWidth() / 2;
  }
  HostWindow host;
  CFolderTabCtrl strip;
  COLORREF saved = 0;
};

const char kLongName[] =
    "very_long_module_name_that_goes_on_and_on_through_many_words_of_a_real_source_tree_"
    "until_it_finally_reaches_the_event_handler.cpp";

TEST_F(TabLabel, ALongNameIsCutInTheMiddleToAThirdOfTheStrip) {
  ASSERT_TRUE(MakeStrip(strip, host, 600, FALSE, FALSE));
  strip.InsertTab("short.cpp");
  strip.InsertTab(kLongName);
  const CFolderTabItem* item = strip.GetTabAt(1);
  EXPECT_LE(Tab(1).right - Tab(1).left, 200);
  EXPECT_GT(Tab(1).right - Tab(1).left, 180);
  const std::string shown = item->GetShownText();
  EXPECT_EQ(shown.rfind("very_long_", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 11), "handler.cpp") << shown;
  EXPECT_NE(shown.find("..."), std::string::npos) << shown;
  // The short tab is as it always was; readers and lists keep the whole name.
  EXPECT_EQ(Tab(0).right - Tab(0).left, strip.GetTabAt(0)->GetTextWidth() + 22);
  EXPECT_EQ(strip.GetTabText(1), kLongName);
  EXPECT_EQ(strip.Accessible().TabName(1), kLongName);

  // A longer strip allows a longer tab; a short one never less than 120 pixels.
  strip.MoveWindow(RECT{10, 10, 910, 26}, FALSE);
  EXPECT_LE(Tab(1).right - Tab(1).left, 300);
  EXPECT_GT(Tab(1).right - Tab(1).left, 280);
  strip.MoveWindow(RECT{10, 10, 310, 26}, FALSE);
  EXPECT_LE(Tab(1).right - Tab(1).left, 120);
  EXPECT_GT(Tab(1).right - Tab(1).left, 100);
  strip.MoveWindow(RECT{10, 10, 3000, 26}, FALSE);
  EXPECT_EQ(strip.GetTabAt(1)->GetShownText(), kLongName);
}

// The cap of a third of the strip holds only while the tabs do not all fit uncut: a long
// name beside a few short tabs shows whole.
TEST_F(TabLabel, ALongNameIsCutOnlyWhileTheTabsDoNotAllFitUncut) {
  ASSERT_TRUE(MakeStrip(strip, host, 600, FALSE, FALSE));
  strip.InsertTab("readonly_vendor_header_of_the_platform.h");
  strip.SetTabReadOnly(0, TRUE);
  strip.InsertTab("main.cpp");
  const CFolderTabItem* item = strip.GetTabAt(0);
  ASSERT_GT(Tab(0).right - Tab(0).left, 200) << "the name must be longer than the cap";
  EXPECT_EQ(item->GetShownText(), item->GetText());
  EXPECT_FALSE(strip.HasListButton());
  // More tabs than the strip holds: the cap cuts the name again, and lifts when they go.
  for (int i = 0; i < 6; ++i) strip.InsertTab("other_file_" + std::to_string(i) + ".cpp");
  EXPECT_TRUE(strip.HasListButton());
  EXPECT_NE(item->GetShownText(), item->GetText());
  EXPECT_LE(Tab(0).right - Tab(0).left, 200);
  for (int i = 0; i < 6; ++i) strip.DeleteTab("other_file_" + std::to_string(i) + ".cpp");
  EXPECT_EQ(item->GetShownText(), item->GetText());
  // A shorter strip that cannot hold both uncut cuts it; a longer one lifts the cap.
  strip.MoveWindow(RECT{10, 10, 310, 26}, FALSE);
  EXPECT_NE(item->GetShownText(), item->GetText());
  strip.MoveWindow(RECT{10, 10, 610, 26}, FALSE);
  EXPECT_EQ(item->GetShownText(), item->GetText());
}

TEST(HintColour, LighterThanTheTextAndNeverUnderFourAndAHalfToOne) {
  const COLORREF window = ::GetSysColor(COLOR_WINDOW), face = ::GetSysColor(COLOR_BTNFACE);
  const struct {
    COLORREF text, back;
  } cases[] = {
      {RGB(0, 0, 0), window},
      {RGB(0, 0, 0), face},
      {RGB(0, 0, 0), RGB(0xF5, 0xF5, 0xF5)},
      {RGB(200, 0, 0), window},
      {RGB(0, 0, 160), face},
      {RGB(255, 220, 0), window},
      {RGB(255, 255, 255), RGB(0, 0, 0)},
      {RGB(120, 120, 120), face},
  };
  // The grey the hints had: too faint.
  EXPECT_LT(hintcolour::Contrast(RGB(0xA6, 0xA6, 0xA6), RGB(0xF5, 0xF5, 0xF5)), 2.5);
  for (const auto& c : cases) {
    const COLORREF hint = hintcolour::For(c.text, c.back);
    const double contrast = hintcolour::Contrast(hint, c.back);
    EXPECT_GE(contrast, hintcolour::kLeastContrast) << std::hex << c.text << " on " << c.back;
    if (hintcolour::Contrast(c.text, c.back) > 7) {
      EXPECT_NE(hint, c.text) << std::hex << c.text;
    }
  }
}

TEST_F(TabLabel, ATabTooLongShortensItsHintThenDropsItAndOnlyThenCutsTheName) {
  ASSERT_TRUE(MakeStrip(strip, host, 600, FALSE, FALSE));
  strip.InsertTab("vendor_header.h");
  // Tabs enough that the strip overflows up to 1200 pixels: only then is any tab cut.
  for (int i = 0; i < 8; ++i) strip.InsertTab("other_file_" + std::to_string(i) + ".cpp");
  strip.SetTabSuffix(0, "linux-x86_64\\asm\\no-asm\\include\\openssl\\internal");
  const CFolderTabItem* item = strip.GetTabAt(0);
  const struct {
    int length;
    bool hint, wholeName;
  } cases[] = {{3000, true, true}, {600, true, true}, {200, false, false}};
  for (const auto& c : cases) {
    strip.MoveWindow(RECT{10, 10, 10 + c.length, 26}, FALSE);
    SCOPED_TRACE(c.length);
    EXPECT_EQ(!item->GetShownSuffix().empty(), c.hint) << item->GetDrawnText();
    EXPECT_EQ(item->GetShownText() == "vendor_header.h", c.wholeName) << item->GetDrawnText();
    if (c.length == 600) {
      EXPECT_NE(item->GetShownSuffix(), item->GetSuffix());
    }
    if (c.length == 3000) {
      EXPECT_EQ(item->GetDrawnText(), strip.GetTabDisplayName(0));
    }
    // Readers keep the whole name and hint.
    EXPECT_EQ(strip.Accessible().TabName(0),
              "vendor_header.h  linux-x86_64\\asm\\no-asm\\include\\openssl\\internal");
  }
  // At every length between: a cut name shows no hint.
  for (int length = 200; length <= 1200; length += 5) {
    strip.MoveWindow(RECT{10, 10, 10 + length, 26}, FALSE);
    if (item->GetShownText() != "vendor_header.h") {
      EXPECT_EQ(item->GetShownSuffix(), "") << length;
    }
  }
}

TEST_F(TabLabel, TheSuffixIsDrawnInGreyAfterTheNameAndNamedWithIt) {
  ASSERT_TRUE(MakeStrip(strip, host, 600, FALSE, FALSE));
  strip.InsertTab("util.h");
  strip.InsertTab("util.h");
  strip.SetCurTab(1, FALSE);
  const int plain = Tab(0).right - Tab(0).left;
  EXPECT_TRUE(strip.SetTabSuffix(0, "gtest"));
  EXPECT_FALSE(strip.SetTabSuffix(0, "gtest"));
  EXPECT_GT(Tab(0).right - Tab(0).left, plain + 20);
  EXPECT_EQ(strip.GetTabDisplayName(0), "util.h  gtest");
  EXPECT_EQ(strip.Accessible().TabName(0), "util.h  gtest");
  EXPECT_EQ(strip.GetTabText(0), "util.h");

  const Canvas c = Render(strip);
  const int start = ContentStart(0);
  const int nameEnd = start + tabstrip_test::MeasureText("util.h", strip.GetTabFontHandle(FALSE, TRUE)).cx;
  const COLORREF black = RGB(0, 0, 0), grey = hintcolour::For(black, ::GetSysColor(COLOR_BTNFACE));
  EXPECT_GT(Count(c, start, nameEnd, black), 10);
  EXPECT_EQ(Count(c, nameEnd + 2, Tab(0).right - 11, black), 0);
  EXPECT_GT(Count(c, nameEnd + 2, Tab(0).right - 11, grey), 10);
  // Without its suffix the tab is plain again.
  strip.SetTabSuffix(0, "");
  EXPECT_EQ(Tab(0).right - Tab(0).left, plain);
}

TEST_F(TabLabel, InAlphabeticOrderEqualNamesFollowTheirSuffixes) {
  strip.SetTabOrder(TO_ALPHABETIC);
  ASSERT_TRUE(MakeStrip(strip, host, 600, FALSE, FALSE));
  for (const char* t : {"util.h", "b.h", "util.h"}) strip.InsertTab(t);
  const CFolderTabItem* current = strip.GetTabAt(2);
  strip.SetCurTab(2, FALSE);
  // The newest of equal texts came first; its suffix sorts it after the other.
  strip.SetTabSuffixes({{1, "zeta"}, {2, "alpha"}});
  EXPECT_EQ(strip.GetTabDisplayName(1), "util.h  alpha");
  EXPECT_EQ(strip.GetTabDisplayName(2), "util.h  zeta");
  EXPECT_EQ(strip.GetTabAt(strip.GetCurTab()), current);
}

TEST_F(TabLabel, AReadOnlyTabShowsALockBeforeItsText) {
  ASSERT_TRUE(MakeStrip(strip, host, 600, FALSE, FALSE));
  strip.InsertTab("locked.cpp");
  strip.InsertTab("open.cpp");
  const int plain = Tab(0).right - Tab(0).left;
  const Canvas before = Render(strip);
  const int textStart = ContentStart(0);
  strip.SetTabReadOnly(0, TRUE);
  EXPECT_EQ(Tab(0).right - Tab(0).left, plain + 10);
  const Canvas c = Render(strip);
  const int start = ContentStart(0);
  // The lock's body: a solid block of the text colour, 7 wide, in the lower half.
  int body = 0;
  for (int x = start; x < start + 7; ++x)
    for (int y = 8; y < 12; ++y) body += c.At(x, y) == RGB(0, 0, 0);
  EXPECT_EQ(body, 28);
  // Unlocked, the tab draws what it drew before.
  strip.SetTabReadOnly(0, FALSE);
  const Canvas after = Render(strip);
  EXPECT_EQ(ContentStart(0), textStart);
  int differ = 0;
  for (int x = 0; x < before.width(); ++x)
    for (int y = 0; y < before.height(); ++y) differ += before.At(x, y) != after.At(x, y);
  EXPECT_EQ(differ, 0);
}

int ChildCount(HWND parent) {
  int n = 0;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) ++n;
  return n;
}

RECT ListSquare(const CFolderTabCtrl& strip) {
  RECT r{};
  strip.GetListButtonRect(&r);
  return r;
}

// The list square is drawn by the strip: its only child windows stay the two arrows.
TEST_F(TabLabel, TheListButtonShowsBesideTheArrowsOnlyWhileTheTabsOverflow) {
  ASSERT_TRUE(MakeStrip(strip, host, 300, FALSE, FALSE));
  for (const char* t : {"one.cpp", "two.cpp", "three.cpp"}) strip.InsertTab(t);
  EXPECT_FALSE(strip.HasListButton());
  EXPECT_EQ(strip.GetButtonExtent(), 32);
  EXPECT_EQ(Tab(0).left, 32);
  for (int i = 0; i < 20; ++i) strip.InsertTab("more" + std::to_string(i) + ".cpp");
  ASSERT_TRUE(strip.HasListButton());
  EXPECT_EQ(ChildCount(strip.GetSafeHwnd()), 2);
  EXPECT_EQ(strip.GetButtonExtent(), 48);
  EXPECT_EQ(Tab(0).left, 48);
  const RECT r = ListSquare(strip);
  EXPECT_EQ(r.left, 32);
  EXPECT_EQ(r.right, 48);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 16);
  // Back to a few tabs: the square goes and the tabs take its room again.
  while (strip.GetTabCount() > 3) strip.DeleteTabAt(strip.GetTabCount() - 1);
  EXPECT_FALSE(strip.HasListButton());
  EXPECT_EQ(Tab(0).left, 32);
}

// Drawn like the arrows in every orientation and side, with and without the border: the
// same frame as the forward arrow's square and a chevron of the arrow colour in the middle;
// tabs scrolled out of view under it do not show through.
TEST_F(TabLabel, TheListButtonIsDrawnLikeTheArrowsOnEverySide) {
  for (const BOOL vertical : {FALSE, TRUE})
    for (const BOOL flip : {FALSE, TRUE})
      for (const DWORD style : {DWORD{STRIP_SCROLLBUTTONS}, DWORD{STRIP_SCROLLBUTTONS | STRIP_BORDER}}) {
        SCOPED_TRACE(std::to_string(vertical) + std::to_string(flip) + std::to_string(style));
        CFolderTabCtrl s;
        ASSERT_TRUE(MakeStrip(s, host, 200, vertical, flip, style));
        for (int i = 0; i < 12; ++i) s.InsertTab("*.X" + std::to_string(i));
        s.SetCurTab(11, FALSE);
        ASSERT_TRUE(s.HasListButton());
        ASSERT_GT(s.GetFirstVisible(), 0);
        const Canvas c = Render(s);
        const RECT list = ListSquare(s);
        EXPECT_EQ(list.left, vertical ? 0 : 32);
        EXPECT_EQ(list.top, vertical ? 32 : 0);
        const int dx = vertical ? 0 : 16, dy = vertical ? 16 : 0;
        int differ = 0, chevron = 0;
        for (int x = 0; x < 16; ++x)
          for (int y = 0; y < 16; ++y) {
            const COLORREF here = c.At(list.left + x, list.top + y);
            const bool frame = x < 3 || y < 3 || x > 12 || y > 12;
            if (frame) differ += here != c.At(list.left - dx + x, list.top - dy + y);
            if (!frame) chevron += here == RGB(0, 0, 0);
            if (!frame && here != RGB(0, 0, 0)) differ += here != ::GetSysColor(COLOR_BTNFACE);
          }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(chevron, 14);
        // The tab before the current one, scrolled into view near the far end, is painted: its
        // text across the middle third of it.
        RECT tab{};
        ASSERT_TRUE(s.GetTabRect(&tab, 10));
        const int from = vertical ? tab.top : tab.left,
                  length = vertical ? tab.bottom - tab.top : tab.right - tab.left;
        int text = 0;
        for (int along = from + length / 3; along < from + 2 * length / 3; ++along)
          for (int across = 3; across < 13; ++across)
            text +=
                c.At(vertical ? across : along, vertical ? along : across) != ::GetSysColor(COLOR_BTNFACE);
        EXPECT_GT(text, 5);
      }
}

bool g_menuSeen = false;
RECT g_menuPlace{};

// Closes the first popup menu it finds shown, unanswered, and notes where it showed.
void CALLBACK CloseTheMenu(HWND, UINT, UINT_PTR, DWORD) {
  const HWND menu = testing_support::ThreadMenuWindow();
  if (!menu) return;
  g_menuSeen = true;
  ::GetWindowRect(menu, &g_menuPlace);
  ::EndMenu();
}

// Whether what act does opens a popup menu (closed again unanswered).
template <typename Act>
bool OpensAMenu(Act act) {
  g_menuSeen = false;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, CloseTheMenu);
  act();
  ::KillTimer(nullptr, timer);
  return g_menuSeen;
}

// As a push button: sunk while the left button is held over it, up again off it, and a
// click only when the button is released over it; a drag never starts there.
TEST_F(TabLabel, TheListButtonIsPressedWhileHeldAndOpensTheListWhenReleasedOverIt) {
  ASSERT_TRUE(MakeStrip(strip, host, 300, FALSE, FALSE));
  strip.EnableTabDrag(TRUE);
  for (int i = 0; i < 20; ++i) strip.InsertTab("more" + std::to_string(i) + ".cpp");
  ASSERT_TRUE(strip.HasListButton());
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  auto send = [&](UINT msg, int x, WPARAM keys = MK_LBUTTON) {
    strip.SendMessage(msg, keys, MAKELPARAM(x, 8));
  };
  // The frame's inner top-left corner: lit when up, in shadow when sunk.
  auto sunk = [&] { return Render(strip).At(33, 1); };
  ASSERT_EQ(sunk(), highlight);
  const Canvas up = Render(strip);

  send(WM_LBUTTONDOWN, 40);
  EXPECT_TRUE(strip.IsListButtonPressed());
  EXPECT_EQ(sunk(), shadow);
  send(WM_MOUSEMOVE, 120);
  EXPECT_FALSE(strip.IsListButtonPressed());
  EXPECT_EQ(sunk(), highlight);
  EXPECT_FALSE(strip.IsDraggingTab());
  EXPECT_FALSE(OpensAMenu([&] { send(WM_LBUTTONUP, 120, 0); }));
  EXPECT_EQ(strip.GetCurTab(), 0);

  send(WM_LBUTTONDOWN, 40);
  send(WM_MOUSEMOVE, 120);
  send(WM_MOUSEMOVE, 44);
  EXPECT_EQ(sunk(), shadow);
  EXPECT_TRUE(OpensAMenu([&] { send(WM_LBUTTONUP, 44, 0); }));
  EXPECT_FALSE(strip.IsListButtonPressed());
  EXPECT_EQ(::GetCapture(), nullptr);
  // Under the square, as the list opened under the button window.
  RECT square = ListSquare(strip);
  strip.ClientToScreen(&square);
  EXPECT_EQ(g_menuPlace.left, square.left);
  EXPECT_EQ(g_menuPlace.top, square.bottom);
  // Drawn up again, as before the press.
  const Canvas after = Render(strip);
  int differ = 0;
  for (int x = 32; x < 48; ++x)
    for (int y = 0; y < 16; ++y) differ += after.At(x, y) != up.At(x, y);
  EXPECT_EQ(differ, 0);
  // The other buttons do nothing there.
  send(WM_RBUTTONDOWN, 40, MK_RBUTTON);
  send(WM_MBUTTONDOWN, 40, MK_MBUTTON);
  send(WM_MBUTTONUP, 40, 0);
  EXPECT_EQ(strip.GetCurTab(), 0);
}

// The group strip's side: the square is the third one down the strip.
TEST_F(TabLabel, AVerticalStripsListButtonLiesBelowItsArrows) {
  ASSERT_TRUE(MakeStrip(strip, host, 200, TRUE, FALSE));
  for (int i = 0; i < 12; ++i) strip.InsertTab("*.X" + std::to_string(i));
  ASSERT_TRUE(strip.HasListButton());
  const RECT r = ListSquare(strip);
  EXPECT_EQ(r.top, 32);
  EXPECT_EQ(r.bottom, 48);
  EXPECT_EQ(r.right - r.left, 16);
  EXPECT_EQ(Tab(0).top, 48);
}

// Moves, resizes and enabling changes sent to the thread's windows while the hook is in.
std::vector<HWND> g_changed;
LRESULT CALLBACK RecordChanges(int code, WPARAM wp, LPARAM lp) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGING) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(call->lParam);
    if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
      g_changed.push_back(call->hwnd);
  }
  if (code == HC_ACTION && call->message == WM_ENABLE) g_changed.push_back(call->hwnd);
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

void ExpectArrowsInPlace(CFolderTabCtrl& strip, BOOL backEnabled, BOOL forwardEnabled) {
  for (UINT id : {CFolderTabCtrl::kBackButtonId, CFolderTabCtrl::kForwardButtonId}) {
    CFolderButton* button = strip.GetScrollButton(id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(std::count(g_changed.begin(), g_changed.end(), button->GetSafeHwnd()), 0) << id;
    EXPECT_EQ(!button->IsWindowEnabled(),
              !(id == CFolderTabCtrl::kBackButtonId ? backEnabled : forwardEnabled))
        << id;
    RECT r = button->GetWindowRect();
    strip.ScreenToClient(&r);
    EXPECT_EQ(r.left, static_cast<int>(id - 1) * 16) << id;
    EXPECT_EQ(r.right - r.left, 16) << id;
    EXPECT_EQ(r.bottom - r.top, 16) << id;
  }
}

// The arrows are made in their squares and in the state of the strip's tabs, so neither the
// size a strip is made at nor its first layout changes them again (each change is another
// round of messages to the button).
TEST_F(TabLabel, AStripMakesItsArrowsInPlaceAndDisabled) {
  g_changed.clear();
  HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordChanges, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  const BOOL made = MakeStrip(strip, host, 300, FALSE, FALSE);
  ::UnhookWindowsHookEx(hook);
  ASSERT_TRUE(made);
  ExpectArrowsInPlace(strip, FALSE, FALSE);
}

// A hidden strip has no arrow windows until it is first shown, however it is shown; then
// they come in place and in the state of the tabs it holds.
TEST_F(TabLabel, AHiddenStripMakesItsArrowsWhenFirstShown) {
  const std::function<void(CFolderTabCtrl&)> shows[] = {
      [](CFolderTabCtrl& s) { s.ShowWindow(SW_SHOWNA); },
      [](CFolderTabCtrl& s) {
        s.SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      },
  };
  for (const auto& show : shows) {
    CFolderTabCtrl hidden;
    ASSERT_TRUE(
        hidden.Create(WS_CHILD, RECT{10, 10, 310, 26}, host.m_hWnd, 100, STRIP_SCROLLBUTTONS, FALSE, FALSE));
    for (int i = 0; i < 30; ++i) hidden.InsertTab("tab" + std::to_string(i) + ".cpp");
    EXPECT_EQ(hidden.GetScrollButton(CFolderTabCtrl::kBackButtonId), nullptr);
    EXPECT_EQ(hidden.GetScrollButton(CFolderTabCtrl::kForwardButtonId), nullptr);
    EXPECT_TRUE(hidden.HasListButton());
    g_changed.clear();
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordChanges, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    show(hidden);
    ::UnhookWindowsHookEx(hook);
    ExpectArrowsInPlace(hidden, FALSE, TRUE);
    hidden.ScrollForward();
    EXPECT_TRUE(hidden.GetScrollButton(CFolderTabCtrl::kBackButtonId)->IsWindowEnabled());
  }
}

}  // namespace
