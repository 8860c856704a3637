// The strips' tab lists as the harness of idehost.exe reads them, with the delivered DLLs
// installed: the dump's tab lines (names, order, states, places) and do-default, which
// performs a tab's accessible default action, against what a real click does.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "filetabs/TabSettings.h"
#include "kit/Handles.h"
#include "support/IdeProcess.h"
#include "tabstrip/TabOptions.h"

namespace {

using testing_support::Dump;
using testing_support::DumpTab;
using testing_support::DumpWindow;
using testing_support::FindTabList;
using testing_support::ParseDump;
using Lines = std::vector<std::string>;

// A strip's tabs as "NAME selected|unselected shown|offscreen", in child id order.
Lines TabsOf(const DumpWindow* strip) {
  Lines out;
  if (!strip) return {"no such strip"};
  int id = 1;
  for (const DumpTab& t : strip->tabs) {
    if (t.index != id++) out.push_back("child id " + std::to_string(t.index) + " out of order");
    out.push_back(t.name + (t.selected ? " selected" : " unselected") + (t.shown ? " shown" : " offscreen"));
  }
  if (static_cast<int>(strip->tabs.size()) != strip->tabCount) out.push_back("count differs");
  return out;
}

Lines TabsOf(const Dump& dump, const std::string& strip) {
  return TabsOf(FindTabList(dump, strip));
}

// The file name of the one active IDE window ("" when none or several).
std::string ActiveWindow(const Dump& dump) {
  std::string active;
  int count = 0;
  for (const auto& w : dump.ideWindows) {
    if (!w.active) continue;
    ++count;
    active = w.caption.substr(w.caption.rfind('\\') + 1);
  }
  return count == 1 ? active : std::string();
}

// The middle of a tab, as a click command's arguments.
std::string Middle(const DumpTab& t) {
  return std::to_string(t.x + t.cx / 2) + " " + std::to_string(t.y + t.cy / 2);
}

class HarnessTabs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
    for (const char* name : {"main.cpp", "main.h", "stdafx.cpp", "Zoo.cpp", "app.cpp"})
      install.dir().File(name, std::string("// ") + name + "\r\n");
    ASSERT_EQ(install.Register(), 0u);
  }
  // The command that activates a file's window (its caption is the full path).
  std::string Activate(const std::string& name) const {
    return "activate \"" + install.root() + "\\" + name + "\"\n";
  }
  // Runs the script (quit appended); expects it to succeed unless told otherwise.
  testing_support::IdeInstall::Run Run(const std::string& name, const std::string& script,
                                       DWORD expectedExit = 0) {
    auto run = install.RunScript(name, script + "quit\n");
    EXPECT_EQ(run.exitCode, expectedExit) << run.log;
    return run;
  }
  Dump DumpFile(const std::string& name) const {
    Dump dump = ParseDump(install.Read(name));
    EXPECT_TRUE(dump.unknown.empty()) << dump.unknown.front();
    return dump;
  }

  static constexpr const char* kThreeFiles = "open main.cpp\nopen main.h\nopen stdafx.cpp\n";
  testing_support::IdeInstall install;
};

TEST_F(HarnessTabs, DumpListsEveryStripsTabsInOrderWithTheirStatesAndPlaces) {
  Run("layout", std::string(kThreeFiles) + Activate("main.h") + "wait 200\ndump layout.txt\n");
  const Dump dump = DumpFile("layout.txt");
  EXPECT_EQ(ActiveWindow(dump), "main.h");

  EXPECT_EQ(TabsOf(dump, "Groups"), (Lines{"*.CPP unselected shown", "*.H selected shown"}));
  EXPECT_EQ(TabsOf(dump, "Files: *.H"), (Lines{"main.h selected shown"}));
  // The hidden strip still lists its windows in the order of adding, all offscreen.
  EXPECT_EQ(TabsOf(dump, "Files: *.CPP"),
            (Lines{"main.cpp unselected offscreen", "stdafx.cpp selected offscreen"}));
  // The placeholder strip, hidden once a group exists, is an empty list.
  EXPECT_EQ(TabsOf(dump, "Files"), Lines{});

  // Each tab lies across its strip's whole thickness, after the two scroll buttons, in
  // display order along the strip (neighbours overlap by their slanted sides).
  for (const char* name : {"Groups", "Files: *.H", "Files: *.CPP"}) {
    const DumpWindow* strip = FindTabList(dump, name);
    ASSERT_NE(strip, nullptr) << name;
    EXPECT_EQ(strip->cls, "TSY_FolderTab");
    EXPECT_EQ(strip->visible, std::string(name) != "Files: *.CPP") << name;
    const bool vertical = strip->cy > strip->cx;
    int previousStart = (vertical ? strip->y : strip->x) + 32 - 1;
    for (const DumpTab& t : strip->tabs) {
      SCOPED_TRACE(std::string(name) + " " + t.name);
      EXPECT_EQ(vertical ? t.x : t.y, vertical ? strip->x : strip->y);
      EXPECT_EQ(vertical ? t.cx : t.cy, 16);
      const int start = vertical ? t.y : t.x, length = vertical ? t.cy : t.cx;
      EXPECT_GT(start, previousStart);
      EXPECT_GT(length, 16);
      EXPECT_LE(start + length, vertical ? strip->y + strip->cy : strip->x + strip->cx);
      previousStart = start;
    }
  }
  // Every file strip sits in the same place: the hidden one's tabs are where it shows them.
  EXPECT_EQ(FindTabList(dump, "Files: *.CPP")->tabs[0].x, FindTabList(dump, "Files: *.H")->tabs[0].x);
}

