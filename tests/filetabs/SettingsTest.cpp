#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filetabs/FileTab.h"
#include "filetabs/TabSettings.h"
#include "grouptabs/GroupTab.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabItem.h"
#include "tracking/MDIClientHook.h"

namespace {

using testing_support::RegistrySandbox;

// Opens an existing key and never creates one, so an empty handle tells the caller that the key is
// missing or refuses full access.
kit::unique_hkey OpenKey(const char* path) {
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, key.put()) != ERROR_SUCCESS) key.release();
  return key;
}

// Creates the key if needed and stores the bytes under whatever type is given, so a test can plant
// data such as a 3-byte binary. A failed ASSERT leaves only this helper; the calling test carries
// on.
void PutRaw(const char* path, const char* name, DWORD type, const void* data, DWORD size) {
  kit::unique_hkey key;
  ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, path, key.put()), ERROR_SUCCESS);
  ASSERT_EQ(::RegSetValueExA(key.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

void PutDword(const char* path, const char* name, DWORD value) {
  PutRaw(path, name, REG_DWORD, &value, sizeof(value));
}

// The stored value as (type, size, number); size 0 when absent.
struct Stored {
  DWORD type = REG_NONE, size = 0, value = 0;
};
// The zeroed buffer means a value shorter than four bytes is copied with zeros above it. Size is
// set only after a successful query, so data longer than 16 bytes, which fails the query, also
// reports size 0.
Stored Read(const char* path, const char* name) {
  Stored s;
  kit::unique_hkey key = OpenKey(path);
  if (!key) return s;
  BYTE buf[16]{};
  DWORD size = sizeof(buf);
  if (::RegQueryValueExA(key.get(), name, nullptr, &s.type, buf, &size) != ERROR_SUCCESS) return s;
  s.size = size;
  std::memcpy(&s.value, buf, sizeof(s.value));
  return s;
}

// Gives 0 for a missing key as well as for an empty one, so existence has to be checked separately
// where it matters.
DWORD ValueCount(const char* path) {
  kit::unique_hkey key = OpenKey(path);
  DWORD values = 0;
  if (key)
    ::RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                       nullptr, nullptr, nullptr);
  return values;
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultTabTextColor(RGB(0, 0, 0)); }
  void TearDown() override { SetDefaultTabTextColor(RGB(0, 0, 0)); }
  // Declared first so that it is built before the hook and strips and outlives them; the hook in
  // turn precedes the two strips that take its address.
  RegistrySandbox sandbox;
  CMDIClientHook hook;
  CFileTab file{&hook};
  CGroupTab group{&hook};
};

TEST_F(Settings, FreshUserGetsTheDefaultsAndBothKeysCreatedEmpty) {
  file.LoadSettings();
  group.LoadSettings();
  EXPECT_EQ(file.GetSaveChanges(), SCM_PROMPT);
  EXPECT_EQ(file.GetTabOrder(), TO_ORIGINAL);
  EXPECT_EQ(file.GetTabFontOption(), TF_DEFAULT);
  EXPECT_EQ(file.GetTipInfo(), TIP_FULL_PATH);
  EXPECT_EQ(group.GetSaveChanges(), SCM_PROMPT);
  EXPECT_EQ(group.GetTabOrder(), TO_ORIGINAL);
  EXPECT_EQ(group.GetTabFontOption(), TF_DEFAULT);
  EXPECT_EQ(group.GetTipInfo(), TIP_GROUP_INFO);
  EXPECT_FALSE(hook.Look(StripKind::File).flipped);
  EXPECT_FALSE(hook.Look(StripKind::File).border);
  EXPECT_FALSE(hook.Look(StripKind::Group).flipped);
  EXPECT_FALSE(hook.Look(StripKind::Group).border);
  EXPECT_EQ(GetDefaultTabTextColor(), RGB(0, 0, 0));
  ASSERT_TRUE(OpenKey(tabsettings::kFileTabKey));
  ASSERT_TRUE(OpenKey(tabsettings::kGroupTabKey));
  EXPECT_EQ(ValueCount(tabsettings::kFileTabKey), 0u);
  EXPECT_EQ(ValueCount(tabsettings::kGroupTabKey), 0u);
}

