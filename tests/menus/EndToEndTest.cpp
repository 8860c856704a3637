// The menus as a user has them: idehost.exe beside an IDE folder with the package and the
// add-in (registered with regsvr32), driven by its script harness with real right clicks
// and real clicks on the menu items. These programs run outside any registry sandbox, so
// the test removes what they write.
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "filetabs/TabSettings.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace {

std::string Native(std::string p) {
  for (char& c : p)
    if (c == '/') c = '\\';
  return p[0] == '\\' ? "Z:" + p : p;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

DWORD RunProcess(std::string cmd, const std::string& dir) {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
    return ~0u;
  kit::unique_handle process(pi.hProcess), thread(pi.hThread);
  if (::WaitForSingleObject(pi.hProcess, 90000) != WAIT_OBJECT_0) {
    ::TerminateProcess(pi.hProcess, 99);
    return ~0u;
  }
  DWORD code = ~0u;
  ::GetExitCodeProcess(pi.hProcess, &code);
  return code;
}

struct Box {
  int x = 0, y = 0, cx = 0, cy = 0;
};

// The visible strips among the main frame's children in a window dump
// ("window DEPTH CLASS "TEXT" LEFT TOP WIDTH HEIGHT visible|hidden").
bool FindStrips(const std::string& dump, Box* fileStrip, Box* groupStrip) {
  bool file = false, group = false;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("window 1 TSY_FolderTab ", 0) != 0) continue;
    std::istringstream tail(line.substr(line.rfind('"') + 1));
    Box b;
    std::string shown;
    tail >> b.x >> b.y >> b.cx >> b.cy >> shown;
    if (shown != "visible") continue;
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
    root = dir.path();
    ide = root + "\\IDE";
    ::CreateDirectoryA(ide.c_str(), nullptr);
    ASSERT_TRUE(::CopyFileA(Native(IDEHOST_PATH).c_str(), (root + "\\idehost.exe").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(Native(TSY_DLL_PATH).c_str(), (ide + "\\TSY.dll").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(Native(TSYEX_PATH).c_str(), (ide + "\\TSYEx.pkg").c_str(), FALSE));
    dir.File("main.cpp", "int main() {}\r\n");
    dir.File("Shapes.h", "struct Shape;\r\n");
    ForgetEverything();
    ASSERT_EQ(0u, RunProcess("regsvr32.exe /s \"" + ide + "\\TSY.dll\"", root));
  }
  void TearDown() override {
    RunProcess("regsvr32.exe /u /s \"" + ide + "\\TSY.dll\"", root);
    ForgetEverything();
  }
  static void ForgetEverything() {
    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tessaly");
    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1");
    kit::unique_hkey loaded;
    if (::RegOpenKeyA(HKEY_CURRENT_USER, "Software\\idehost\\AddIns", loaded.put()) == ERROR_SUCCESS)
      ::RegDeleteValueA(loaded.get(), "TSY.TSY.1");
  }
  // Runs the script after opening the two files; returns the log.
  std::string Run(const std::string& name, const std::string& script) {
    dir.File(name + ".txt", "open main.cpp\nopen Shapes.h\nwait 300\n" + script + "quit\n");
    const std::string log = root + "\\" + name + ".log";
    EXPECT_EQ(
        0u, RunProcess("\"" + root + "\\idehost.exe\" --script " + name + ".txt --log \"" + log + "\"", root))
        << ReadAll(log);
    return ReadAll(log);
  }

  testing_support::TempDir dir;
  std::string root, ide;
};

TEST_F(MenusEndToEnd, MenusOpenWithTheirMarksAndTheChosenOptionsAreStoredAndShownAtTheNextStart) {
  Run("layout", "dump layout.txt\n");
  Box file, group;
  ASSERT_TRUE(FindStrips(ReadAll(root + "\\layout.txt"), &file, &group)) << ReadAll(root + "\\layout.txt");
  // The first tab of each strip, just past its two scroll buttons.
  const std::string fileTab = std::to_string(file.x + 32 + 12) + " " + std::to_string(file.y + 8);
  const std::string groupTab = std::to_string(group.x + 8) + " " + std::to_string(group.y + 32 + 12);

  const std::string log = Run("choose", "menu-dump file1.txt\nchoose 32791\nrclick " + fileTab +
                                            "\nwait 300\nmenu-dump group1.txt\nchoose 32792\nrclick " +
                                            groupTab + "\nwait 300\n");
  EXPECT_NE(std::string::npos, log.find("menu: chose 32791")) << log;
  EXPECT_NE(std::string::npos, log.find("menu: chose 32792")) << log;
  const std::string file1 = ReadAll(root + "\\file1.txt"), group1 = ReadAll(root + "\\group1.txt");
  EXPECT_TRUE(Has(file1, "item 0 32776 \"Select\" default")) << file1;
  EXPECT_TRUE(Has(file1, "item 2 32790 \"Original Order\" checked")) << file1;
  EXPECT_TRUE(Has(file1, "item 2 32816 \"Draw Border\"")) << file1;
  EXPECT_TRUE(Has(group1, "item 0 32777 \"Close Group\"")) << group1;
  EXPECT_TRUE(Has(group1, "item 2 32809 \"Docking Left\" checked")) << group1;
  EXPECT_EQ(1u, ReadDword(tabsettings::kFileTabKey, "Tab Order"));
  EXPECT_EQ(3u, ReadDword(tabsettings::kFileTabKey, "Save Changes"));
  EXPECT_EQ(2u, ReadDword(tabsettings::kGroupTabKey, "Tab Order"));
  EXPECT_EQ(0u, ReadDword(tabsettings::kGroupTabKey, "Tab Text Color"));

  // The next start reads them: the marks show the stored options.
  Run("again", "menu-dump file2.txt\ncancel-menu\nrclick " + fileTab + "\nwait 300\nmenu-dump group2.txt\n" +
                   "cancel-menu\nrclick " + groupTab + "\nwait 300\n");
  const std::string file2 = ReadAll(root + "\\file2.txt"), group2 = ReadAll(root + "\\group2.txt");
  EXPECT_TRUE(Has(file2, "item 2 32791 \"Alphabetic Order\" checked")) << file2;
  EXPECT_TRUE(Has(file2, "item 2 32790 \"Original Order\"")) << file2;
  EXPECT_TRUE(Has(group2, "item 2 32792 \"MRU Right Most\" checked")) << group2;
}

}  // namespace
