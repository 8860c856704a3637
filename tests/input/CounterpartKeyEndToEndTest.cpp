// "Go to counterpart" from its default key in idehost.exe with the delivered DLLs: the
// counterpart found open (beside or in a folder no disk lookup reaches), on disk beside, in a
// sibling folder, and not found.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/IdeProcess.h"

namespace {

using testing_support::ParseDump;

struct Seen {
  std::string active;  // the active window's caption after the tree's folder, in lower case
  size_t windows = 0;
};

Seen SeenIn(const testing_support::IdeInstall& install, const char* dumpFile) {
  const testing_support::Dump dump = ParseDump(install.Read(dumpFile));
  Seen seen;
  seen.windows = dump.ideWindows.size();
  for (const auto& w : dump.ideWindows) {
    if (!w.active) continue;
    // Lower case: a file found on disk is opened under the name looked for.
    std::string caption = w.caption;
    ::CharLowerBuffA(caption.data(), static_cast<DWORD>(caption.size()));
    const size_t tree = caption.find("tree\\");
    seen.active = tree == std::string::npos ? caption : caption.substr(tree + 5);
  }
  return seen;
}

TEST(CounterpartKey, AltOGoesToTheOpenDocumentThenTheDiskBesideThenASiblingFolder) {
  testing_support::IdeInstall install;
  ASSERT_EQ(install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH), "");
  ASSERT_EQ(install.Register(), 0u);
  for (const char* folder : {"tree", "tree\\include", "tree\\src", "tree\\lib", "tree\\far"})
    ::CreateDirectoryA((install.root() + "\\" + folder).c_str(), nullptr);
  for (const char* file :
       {"tree\\include\\Shape.h", "tree\\src\\shape.cpp", "tree\\lib\\util.h", "tree\\lib\\util.cpp",
        "tree\\lib\\alone.h", "tree\\lib\\gadget.h", "tree\\far\\gadget.cpp"})
    install.dir().File(file, "// text\r\n");

  const auto run = install.RunScript("counterpart",
                                     "open tree\\lib\\util.h\n"
                                     "key alt+o\ndump beside.txt\n"  // util.cpp from the disk
                                     "key alt+o\ndump open.txt\n"    // util.h, open
                                     "open tree\\include\\Shape.h\n"
                                     "key alt+o\ndump sibling.txt\n"  // ..\src\shape.cpp
                                     "open tree\\far\\gadget.cpp\nopen tree\\lib\\gadget.h\n"
                                     "key alt+o\ndump elsewhere.txt\n"  // open in a folder of its own
                                     "open tree\\lib\\alone.h\n"
                                     "key alt+o\ndump none.txt\n"
                                     "quit\n");
  ASSERT_EQ(run.exitCode, 0u) << run.log;
  const struct {
    const char* dump;
    const char* active;
    size_t windows;
  } steps[] = {
      {"beside.txt", "lib\\util.cpp", 2},   {"open.txt", "lib\\util.h", 2},
      {"sibling.txt", "src\\shape.cpp", 4}, {"elsewhere.txt", "far\\gadget.cpp", 6},
      {"none.txt", "lib\\alone.h", 7},
  };
  for (const auto& step : steps) {
    const Seen seen = SeenIn(install, step.dump);
    EXPECT_EQ(seen.active, step.active) << step.dump;
    EXPECT_EQ(seen.windows, step.windows) << step.dump;
  }
}

}  // namespace