// One stored value of the FileTab key: what the strip starts with and what the next save
// writes back.
struct FileCase {
  const char* name;
  DWORD stored;
  // Expected twice: from the getter after the load, and from the registry after the save.
  DWORD loaded;
};

int FileField(const CFileTab& f, CMDIClientHook& h, const std::string& name) {
  if (name == "Save Changes") return f.GetSaveChanges();
  if (name == "Tab Order") return f.GetTabOrder();
  if (name == "Docking") return h.Look(StripKind::File).flipped;
  if (name == "Border") return h.Look(StripKind::File).border;
  if (name == "Tab Font") return f.GetTabFontOption();
  return f.GetTipInfo();
}

// Save Changes accepts 1 and 2 but turns 0 and 4 into 3, its default. The DWORD(-1) and DWORD(-2)
// rows probe below the range, where a check of the upper bound alone on a signed number would let
// them through. Docking is not range-checked: a stored 5 stays 5.
TEST_F(Settings, FileStripValuesAreCheckedOnLoadAndTheReplacementIsSaved) {
  const FileCase cases[] = {
      {"Save Changes", 1, 1},     {"Save Changes", 2, 2}, {"Save Changes", 0, 3},      {"Save Changes", 4, 3},
      {"Tab Order", 2, 2},        {"Tab Order", 7, 0},    {"Tab Order", DWORD(-1), 0}, {"Docking", 5, 5},
      {"Docking", 0, 0},          {"Border", 1, 1},       {"Tab Font", 3, 3},          {"Tab Font", 4, 0},
      {"Tab Font", DWORD(-2), 0}, {"Tip Info", 0, 0},     {"Tip Info", 3, 2},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " stored as " + std::to_string(static_cast<int>(c.stored)));
    // A new sandbox, hook and strip for each row, so no value or field carries over from the row
    // before.
    RegistrySandbox fresh;
    CMDIClientHook h;
    CFileTab f(&h);
    PutDword(tabsettings::kFileTabKey, c.name, c.stored);
    f.LoadSettings();
    EXPECT_EQ(static_cast<DWORD>(FileField(f, h, c.name)), c.loaded);
    f.SaveSettings();
    Stored s = Read(tabsettings::kFileTabKey, c.name);
    EXPECT_EQ(s.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(s.size, 4u);
    EXPECT_EQ(s.value, c.loaded);
  }
}

