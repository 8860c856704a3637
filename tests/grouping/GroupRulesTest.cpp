// The group a window name goes to in each grouping mode, and what the kinds' editor refuses.
#include <gtest/gtest.h>

#include <string>

#include "grouping/GroupRules.h"

namespace {

using grouping::FileKinds;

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
  EXPECT_EQ(grouping::FolderKey("C:\\src\\Geometry"), grouping::FolderKey("c:\\SRC\\geometry\\"));
  EXPECT_NE(grouping::FolderKey("C:\\src\\geometry"), grouping::FolderKey("C:\\lib\\geometry"));
  EXPECT_EQ(grouping::FolderKey(""), grouping::kNoFolderKey);
  EXPECT_EQ(grouping::FolderKey("C:\\"), "C:\\");
  EXPECT_EQ(grouping::FolderLabel("C:\\src\\Geometry"), "Geometry");
  EXPECT_EQ(grouping::FolderLabel("C:\\src\\Geometry\\"), "Geometry");
  EXPECT_EQ(grouping::FolderLabel("C:\\"), "C:\\");
  EXPECT_EQ(grouping::FolderLabel(""), grouping::kNoFolderKey);
}

TEST(GroupRules, KindsThatCannotBeUsedAreRefusedWithTheReason) {
  const struct {
    const char* what;
    FileKinds kinds;
    const char* says;  // a part of the message; "" for accepted
  } cases[] = {
      {"the defaults", grouping::DefaultKinds(), ""},
      {"no kinds at all", {}, ""},
      {"an empty name", {{"  ", "*.c"}}, "needs a name"},
      {"two of one name", {{"Code", "*.c"}, {"code", "*.cpp"}}, "Two file kinds are named \"code\""},
      {"a character no file name holds", {{"Code", "*.c;src\\*.cpp"}}, "\"src\\*.cpp\""},
      {"a pipe", {{"Code", "*.c|*.h"}}, "cannot hold"},
      {"no pattern", {{"Code", " ; "}}, "at least one pattern"},
      {"a line break in the name", {{"Co\nde", "*.c"}}, "line break"},
  };
  for (const auto& c : cases) {
    const std::string message = grouping::CheckKinds(c.kinds);
    if (*c.says == '\0')
      EXPECT_EQ(message, "") << c.what;
    else
      EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
  }
}

}  // namespace
