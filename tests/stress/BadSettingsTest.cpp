// Stored options as anything the registry can hold: every value of both strips' keys, and
// of the tabs' kept states, written as each registry type with 0 to 64 bytes, and the keys
// missing. The add-in must start with sane strips, drop the kept states that do not parse,
// and what it writes back after a menu command must be a 4-byte REG_DWORD that is either
// an accepted value or the number that was stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filetabs/FileTab.h"
#include "filetabs/TabSettings.h"
#include "filetabs/TabStates.h"
#include "grouping/KindStore.h"
#include "grouptabs/GroupTab.h"
#include "kit/Handles.h"
#include "resources/MenuIds.h"
#include "stress/StressSession.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabItem.h"
#include "tabstrip/TabOptions.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace stress {
namespace {

using testing_support::SetKeyAccess;

struct Value {
  const char* name;
  bool ranged;
  std::int32_t low, high;
};

// Both keys' values; unranged ones take any number. The text colour is the group key's.
const Value kFileValues[] = {
    {"Save Changes", true, 1, 3}, {"Tab Order", true, 0, 2}, {"Docking", false, 0, 0},
    {"Border", false, 0, 0},      {"Tab Font", true, 0, 3},  {"Tip Info", true, 0, 2},
    {"Close Box", true, 0, 1},
};
const Value kGroupValues[] = {
    {"Tab Text Color", false, 0, 0}, {"Save Changes", true, 1, 3}, {"Tab Order", true, 0, 2},
    {"Docking", false, 0, 0},        {"Border", false, 0, 0},      {"Tab Font", true, 0, 3},
    {"Tip Info", true, 0, 2},
};
// The tabs' kept states: slot values, which parse only as a whole (none of these bytes do).
const Value kStateValues[] = {{"0", false, 0, 0}, {"1", false, 0, 0}, {"499", false, 0, 0}};

// The kept states that do not parse are gone once the add-in has read them.
std::string CheckStatesDropped() {
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, CTabStates::kKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
    return {};
  std::string why;
  for (DWORD i = 0;; ++i) {
    char name[64];
    BYTE data[1024];
    DWORD nameSize = sizeof(name), size = sizeof(data), type = 0;
    if (::RegEnumValueA(key.get(), i, name, &nameSize, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    CTabStates::Header header{};
    std::string path;
    if (!CTabStates::Parse(type, data, size, &header, &path)) why += std::string("state ") + name + " kept; ";
  }
  return why;
}

// The grouping mode, written with the bytes of the third value: four of them make 2, the
// folder mode, which then has to file every window. "Keep Tab Colours" gets the fourth's
// (never a 0 or 1) and so has to read as off.
const Value kGroupingValues[] = {{grouping::kModeValue, true, 0, 2},
                                 {grouping::kKeepColoursValue, true, 0, 1}};
constexpr size_t kGroupingBytes = 2;

// The bytes written: they differ per value and length; for every other value only the first
// byte is set, so four of them make a small number that may fall inside the ranges.
std::vector<BYTE> Bytes(size_t length, size_t valueIndex) {
  std::vector<BYTE> bytes(length);
  for (size_t i = 0; i < length; ++i)
    bytes[i] = static_cast<BYTE>(i == 0                ? (length + valueIndex) % 4
                                 : valueIndex % 2 == 0 ? 0
                                                       : i * 37 + valueIndex);
  return bytes;
}

void WriteAll(const char* keyPath, const Value* values, size_t count, DWORD type, size_t length,
              size_t first = 0) {
  kit::unique_hkey key;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CURRENT_USER, keyPath, key.put()));
  for (size_t v = 0; v < count; ++v) {
    const std::vector<BYTE> bytes = Bytes(length, first + v);
    ::RegSetValueExA(key.get(), values[v].name, 0, type, bytes.empty() ? nullptr : bytes.data(),
                     static_cast<DWORD>(bytes.size()));
  }
}

// Whether the reader takes the data as the option's number: exactly four bytes, whatever
// the registry type says.
bool Taken(size_t length) {
  return length == 4;
}

// What is wrong with the value written back, or empty.
std::string CheckWrittenBack(const char* keyPath, const Value* values, size_t count, size_t length,
                             size_t first = 0) {
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
    return std::string(keyPath) + " is gone";
  std::string why;
  for (size_t v = 0; v < count; ++v) {
    DWORD got = 0, gotType = 0, size = sizeof(got);
    BYTE raw[128];
    DWORD rawSize = sizeof(raw);
    if (::RegQueryValueExA(key.get(), values[v].name, nullptr, &gotType, raw, &rawSize) != ERROR_SUCCESS) {
      why += std::string(values[v].name) + " not written; ";
      continue;
    }
    size = rawSize;
    if (gotType != REG_DWORD || size != 4) {
      why += std::string(values[v].name) + " written as type " + std::to_string(gotType) + " of " +
             std::to_string(size) + " bytes; ";
      continue;
    }
    std::memcpy(&got, raw, 4);
    const std::vector<BYTE> bytes = Bytes(length, first + v);
    std::int32_t stored = 0;
    if (length == 4) std::memcpy(&stored, bytes.data(), 4);
    const auto value = static_cast<std::int32_t>(got);
    const bool taken = Taken(length);
    const bool inRange = !values[v].ranged || (stored >= values[v].low && stored <= values[v].high);
    if (values[v].ranged && (value < values[v].low || value > values[v].high)) {
      why += std::string(values[v].name) + " written as " + std::to_string(value) + ", out of range; ";
    } else if (taken && inRange && value != stored) {
      why += std::string(values[v].name) + " written as " + std::to_string(value) + ", not the stored " +
             std::to_string(stored) + "; ";
    } else if (!values[v].ranged && !taken && value != 0) {
      why += std::string(values[v].name) + " written as " + std::to_string(value) + ", not the default 0; ";
    }
  }
  return why;
}

// Writes both keys back as the user's next option command does: each strip's current tab
// order chosen again from its menu.
void WriteBack(Session& s) {
  CGroupTab* groups = TheMDIClientHook().m_pGroupTab.get();
  if (!groups) return;
  if (CFileTab* strip = ShownFileStrip(groups))
    s.MenuCommand(strip, strip->GetCurTab(), ID_ORDER_ORIGINAL + strip->GetTabOrder());
  if (groups->GetTabCount() > 0)
    s.MenuCommand(groups, groups->GetCurTab(), ID_ORDER_ORIGINAL + groups->GetTabOrder());
}

std::string Folder(const char* what) {
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  return std::string(temp) + "tsy-settings-" + what + "-" + std::to_string(::GetCurrentProcessId());
}

// The lengths a type is written with: every one from 0 to 64 bytes for the types a 4-byte
// number is most often stored as, the short ones and a few long ones for the others;
// TSY_STRESS_QUICK (the whole program's run) keeps those around four bytes.
std::vector<size_t> Lengths(bool all) {
  const char* quick = std::getenv("TSY_STRESS_QUICK");
  if (quick && *quick) return {0, 3, 4, 5, 64};
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 64; ++n)
    if (all || n <= 8 || n == 15 || n == 16 || n == 17 || n == 63 || n == 64) lengths.push_back(n);
  return lengths;
}

