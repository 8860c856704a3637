// The whole start-up as a user has it: idehost.exe beside an IDE folder holding the
// package and the add-in, the add-in registered with regsvr32, the IDE started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryRead.h"
#include "support/IdeProcess.h"

namespace {

using testing_support::DumpWindow;
using testing_support::NativePath;
using testing_support::ReadFile;

const DumpWindow* Find(const std::vector<DumpWindow>& windows, const std::string& cls,
                       bool visibleOnly = true) {
  for (const auto& w : windows)
    if (w.depth == 1 && w.cls == cls && (w.visible || !visibleOnly)) return &w;
  return nullptr;
}

bool HasButton(const testing_support::Dump& dump) {
  for (const auto& c : dump.commands)
    if (c.name == "TSYCommand") return c.button;
  return false;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
    ide = install.ideFolder();
    for (const char* name : {"main.cpp", "Shapes.h", "App.rc"})
      install.dir().File(name, ReadFile(NativePath(std::string(EXAMPLES_PATH) + "/" + name)));
  }
  std::string RunIde(const std::string& options, const std::string& dumpName) {
    const auto run = install.RunScript(
        dumpName.substr(0, dumpName.rfind('.')) + "-run",
        "open main.cpp\nopen Shapes.h\nopen App.rc\nwait 300\ndump " + dumpName + "\nquit\n", options);
    exitCode = run.exitCode;
    log = run.log;
    return install.Read(dumpName);
  }

  testing_support::IdeInstall install;
  std::string ide, log;
  DWORD exitCode = 0;
};

TEST_F(EndToEnd, RegisteredAddInConnectsAndPlacesItsStrips) {
  ASSERT_EQ(install.Register(), 0u);

  // Without add-ins: where the MDI client sits on its own. The package still registers.
  const std::string plain = RunIde("--no-addins", "plain.txt");
  EXPECT_EQ(exitCode, 0u) << log;
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Tessaly", "Path"), ide + "\\");
  const char* entry = "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1";
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, entry, "Filename"), ide + "\\TSY.dll");
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, entry, nullptr), "1");

  const std::string dump = RunIde("", "dump.txt");
  EXPECT_EQ(exitCode, 0u) << log;
  EXPECT_NE(log.find("add-in TSY.TSY.1: connected (first time)"), std::string::npos) << log;

  const auto before = testing_support::ParseDump(plain).windows,
             after = testing_support::ParseDump(dump).windows;
  const DumpWindow* clientBefore = Find(before, "MDIClient");
  const DumpWindow* client = Find(after, "MDIClient");
  ASSERT_TRUE(clientBefore && client) << dump;
  EXPECT_EQ(client->x, clientBefore->x + 16) << dump;
  EXPECT_EQ(client->y, clientBefore->y) << dump;
  EXPECT_EQ(client->cx, clientBefore->cx - 16) << dump;
  EXPECT_EQ(client->cy, clientBefore->cy - 16) << dump;

  // The group strip on the left, a file strip below, the corner button where they meet:
  // children of the main frame beside the MDI client.
  int groupStrips = 0, fileStrips = 0;
  for (const auto& w : after) {
    if (w.depth != 1 || w.cls != "TSY_FolderTab" || !w.visible) continue;
    if (w.cx == 16 && w.x == clientBefore->x && w.y == clientBefore->y && w.cy == client->cy) ++groupStrips;
    if (w.cy == 16 && w.x == client->x && w.y == client->y + client->cy && w.cx == client->cx) ++fileStrips;
  }
  EXPECT_EQ(groupStrips, 1) << dump;
  EXPECT_EQ(fileStrips, 1) << dump;
  const DumpWindow* corner = Find(after, "TSY_SuperButton");
  ASSERT_TRUE(corner) << dump;
  EXPECT_EQ(corner->x, clientBefore->x);
  EXPECT_EQ(corner->y, client->y + client->cy);
  EXPECT_EQ(corner->cx, 16);
  EXPECT_EQ(corner->cy, 16);
  EXPECT_TRUE(HasButton(testing_support::ParseDump(dump))) << dump;

  // The second start is no first connection, and the add-in's button is still there.
  const std::string again = RunIde("", "again.txt");
  EXPECT_EQ(exitCode, 0u) << log;
  EXPECT_NE(log.find("add-in TSY.TSY.1: connected"), std::string::npos) << log;
  EXPECT_EQ(log.find("(first time)"), std::string::npos) << log;
  EXPECT_TRUE(HasButton(testing_support::ParseDump(again))) << again;
}

}  // namespace
