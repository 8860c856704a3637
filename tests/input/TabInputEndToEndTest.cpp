// The wheel, the middle button and tab drags as a user gives them: idehost.exe with the
// delivered DLLs installed, driven by its harness with real input (SendInput). The wheel
// goes to the window with the keyboard focus, the IDE's editor, wherever the mouse is.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/MenuIds.h"
#include "support/IdeProcess.h"

namespace {

using testing_support::Dump;
using testing_support::DumpTab;
using testing_support::DumpWindow;
using testing_support::FindTabList;
using testing_support::ParseDump;
using Names = std::vector<std::string>;

std::string Point(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

// The middle of a tab (or a fraction of its length along it), in main-frame client
// coordinates as the harness's mouse commands take them.
std::string At(const DumpTab& t, double along = 0.5) {
  const bool vertical = t.cy > t.cx;
  return vertical ? Point(t.x + t.cx / 2, t.y + static_cast<int>(t.cy * along))
                  : Point(t.x + static_cast<int>(t.cx * along), t.y + t.cy / 2);
}

Names NamesOf(const DumpWindow* strip) {
  Names names;
  if (strip)
    for (const DumpTab& t : strip->tabs) names.push_back(t.name);
  return names;
}

// The index of the first tab on view: the strip's scroll position.
int FirstShown(const DumpWindow* strip) {
  for (size_t i = 0; strip && i < strip->tabs.size(); ++i)
    if (strip->tabs[i].shown) return static_cast<int>(i);
  return -1;
}

// The file names of the IDE's windows, and the active one.
Names WindowsOf(const Dump& dump) {
  Names names;
  for (const auto& w : dump.ideWindows) names.push_back(w.caption.substr(w.caption.rfind('\\') + 1));
  return names;
}
std::string ActiveOf(const Dump& dump) {
  for (const auto& w : dump.ideWindows)
    if (w.active) return w.caption.substr(w.caption.rfind('\\') + 1);
  return {};
}

class TabInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
    ASSERT_EQ(install.Register(), 0u);
  }
  // Creates the files and returns the commands that open them in this order.
  std::string Files(const Names& names) {
    std::string script;
    for (const std::string& n : names) {
      install.dir().File(n, "// " + n + "\r\n");
      script += "open " + n + "\n";
    }
    return script;
  }
  std::string Activate(const std::string& name) const {
    return "activate \"" + install.root() + "\\" + name + "\"\n";
  }
  testing_support::IdeInstall::Run Run(const std::string& name, const std::string& script) {
    auto run = install.RunScript(name, script + "quit\n");
    EXPECT_EQ(run.exitCode, 0u) << run.log;
    return run;
  }
  Dump DumpOf(const std::string& name) const {
    Dump dump = ParseDump(install.Read(name));
    EXPECT_TRUE(dump.unknown.empty()) << dump.unknown.front();
    return dump;
  }
  testing_support::IdeInstall install;
};

TEST_F(TabInput, TheWheelOverAStripScrollsItOneTabPerNotchWhereverTheFocusIs) {
  // *.CPP is the first group and a01.cpp the first file: both strips start unscrolled.
  Names names{"a01_a_fairly_long_module_name.cpp"};
  for (int i = 1; i <= 18; ++i) names.push_back("x.e" + std::to_string(100 + i).substr(1));
  for (int i = 2; i <= 12; ++i)
    names.push_back("a" + std::to_string(100 + i).substr(1) + "_a_fairly_long_module_name.cpp");
  const std::string open = Files(names) + Activate(names[0]);
  Run("layout", open + "dump layout.txt\n");
  const Dump layout = DumpOf("layout.txt");
  const DumpWindow* files = FindTabList(layout, "Files: *.CPP");
  const DumpWindow* groups = FindTabList(layout, "Groups");
  ASSERT_TRUE(files && groups && files->visible && files->tabs.size() == 12) << install.Read("layout.txt");
  ASSERT_EQ(FirstShown(files), 0);
  ASSERT_EQ(FirstShown(groups), 0);
  const std::string overFiles = Point(files->x + files->cx / 2, files->y + files->cy / 2);
  const std::string overGroups = Point(groups->x + groups->cx / 2, groups->y + groups->cy / 2);

  Run("wheel", open + "wheel " + overFiles + " -3\ndump 1.txt\nwheel " + overFiles +
                   " 1\ndump 2.txt\nhwheel " + overFiles + " 1\ndump 3.txt\nwheel " + overGroups +
                   " -2\ndump 4.txt\nhwheel " + overGroups + " 1\ndump 5.txt\nwheel " + overFiles +
                   " -40\ndump 6.txt\n");
  const struct {
    const char* dump;
    int files, groups;
  } steps[] = {{"1.txt", 3, 0}, {"2.txt", 2, 0}, {"3.txt", 3, 0}, {"4.txt", 3, 2}, {"5.txt", 3, 2}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.dump);
    const Dump dump = DumpOf(s.dump);
    EXPECT_EQ(FirstShown(FindTabList(dump, "Files: *.CPP")), s.files);
    EXPECT_EQ(FirstShown(FindTabList(dump, "Groups")), s.groups);
    // Scrolling selects nothing.
    EXPECT_EQ(ActiveOf(dump), names[0]);
  }
  // Far on, the wheel stops once the last tab is on view.
  const Dump last = DumpOf("6.txt");
  const DumpWindow* end = FindTabList(last, "Files: *.CPP");
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->tabs.back().shown);
  EXPECT_LT(FirstShown(end), 11);
  EXPECT_GT(FirstShown(end), 3);
}

