#include <gtest/gtest.h>

#include <string>

#include "RegistryRead.h"
#include "kit/Handles.h"
#include "package/AddInRegistration.h"
#include "support/Sandbox.h"

namespace {

constexpr char kProduct[] = "Software\\Tessaly";
constexpr char kAddIn[] = "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1";

std::optional<std::string> Path() {
  return ReadString(HKEY_CURRENT_USER, kProduct, "Path");
}
// A null name reads the key's default value, where the tests expect "1" on a fresh entry.
std::optional<std::string> AddIn(const char* name) {
  return ReadString(HKEY_CURRENT_USER, kAddIn, name);
}

// Stores the terminating zero too, hence the + 1. A failed ASSERT leaves only this helper; the
// calling test goes on.
void SetDefault(const std::string& value) {
  kit::unique_hkey key;
  ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, kAddIn, key.put()), ERROR_SUCCESS);
  ::RegSetValueExA(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

// A host folder of the given total length of "Path" (folder + "IDE\").
std::string HostWithPathLength(size_t pathLength) {
  // For 252 the loop grows the folder to 248 characters, the last of which then becomes the
  // backslash; "IDE\" adds the other 4. The length must be at least 7, the size of "C:\IDE\";
  // below 4 the unsigned subtraction would wrap.
  std::string folder = "C:\\";
  while (folder.size() < pathLength - 4) folder += 'a';
  folder[folder.size() - 1] = '\\';
  return folder + "host.exe";
}

TEST(AddInRegistration, WritesPathAndEntryBesideTheHost) {
  testing_support::RegistrySandbox sandbox;
  package::RegisterAddIn("D:\\Dev\\Bin\\host.exe");
  EXPECT_EQ(Path(), "D:\\Dev\\Bin\\IDE\\");
  EXPECT_EQ(AddIn("Filename"), "D:\\Dev\\Bin\\IDE\\TSY.dll");
  EXPECT_EQ(AddIn("DisplayName"), "Tessaly");
  EXPECT_EQ(AddIn("Description"),
            "A tabbed windows and documents management add-in for Microsoft Visual C++ 6.0");
  EXPECT_EQ(AddIn(nullptr), "1");
}

// A string default already there is kept, even "0" or an empty one, as long as it fits 260 bytes
// with its zero. So 259 characters survive, while 260 need 261 bytes and are replaced by "1".
TEST(AddInRegistration, KeepsTheDefaultValueThatFits) {
  struct Case {
    const char* what;
    std::optional<std::string> before;
    std::string after;
  } cases[] = {
      {"absent", std::nullopt, "1"},
      {"switched off", "0", "0"},
      {"empty", "", ""},
      {"259 characters", std::string(259, 'x'), std::string(259, 'x')},
      {"260 characters", std::string(260, 'x'), "1"},
      {"much longer", std::string(1000, 'x'), "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sandbox for each case, so that no default value carries over from the case before.
    testing_support::RegistrySandbox sandbox;
    // Absent and empty are different cases: nullopt creates no key at all, while "" stores an
    // empty string that must survive.
    if (c.before) SetDefault(*c.before);
    package::RegisterAddIn("D:\\Dev\\Bin\\host.exe");
    EXPECT_EQ(AddIn(nullptr), c.after);
  }
}

TEST(AddInRegistration, NonStringDefaultBecomesOne) {
  testing_support::RegistrySandbox sandbox;
  kit::unique_hkey key;
  ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, kAddIn, key.put()), ERROR_SUCCESS);
  // The number 0, stored as REG_DWORD. Unlike the string "0" it is not kept: the type decides.
  DWORD one = 0;
  ::RegSetValueExA(key.get(), nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
  package::RegisterAddIn("D:\\Dev\\Bin\\host.exe");
  EXPECT_EQ(AddIn(nullptr), "1");
}

// Without a backslash there is no folder to build "Path" from, so not even the empty keys may
// appear.
TEST(AddInRegistration, HostPathWithoutBackslashWritesNothing) {
  testing_support::RegistrySandbox sandbox;
  package::RegisterAddIn("host.exe");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kAddIn));
}

// Below a volatile "Software" the product key cannot be created; an AddIns entry made
// there beforehand (volatile too) must stay exactly as it was.
TEST(AddInRegistration, ProductKeyNotCreatableLeavesAddInsAlone) {
  testing_support::RegistrySandbox sandbox;
  kit::unique_hkey software, entry;
  // REG_OPTION_VOLATILE takes effect only when the key is created here, so "Software" must not
  // exist in the sandbox yet. Windows refuses a non-volatile key below a volatile one.
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, software.put(), nullptr),
            ERROR_SUCCESS);
  std::string path;
  // Goes down one level per turn, from "Software\Microsoft" to the whole entry path; entry ends up
  // with the deepest key.
  for (const char* part : {"Microsoft", "DevStudio", "6.0", "AddIns", "TSY.TSY.1"}) {
    path += (path.empty() ? "Software\\" : "\\") + std::string(part);
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, entry.put(), nullptr),
              ERROR_SUCCESS);
  }
  ::RegSetValueExA(entry.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("0"), 2);
  // Tries the creation directly first, so that a setup that does not block the key is told apart
  // from a wrong result of the call.
  kit::unique_hkey probe;
  ASSERT_NE(::RegCreateKeyA(HKEY_CURRENT_USER, kProduct, probe.put()), ERROR_SUCCESS)
      << "the fixture must make the product key impossible";

  package::RegisterAddIn("D:\\Dev\\Bin\\host.exe");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct));
  EXPECT_EQ(AddIn(nullptr), "0");
  EXPECT_EQ(AddIn("Filename"), std::nullopt);
  EXPECT_EQ(AddIn("DisplayName"), std::nullopt);
}