// Every length from 0 to 64 bytes of one registry type, one start of the add-in each.
void ExpectSaneAtLengths(DWORD type, const std::vector<size_t>& lengths) {
  const std::string folder = Folder(std::to_string(type).c_str());
  {
    Session s(folder);
    s.Seed(type);
    ASSERT_TRUE(s.Start(false));
    for (size_t length : lengths) {
      WriteAll(tabsettings::kFileTabKey, kFileValues, std::size(kFileValues), type, length);
      WriteAll(tabsettings::kGroupTabKey, kGroupValues, std::size(kGroupValues), type, length);
      WriteAll(grouping::kGroupingKey, kGroupingValues, std::size(kGroupingValues), type, length,
               kGroupingBytes);
      // The kinds as the same bytes: never a list of kinds, so the defaults.
      const Value kinds[] = {{grouping::kKindsValue, false, 0, 0}};
      WriteAll(grouping::kGroupingKey, kinds, 1, type, length);
      WriteAll(CTabStates::kKey, kStateValues, std::size(kStateValues), type, length);
      SetDefaultTabTextColor(0);
      ASSERT_TRUE(s.Connect(true)) << "type " << type << ", " << length << " bytes";
      if (s.Host().Windows().empty())
        for (const char* name : {"res.cpp", "Res.h"}) s.Open(name);
      s.Activate(s.Host().Windows().front());
      EXPECT_EQ("", CheckStrips(s.Host())) << "type " << type << ", " << length << " bytes";
      EXPECT_EQ(TheMDIClientHook().m_pGroupTab->GetFileKinds(), grouping::DefaultKinds())
          << "type " << type << ", " << length << " bytes";
      EXPECT_FALSE(TheMDIClientHook().KeepTabColours()) << "type " << type << ", " << length << " bytes";
      EXPECT_EQ("", CheckStatesDropped()) << "type " << type << ", " << length << " bytes";
      WriteBack(s);
      EXPECT_EQ("", CheckWrittenBack(tabsettings::kFileTabKey, kFileValues, std::size(kFileValues), length))
          << "file strip key, type " << type << ", " << length << " bytes";
      EXPECT_EQ("",
                CheckWrittenBack(tabsettings::kGroupTabKey, kGroupValues, std::size(kGroupValues), length))
          << "group strip key, type " << type << ", " << length << " bytes";
      EXPECT_EQ("", CheckWrittenBack(grouping::kGroupingKey, kGroupingValues, std::size(kGroupingValues),
                                     length, kGroupingBytes))
          << "grouping key, type " << type << ", " << length << " bytes";
      s.Unload(false);
    }
  }
  RemoveTree(folder);
}

