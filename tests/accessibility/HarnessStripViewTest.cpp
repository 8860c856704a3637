// What the strips show of real files through idehost.exe with the delivered DLLs: same
// names told apart in the dump's tab lines, long names cut, the list button of a strip
// that overflows driven by a real click and a menu choice, and the sizes at 144 DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kit/Handles.h"
#include "support/IdeProcess.h"
#include "tabstrip/NameSuffixes.h"

namespace {

using testing_support::Dump;
using testing_support::DumpButton;
using testing_support::DumpTab;
using testing_support::DumpWindow;
using testing_support::FindTabList;
using testing_support::ParseDump;
using Lines = std::vector<std::string>;

Lines NamesOf(const DumpWindow* strip) {
  Lines out;
  if (strip)
    for (const DumpTab& t : strip->tabs) out.push_back(t.name);
  return out;
}

std::string ActiveWindow(const Dump& dump) {
  for (const auto& w : dump.ideWindows)
    if (w.active) return w.caption.substr(w.caption.rfind('\\') + 1);
  return {};
}

// The named strip's list button (drawn by the strip, a push button of its accessible
// object after the tabs), or null.
const DumpButton* ListButton(const Dump& dump, const std::string& strip) {
  const DumpWindow* list = FindTabList(dump, strip);
  if (!list) return nullptr;
  for (const DumpButton& b : list->buttons)
    if (b.name == "All tabs") return &b;
  return nullptr;
}

// The middle of the button, as a click command's arguments (the dump's places are the main
// frame's client coordinates, as the click's are).
std::string Centre(const DumpButton& b) {
  return std::to_string(b.x + b.cx / 2) + " " + std::to_string(b.y + b.cy / 2);
}

class HarnessStripView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
    for (const char* folder :
         {"include", "include\\gtest", "include\\gtest\\internal", "include\\gtest\\internal\\custom"})
      ::CreateDirectoryA((install.root() + "\\" + folder).c_str(), nullptr);
    for (const char* name :
         {"include\\gtest\\gtest.h", "include\\gtest\\internal\\custom\\gtest.h", "main.h"})
      install.dir().File(name, "// header\r\n");
    ASSERT_EQ(install.Register(), 0u);
  }
  testing_support::IdeInstall::Run Run(const std::string& name, const std::string& script) {
    auto run = install.RunScript(name, script + "quit\n");
    EXPECT_EQ(run.exitCode, 0u) << run.log;
    return run;
  }
  Dump DumpFile(const std::string& name) const {
    Dump dump = ParseDump(install.Read(name));
    EXPECT_TRUE(dump.unknown.empty()) << dump.unknown.front();
    return dump;
  }
  // n files named so that their tabs overflow the strip, opened in order.
  std::string OpenMany(int n) {
    std::string script;
    for (int i = 0; i < n; ++i) {
      const std::string name = "a_fairly_long_file_name_" + std::to_string(10 + i) + ".cpp";
      install.dir().File(name, "// source\r\n");
      script += "open " + name + "\n";
    }
    return script;
  }
  testing_support::IdeInstall install;
};

TEST_F(HarnessStripView, SameNamesShowTheirFolderInTheTabLines) {
  Run("names",
      "open include\\gtest\\gtest.h\nopen main.h\nopen include\\gtest\\internal\\custom\\gtest.h\n"
      "dump both.txt\nclose \"" +
          install.root() + "\\include\\gtest\\gtest.h\"\ndump one.txt\n");
  EXPECT_EQ(NamesOf(FindTabList(DumpFile("both.txt"), "Files: *.H")),
            (Lines{"gtest.h  gtest", "main.h", "gtest.h  custom"}));
  EXPECT_EQ(NamesOf(FindTabList(DumpFile("one.txt"), "Files: *.H")), (Lines{"main.h", "gtest.h"}));
}

