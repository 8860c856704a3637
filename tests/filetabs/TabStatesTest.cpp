// The states tabs keep across starts: read back by a new reader in any case of the path,
// one value written per change, the newest 500 documents kept, and values that do not
// parse ignored and deleted.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "filetabs/TabStates.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace {

using State = CTabStates::State;

// Every value of the states' key: name -> type and data.
std::map<std::string, std::pair<DWORD, std::vector<BYTE>>> StoredValues() {
  std::map<std::string, std::pair<DWORD, std::vector<BYTE>>> out;
  kit::unique_hkey key;
  // A key that does not exist yet reads as an empty map, the same as a key without values.
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, CTabStates::kKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
    return out;
  for (DWORD i = 0;; ++i) {
    char name[64];
    BYTE data[1024];
    // The sizes are set anew in each round, because RegEnumValueA overwrites them with the lengths
    // it found. A name has room for 63 characters and the NUL; a longer one would end the loop
    // like the end of the list.
    DWORD nameSize = sizeof(name), dataSize = sizeof(data), type = 0;
    if (::RegEnumValueA(key.get(), i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
      break;
    out[name] = {type, std::vector<BYTE>(data, data + dataSize)};
  }
  return out;
}

// Plants a raw value past CTabStates, creating the key if needed. A failed ASSERT leaves only this
// helper, not the test that called it.
void Write(const std::string& name, DWORD type, const std::vector<BYTE>& data) {
  kit::unique_hkey key;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CURRENT_USER, CTabStates::kKey, key.put()));
  ASSERT_EQ(ERROR_SUCCESS,
            ::RegSetValueExA(key.get(), name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                             static_cast<DWORD>(data.size())));
}

// Lays out a stored value: the header, then the path's bytes without a closing NUL. For "c:\x.cpp"
// 8 bytes follow the header, and an empty path leaves the header alone.
std::vector<BYTE> Slot(DWORD stamp, LONG place, DWORD flags, COLORREF color, const std::string& path) {
  const CTabStates::Header header{stamp, place, flags, color};
  std::vector<BYTE> data(sizeof(header) + path.size());
  std::memcpy(data.data(), &header, sizeof(header));
  std::memcpy(data.data() + sizeof(header), path.data(), path.size());
  return data;
}

TEST(TabStates, ANewReaderFindsEachDocumentInAnyCaseAndAChangeWritesItsOneValue) {
  testing_support::RegistrySandbox sandbox;
  {
    // This reader goes out of scope before the next one is made, so what the second finds must
    // have come from the registry.
    CTabStates states;
    EXPECT_EQ(states.Find("c:\\src\\a.cpp"), nullptr);
    states.Keep("c:\\src\\a.cpp", State{2, TRUE, RGB(200, 0, 0)});
    states.Keep("c:\\src\\b.cpp", State{0, FALSE, CLR_INVALID});
    states.Keep("c:\\src\\none.cpp", State{});  // nothing to keep: no value
    states.Keep("", State{1});
  }
  const auto before = StoredValues();
  // Four calls to Keep leave two values: the default state and the empty path store nothing.
  EXPECT_EQ(before.size(), 2u);
  CTabStates states;
  const State* a = states.Find("C:\\SRC\\A.CPP");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(*a, (State{2, TRUE, RGB(200, 0, 0)}));
  ASSERT_NE(states.Find("c:\\src\\b.cpp"), nullptr);
  EXPECT_EQ(states.Find("c:\\src\\b.cpp")->place, 0);

  states.Keep("c:\\src\\B.cpp", State{0, FALSE, CLR_INVALID});
  EXPECT_EQ(StoredValues(), before) << "the same state again writes nothing";
  states.Change("c:\\src\\b.cpp", [](State& s) { s.place = 3; });
  const auto after = StoredValues();
  ASSERT_EQ(after.size(), 2u);
  int changed = 0;
  // Counts the slots whose type or data differ. at() throws if the change had moved the document
  // to a new slot name, so a rewrite in place is the only way to reach 1.
  for (const auto& [name, value] : after) changed += before.at(name) != value;
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(CTabStates().Find("c:\\src\\b.cpp")->place, 3);
}

