// The host's log file stays where it was opened when the current directory changes, as it
// does when a script opens a workspace.
#include <gtest/gtest.h>
#include <windows.h>

#include "host/HostLog.h"
#include "support/IdeProcess.h"
#include "support/Sandbox.h"

namespace {

TEST(HostLog, ARelativePathKeepsNamingTheFileItOpened) {
  testing_support::TempDir dir, elsewhere;
  char before[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, before);
  ASSERT_TRUE(::SetCurrentDirectoryA(dir.path().c_str()));
  host::CHostLog log;
  const bool opened = log.Open("log.txt");
  ::SetCurrentDirectoryA(elsewhere.path().c_str());
  log.Write("after the change");
  ::SetCurrentDirectoryA(before);
  ASSERT_TRUE(opened);
  EXPECT_EQ(testing_support::ReadFile(dir.path() + "\\log.txt"), "after the change\r\n");
  EXPECT_EQ(::GetFileAttributesA((elsewhere.path() + "\\log.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
