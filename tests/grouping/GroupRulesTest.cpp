// The group a window name goes to in each grouping mode, and what the kinds' editor refuses.
#include <gtest/gtest.h>

#include <string>

#include "grouping/GroupRules.h"

namespace {

using grouping::FileKinds;

// The key is "*." and the extension in capitals. What follows the file name is dropped first, so
// "main.cpp:2 *" gives "*.CPP", and only the last dot counts, so "notes v1.2 final.txt" gives
// "*.TXT". A leading dot starts an extension too, and a name without one gets the bare "*".
TEST(GroupRules, ByExtensionIsTheLastExtensionWithoutTheIdesAdditions) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"main.cpp", "*.CPP"},
      {"main.cpp:2 *", "*.CPP"},
      {"App.rc - IDD_ABOUTBOX (Dialog)", "*.RC"},
      {"notes v1.2 final.txt", "*.TXT"},
      {"data.tar.gz", "*.GZ"},
      {"vector", "*"},
      {".clang-format", "*.CLANG-FORMAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(grouping::ExtensionKey(c.name), c.key) << c.name;
}

TEST(GroupRules, ByFileKindTheFirstSetThatTakesTheNameElseItsExtension) {
  const FileKinds& defaults = grouping::DefaultKinds();
  // "shape_test.cpp" fits both kinds, and the first one, Tests, takes it. The blank after the
  // semicolon is not part of the pattern, or "test_main" would not match "test_*".
  const FileKinds mine = {{"Tests", "*_test.cpp; test_*"}, {"Code", "*.cpp"}};
  const struct {
    const char* what;
    const FileKinds* kinds;
    const char* name;
    const char* key;
  } cases[] = {
      {"a source", &defaults, "main.cpp", "C++ sources"},
      {"case does not matter", &defaults, "MAIN.CXX *", "C++ sources"},
      {"template bodies go with the headers", &defaults, "stl_vector.tcc", "Headers"},
      {"so do names without an extension", &defaults, "vector:2 *", "Headers"},
      {"a resource with its description", &defaults, "App.rc - IDD_ABOUTBOX (Dialog)", "Resources"},
      {"no set takes it: its extension group", &defaults, ".clang-format", "*.CLANG-FORMAT"},
      {"no set takes it, no extension", &mine, "Makefile", "*"},
      {"sets are tried in order", &mine, "shape_test.cpp", "Tests"},
      {"a pattern may hold the whole name", &mine, "test_main", "Tests"},
      {"? is one character, * may be none", &mine, ".cpp", "Code"},
      {"a longer extension is not a match", &defaults, "main.cppx", "*.CPPX"},
  };
  for (const auto& c : cases) EXPECT_EQ(grouping::KindKey(c.name, *c.kinds), c.key) << c.what;
}

TEST(GroupRules, ByFolderOneGroupPerFolderWithoutRegardToCase) {
  // Case and a closing backslash do not make a new group, but the full path counts, so two folders
  // named geometry stay apart.
  EXPECT_EQ(grouping::FolderKey("C:\\src\\Geometry"), grouping::FolderKey("c:\\SRC\\geometry\\"));
  EXPECT_NE(grouping::FolderKey("C:\\src\\geometry"), grouping::FolderKey("C:\\lib\\geometry"));
  EXPECT_EQ(grouping::FolderKey(""), grouping::kNoFolderKey);
  // A drive root keeps its backslash, both as key and as label.
  EXPECT_EQ(grouping::FolderKey("C:\\"), "C:\\");
  EXPECT_EQ(grouping::FolderLabel("C:\\src\\Geometry"), "Geometry");
  EXPECT_EQ(grouping::FolderLabel("C:\\src\\Geometry\\"), "Geometry");
  EXPECT_EQ(grouping::FolderLabel("C:\\"), "C:\\");
  EXPECT_EQ(grouping::FolderLabel(""), grouping::kNoFolderKey);
}

TEST(GroupRules, KindsThatCannotBeUsedAreRefusedWithTheReasonAndTheKindToMend) {
  // kind is the zero-based index of the kind to mend, or -1 when the set is accepted. For a
  // repeated name it is the later one: "Code" at 0 and "code" at 2 give 2. Names are judged
  // without outer blanks, so "  " is empty and " *" begins with a star. A leading star is refused
  // because keys of extension groups begin with it; inside a name, as in "C* sources", it is
  // allowed.
  const struct {
    const char* what;
    FileKinds kinds;
    const char* says;  // a part of the message; "" for accepted
    int kind;          // the kind to mend and whether in its patterns
    bool inPatterns;
  } cases[] = {
      {"the defaults", grouping::DefaultKinds(), "", -1, false},
      {"no kinds at all", {}, "", -1, false},
      {"an empty name", {{"Code", "*.c"}, {"  ", "*.c"}}, "needs a name", 1, false},
      {"two of one name",
       {{"Code", "*.c"}, {"Text", "*.txt"}, {"code", "*.cpp"}},
       "Two file kinds are named \"code\"",
       2,
       false},
      {"a character no file name holds", {{"Code", "*.c;src\\*.cpp"}}, "\"src\\*.cpp\"", 0, true},
      {"a pipe", {{"Text", "*.txt"}, {"Code", "*.c|*.h"}}, "cannot hold", 1, true},
      {"no pattern", {{"Code", " ; "}}, "at least one pattern", 0, true},
      {"a line break in the name", {{"Co\nde", "*.c"}}, "line break", 0, false},
      {"an extension group's name", {{"Code", "*.c"}, {"*.TXT", "*.txt"}}, "cannot begin with *", 1, false},
      {"the name of the group without extension", {{" *", "<none>"}}, "extension group", 0, false},
      {"a star inside a name", {{"C* sources", "*.c"}}, "", -1, false},
  };
  for (const auto& c : cases) {
    const grouping::KindsFault fault = grouping::FindKindsFault(c.kinds);
    // CheckKinds must give the same message as the detailed result, so the two cannot drift apart.
    EXPECT_EQ(grouping::CheckKinds(c.kinds), fault.message) << c.what;
    // Accepted sets need their own check, because searching any message for "" succeeds and a
    // refusal would go unnoticed.
    if (*c.says == '\0')
      EXPECT_EQ(fault.message, "") << c.what;
    else
      EXPECT_NE(fault.message.find(c.says), std::string::npos) << c.what << ": " << fault.message;
    EXPECT_EQ(fault.kind, c.kind) << c.what;
    EXPECT_EQ(fault.inPatterns, c.inPatterns) << c.what;
  }
}

}  // namespace
