// The memory of closed documents: newest first, one entry a document, twenty at most,
// forgotten when opened again, and files that went skipped and dropped by a reopen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filetabs/ClosedWindows.h"
#include "support/Sandbox.h"

namespace {

using Paths = std::vector<std::string>;

Paths PathsOf(const CClosedWindows& closed) {
  Paths out;
  for (const auto& e : closed.Entries()) out.push_back(e.path);
  return out;
}

// Files whose name holds "gone" no longer exist.
bool Exists(const std::string& path) {
  return path.find("gone") == std::string::npos;
}

TEST(ClosedWindows, KeepsTheNewestFirstOncePerDocumentAndReopensWhatStillExists) {
  CClosedWindows closed;
  const struct {
    const char* rule;
    char op;  // R remember, F forget, T take the newest
    std::string path;
    Paths after;
    std::string taken = {};
  } steps[] = {
      {"the newest comes first", 'R', "c:\\a.cpp", {"c:\\a.cpp"}},
      {"", 'R', "c:\\gone.h", {"c:\\gone.h", "c:\\a.cpp"}},
      {"", 'R', "c:\\b.cpp", {"c:\\b.cpp", "c:\\gone.h", "c:\\a.cpp"}},
      {"a path in another case is the same document",
       'R',
       "C:\\A.CPP",
       {"C:\\A.CPP", "c:\\b.cpp", "c:\\gone.h"}},
      {"an empty path is no document", 'R', "", {"C:\\A.CPP", "c:\\b.cpp", "c:\\gone.h"}},
      {"a document opened again is forgotten", 'F', "c:\\B.cpp", {"C:\\A.CPP", "c:\\gone.h"}},
      {"the newest is taken", 'T', "", {"c:\\gone.h"}, "C:\\A.CPP"},
      {"a file that went is dropped, nothing asked", 'T', "", {}, ""},
      {"nothing left to take", 'T', "", {}, ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.rule[0] ? s.rule : s.path.c_str());
    if (s.op == 'R') {
      closed.Remember({s.path, 3, RGB(1, 2, 3), TRUE, "*.CPP"});
    } else if (s.op == 'F') {
      closed.Forget(s.path);
    } else {
      const auto entry = closed.TakeNewest(Exists);
      EXPECT_EQ(entry ? entry->path : std::string(), s.taken);
      if (entry) {
        EXPECT_EQ(entry->place, 3);
        EXPECT_EQ(entry->color, RGB(1, 2, 3));
        EXPECT_TRUE(entry->pinned);
      }
    }
    EXPECT_EQ(PathsOf(closed), s.after);
  }
}

TEST(ClosedWindows, RemembersTwentyAndForgetsTheOldestBeyond) {
  CClosedWindows closed;
  for (int i = 0; i < 25; ++i)
    closed.Remember(
        {"c:\\file" + std::to_string(i) + ".cpp", -1, CLR_INVALID, FALSE, i % 2 ? "*.CPP" : "*.H"});
  const Paths kept = PathsOf(closed);
  ASSERT_EQ(kept.size(), CClosedWindows::kLimit);
  EXPECT_EQ(kept.front(), "c:\\file24.cpp");
  EXPECT_EQ(kept.back(), "c:\\file5.cpp");
  // The list rows: a group's own, or all, newest first, with no window.
  const auto rows = closed.Rows("*.CPP");
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front().name, "file23.cpp");
  EXPECT_EQ(rows.front().closedPath, "c:\\file23.cpp");
  EXPECT_EQ(rows.front().window, nullptr);
  EXPECT_EQ(closed.Rows().size(), CClosedWindows::kLimit);
}

TEST(ClosedWindows, AFileThatExistsIsOneAndAFolderOrAMissingNameIsNot) {
  testing_support::TempDir dir;
  dir.File("here.cpp", "x");
  EXPECT_TRUE(CClosedWindows::FileExists(dir.path() + "\\here.cpp"));
  EXPECT_FALSE(CClosedWindows::FileExists(dir.path() + "\\missing.cpp"));
  EXPECT_FALSE(CClosedWindows::FileExists(dir.path()));
}

}  // namespace