TEST_F(TabInput, AMiddleClickClosesTheTabsWindowWithTheIdesOwnQuestion) {
  const std::string open = Files({"n.h", "a.cpp", "b.cpp", "c.cpp"});
  Run("layout", open + "dump layout.txt\n");
  const Dump layout = DumpOf("layout.txt");
  const DumpWindow* files = FindTabList(layout, "Files: *.CPP");
  const DumpWindow* groups = FindTabList(layout, "Groups");
  ASSERT_TRUE(files && groups && files->visible && files->tabs.size() == 3) << install.Read("layout.txt");
  const std::string a = At(files->tabs[0]), c = At(files->tabs[2]);
  // The hidden strip's tabs are listed where it shows them.
  const DumpWindow* headers = FindTabList(layout, "Files: *.H");
  ASSERT_TRUE(headers && headers->tabs.size() == 1) << install.Read("layout.txt");

  // c.cpp is modified: Cancel keeps it, No closes it and leaves the file as it was.
  const auto run =
      Run("middle", open + "type edited\nanswer Cancel\nmclick " + c + "\ndump 1.txt\nanswer No\nmclick " +
                        c + "\ndump 2.txt\nmclick " + a + "\ndump 3.txt\nmclick " + At(groups->tabs[0]) +
                        "\nmclick " + At(groups->tabs[1]) + "\ndump 4.txt\n" +
                        // the last window of its group: the strip goes with it
                        Activate("n.h") + "mclick " + At(headers->tabs[0]) + "\ndump 5.txt\n");
  EXPECT_EQ(WindowsOf(DumpOf("1.txt")), (Names{"n.h", "a.cpp", "b.cpp", "c.cpp *"}));
  EXPECT_EQ(WindowsOf(DumpOf("2.txt")), (Names{"n.h", "a.cpp", "b.cpp"}));
  EXPECT_EQ(WindowsOf(DumpOf("3.txt")), (Names{"n.h", "b.cpp"}));
  EXPECT_EQ(install.Read("c.cpp"), "// c.cpp\r\n");
  // The question came twice, for c.cpp only; a group tab's middle click does nothing.
  size_t questions = 0;
  for (size_t at = run.log.find("dialog "); at != std::string::npos; at = run.log.find("dialog ", at + 1)) {
    ++questions;
    EXPECT_NE(run.log.find("c.cpp", at), std::string::npos);
  }
  EXPECT_EQ(questions, 2u) << run.log;
  std::string answers = run.log;  // button texts as written, with their '&'
  std::erase(answers, '&');
  EXPECT_NE(answers.find("-> \"Cancel\""), std::string::npos) << run.log;
  EXPECT_NE(answers.find("-> \"No\""), std::string::npos) << run.log;
  EXPECT_EQ(WindowsOf(DumpOf("4.txt")), (Names{"n.h", "b.cpp"}));
  const Dump last = DumpOf("5.txt");
  EXPECT_EQ(WindowsOf(last), (Names{"b.cpp"}));
  EXPECT_EQ(FindTabList(last, "Files: *.H"), nullptr);
  EXPECT_EQ(NamesOf(FindTabList(last, "Groups")), (Names{"*.CPP"}));
}

