// The file kinds in the registry: what is stored comes back, anything else reads as the
// defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grouping/KindStore.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace {

// Round-trips file kinds through the registry, then feeds the loader raw bytes it must turn down.
// The first test goes through SaveKinds and LoadKinds only. The second writes the value directly
// with Store, so it can plant types and byte layouts of its own choosing.
constexpr const char* kKey = grouping::kGroupingKey;

// Writes exactly bytes.size() bytes and adds no terminator, so each caller decides whether the
// stored text ends in one. A failed ASSERT here leaves only Store; the calling test runs on.
void Store(DWORD type, const std::string& bytes) {
  kit::unique_hkey key;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CURRENT_USER, kKey, key.put()));
  ::RegSetValueExA(key.get(), grouping::kKindsValue, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
}

TEST(KindStore, WhatIsSavedIsLoaded) {
  testing_support::RegistrySandbox sandbox;
  EXPECT_EQ(grouping::LoadKinds(kKey), grouping::DefaultKinds());  // nothing stored
  const grouping::FileKinds mine = {{"Tests", "*_test.cpp"}, {"Scripts", "*.sh;*.cmd"}};
  ASSERT_TRUE(grouping::SaveKinds(kKey, mine));
  EXPECT_EQ(grouping::LoadKinds(kKey), mine);
  ASSERT_TRUE(grouping::SaveKinds(kKey, {}));  // every set removed is a choice too
  // An empty saved list must stay distinct from a missing value, which gave the defaults above.
  EXPECT_EQ(grouping::LoadKinds(kKey), grouping::FileKinds{});
}

TEST(KindStore, AnythingThatDoesNotParseGivesTheDefaults) {
  testing_support::RegistrySandbox sandbox;
  // The explicit length keeps the terminator: 9 characters plus the null make 10.
  const std::string good("Code=*.c\n", 10);  // with its terminator
  const struct {
    const char* what;
    DWORD type;
    std::string bytes;
  } cases[] = {
      {"no data", REG_SZ, ""},
      {"another type", REG_EXPAND_SZ, good},
      {"a number", REG_DWORD, std::string(4, '\1')},
      {"a list of strings", REG_MULTI_SZ, good + '\0'},
      {"a line without its break", REG_SZ, std::string("Code=*.c", 9)},
      {"a line without =", REG_SZ, std::string("Code\n", 6)},
      {"a kind the dialog refuses", REG_SZ, std::string("=*.c\n", 6)},
      {"a terminator inside", REG_SZ, std::string("Code=*.c\n\0X=*.h\n", 17)},
      {"too long", REG_SZ, std::string(grouping::kMaxKindsBytes, 'a') + '\0'},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same value, so none depends on the one before.
    Store(c.type, c.bytes);
    EXPECT_EQ(grouping::LoadKinds(kKey), grouping::DefaultKinds()) << c.what;
  }
  for (const std::string& taken : {good, std::string("Code=*.c\n")}) {  // with and without its terminator
    Store(REG_SZ, taken);
    EXPECT_EQ(grouping::LoadKinds(kKey), (grouping::FileKinds{{"Code", "*.c"}}));
  }
}

}  // namespace