// The stored order option of the file strips, read at the start; the group strip keeps
// its own order. Then the default action of stdafx.cpp's tab, found by its place.
TEST_F(HarnessTabs, StoredTabOrderShapesEveryFileStripsList) {
  const struct {
    DWORD order;
    Lines atStart;
    int stdafxTab;
    Lines afterDefault;
  } cases[] = {
      {TO_ORIGINAL,
       {"stdafx.cpp unselected shown", "main.cpp selected shown", "Zoo.cpp unselected shown",
        "app.cpp unselected shown"},
       1,
       {"stdafx.cpp selected shown", "main.cpp unselected shown", "Zoo.cpp unselected shown",
        "app.cpp unselected shown"}},
      {TO_ALPHABETIC,
       {"app.cpp unselected shown", "main.cpp selected shown", "stdafx.cpp unselected shown",
        "Zoo.cpp unselected shown"},
       3,
       {"app.cpp unselected shown", "main.cpp unselected shown", "stdafx.cpp selected shown",
        "Zoo.cpp unselected shown"}},
      // Each activation moves its tab to the far end: the activated window is the last child.
      {TO_MRU_RIGHTMOST,
       {"stdafx.cpp unselected shown", "Zoo.cpp unselected shown", "app.cpp unselected shown",
        "main.cpp selected shown"},
       1,
       {"Zoo.cpp unselected shown", "app.cpp unselected shown", "main.cpp unselected shown",
        "stdafx.cpp selected shown"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("order " + std::to_string(c.order));
    {
      kit::unique_hkey key;
      ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, tabsettings::kFileTabKey, 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, key.put(), nullptr),
                ERROR_SUCCESS);
      ASSERT_EQ(::RegSetValueExA(key.get(), "Tab Order", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&c.order), sizeof(c.order)),
                ERROR_SUCCESS);
    }
    const std::string name = "order" + std::to_string(c.order);
    Run(name, "open main.h\nopen stdafx.cpp\nopen main.cpp\nopen Zoo.cpp\nopen app.cpp\n" +
                  Activate("main.cpp") + "dump " + name + "a.txt\ndo-default \"Files: *.CPP\" " +
                  std::to_string(c.stdafxTab) + "\ndump " + name + "b.txt\n");
    const Dump start = DumpFile(name + "a.txt"), after = DumpFile(name + "b.txt");
    EXPECT_EQ(TabsOf(start, "Files: *.CPP"), c.atStart);
    EXPECT_EQ(TabsOf(start, "Groups"), (Lines{"*.H unselected shown", "*.CPP selected shown"}));
    EXPECT_EQ(ActiveWindow(start), "main.cpp");
    EXPECT_EQ(TabsOf(after, "Files: *.CPP"), c.afterDefault);
    EXPECT_EQ(ActiveWindow(after), "stdafx.cpp");
  }
}