TEST_F(Settings, SaveWritesEveryValueOfBothKeys) {
  file.SetSaveChanges(SCM_NOSAVE);
  file.SetTipInfo(TIP_WINDOW_NAME);
  file.SetTabOrder(TO_ALPHABETIC);
  file.SetTabFontOption(TF_TIMES_NEW_ROMAN);
  hook.Look(StripKind::File).flipped = TRUE;
  hook.Look(StripKind::Group).border = TRUE;
  group.SetTipInfo(TIP_FILE_EXT);
  SetDefaultTabTextColor(RGB(1, 2, 3));
  file.SaveSettings();
  group.SaveSettings();
  EXPECT_EQ(ValueCount(tabsettings::kFileTabKey), 7u);
  EXPECT_EQ(ValueCount(tabsettings::kGroupTabKey), 7u);
  const struct {
    const char* key;
    const char* name;
    DWORD value;
  } expected[] = {
      {tabsettings::kFileTabKey, "Save Changes", 2},
      {tabsettings::kFileTabKey, "Tab Order", 1},
      {tabsettings::kFileTabKey, "Docking", 1},
      {tabsettings::kFileTabKey, "Border", 0},
      {tabsettings::kFileTabKey, "Tab Font", 3},
      {tabsettings::kFileTabKey, "Tip Info", 1},
      {tabsettings::kGroupTabKey, "Tab Text Color", RGB(1, 2, 3)},
      {tabsettings::kGroupTabKey, "Save Changes", 3},
      {tabsettings::kGroupTabKey, "Tab Order", 0},
      {tabsettings::kGroupTabKey, "Docking", 0},
      {tabsettings::kGroupTabKey, "Border", 1},
      {tabsettings::kGroupTabKey, "Tab Font", 0},
      {tabsettings::kGroupTabKey, "Tip Info", 1},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    Stored s = Read(e.key, e.name);
    EXPECT_EQ(s.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(s.value, e.value);
  }

  // Read back by new strips, as after a restart.
  CMDIClientHook h2;
  CFileTab f2(&h2);
  CGroupTab g2(&h2);
  SetDefaultTabTextColor(RGB(0, 0, 0));
  f2.LoadSettings();
  g2.LoadSettings();
  EXPECT_EQ(f2.GetTabOrder(), TO_ALPHABETIC);
  EXPECT_EQ(f2.GetTabFontOption(), TF_TIMES_NEW_ROMAN);
  EXPECT_EQ(f2.GetSaveChanges(), SCM_NOSAVE);
  EXPECT_TRUE(h2.Look(StripKind::File).flipped);
  EXPECT_TRUE(h2.Look(StripKind::Group).border);
  EXPECT_EQ(g2.GetTipInfo(), TIP_FILE_EXT);
  EXPECT_EQ(GetDefaultTabTextColor(), RGB(1, 2, 3));
}

// Exactly four bytes are the number they hold, whatever the value's type; data of another
// length leaves the field as it was, never a part of it.
TEST_F(Settings, FourBytesOfAnyTypeAreTakenAndOtherLengthsLeaveTheFieldAlone) {
  const unsigned char eight[8] = {1, 0, 0, 0, 2, 0, 0, 0};
  const unsigned char two[2] = {1, 0};
  const unsigned char three[3] = {1, 0, 0};
  const unsigned char fourBinary[4] = {1, 0, 0, 0};
  const char one[] = "1";
  const struct {
    const char* what;
    DWORD type;
    const void* data;
    DWORD size;
    bool taken;
    DWORD number;
  } cases[] = {
      {"4-byte binary", REG_BINARY, fourBinary, sizeof(fourBinary), true, 1},
      {"4-byte big-endian type", REG_DWORD_BIG_ENDIAN, fourBinary, sizeof(fourBinary), true, 1},
      {"4-byte untyped", REG_NONE, fourBinary, sizeof(fourBinary), true, 1},
      {"4-byte string", REG_SZ, fourBinary, sizeof(fourBinary), true, 1},
      {"8-byte binary", REG_BINARY, eight, sizeof(eight), false, 0},
      {"QWORD", REG_QWORD, eight, sizeof(eight), false, 0},
      {"2-byte binary", REG_BINARY, two, sizeof(two), false, 0},
      {"3-byte binary", REG_BINARY, three, sizeof(three), false, 0},
      {"2-byte string", REG_SZ, one, sizeof(one), false, 0},
      {"empty", REG_DWORD, fourBinary, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RegistrySandbox fresh;
    CMDIClientHook h;
    h.Look(StripKind::File).flipped = 0x55;
    CFileTab f(&h);
    f.SetSaveChanges(SCM_NOSAVE);
    SetDefaultTabTextColor(RGB(9, 9, 9));
    for (const char* name : {"Save Changes", "Docking"})
      PutRaw(tabsettings::kFileTabKey, name, c.type, c.data, c.size);
    PutRaw(tabsettings::kGroupTabKey, "Tab Text Color", c.type, c.data, c.size);
    f.LoadSettings();
    CGroupTab g(&h);
    g.LoadSettings();
    EXPECT_EQ(f.GetSaveChanges(), c.taken ? SCM_SAVE : SCM_NOSAVE);
    EXPECT_EQ(static_cast<DWORD>(h.Look(StripKind::File).flipped), c.taken ? c.number : 0x55);
    EXPECT_EQ(GetDefaultTabTextColor(), c.taken ? c.number : RGB(9, 9, 9));
  }
}

// A save writes only what the key is not known to hold already: values read as REG_DWORD
// or written since. Whatever was not stored as such, or could not be written, is written
// at the next save.
TEST_F(Settings, SaveWritesWhatTheKeyIsNotKnownToHold) {
  // Loads as a valid order, 2, but its type is not REG_DWORD, so the save must rewrite it with the
  // same number and the proper type.
  const DWORD binary = 2;
  PutRaw(tabsettings::kFileTabKey, "Tab Order", REG_BINARY, &binary, sizeof(binary));
  PutDword(tabsettings::kFileTabKey, "Tab Font", TF_ARIAL);
  PutDword(tabsettings::kFileTabKey, "Tip Info", 9);  // out of range: loads as the default
  file.LoadSettings();
  // Marked so that a write shows: a save that writes a value replaces the mark.
  for (const char* name : {"Tab Order", "Tab Font", "Tip Info", "Save Changes"})
    if (Read(tabsettings::kFileTabKey, name).type == REG_DWORD) PutDword(tabsettings::kFileTabKey, name, 77);
  // At this point Tab Font and Tip Info hold 77 in the registry, Tab Order is still binary and
  // Save Changes is absent. The strip has not reloaded, so it still goes by what it read earlier.
  file.SaveSettings();
  EXPECT_EQ(Read(tabsettings::kFileTabKey, "Tab Order").type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(Read(tabsettings::kFileTabKey, "Tab Order").value, 2u);
  EXPECT_EQ(Read(tabsettings::kFileTabKey, "Tab Font").value, 77u);  // known: not written
  EXPECT_EQ(Read(tabsettings::kFileTabKey, "Tip Info").value, static_cast<DWORD>(TIP_FULL_PATH));
  EXPECT_EQ(Read(tabsettings::kFileTabKey, "Save Changes").value, static_cast<DWORD>(SCM_PROMPT));

  // A change is written; a write refused is tried again once the key takes writes.
  file.SetTabFontOption(TF_COURIER_NEW);
  ASSERT_TRUE(testing_support::SetKeyAccess(tabsettings::kFileTabKey, KEY_READ));
  file.SaveSettings();
  // Full access must be back before the next Read: OpenKey asks for KEY_ALL_ACCESS and would fail,
  // giving 0 instead of the stored value.
  ASSERT_TRUE(testing_support::SetKeyAccess(tabsettings::kFileTabKey, KEY_ALL_ACCESS));
  EXPECT_EQ(Read(tabsettings::kFileTabKey, "Tab Font").value, 77u);
  // No setter runs between the two saves, so the new font arrives only if the refused write was
  // remembered as still pending.
  file.SaveSettings();
  EXPECT_EQ(Read(tabsettings::kFileTabKey, "Tab Font").value, static_cast<DWORD>(TF_COURIER_NEW));
}

TEST_F(Settings, GroupKeyLoadsTheDefaultTextColourAndItsOwnFlags) {
  PutDword(tabsettings::kGroupTabKey, "Tab Text Color", RGB(200, 0, 10));
  PutDword(tabsettings::kGroupTabKey, "Docking", 1);
  PutDword(tabsettings::kGroupTabKey, "Border", 3);
  PutDword(tabsettings::kGroupTabKey, "Tip Info", 9);
  PutDword(tabsettings::kGroupTabKey, "Tab Order", 2);
  // The FileTab key's flags are the file strips' own.
  PutDword(tabsettings::kFileTabKey, "Docking", 0);
  group.LoadSettings();
  file.LoadSettings();
  EXPECT_EQ(GetDefaultTabTextColor(), RGB(200, 0, 10));
  EXPECT_TRUE(hook.Look(StripKind::Group).flipped);
  EXPECT_EQ(hook.Look(StripKind::Group).border, 3);
  EXPECT_FALSE(hook.Look(StripKind::File).flipped);
  EXPECT_EQ(group.GetTipInfo(), TIP_GROUP_INFO);
  EXPECT_EQ(group.GetTabOrder(), TO_MRU_RIGHTMOST);
  EXPECT_EQ(file.GetTabOrder(), TO_ORIGINAL);
}

}  // namespace