// "Path" and "Filename" each need their terminating zero inside 260 bytes.
TEST(AddInRegistration, LongHostFoldersAreNeverWrittenCutShort) {
  // "Filename" is "Path" plus the 7 characters of "TSY.dll": 252 + 7 = 259, which fills 260 bytes
  // with the zero. From 253 to 259 only "Path" fits, so the product key is written and the entry
  // is not.
  struct Case {
    size_t pathLength;
    bool path, entry;
  } cases[] = {
      {252, true, true},    // "Filename" 259 characters: the last that fits
      {253, true, false},   // "Filename" would need 261 bytes
      {259, true, false},   // "Path" is the last that fits
      {260, false, false},  // "Path" itself would need 261 bytes
      {400, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pathLength);
    testing_support::RegistrySandbox sandbox;
    std::string host = HostWithPathLength(c.pathLength);
    // Keeps everything up to and including the last backslash, the part both values start with.
    std::string folder = host.substr(0, host.rfind('\\') + 1);
    package::RegisterAddIn(host);
    if (c.path) {
      EXPECT_EQ(Path(), folder + "IDE\\");
      EXPECT_EQ(Path()->size(), c.pathLength);
    } else {
      EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct));
    }
    if (c.entry) {
      EXPECT_EQ(AddIn("Filename"), folder + "IDE\\TSY.dll");
    } else {
      // The whole key must be missing, not just "Filename": no half-written entry is left behind.
      EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kAddIn));
    }
  }
}

// At start the package writes its entry only when the add-in lies beside it, and removes an
// entry that names an add-in file that is gone.
TEST(AddInRegistration, AnEntryNamingAMissingAddInIsRemoved) {
  testing_support::TempDir dir;
  const std::string host = dir.path() + "\\host.exe";
  const std::string elsewhere = dir.File("TSY.dll", "another copy");
  struct Case {
    const char* what;
    bool addInBeside;
    std::optional<std::string> named;  // the entry's "Filename" before, if any
    std::optional<std::string> after;  // and after; nothing: no entry
  } cases[] = {
      {"the add-in beside the package", true, std::nullopt, dir.path() + "\\IDE\\TSY.dll"},
      {"the add-in beside, an old entry", true, "C:\\Gone\\IDE\\TSY.dll", dir.path() + "\\IDE\\TSY.dll"},
      {"no add-in, an entry naming a missing file", false, "C:\\Gone\\IDE\\TSY.dll", std::nullopt},
      {"no add-in, an entry naming nothing", false, "", std::nullopt},
      {"no add-in, an entry naming another copy", false, elsewhere, elsewhere},
      {"no add-in, no entry", false, std::nullopt, std::nullopt},
  };
  ASSERT_TRUE(::CreateDirectoryA((dir.path() + "\\IDE").c_str(), nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::RegistrySandbox sandbox;
    ::DeleteFileA((dir.path() + "\\IDE\\TSY.dll").c_str());
    if (c.addInBeside) dir.File("IDE\\TSY.dll", "the add-in");
    if (c.named) {
      SetDefault("0");
      kit::unique_hkey key;
      ASSERT_EQ(::RegOpenKeyA(HKEY_CURRENT_USER, kAddIn, key.put()), ERROR_SUCCESS);
      ::RegSetValueExA(key.get(), "Filename", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.named->c_str()),
                       static_cast<DWORD>(c.named->size() + 1));
    }
    package::RegisterOrForgetAddIn(host);
    EXPECT_EQ(AddIn("Filename"), c.after);
    EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, kAddIn), c.after.has_value());
    // A kept entry keeps its switch; "Path" names a folder only where the add-in is.
    if (c.after && c.named) {
      EXPECT_EQ(AddIn(nullptr), "0");
    }
    EXPECT_EQ(Path().has_value(), c.addInBeside);
  }
}

TEST(AddInRegistration, HostPathIsReadWholeOrNotAtAll) {
  char full[MAX_PATH] = {};
  DWORD n = ::GetModuleFileNameA(nullptr, full, sizeof(full));
  // Makes sure that the size 4 used below really is too small for this path.
  ASSERT_GT(n, 4u);
  EXPECT_EQ(package::ReadHostPath(), std::string(full, n));
  // The second argument is the buffer size in bytes, and n leaves out the zero. For a path of 12
  // characters, 13 succeeds and 12 gives nothing rather than a shortened path.
  EXPECT_EQ(package::ReadHostPath(nullptr, n + 1), std::string(full, n));
  EXPECT_EQ(package::ReadHostPath(nullptr, n), std::nullopt);  // no room for the zero
  EXPECT_EQ(package::ReadHostPath(nullptr, 4), std::nullopt);
}

}  // namespace