TEST_F(HarnessStripView, TheListButtonOpensEveryTabAndAChoiceActivatesItsWindow) {
  Run("few", OpenMany(2) + "dump few.txt\n");
  const Dump few = DumpFile("few.txt");
  ASSERT_NE(FindTabList(few, "Files: *.CPP"), nullptr) << install.Read("few.txt");
  // A strip makes its list button only once its tabs overflow.
  EXPECT_EQ(ListButton(few, "Files: *.CPP"), nullptr) << install.Read("few.txt");

  const std::string many = OpenMany(12);
  Run("layout", many + "dump layout.txt\n");
  const Dump layout = DumpFile("layout.txt");
  const DumpButton* button = ListButton(layout, "Files: *.CPP");
  ASSERT_TRUE(button && button->shown) << install.Read("layout.txt");
  const DumpWindow* files = FindTabList(layout, "Files: *.CPP");
  ASSERT_NE(files, nullptr);
  // Drawn by the strip: its only child windows are the two arrows; the button is the
  // strip's accessible child after its tabs.
  int children = 0;
  for (auto w = layout.windows.begin() + (files - layout.windows.data()) + 1;
       w != layout.windows.end() && w->depth > files->depth; ++w)
    children += w->depth == files->depth + 1;
  EXPECT_EQ(children, 2) << install.Read("layout.txt");
  EXPECT_EQ(button->index, files->tabCount + 1);
  // The third square of the strip, as big as the arrows.
  EXPECT_EQ(button->x, files->x + 2 * files->cy);
  EXPECT_EQ(button->cx, files->cy);
  EXPECT_EQ(button->cy, files->cy);
  ASSERT_EQ(ActiveWindow(layout), "a_fairly_long_file_name_21.cpp");

  // The click opens the list of every tab in display order, the current one chosen, with
  // the strips' lock before a read-only document's name; three letters typed leave one,
  // which Enter activates.
  const std::string locked = install.root() + "\\a_fairly_long_file_name_15.cpp";
  ::SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);
  Run("choose", many + "click " + Centre(*button) +
                    "\ndump opened.txt\ntype 12.\ndump typed.txt\nkey enter\n" + "dump chosen.txt\n");
  const Dump opened = DumpFile("opened.txt");
  ASSERT_EQ(opened.lists.size(), 1u) << install.Read("opened.txt");
  EXPECT_EQ(opened.lists[0].title, "Files: *.CPP");
  EXPECT_EQ(opened.lists[0].count, 12);
  EXPECT_EQ(opened.lists[0].selected, 12);
  ASSERT_EQ(opened.lists[0].rows.size(), 12u);
  EXPECT_EQ(opened.lists[0].rows[0].name, "a_fairly_long_file_name_10.cpp");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(opened.lists[0].rows[i].image, i == 5) << i;
  ::SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
  const Dump typed = DumpFile("typed.txt");
  ASSERT_EQ(typed.lists.size(), 1u);
  EXPECT_EQ(typed.lists[0].count, 1);
  EXPECT_EQ(ActiveWindow(DumpFile("chosen.txt")), "a_fairly_long_file_name_12.cpp");
  EXPECT_TRUE(DumpFile("chosen.txt").lists.empty());
}

// Twenty groups overflow the group strip: its list button opens the list of the groups,
// which a group's name typed narrows to one and Enter goes to.
TEST_F(HarnessStripView, TheGroupStripsListButtonOpensTheGroupsToTypeInto) {
  std::string open;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "part.g" + std::to_string(10 + i);
    install.dir().File(name, "// text\r\n");
    open += "open " + name + "\n";
  }
  Run("groups", open + "dump groups.txt\n");
  const Dump layout = DumpFile("groups.txt");
  const DumpWindow* groups = FindTabList(layout, "Groups");
  const DumpButton* button = ListButton(layout, "Groups");
  ASSERT_TRUE(groups && button && button->shown) << install.Read("groups.txt");
  EXPECT_EQ(button->y, groups->y + 2 * groups->cx) << "below the arrows";
  Run("list", open + "click " + Centre(*button) + "\ndump list.txt\ntype g17\ndump typed.txt\nkey enter\n" +
                  "dump chosen.txt\n");
  const Dump list = DumpFile("list.txt");
  ASSERT_EQ(list.lists.size(), 1u) << install.Read("list.txt");
  EXPECT_EQ(list.lists[0].title, "Groups");
  EXPECT_EQ(list.lists[0].count, 20);
  ASSERT_FALSE(list.lists[0].rows.empty());
  EXPECT_EQ(list.lists[0].rows[0].name, "*.G10");
  EXPECT_EQ(list.lists[0].rows[0].hint, "1 windows");
  EXPECT_EQ(list.lists[0].selected, 20) << "the current group, the last opened";
  const Dump typed = DumpFile("typed.txt");
  ASSERT_EQ(typed.lists.size(), 1u);
  ASSERT_EQ(typed.lists[0].count, 1);
  EXPECT_EQ(typed.lists[0].rows[0].name, "*.G17");
  const Dump chosen = DumpFile("chosen.txt");
  EXPECT_TRUE(chosen.lists.empty());
  EXPECT_EQ(ActiveWindow(chosen), "part.g17");
  const DumpWindow* after = FindTabList(chosen, "Groups");
  ASSERT_TRUE(after && after->tabs.size() == 20);
  EXPECT_TRUE(after->tabs[7].selected);
}