TEST_F(TabInput, DraggingATabPutsItWhereItIsLetGoAndAPlainClickStillActivates) {
  const Names cpp{"a.cpp", "b.cpp", "c.cpp", "d.cpp"};
  const std::string open = Files({"n.h", "a.cpp", "b.cpp", "c.cpp", "d.cpp"}) + Activate("a.cpp");
  Run("layout", open + "dump layout.txt\n");
  const Dump layout = DumpOf("layout.txt");
  const DumpWindow* files = FindTabList(layout, "Files: *.CPP");
  ASSERT_TRUE(files && files->visible && NamesOf(files) == cpp) << install.Read("layout.txt");
  // Where the tabs stand once a.cpp has moved behind d.cpp: each keeps its length.
  std::vector<DumpTab> moved{files->tabs[1], files->tabs[2], files->tabs[3], files->tabs[0]};
  int x = files->tabs[0].x;
  for (DumpTab& t : moved) {
    t.x = x;
    x += t.cx - 8;  // neighbours overlap by a slant
  }

  Run("drag", open + "drag " + At(files->tabs[0]) + " " + At(files->tabs[3], 0.8) + "\ndump 1.txt\n" +
                  // a short way, within the drag threshold: a click on c.cpp
                  "drag " + At(moved[1]) + " " + At(moved[1], 0.5) + "\ndump 2.txt\n" +
                  // off the strip: nothing moves
                  "drag " + At(moved[0]) + " " + Point(moved[3].x + 10, files->y - 60) + "\ndump 3.txt\n" +
                  "click " + At(moved[3]) + "\ndump 4.txt\n" + Files({"e.cpp"}) + Activate("b.cpp") +
                  "dump 5.txt\n");
  const struct {
    const char* dump;
    Names order;
    std::string active;
  } steps[] = {
      {"1.txt", {"b.cpp", "c.cpp", "d.cpp", "a.cpp"}, "a.cpp"},
      {"2.txt", {"b.cpp", "c.cpp", "d.cpp", "a.cpp"}, "c.cpp"},
      {"3.txt", {"b.cpp", "c.cpp", "d.cpp", "a.cpp"}, "b.cpp"},
      {"4.txt", {"b.cpp", "c.cpp", "d.cpp", "a.cpp"}, "a.cpp"},
      {"5.txt", {"b.cpp", "c.cpp", "d.cpp", "a.cpp", "e.cpp"}, "b.cpp"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.dump);
    const Dump dump = DumpOf(s.dump);
    EXPECT_EQ(NamesOf(FindTabList(dump, "Files: *.CPP")), s.order);
    EXPECT_EQ(ActiveOf(dump), s.active);
  }
}

// The IDE opens a workspace with the documents it had open when it last closed; each tab
// takes back the place a drag gave it and its pin in the session before.
TEST_F(TabInput, TheStatesOfTheTabsComeBackAfterARestartWithTheWorkspace) {
  const std::string ws = install.root() + "\\ws";
  ASSERT_TRUE(::CreateDirectoryA(ws.c_str(), nullptr));
  std::string open;
  for (const char* n : {"a.cpp", "b.cpp", "c.cpp", "d.cpp"}) {
    install.dir().File(std::string("ws\\") + n, "// x\r\n");
    open += "open \"" + ws + "\\" + n + "\"\n";
  }
  const std::string workspace = "--workspace \"" + ws + "\"";
  auto run = [&](const std::string& name, const std::string& script) {
    auto r = install.RunScript(name, script + "quit\n", workspace);
    EXPECT_EQ(r.exitCode, 0u) << r.log;
  };
  // The script's relative names are taken from the workspace, the current folder then.
  run("first", open + "dump layout.txt\n");
  const Dump layout = DumpOf("ws\\layout.txt");
  const DumpWindow* files = FindTabList(layout, "Files: *.CPP");
  ASSERT_TRUE(files && NamesOf(files) == (Names{"a.cpp", "b.cpp", "c.cpp", "d.cpp"}))
      << install.Read("ws\\layout.txt");
  run("second", "dump 1.txt\ndrag " + At(files->tabs[0]) + " " + At(files->tabs[3], 0.8) + "\nchoose " +
                    std::to_string(ID_FILE_PIN) + "\nrclick " + At(files->tabs[1]) + "\ndump 2.txt\n");
  run("third", "dump 3.txt\n");
  EXPECT_EQ(NamesOf(FindTabList(DumpOf("ws\\1.txt"), "Files: *.CPP")),
            (Names{"a.cpp", "b.cpp", "c.cpp", "d.cpp"}))
      << "the workspace's documents reopened";
  EXPECT_EQ(NamesOf(FindTabList(DumpOf("ws\\2.txt"), "Files: *.CPP")),
            (Names{"c.cpp", "b.cpp", "d.cpp", "a.cpp"}));
  const Dump last = DumpOf("ws\\3.txt");
  EXPECT_EQ(WindowsOf(last), (Names{"a.cpp", "b.cpp", "c.cpp", "d.cpp"}))
      << "opened in the order of the last session";
  EXPECT_EQ(NamesOf(FindTabList(last, "Files: *.CPP")), (Names{"c.cpp", "b.cpp", "d.cpp", "a.cpp"}))
      << "c.cpp first as pinned, the others in their dragged places";

  // Within one session: the workspace opened again closes its windows with the add-in
  // connected, then opens them again; they take back their places and the pin.
  run("fourth", "open-workspace \"" + ws + "\"\ndump 4.txt\n");
  const Dump back = DumpOf("ws\\4.txt");
  EXPECT_EQ(NamesOf(FindTabList(back, "Files: *.CPP")), (Names{"c.cpp", "b.cpp", "d.cpp", "a.cpp"}))
      << install.Read("ws\\4.txt");
}