TEST(BadSettings, DwordAndBinaryTypesAtEveryLength) {
  for (DWORD type : {DWORD{REG_DWORD}, DWORD{REG_BINARY}}) ExpectSaneAtLengths(type, Lengths(true));
}

TEST(BadSettings, StringTypes) {
  for (DWORD type : {DWORD{REG_SZ}, DWORD{REG_EXPAND_SZ}, DWORD{REG_MULTI_SZ}})
    ExpectSaneAtLengths(type, Lengths(false));
}

TEST(BadSettings, OtherTypes) {
  for (DWORD type : {DWORD{REG_NONE}, DWORD{REG_DWORD_BIG_ENDIAN}, DWORD{REG_QWORD}, DWORD{REG_LINK},
                     DWORD{REG_RESOURCE_LIST}, DWORD{0x7fff}})
    ExpectSaneAtLengths(type, Lengths(false));
}

// No keys at all: the defaults are taken and written back.
TEST(BadSettings, MissingKeys) {
  const std::string folder = Folder("missing");
  {
    Session s(folder);
    ASSERT_TRUE(s.Start(false));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, tabsettings::kProductKey);
    ASSERT_TRUE(s.Connect(false));
    for (const char* name : {"res.cpp", "Res.h"}) s.Open(name);
    EXPECT_EQ("", CheckStrips(s.Host()));
    WriteBack(s);
    EXPECT_EQ("", CheckWrittenBack(tabsettings::kFileTabKey, kFileValues, std::size(kFileValues), 0));
    EXPECT_EQ("", CheckWrittenBack(tabsettings::kGroupTabKey, kGroupValues, std::size(kGroupValues), 0));
    EXPECT_EQ("", CheckWrittenBack(grouping::kGroupingKey, kGroupingValues, std::size(kGroupingValues), 0));
  }
  RemoveTree(folder);
}

DWORD StoredNumber(const char* keyPath, const char* name) {
  DWORD value = 0xFFFFFFFF, size = sizeof(value);
  ::RegGetValueA(HKEY_CURRENT_USER, keyPath, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
  return value;
}

// Keys the add-in may read but not write, and keys it may not even read: it starts with
// what it can read (the defaults otherwise), the strips are sane, and the commands that
// store options leave the stored numbers as they were.
TEST(BadSettings, KeysNotWritable) {
  const std::string folder = Folder("locked");
  {
    Session s(folder);
    ASSERT_TRUE(s.Start(false));
    for (const char* key : {tabsettings::kFileTabKey, tabsettings::kGroupTabKey}) {
      kit::unique_hkey k;
      ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CURRENT_USER, key, k.put()));
      const DWORD mru = 2;
      ::RegSetValueExA(k.get(), "Tab Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mru), sizeof(mru));
    }
    ASSERT_TRUE(SetKeyAccess(tabsettings::kFileTabKey, KEY_READ));
    ASSERT_TRUE(SetKeyAccess(tabsettings::kGroupTabKey, 0));
    kit::unique_hkey probe;
    ASSERT_NE(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, tabsettings::kFileTabKey, 0, KEY_SET_VALUE, probe.put()))
        << "the registry does not enforce key security here";

    ASSERT_TRUE(s.Connect(false));
    for (const char* name : {"res.cpp", "Res.h"}) s.Open(name);
    EXPECT_EQ("", CheckStrips(s.Host()));
    CGroupTab* groups = TheMDIClientHook().m_pGroupTab.get();
    ASSERT_NE(nullptr, groups);
    CFileTab* strip = ShownFileStrip(groups);
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(TO_MRU_RIGHTMOST, strip->GetTabOrder()) << "the readable key's number is taken";
    EXPECT_EQ(TO_ORIGINAL, groups->GetTabOrder()) << "the unreadable key leaves the default";
    s.MenuCommand(strip, strip->GetCurTab(), ID_ORDER_ALPHABETIC);
    s.MenuCommand(groups, groups->GetCurTab(), ID_ORDER_ALPHABETIC);
    s.Open("main.cpp");
    EXPECT_EQ("", CheckStrips(s.Host()));
    EXPECT_EQ(TO_ALPHABETIC, ShownFileStrip(groups)->GetTabOrder()) << "the choice holds for the session";

    ASSERT_TRUE(SetKeyAccess(tabsettings::kFileTabKey, KEY_ALL_ACCESS));
    ASSERT_TRUE(SetKeyAccess(tabsettings::kGroupTabKey, KEY_ALL_ACCESS));
    EXPECT_EQ(2u, StoredNumber(tabsettings::kFileTabKey, "Tab Order"));
    EXPECT_EQ(2u, StoredNumber(tabsettings::kGroupTabKey, "Tab Order"));
  }
  RemoveTree(folder);
}

}  // namespace
}  // namespace stress
