// The strips' commands from the keyboard: idehost.exe with the delivered DLLs, the default
// keys the add-in binds at its first connection, pressed as real keys, and kept across
// starts beside the user's own binding.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/IdeProcess.h"

namespace {

using testing_support::ParseDump;

using testing_support::ActiveFileName;

TEST(StripKeys, TheDefaultKeysStepThroughTheTabsAndStayBoundBesideTheUsersOwn) {
  testing_support::IdeInstall install;
  // Install returns the text of an error, so an empty string means success.
  ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
  ASSERT_EQ(install.Register(), 0u);
  for (const char* name : {"a.cpp", "b.cpp", "c.cpp", "x.h"}) install.dir().File(name, "// text\r\n");
  // The user's binding comes first, in a start without the add-in.
  auto run = install.RunScript("user", "bind ctrl+alt+pgup UsersMacro\nquit\n", "--no-addins");
  ASSERT_EQ(run.exitCode, 0u) << run.log;

  // c.cpp, opened last, is active on the last tab, so the next-tab key wraps round to a.cpp. All
  // three files are in one group, so the next-group key leaves a.cpp active, and the user's key
  // after it must change nothing either.
  run = install.RunScript("first",
                          "open a.cpp\nopen b.cpp\nopen c.cpp\nkey ctrl+alt+pagedown\ndump next.txt\n"
                          "key ctrl+alt+shift+pagedown\ndump group.txt\nkey ctrl+alt+pageup\ndump user.txt\n"
                          "key-bindings keys.txt\nquit\n");
  ASSERT_EQ(run.exitCode, 0u) << run.log;
  EXPECT_EQ(ActiveFileName(ParseDump(install.Read("next.txt"))), "a.cpp");  // c.cpp was the last tab
  // A second start of the same installation. x.h and a.cpp belong to different groups and a.cpp is
  // active, so the group key has to lead to x.h.
  run = install.RunScript("second",
                          "open x.h\nopen a.cpp\nkey ctrl+alt+shift+pagedown\ndump group2.txt\n"
                          "key-bindings keys2.txt\nquit\n");
  ASSERT_EQ(run.exitCode, 0u) << run.log;
  EXPECT_EQ(ActiveFileName(ParseDump(install.Read("group2.txt"))), "x.h");
  // The user's keystroke is not the add-in's: it does nothing here.
  EXPECT_EQ(ActiveFileName(ParseDump(install.Read("user.txt"))), "a.cpp");

  const std::string keys = install.Read("keys.txt");
  // The whole table is compared. CTRL+ALT+PGUP still holds UsersMacro, and no other keystroke is
  // given to a previous-tab command in its stead.
  EXPECT_EQ(keys,
            "binding Main \"ALT+O\" TSYGoToCounterpart\r\n"
            "binding Main \"CTRL+ALT+DOWN\" TSYWindowList\r\n"
            "binding Main \"CTRL+ALT+PGDN\" TSYNextTab\r\n"
            "binding Main \"CTRL+ALT+PGUP\" UsersMacro\r\n"
            "binding Main \"CTRL+ALT+SHIFT+PGDN\" TSYNextGroup\r\n"
            "binding Main \"CTRL+ALT+SHIFT+PGUP\" TSYPreviousGroup\r\n"
            "binding Main \"CTRL+SHIFT+T\" TSYReopenClosed\r\n");
  // The second start neither adds a binding twice nor takes the user's keystroke.
  EXPECT_EQ(install.Read("keys2.txt"), keys);
}

TEST(StripKeys, CtrlShiftTAfterACloseReopensTheWindowInItsPlace) {
  testing_support::IdeInstall install;
  ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
  ASSERT_EQ(install.Register(), 0u);
  for (const char* name : {"a.cpp", "b.cpp", "c.cpp"}) install.dir().File(name, "// text\r\n");
  const auto run = install.RunScript(
      "reopen", "open a.cpp\nopen b.cpp\nopen c.cpp\nclose \"" + install.root() +
                    "\\b.cpp\"\ndump closed.txt\nkey ctrl+shift+t\ndump reopened.txt\nquit\n");
  ASSERT_EQ(run.exitCode, 0u) << run.log;
  auto names = [](const testing_support::Dump& dump) {
    std::vector<std::string> out;
    // If the strip is missing the list stays empty, so the comparison fails with a readable
    // message and nothing is read through a null pointer.
    if (const auto* strip = testing_support::FindTabList(dump, "Files: *.CPP"))
      for (const auto& t : strip->tabs) out.push_back(t.name);
    return out;
  };
  const auto closed = ParseDump(install.Read("closed.txt")),
             reopened = ParseDump(install.Read("reopened.txt"));
  // This dump is taken before the key is pressed and proves that b.cpp was really gone.
  EXPECT_EQ(names(closed), (std::vector<std::string>{"a.cpp", "c.cpp"}));
  // b.cpp is back between its old neighbours and not at the end of the strip.
  EXPECT_EQ(names(reopened), (std::vector<std::string>{"a.cpp", "b.cpp", "c.cpp"}));
  // The reopened window also becomes the active one, though c.cpp was opened after it at first.
  EXPECT_EQ(ActiveFileName(reopened), "b.cpp");
}

}  // namespace
