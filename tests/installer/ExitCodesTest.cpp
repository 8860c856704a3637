// The exit codes the README's "Installing" section lists are those the setup program defines
// (its usage text is made from the same definitions), with none missing on either side.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/IdeProcess.h"

namespace {

using testing_support::NativePath;
using testing_support::ReadFile;

TEST(ExitCodes, TheReadmeListsThoseTheSetupProgramDefines) {
  const std::string script = ReadFile(NativePath(NSI_PATH));
  std::set<std::string> defined{"0"};
  const std::regex define(R"(!define EXIT_\w+ (\d+))");
  for (std::sregex_iterator it(script.begin(), script.end(), define), end; it != end; ++it)
    defined.insert((*it)[1]);
  ASSERT_GT(defined.size(), 1u) << "no exit codes found in " << NSI_PATH;

  const std::string readme = ReadFile(NativePath(README_PATH));
  const size_t from = readme.find("## Installing");
  ASSERT_NE(from, std::string::npos);
  const std::string section = readme.substr(from, readme.find("\n## ", from + 1) - from);
  std::set<std::string> listed;
  const std::regex row(R"(\n\| (\d+) \|)");
  for (std::sregex_iterator it(section.begin(), section.end(), row), end; it != end; ++it)
    listed.insert((*it)[1]);
  EXPECT_EQ(listed, defined);
}

}  // namespace