// The same start at 96 and at 144 DPI (LogPixels, read by each program as it starts).
TEST_F(HarnessStripView, At144DpiTheStripsTabsAndButtonsAreOneAndAHalfTimesTheirSize) {
  const std::string script = OpenMany(12);
  Run("dpi96", script + "dump dpi96.txt\n");
  {
    testing_support::LogPixels dpi(144);
    Run("dpi144", script + "dump dpi144.txt\n");
  }
  const Dump at96 = DumpFile("dpi96.txt"), at144 = DumpFile("dpi144.txt");
  for (const auto& [dump, thickness] : {std::pair{&at96, 16}, std::pair{&at144, 24}}) {
    SCOPED_TRACE(thickness);
    const DumpWindow* groups = FindTabList(*dump, "Groups");
    const DumpWindow* files = FindTabList(*dump, "Files: *.CPP");
    const DumpButton* list = ListButton(*dump, "Files: *.CPP");
    ASSERT_TRUE(groups && files && list && !files->tabs.empty());
    EXPECT_EQ(groups->cx, thickness);
    EXPECT_EQ(files->cy, thickness);
    EXPECT_EQ(files->tabs[0].cy, thickness);
    // The first tab on view starts after the arrows and the list button.
    auto shown =
        std::find_if(files->tabs.begin(), files->tabs.end(), [](const DumpTab& t) { return t.shown; });
    ASSERT_NE(shown, files->tabs.end());
    EXPECT_EQ(shown->x, files->x + 3 * thickness);
    EXPECT_TRUE(list->shown);
    EXPECT_EQ(list->cx, thickness);
    EXPECT_EQ(list->cy, thickness);
    // The documents' area leaves the strips their room.
    const DumpWindow* mdi = nullptr;
    for (const DumpWindow& w : dump->windows)
      if (w.cls == "MDIClient") mdi = &w;
    ASSERT_NE(mdi, nullptr);
    EXPECT_EQ(mdi->x, groups->x + thickness);
    EXPECT_EQ(mdi->y + mdi->cy, files->y);
  }
  // The text grows with its font: the group tab is about half as long again.
  const int before = FindTabList(at96, "Groups")->tabs[0].cy;
  const int after = FindTabList(at144, "Groups")->tabs[0].cy;
  EXPECT_GT(after, before * 13 / 10);
  EXPECT_LT(after, before * 17 / 10);
}

}  // namespace

namespace {

// A vendored library's header for many platforms: at every DPI each tab keeps its whole name
// while its hint shows, and the hints read "PLATFORM\VARIANT\…".
TEST_F(HarnessStripView, ManyCopiesOfOneHeaderKeepTheirNameAndShowWhatTellsThemApart) {
  const char* const platforms[] = {
      "BSD-x86",       "BSD-x86_64",     "linux-x86_64",       "linux-aarch64",     "linux-armv4",
      "linux-elf",     "linux-ppc64le",  "linux-mips64",       "linux32-riscv32",   "linux64-riscv64",
      "linux64-s390x", "darwin-i386-cc", "darwin64-x86_64-cc", "darwin64-arm64-cc", "VC-WIN32",
      "VC-WIN64A",     "VC-WIN64-ARM",   "solaris-x86-gcc",    "aix64-gcc-as",      "linux-x32"};
  std::string script;
  std::vector<std::string> hints;
  for (const char* platform : platforms)
    for (const char* variant : {"asm", "asm_avx2", "no-asm"}) {
      std::string folder = "archs";
      for (const std::string& part :
           {std::string(platform), std::string(variant), std::string("include"), std::string("openssl")}) {
        ::CreateDirectoryA((install.root() + "\\" + folder).c_str(), nullptr);
        folder += "\\" + part;
      }
      ::CreateDirectoryA((install.root() + "\\" + folder).c_str(), nullptr);
      install.dir().File(folder + "\\ssl.h", "// ssl\r\n");
      script += "open " + folder + "\\ssl.h\n";
      hints.push_back(std::string(platform) + "\\" + variant + "\\" + namesuffix::kEllipsis);
    }
  for (DWORD dpi : {96u, 144u, 192u}) {
    SCOPED_TRACE(dpi);
    const std::string name = "ssl" + std::to_string(dpi);
    {
      testing_support::LogPixels pixels(dpi);
      Run(name, script + "dump " + name + ".txt\n");
    }
    const Dump dump = DumpFile(name + ".txt");
    const DumpWindow* files = FindTabList(dump, "Files: *.H");
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->tabs.size(), hints.size());
    int whole = 0;
    for (size_t i = 0; i < hints.size(); ++i) {
      const DumpTab& t = files->tabs[i];
      EXPECT_EQ(t.name, "ssl.h  " + hints[i]);
      // The name whole, then the hint, shortened, or nothing.
      EXPECT_TRUE(t.drawn == "ssl.h" || t.drawn.rfind("ssl.h  ", 0) == 0) << t.drawn;
      whole += t.drawn == t.name;
    }
    if (dpi == 96) {
      EXPECT_GT(whole, 0) << "no hint shows whole";
    }
  }
}

}  // namespace