TEST_F(TabInput, ADragHeldPastTheStripsEndScrollsItAndLandsTheTabAmongTheTabsBroughtIntoView) {
  Names names;
  for (int i = 0; i < 40; ++i) names.push_back("file_number_" + std::to_string(10 + i) + ".cpp");
  const std::string open = Files(names) + Activate(names[0]);
  Run("layout", open + "dump layout.txt\n");
  const Dump layout = DumpOf("layout.txt");
  const DumpWindow* files = FindTabList(layout, "Files: *.CPP");
  ASSERT_TRUE(files && files->visible && files->tabs.size() == names.size());
  ASSERT_EQ(FirstShown(files), 0);
  ASSERT_FALSE(files->tabs.back().shown) << "the strip does not overflow";
  // Held just beyond the strip's far end, across from its middle: on the frame's border
  // (the pointer off every window of the IDE gets no moves under Wine's X11 driver).
  const std::string beyond = Point(files->x + files->cx + 2, files->y + files->cy / 2);
  Run("drag", open + "drag " + At(files->tabs[0]) + " " + beyond + " 1500\ndump after.txt\n");
  const Dump dump = DumpOf("after.txt");
  const DumpWindow* after = FindTabList(dump, "Files: *.CPP");
  ASSERT_TRUE(after);
  const Names order = NamesOf(after);
  const auto landed = std::find(order.begin(), order.end(), names[0]) - order.begin();
  EXPECT_GT(FirstShown(after), 2) << "held there, the strip did not scroll on";
  EXPECT_GE(landed, FirstShown(after)) << "the tab did not land among the tabs on view";
  ASSERT_LT(landed, static_cast<long>(order.size()));
  EXPECT_TRUE(after->tabs[landed].shown);
}

// The middle of a close box in a dump, as the harness's mouse commands take it.
std::string AtBox(const testing_support::DumpButton& box) {
  return Point(box.x + box.cx / 2, box.y + box.cy / 2);
}

TEST_F(TabInput, AClickOnTheCloseBoxOfTheCurrentOrABackgroundTabClosesThatWindowOnly) {
  const std::string open = Files({"a.cpp", "b.cpp", "c.cpp"});
  Run("hover", open + "dump before.txt\n");
  const Dump before = DumpOf("before.txt");
  const DumpWindow* files = FindTabList(before, "Files: *.CPP");
  ASSERT_TRUE(files && files->tabs.size() == 3u);
  // The current tab shows its box; the pointer on another shows that one's too.
  ASSERT_EQ(files->closeBoxes.size(), 1u);
  EXPECT_EQ(files->closeBoxes[0].index, 3);
  Run("hover", open + "hover " + At(files->tabs[0], 0.3) + "\ndump hover.txt\n");
  const Dump hover = DumpOf("hover.txt");
  const DumpWindow* hovered = FindTabList(hover, "Files: *.CPP");
  ASSERT_TRUE(hovered && hovered->closeBoxes.size() == 2u) << install.Read("hover.txt");
  EXPECT_EQ(hovered->closeBoxes[0].index, 1);
  EXPECT_EQ(hovered->closeBoxes[1].index, 3);

  // The last tab's box first, so that the first tab's stays where it was.
  Run("click", open + "click " + AtBox(hovered->closeBoxes[1]) + "\ndump 1.txt\nclick " +
                   AtBox(hovered->closeBoxes[0]) + "\ndump 2.txt\n");
  const Dump one = DumpOf("1.txt"), two = DumpOf("2.txt");
  EXPECT_EQ(NamesOf(FindTabList(one, "Files: *.CPP")), (Names{"a.cpp", "b.cpp"}));
  EXPECT_EQ(WindowsOf(one), (Names{"a.cpp", "b.cpp"}));
  EXPECT_EQ(NamesOf(FindTabList(two, "Files: *.CPP")), Names{"b.cpp"});
  EXPECT_EQ(ActiveOf(two), "b.cpp") << "the background tab's box activated its tab";
}

