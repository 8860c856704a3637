// The menus as a user has them: idehost.exe beside an IDE folder with the package and the
// add-in (registered with regsvr32), driven by its script harness with real right clicks
// and real clicks on the menu items. These programs run outside any registry sandbox, so
// the test removes what they write.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>

#include "filetabs/TabSettings.h"
#include "support/IdeProcess.h"

namespace {

using testing_support::ParseDump;

struct Box {
  int x = 0, y = 0, cx = 0, cy = 0;
};

// The visible strips among the main frame's children in a window dump.
bool FindStrips(const std::string& dump, Box* fileStrip, Box* groupStrip) {
  bool file = false, group = false;
  for (const auto& w : ParseDump(dump).windows) {
    if (w.depth != 1 || w.cls != "TSY_FolderTab" || !w.visible) continue;
    const Box b{w.x, w.y, w.cx, w.cy};
    if (b.cy == 16 && b.cx > 16) *fileStrip = b, file = true;
    if (b.cx == 16 && b.cy > 16) *groupStrip = b, group = true;
  }
  return file && group;
}

DWORD ReadDword(const char* key, const char* name) {
  DWORD value = 0xFFFFFFFF, size = sizeof(value);
  ::RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
  return value;
}

bool Has(const std::string& text, const std::string& line) {
  return text.find(line + "\n") != std::string::npos;
}

class MenusEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
    install.dir().File("main.cpp", "int main() {}\r\n");
    install.dir().File("Shapes.h", "struct Shape;\r\n");
    ASSERT_EQ(0u, install.Register());
  }
  // Runs the script after opening the two files; returns the log.
  std::string Run(const std::string& name, const std::string& script) {
    const auto run = install.RunScript(name, "open main.cpp\nopen Shapes.h\nwait 300\n" + script + "quit\n");
    EXPECT_EQ(0u, run.exitCode) << run.log;
    return run.log;
  }
  testing_support::IdeInstall install;
};

TEST_F(MenusEndToEnd, MenusOpenWithTheirMarksAndTheChosenOptionsAreStoredAndShownAtTheNextStart) {
  Run("layout", "dump layout.txt\n");
  Box file, group;
  ASSERT_TRUE(FindStrips(install.Read("layout.txt"), &file, &group)) << install.Read("layout.txt");
  // The first tab of each strip, just past its two scroll buttons.
  const std::string fileTab = std::to_string(file.x + 32 + 12) + " " + std::to_string(file.y + 8);
  const std::string groupTab = std::to_string(group.x + 8) + " " + std::to_string(group.y + 32 + 12);

  const std::string log = Run("choose", "menu-dump file1.txt\nchoose 32791\nrclick " + fileTab +
                                            "\nwait 300\nmenu-dump group1.txt\nchoose 32792\nrclick " +
                                            groupTab + "\nwait 300\n");
  EXPECT_NE(std::string::npos, log.find("menu: chose 32791")) << log;
  EXPECT_NE(std::string::npos, log.find("menu: chose 32792")) << log;
  const std::string file1 = install.Read("file1.txt"), group1 = install.Read("group1.txt");
  EXPECT_TRUE(Has(file1, "item 0 32776 \"&Select\" default")) << file1;
  EXPECT_TRUE(Has(file1, "item 2 32790 \"&Original Order\" checked")) << file1;
  EXPECT_TRUE(Has(file1, "item 2 32816 \"&Draw Border\"")) << file1;
  EXPECT_TRUE(Has(group1, "item 0 32777 \"&Close Group\"")) << group1;
  EXPECT_TRUE(Has(group1, "item 2 32809 \"Docking &Left\" checked")) << group1;
  EXPECT_EQ(1u, ReadDword(tabsettings::kFileTabKey, "Tab Order"));
  EXPECT_EQ(3u, ReadDword(tabsettings::kFileTabKey, "Save Changes"));
  EXPECT_EQ(2u, ReadDword(tabsettings::kGroupTabKey, "Tab Order"));
  EXPECT_EQ(0u, ReadDword(tabsettings::kGroupTabKey, "Tab Text Color"));

  // The next start reads them: the marks show the stored options.
  Run("again", "menu-dump file2.txt\ncancel-menu\nrclick " + fileTab + "\nwait 300\nmenu-dump group2.txt\n" +
                   "cancel-menu\nrclick " + groupTab + "\nwait 300\n");
  const std::string file2 = install.Read("file2.txt"), group2 = install.Read("group2.txt");
  EXPECT_TRUE(Has(file2, "item 2 32791 \"&Alphabetic Order\" checked")) << file2;
  EXPECT_TRUE(Has(file2, "item 2 32790 \"&Original Order\"")) << file2;
  EXPECT_TRUE(Has(group2, "item 2 32792 \"&MRU Right Most\" checked")) << group2;
}

// The shell's Properties of a file tab show the file's sheet on a thread of its own: the
// script goes on past the command, and the harness answers the sheet as it answers any dialog.
TEST_F(MenusEndToEnd, TheShellsPropertiesSheetHoldsNothingAndIsAnswered) {
  Run("layout", "dump layout.txt\n");
  Box file, group;
  ASSERT_TRUE(FindStrips(install.Read("layout.txt"), &file, &group)) << install.Read("layout.txt");
  const std::string fileTab = std::to_string(file.x + 32 + 12) + " " + std::to_string(file.y + 8);
  Run("shell", "menu-dump file.txt\ncancel-menu\nrclick " + fileTab + "\nwait 300\n");
  std::string properties;
  std::istringstream lines(install.Read("file.txt"));
  for (std::string line; std::getline(lines, line);) {
    std::string plain;
    for (char c : line)
      if (c != '&') plain += c;
    std::istringstream words(plain);
    std::string kind, depth, id;
    words >> kind >> depth >> id;
    if (kind == "item" && id.rfind("2", 0) == 0 && id.size() == 5 &&
        plain.find(" \"Properties\"") != std::string::npos)
      properties = id;
  }
  ASSERT_FALSE(properties.empty()) << install.Read("file.txt");
  const std::string log = Run(
      "properties", "answer Cancel\nchoose " + properties + "\nrclick " + fileTab + "\nwait 3000\ntype x\n");
  EXPECT_NE(std::string::npos, log.find("menu: chose " + properties)) << log;
  EXPECT_NE(std::string::npos, log.find("-> \"Cancel\"")) << log;
}

}  // namespace
