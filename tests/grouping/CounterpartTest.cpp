// The header/source counterpart looked up on a small tree: open documents first, then the
// disk beside the file, then the sibling folders and their mirrors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counterpart/Counterpart.h"
#include "support/Sandbox.h"

namespace {

using counterpart::FOUND_NONE;
using counterpart::FOUND_ON_DISK;
using counterpart::FOUND_OPEN;

// The folder tree on disk that the lookups run against. The cases only read it, so one tree serves
// them all.
class Tree {
 public:
  Tree() {
    // Parents come before their children, because CreateDirectoryA makes only the last folder of a
    // path.
    for (const char* folder : {"proj", "proj\\include", "proj\\include\\geo", "proj\\src", "proj\\src\\geo",
                               "proj\\inc", "proj\\source", "proj\\lib"})
      ::CreateDirectoryA(Path(folder).c_str(), nullptr);
    for (const char* file : {"proj\\include\\geo\\shape.h", "proj\\src\\geo\\shape.cpp",
                             "proj\\inc\\util.hpp", "proj\\source\\util.cc", "proj\\lib\\Beside.H",
                             "proj\\lib\\beside.cpp", "proj\\lib\\lonely.h", "proj\\lib\\notes.txt"})
      dir_.File(file);
  }
  std::string Path(const std::string& relative) const { return dir_.path() + "\\" + relative; }

 private:
  testing_support::TempDir dir_;
};

// The disk check handed to the lookup: a path that does not exist and a path that names a folder
// both count as not found.
bool OnDisk(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Counterpart, OpenFirstThenBesideThenSiblingFolders) {
  const Tree tree;
  const struct {
    const char* what;
    const char* file;
    std::vector<std::string> open;  // relative to the tree
    counterpart::Found how;
    const char* found;  // relative to the tree; the disk may give it another case
  } cases[] = {
      {"on disk beside, whatever the case",
       "proj\\lib\\Beside.H",
       {},
       FOUND_ON_DISK,
       "proj\\lib\\beside.cpp"},
      {"and back", "proj\\lib\\beside.cpp", {}, FOUND_ON_DISK, "proj\\lib\\beside.h"},
      {"a sibling folder", "proj\\inc\\util.hpp", {}, FOUND_ON_DISK, "proj\\source\\util.cc"},
      {"a mirror under a common root",
       "proj\\include\\geo\\shape.h",
       {},
       FOUND_ON_DISK,
       "proj\\src\\geo\\shape.cpp"},
      {"and back", "proj\\src\\geo\\shape.cpp", {}, FOUND_ON_DISK, "proj\\include\\geo\\shape.h"},
      {"an open document before the disk",
       "proj\\lib\\beside.cpp",
       {"far\\away\\BESIDE.hpp"},
       FOUND_OPEN,
       "far\\away\\BESIDE.hpp"},
      {"the nearest open one",
       "proj\\include\\geo\\shape.h",
       {"other\\far\\shape.cpp", "proj\\src\\geo\\shape.cpp", "proj\\src\\geo\\shapes.cpp"},
       FOUND_OPEN,
       "proj\\src\\geo\\shape.cpp"},
      {"its own folder before any other",
       "proj\\lib\\lonely.h",
       {"proj\\src\\lonely.c", "proj\\lib\\lonely.cc"},
       FOUND_OPEN,
       "proj\\lib\\lonely.cc"},
      {"nothing anywhere", "proj\\lib\\lonely.h", {"proj\\lib\\lonely.h"}, FOUND_NONE, ""},
      {"neither header nor source", "proj\\lib\\notes.txt", {}, FOUND_NONE, ""},
  };
  for (const auto& c : cases) {
    // Made anew for each row, so open documents do not carry over to the next.
    counterpart::View view;
    for (const std::string& doc : c.open) view.openDocuments.push_back(tree.Path(doc));
    view.exists = OnDisk;
    const counterpart::Result result = counterpart::Find(tree.Path(c.file), view);
    EXPECT_EQ(result.how, c.how) << c.what;
    // Where nothing is found the path must be empty; joining "" to the tree would give the root
    // with a backslash instead.
    const std::string expected = c.how == FOUND_NONE ? "" : tree.Path(c.found);
    // Compared without case, because the row expects "beside.h" while the file was created as
    // "Beside.H".
    EXPECT_EQ(::lstrcmpiA(result.path.c_str(), expected.c_str()), 0) << c.what << ": " << result.path;
  }
}

// The vectors are compared element by element, so the order of the extensions is part of the rule.
// The case of the name's own extension does not matter, and an extension outside both lists, or
// none at all, gives an empty list.
TEST(Counterpart, HeadersGoToSourcesAndBackInOrder) {
  EXPECT_EQ(counterpart::CounterpartExtensions("a.INL"), (std::vector<std::string>{"cpp", "cxx", "cc", "c"}));
  EXPECT_EQ(counterpart::CounterpartExtensions("a.c"), (std::vector<std::string>{"h", "hpp", "hh", "inl"}));
  EXPECT_TRUE(counterpart::CounterpartExtensions("a.tcc").empty());
  EXPECT_TRUE(counterpart::CounterpartExtensions("Makefile").empty());
}

}  // namespace