// Tabs of names of one length have one size, so each place along the strip stays where the
// layout dump found it whichever tab moves there.
TEST_F(TabInput, PinnedTabsKeepTheirPlaceInEveryOrderAndOutliveCloseAllAndCloseAllGroups) {
  const std::string open = Files({"a.cpp", "b.cpp", "c.cpp", "d.cpp", "h.h"}) + Activate("a.cpp");
  Run("layout", open + "dump layout.txt\n");
  const Dump layout = DumpOf("layout.txt");
  const DumpWindow* files = FindTabList(layout, "Files: *.CPP");
  const DumpWindow* groups = FindTabList(layout, "Groups");
  ASSERT_TRUE(files && groups && files->tabs.size() == 4u && groups->tabs.size() == 2u)
      << install.Read("layout.txt");
  auto menu = [&](int tab, UINT id) {
    return "choose " + std::to_string(id) + "\nrclick " + At(files->tabs[tab]) + "\n";
  };
  auto click = [&](int tab) { return "click " + At(files->tabs[tab]) + "\n"; };
  const DumpTab* hGroup = nullptr;
  for (const DumpTab& t : groups->tabs)
    if (t.name == "*.H") hGroup = &t;
  ASSERT_TRUE(hGroup);

  // d first, then c: in pinning order, which alphabetic order leaves alone.
  Run("pins", open + menu(3, ID_FILE_PIN) + menu(3, ID_FILE_PIN) + "dump pinned.txt\n" +
                  menu(2, ID_ORDER_ALPHABETIC) + "dump alpha.txt\n" + menu(2, ID_ORDER_MRU) + click(1) +
                  "dump mru.txt\n" + menu(2, ID_TAB_CLOSE_ALL) + "dump closed.txt\nchoose " +
                  std::to_string(ID_TAB_CLOSE_ALL) + "\nrclick " + At(*hGroup) + "\ndump end.txt\n");
  const struct {
    const char* dump;
    Names tabs;
    const char* active;
  } steps[] = {
      {"pinned.txt", {"d.cpp", "c.cpp", "a.cpp", "b.cpp"}, "a.cpp"},
      {"alpha.txt", {"d.cpp", "c.cpp", "a.cpp", "b.cpp"}, "a.cpp"},
      // MRU: the current a.cpp went to the end; a click on the pinned c.cpp moved nothing.
      {"mru.txt", {"d.cpp", "c.cpp", "b.cpp", "a.cpp"}, "c.cpp"},
      {"closed.txt", {"d.cpp", "c.cpp"}, "c.cpp"},
      {"end.txt", {"d.cpp", "c.cpp"}, "c.cpp"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.dump);
    const Dump dump = DumpOf(s.dump);
    const DumpWindow* strip = FindTabList(dump, "Files: *.CPP");
    EXPECT_EQ(NamesOf(strip), s.tabs) << install.Read(s.dump);
    EXPECT_EQ(strip ? strip->pins : std::vector<int>{}, (std::vector<int>{1, 2}));
    EXPECT_EQ(ActiveOf(dump), s.active);
    const DumpWindow* g = FindTabList(dump, "Groups");
    ASSERT_TRUE(g && !g->tabs.empty());
    EXPECT_EQ(g->tabs[0].name, "*.CPP");
    EXPECT_EQ(g->pins, std::vector<int>{1}) << "the group of the pinned windows shows the pin";
  }
  EXPECT_EQ(WindowsOf(DumpOf("closed.txt")).size(), 3u) << "h.h, in its own group, stays";
  EXPECT_EQ(WindowsOf(DumpOf("end.txt")).size(), 2u);
}

}  // namespace