TEST(TabStates, KeepsTheNewest500AndANewDocumentTakesTheSlotOfTheOneChangedLongestAgo) {
  testing_support::RegistrySandbox sandbox;
  auto path = [](int i) { return "c:\\f\\" + std::to_string(i) + ".cpp"; };
  {
    CTabStates states;
    for (int i = 0; i < 500; ++i) states.Keep(path(i), State{i});
    // Document 0 was written first and would be the next to go; this change makes document 1 the
    // oldest and document 2 the one after it.
    states.Keep(path(0), State{7});  // changed last: now the newest
  }
  {
    // A new reader has to take the order of age from the stored values. Adding 500 and 501 then
    // pushes out 1 and 2, while 0 and 3 stay and the count remains 500.
    CTabStates states;
    ASSERT_NE(states.Find(path(499)), nullptr);
    states.Keep(path(500), State{1});
    states.Keep(path(501), State{1});
  }
  CTabStates states;
  EXPECT_EQ(StoredValues().size(), CTabStates::kLimit);
  EXPECT_NE(states.Find(path(0)), nullptr) << "changed after the others";
  EXPECT_EQ(states.Find(path(1)), nullptr);
  EXPECT_EQ(states.Find(path(2)), nullptr);
  EXPECT_NE(states.Find(path(3)), nullptr);
  EXPECT_NE(states.Find(path(501)), nullptr);
}

TEST(TabStates, AValueThatDoesNotParseIsIgnoredAndDeleted) {
  const std::string good = "c:\\src\\good.cpp";
  // A value that is well formed in itself, so the rows that use it can fail only by their name or
  // their type.
  const std::vector<BYTE> sound = Slot(5, 1, CTabStates::kPinned, CLR_INVALID, "c:\\src\\x.cpp");
  // Each row breaks one rule and, where the name is not the point, uses the valid slot 7 or 8. The
  // row with a NUL passes the length 6 to std::string, as the literal would otherwise be cut after
  // "c:\a".
  const struct {
    const char* rule;
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {"a name that is no slot", "x", REG_BINARY, sound},
      {"a slot number written another way", "07", REG_BINARY, sound},
      {"a slot beyond the limit", "500", REG_BINARY, sound},
      {"a path as the name", "c:\\src\\x.cpp", REG_BINARY, sound},
      {"a string", "7", REG_SZ, std::vector<BYTE>(sound.begin(), sound.end())},
      {"a number", "7", REG_DWORD, {1, 0, 0, 0}},
      {"no path", "7", REG_BINARY, Slot(5, 1, 0, CLR_INVALID, "")},
      {"shorter than the header", "7", REG_BINARY, {1, 0, 0, 0, 0, 0}},
      {"a path longer than any", "7", REG_BINARY, Slot(5, 1, 0, CLR_INVALID, std::string(MAX_PATH, 'a'))},
      {"a NUL in the path", "7", REG_BINARY, Slot(5, 1, 0, CLR_INVALID, std::string("c:\\a\0b", 6))},
      {"no stamp", "7", REG_BINARY, Slot(0, 1, 0, CLR_INVALID, "c:\\x.cpp")},
      {"a place before the first", "7", REG_BINARY, Slot(5, -2, 0, CLR_INVALID, "c:\\x.cpp")},
      {"an unknown flag", "7", REG_BINARY, Slot(5, 1, 4, CLR_INVALID, "c:\\x.cpp")},
      {"a colour without its flag", "7", REG_BINARY, Slot(5, 1, 0, RGB(1, 2, 3), "c:\\x.cpp")},
      {"a colour that is no RGB", "7", REG_BINARY,
       Slot(5, 1, CTabStates::kHasColor, 0x01000000, "c:\\x.cpp")},
      {"the older of two values of one document", "8", REG_BINARY,
       Slot(1, 4, 0, CLR_INVALID, "C:\\SRC\\GOOD.CPP")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    testing_support::RegistrySandbox sandbox;
    // The good document sits in slot 3 with stamp 9 and place 2. In the last row slot 8 holds the
    // same document in capitals with stamp 1 and place 4, so reading a place of 2 shows that the
    // newer stamp won.
    Write("3", REG_BINARY, Slot(9, 2, 0, CLR_INVALID, good));
    Write(c.name, c.type, c.data);
    CTabStates states;
    const State* kept = states.Find(good);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->place, 2);
    EXPECT_EQ(states.Find("c:\\x.cpp"), nullptr);
    EXPECT_EQ(states.Find("c:\\src\\x.cpp"), nullptr);
    // Read after the lookups, so it shows that the bad value has left the registry and was not
    // merely skipped.
    const auto left = StoredValues();
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(left.count("3"), 1u);
  }
}

}  // namespace