TEST_F(HarnessTabs, DefaultActionActivatesTheTabsWindowAsAClickOnTheTabDoes) {
  // Where the tabs are, from a first start in the same state.
  Run("layout", std::string(kThreeFiles) + "dump layout.txt\n");
  const Dump layout = DumpFile("layout.txt");
  const DumpWindow* files = FindTabList(layout, "Files: *.CPP");
  const DumpWindow* groups = FindTabList(layout, "Groups");
  ASSERT_TRUE(files && files->tabs.size() == 2 && files->visible) << install.Read("layout.txt");
  ASSERT_TRUE(groups && groups->tabs.size() == 2) << install.Read("layout.txt");
  ASSERT_EQ(ActiveWindow(layout), "stdafx.cpp");

  // A shown strip: clicking main.cpp's tab, then from the same state its default action.
  // The group tab's click and default action. Then a hidden strip: the default action on
  // its current tab and on another.
  Run("actions", std::string(kThreeFiles) + "click " + Middle(files->tabs[0]) + "\ndump click.txt\n" +
                     Activate("stdafx.cpp") + "do-default \"Files: *.CPP\" 1\ndump default.txt\n" +
                     Activate("main.h") + "click " + Middle(groups->tabs[0]) + "\ndump groupclick.txt\n" +
                     Activate("main.h") + "do-default Groups 1\ndump groupdefault.txt\n" +
                     Activate("stdafx.cpp") + Activate("main.h") +
                     "do-default \"Files: *.CPP\" 2\ndump hiddencurrent.txt\n" + Activate("main.h") +
                     "do-default \"Files: *.CPP\" 1\ndump hiddenother.txt\n");
  const Dump click = DumpFile("click.txt");
  EXPECT_EQ(ActiveWindow(click), "main.cpp");
  EXPECT_EQ(TabsOf(click, "Files: *.CPP"), (Lines{"main.cpp selected shown", "stdafx.cpp unselected shown"}));
  // The whole dump, z order of the IDE windows and all.
  EXPECT_EQ(install.Read("default.txt"), install.Read("click.txt"));

  // The group tab activates the group's current window; so does its default action.
  const Dump groupClick = DumpFile("groupclick.txt");
  EXPECT_EQ(ActiveWindow(groupClick), "main.cpp");
  EXPECT_EQ(TabsOf(groupClick, "Groups"), (Lines{"*.CPP selected shown", "*.H unselected shown"}));
  EXPECT_EQ(install.Read("groupdefault.txt"), install.Read("groupclick.txt"));

  // On a hidden strip every tab switches, its current one as well: the IDE activates the
  // window and the strips follow.
  const struct {
    const char* dump;
    std::string window;
    size_t tab;
  } hidden[] = {{"hiddencurrent.txt", "stdafx.cpp", 1}, {"hiddenother.txt", "main.cpp", 0}};
  for (const auto& h : hidden) {
    SCOPED_TRACE(h.dump);
    const Dump after = DumpFile(h.dump);
    EXPECT_EQ(ActiveWindow(after), h.window);
    EXPECT_TRUE(FindTabList(after, "Files: *.CPP")->visible);
    EXPECT_FALSE(FindTabList(after, "Files: *.H")->visible);
    EXPECT_EQ(TabsOf(after, "Groups"), (Lines{"*.CPP selected shown", "*.H unselected shown"}));
    const Lines tabs = TabsOf(after, "Files: *.CPP");
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[h.tab], h.window + " selected shown");
  }
}

// More tabs than the strip has room for: those starting past its far end are offscreen
// until the default action on one makes its window active and the strip scrolls to it;
// then the tabs scrolled away before it are offscreen.
TEST_F(HarnessTabs, TabsOutOfTheStripsViewAreOffscreen) {
  std::string script;
  for (int i = 1; i <= 16; ++i) {
    const std::string name = "file" + std::to_string(100 + i).substr(1) + ".cpp";
    install.dir().File(name, "// many\r\n");
    script += "open " + name + "\n";
  }
  Run("many",
      script + Activate("file01.cpp") + "dump first.txt\ndo-default \"Files: *.CPP\" 16\ndump last.txt\n");
  for (const char* name : {"first.txt", "last.txt"}) {
    SCOPED_TRACE(name);
    const Dump dump = DumpFile(name);
    const DumpWindow* strip = FindTabList(dump, "Files: *.CPP");
    ASSERT_TRUE(strip && strip->visible && strip->tabs.size() == 16u) << install.Read(name);
    const bool atLast = std::string(name) == "last.txt";
    EXPECT_EQ(ActiveWindow(dump), atLast ? "file16.cpp" : "file01.cpp");
    EXPECT_EQ(strip->tabs[atLast ? 15 : 0].selected, true);
    int shown = 0;
    for (const DumpTab& t : strip->tabs) {
      // Shown: starting after the scroll buttons and before the far end.
      EXPECT_EQ(t.shown, t.x >= strip->x + 32 && t.x < strip->x + strip->cx) << t.name << " at " << t.x;
      shown += t.shown;
    }
    EXPECT_GT(shown, 1);
    EXPECT_LT(shown, 16);
    EXPECT_TRUE(strip->tabs[atLast ? 15 : 0].shown);
    EXPECT_FALSE(strip->tabs[atLast ? 0 : 15].shown);
  }
}

TEST_F(HarnessTabs, UnknownStripsAndTabsAreErrorsThatChangeNothing) {
  const auto run = Run("errors",
                       std::string(kThreeFiles) +
                           "dump before.txt\ndo-default \"Files: *.XYZ\" 1\ndo-default \"Files: *.CPP\" 9\n"
                           "do-default \"Files: *.CPP\" 0\ndo-default \"Files: *.CPP\" first\n"
                           "do-default Groups -1\ndo-default \"Files: *.CPP\"\ndump after.txt\n",
                       1);
  for (const char* error :
       {"error: do-default: no tab strip \"Files: *.XYZ\"",
        "error: do-default: no tab \"9\" in \"Files: *.CPP\"",
        "error: do-default: no tab \"0\" in \"Files: *.CPP\"",
        "error: do-default: no tab \"first\" in \"Files: *.CPP\"",
        "error: do-default: no tab \"-1\" in \"Groups\"", "error: do-default: needs 2 arguments"})
    EXPECT_NE(run.log.find(std::string(error) + "\r\n"), std::string::npos) << error << "\n" << run.log;
  EXPECT_EQ(install.Read("after.txt"), install.Read("before.txt"));
}

}  // namespace
