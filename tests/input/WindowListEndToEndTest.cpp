// The window list a user types into, from the IDE commands' keys: idehost.exe with the
// delivered DLLs, real keys through the harness, and the list read from the dump.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kit/Handles.h"
#include "support/IdeProcess.h"

namespace {

using testing_support::Dump;
using testing_support::ParseDump;

using testing_support::ActiveFileName;

class WindowList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
    ASSERT_EQ(install.Register(), 0u);
    // Many windows in several groups, one whose name the typing finds and one whose folder does.
    ::CreateDirectoryA((install.root() + "\\wsh").c_str(), nullptr);
    for (int i = 0; i < 40; ++i) {
      const std::string name = "module" + std::to_string(100 + i) +
                               (i % 3 == 0   ? ".cpp"
                                : i % 3 == 1 ? ".h"
                                             : ".rc");
      install.dir().File(name, "// text\r\n");
      open += "open " + name + "\n";
    }
    for (const char* name : {"WorkspaceHook.h", "wsh\\other.cpp", "last.cpp"}) {
      install.dir().File(name, "// text\r\n");
      open += std::string("open ") + name + "\n";
    }
  }
  Dump Run(const std::string& name, const std::string& script) {
    auto run = install.RunScript(name, open + script + "dump " + name + ".txt\nquit\n");
    EXPECT_EQ(run.exitCode, 0u) << run.log;
    Dump dump = ParseDump(install.Read(name + ".txt"));
    EXPECT_TRUE(dump.unknown.empty()) << dump.unknown.front();
    return dump;
  }
  testing_support::IdeInstall install;
  std::string open;
};

TEST_F(WindowList, TypingFiltersByNameBeforeFolderAndEnterActivatesTheChoice) {
  // All windows, most recent first, the active one chosen.
  Dump dump = Run("all", "key ctrl+alt+down\n");
  ASSERT_EQ(dump.lists.size(), 1u);
  EXPECT_EQ(dump.lists[0].count, 43);
  EXPECT_EQ(dump.lists[0].selected, 1);
  ASSERT_GE(dump.lists[0].rows.size(), 3u);
  EXPECT_EQ(dump.lists[0].rows[0].name, "last.cpp");
  EXPECT_EQ(dump.lists[0].rows[0].group, "*.CPP");
  EXPECT_EQ(dump.lists[0].rows[1].name, "other.cpp");
  EXPECT_EQ(dump.lists[0].rows[2].name, "WorkspaceHook.h");

  // Three letters: the name's match first, then the folder's.
  dump = Run("typed", "key ctrl+alt+down\ntype wsh\n");
  ASSERT_EQ(dump.lists.size(), 1u);
  EXPECT_EQ(dump.lists[0].typed, "wsh");
  ASSERT_EQ(dump.lists[0].rows.size(), 2u);
  EXPECT_EQ(dump.lists[0].rows[0].name, "WorkspaceHook.h");
  EXPECT_EQ(dump.lists[0].rows[1].name, "other.cpp");
  EXPECT_TRUE(dump.lists[0].rows[0].selected);

  dump = Run("chosen", "key ctrl+alt+down\ntype wsh\nkey down\nkey enter\n");
  EXPECT_TRUE(dump.lists.empty());
  EXPECT_EQ(ActiveFileName(dump), "other.cpp");

  // Escape closes it with nothing changed.
  dump = Run("escaped", "key ctrl+alt+down\ntype wsh\nkey escape\n");
  EXPECT_TRUE(dump.lists.empty());
  EXPECT_EQ(ActiveFileName(dump), "last.cpp");
}

// Closed lately, a document is a row below the open windows, whatever the typing matches
// first, and choosing it opens it again.
TEST_F(WindowList, TheRecentlyClosedComeBelowTheWindowsAndChoosingOneReopensIt) {
  const std::string close = "close WorkspaceHook.h\nkey ctrl+alt+down\ntype wsh\n";
  Dump dump = Run("closed", close);
  ASSERT_EQ(dump.lists.size(), 1u);
  ASSERT_EQ(dump.lists[0].rows.size(), 2u);
  EXPECT_EQ(dump.lists[0].rows[0].name, "other.cpp");
  EXPECT_EQ(dump.lists[0].rows[1].name, "WorkspaceHook.h");
  EXPECT_EQ(dump.lists[0].rows[1].hint, "closed");
  EXPECT_EQ(dump.lists[0].rows[1].group, "*.H");

  dump = Run("reopened", close + "key down\nkey enter\n");
  EXPECT_TRUE(dump.lists.empty());
  EXPECT_EQ(ActiveFileName(dump), "WorkspaceHook.h");
  EXPECT_EQ(dump.ideWindows.size(), 43u);
}

// Among two thousand windows, five keystrokes reach one: the list's key, three letters
// of its name, Enter.
TEST(WindowListAtScale, FiveKeysChooseOneWindowAmongTwoThousand) {
  testing_support::IdeInstall install;
  ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
  ASSERT_EQ(install.Register(), 0u);
  std::string script;
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "unit" + std::to_string(1000 + i) + (i % 2 ? ".cpp" : ".h");
    install.dir().File(name, "// text\r\n");
    script += (i % 100 == 0 ? "open " : " ") + name + (i % 100 == 99 ? "\n" : "");
  }
  const std::string files[] = {"WorkspaceHook.h", "last.cpp"};
  for (const std::string& name : files) {
    install.dir().File(name, "// text\r\n");
    script += "open " + name + "\n";
  }
  script += "key ctrl+alt+down\ndump open.txt\ntype wsh\ndump typed.txt\nkey enter\ndump chosen.txt\nquit\n";
  // Under a shared load the two thousand windows take minutes to open.
  const auto run = install.RunScript("many", script, "", 270000);
  EXPECT_EQ(run.exitCode, 0u) << run.log;
  const Dump open = ParseDump(install.Read("open.txt"));
  ASSERT_EQ(open.lists.size(), 1u);
  EXPECT_EQ(open.lists[0].count, 2002);
  const Dump typed = ParseDump(install.Read("typed.txt"));
  ASSERT_EQ(typed.lists.size(), 1u);
  ASSERT_FALSE(typed.lists[0].rows.empty());
  EXPECT_EQ(typed.lists[0].rows[0].name, "WorkspaceHook.h");
  EXPECT_TRUE(typed.lists[0].rows[0].selected);
  const Dump chosen = ParseDump(install.Read("chosen.txt"));
  EXPECT_TRUE(chosen.lists.empty());
  EXPECT_EQ(ActiveFileName(chosen), "WorkspaceHook.h");
}

}  // namespace

namespace {

TEST_F(WindowList, CtrlTabHeldStepsThroughTheWindowsAndReleasingCtrlActivatesTheChoice) {
  // A quick press goes back to the previous window.
  Dump dump = Run("quick", "keydown ctrl\nkey tab\nkeyup ctrl\n");
  EXPECT_TRUE(dump.lists.empty());
  EXPECT_EQ(ActiveFileName(dump), "other.cpp");

  // Held: the list in most-recent order, each Tab one further, Shift+Tab back.
  dump =
      Run("held", "keydown ctrl\nkey tab\nkey tab\nkey tab\nkey shift+tab\ndump held-open.txt\nkeyup ctrl\n");
  const Dump open = ParseDump(install.Read("held-open.txt"));
  ASSERT_EQ(open.lists.size(), 1u);
  EXPECT_EQ(open.lists[0].selected, 3);
  EXPECT_EQ(ActiveFileName(open), "last.cpp");
  EXPECT_EQ(ActiveFileName(dump), "WorkspaceHook.h");

  // Escape cancels; Ctrl+Shift+Tab starts from the far end.
  dump = Run("cancelled", "keydown ctrl\nkey tab\nkey escape\nkeyup ctrl\n");
  EXPECT_EQ(ActiveFileName(dump), "last.cpp");
  dump = Run("up", "keydown ctrl\nkeydown shift\nkey tab\nkeyup shift\nkeyup ctrl\n");
  EXPECT_EQ(ActiveFileName(dump), "module100.cpp");
}

TEST_F(WindowList, WithTheSwitcherOffCtrlTabIsTheIdesOwn) {
  kit::unique_hkey key;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tessaly\\Keys", 0, nullptr, 0, KEY_WRITE, nullptr,
                              key.put(), nullptr),
            ERROR_SUCCESS);
  const DWORD off = 0;
  ::RegSetValueExA(key.get(), "Ctrl Tab", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off));
  const Dump dump = Run("off", "keydown ctrl\nkey tab\ndump off-open.txt\nkeyup ctrl\n");
  EXPECT_TRUE(ParseDump(install.Read("off-open.txt")).lists.empty());
  // The IDE's own Ctrl+Tab: the next window in its order.
  EXPECT_NE(ActiveFileName(dump), "last.cpp");
  ::RegDeleteValueA(key.get(), "Ctrl Tab");
}

}  // namespace
