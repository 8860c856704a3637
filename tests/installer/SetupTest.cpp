// The setup program as a user runs it: silently into the folder of a fresh idehost.exe,
// the IDE started there, an install over it, and the uninstaller named by the uninstall
// entry, with and without the user's options.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "kit/Handles.h"
#include "support/IdeProcess.h"

namespace {

using testing_support::NativePath;

constexpr char kUninstallRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessaly";
constexpr char kAddInKey[] = "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1";
constexpr char kOptionsKey[] = "Software\\Tessaly\\Tab Windows\\FileTab";

// Gives nullopt for a missing value, one that isn't REG_SZ and one too long for the buffer, so a
// check against an expected text fails instead of comparing junk. A null name reads the key's
// default value.
std::optional<std::string> ReadString(HKEY root, const std::string& key, const char* name) {
  char buf[1024] = {};
  DWORD type = 0, size = sizeof(buf) - 1;
  if (::SHGetValueA(root, key.c_str(), name, &type, buf, &size) != ERROR_SUCCESS || type != REG_SZ)
    return std::nullopt;
  return std::string(buf);
}

// The type is checked because a value of another type could also fit into four bytes.
std::optional<DWORD> ReadDword(HKEY root, const std::string& key, const char* name) {
  DWORD value = 0, type = 0, size = sizeof(value);
  if (::SHGetValueA(root, key.c_str(), name, &type, &value, &size) != ERROR_SUCCESS || type != REG_DWORD)
    return std::nullopt;
  return value;
}

// Any failure to open the key counts as absent; a key that does open is closed again when the
// wrapper goes.
bool KeyExists(HKEY root, const std::string& key) {
  kit::unique_hkey h;
  return ::RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, h.put()) == ERROR_SUCCESS;
}

// True for a folder as well as for a file.
bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The uninstall entries that name Tessaly (one, whatever was installed before).
int TessalyEntries() {
  kit::unique_hkey root;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallRoot, 0, KEY_READ, root.put()) != ERROR_SUCCESS) return 0;
  int count = 0;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Set anew on each turn, because the call replaces it with the length of the name it found.
    DWORD len = sizeof(name);
    if (::RegEnumKeyExA(root.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    // Goes by the display name, not the key's name, so an entry left under another key would be
    // counted too.
    if (ReadString(HKEY_LOCAL_MACHINE, std::string(kUninstallRoot) + "\\" + name, "DisplayName") == "Tessaly")
      ++count;
  }
  return count;
}

// Stands for a choice of the user's that OptionKept looks for after an upgrade or uninstall. It
// returns void because ASSERT_EQ leaves the function with a plain return.
void SetOption() {
  kit::unique_hkey key;
  ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, kOptionsKey, key.put()), ERROR_SUCCESS);
  const DWORD one = 1;
  ::RegSetValueExA(key.get(), "Border", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
}

bool OptionKept() {
  // A missing value is nullopt, which never equals 1, so a deleted option counts as not kept.
  return ReadDword(HKEY_CURRENT_USER, kOptionsKey, "Border") == 1u;
}

// What the add-in's registration put under HKEY_CLASSES_ROOT.
struct Registration {
  // Read from the registry while the add-in is installed. Take them before uninstalling:
  // afterwards there is nothing left to tell which keys should be gone.
  std::string clsid, libid;
  std::vector<std::string> keys() const {
    return {"TSY.TSY.1", "TSY.TSY", "CLSID\\" + clsid, "TypeLib\\" + libid};
  }
};

// Each test gets a fresh IDE folder and a spare one to move the install to. Setup and uninstaller
// run as separate processes, and the tests then judge them by the files, the registry and what the
// started IDE dumps.
class Setup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Puts in the host alone; the add-in and package have to come from the setup program under
    // test.
    ASSERT_EQ(install.InstallHost(IDEHOST_PATH), "");
    for (const char* name : {"main.cpp", "Shapes.h"})
      install.dir().File(name,
                         testing_support::ReadFile(NativePath(std::string(EXAMPLES_PATH) + "/" + name)));
  }
  // Looks in both folders, since a test may have moved the install. The entry's key is deleted in
  // any case, so that a failed uninstall can't upset the next test's count.
  void TearDown() override {
    // A test that stopped half way leaves no install behind.
    for (const std::string& folder : {install.root(), other.path()})
      if (FileExists(folder + "\\IDE\\Uninstall Tessaly.exe"))
        testing_support::RunProcessTree("\"" + folder + "\\IDE\\Uninstall Tessaly.exe\" /S /REMOVESETTINGS",
                                        folder);
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  // Returns the exit code. An empty folder leaves out /D, and the setup program has to find the
  // IDE by itself.
  DWORD RunSetup(const std::string& folder) {
    std::string command = "\"" + NativePath(SETUP_PATH) + "\" /S";
    if (!folder.empty()) command += " /D=" + folder;  // unquoted and last, as the setup program wants it
    return testing_support::RunProcessTree(command, install.root());
  }
  // The quiet uninstall command of the uninstall entry, with extra arguments.
  DWORD Uninstall(const std::string& extra = "") {
    const auto command = ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "QuietUninstallString");
    // Not zero, so a missing entry fails the caller's check for success.
    if (!command) return ~0u;
    // The extra text is joined on as it is and must begin with a space, as " /REMOVESETTINGS"
    // does.
    return testing_support::RunProcessTree(*command + extra, install.root());
  }
  // Follows the registration as COM does, from the ProgID to the class and from there to its type
  // library. A step that finds nothing leaves an empty string.
  Registration Registered() const {
    Registration r;
    r.clsid = ReadString(HKEY_CLASSES_ROOT, "TSY.TSY.1\\CLSID", nullptr).value_or("");
    r.libid = ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + r.clsid + "\\TypeLib", nullptr).value_or("");
    return r;
  }
  // idehost.exe started in the install with two files open: its dump.
  testing_support::Dump StartIde(const std::string& name) {
    // The name goes into both the script and the dump, so runs with different names in one test
    // keep their files apart.
    const auto run =
        install.RunScript(name, "open main.cpp\nopen Shapes.h\nwait 300\ndump " + name + "-dump.txt\nquit\n");
    // Kept in the fixture for the caller's checks; the next start replaces both.
    exitCode = run.exitCode;
    log = run.log;
    return testing_support::ParseDump(install.Read(name + "-dump.txt"));
  }
  static int VisibleStrips(const testing_support::Dump& dump) {
    int strips = 0;
    // Adds 1 for each strip on view; hidden ones, such as those of inactive groups, add nothing.
    for (const auto& w : dump.windows) strips += w.cls == "TSY_FolderTab" && w.visible;
    return strips;
  }
  static bool HasButton(const testing_support::Dump& dump) {
    // False both when the command is missing and when it is there without a button.
    for (const auto& c : dump.commands)
      if (c.name == "TSYCommand") return c.button;
    return false;
  }

  testing_support::IdeInstall install;
  testing_support::TempDir other;
  DWORD exitCode = 0;
  std::string log;
};

TEST_F(Setup, InstallsWhereTheIdeLivesAndUninstallsKeepingTheOptions) {
  // The first start records the IDE's folder, which the setup program then installs into.
  install.RunScript("record", "quit\n", "--no-addins");
  ASSERT_EQ(RunSetup(""), 0u);
  const std::string ide = install.ideFolder();
  for (const char* file : {"TSY.dll", "TSYEx.pkg", "Uninstall Tessaly.exe"})
    EXPECT_TRUE(FileExists(ide + "\\" + file)) << file;
  // Quoted because the path has a space in it; the quiet command is the same text followed by "
  // /S".
  const std::string uninstaller = "\"" + ide + "\\Uninstall Tessaly.exe\"";
  const struct {
    const char* name;
    std::string value;
  } strings[] = {{"DisplayName", "Tessaly"},
                 {"DisplayVersion", TSY_VERSION_TEXT},
                 {"Publisher", "The Tessaly developers"},
                 {"DisplayIcon", ide + "\\Uninstall Tessaly.exe,0"},
                 {"UninstallString", uninstaller},
                 {"QuietUninstallString", uninstaller + " /S"}};
  for (const auto& s : strings)
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, s.name), s.value) << s.name;
  // A missing size becomes 0 and fails just as a recorded 0 does.
  EXPECT_GT(ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize").value_or(0), 0u);
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, "NoModify"), 1u);
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, "NoRepair"), 1u);
  const Registration reg = Registered();
  // The library is found through the class, so this also proves that the class was found. With
  // empty ids the key checks after the uninstall would look for the wrong keys.
  ASSERT_FALSE(reg.libid.empty());
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + reg.clsid + "\\InprocServer32", nullptr),
            ide + "\\TSY.dll");

  // The IDE started there shows the strips and the add-in's button, at every start.
  auto dump = StartIde("first");
  EXPECT_EQ(exitCode, 0u) << log;
  EXPECT_NE(log.find("add-in TSY.TSY.1: connected (first time)"), std::string::npos) << log;
  EXPECT_GE(VisibleStrips(dump), 2) << log;
  EXPECT_TRUE(HasButton(dump));
  dump = StartIde("second");
  EXPECT_EQ(exitCode, 0u) << log;
  // The add-in must now be known from the first start; the button has to come back without a
  // first-time connection.
  EXPECT_EQ(log.find("(first time)"), std::string::npos) << log;
  EXPECT_GE(VisibleStrips(dump), 2) << log;
  EXPECT_TRUE(HasButton(dump)) << "the toolbar button is gone at the second start";

  SetOption();
  ASSERT_EQ(Uninstall(), 0u);
  for (const char* file : {"TSY.dll", "TSYEx.pkg", "Uninstall Tessaly.exe"})
    EXPECT_FALSE(FileExists(ide + "\\" + file)) << file;
  // Uses the ids read before the uninstall, as Registered would now find nothing.
  for (const std::string& key : reg.keys()) EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << key;
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kAddInKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_TRUE(OptionKept());

  // Without the add-in the IDE starts plainly, and has forgotten the button.
  dump = StartIde("after");
  EXPECT_EQ(exitCode, 0u) << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  EXPECT_EQ(log.find("TSY"), std::string::npos) << log;
  EXPECT_EQ(VisibleStrips(dump), 0);
  EXPECT_TRUE(dump.commands.empty());
  // The dump shows this run alone; the stored toolbar entry must be gone as well, or a later start
  // could bring the button back.
  EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, "Software\\idehost\\Toolbar", "TSYCommand"));
}

TEST_F(Setup, UpgradeKeepsOptionsAndOneEntryAndRemoveSettingsClearsThem) {
  // The folder given is the root; the files land in its IDE subfolder.
  ASSERT_EQ(RunSetup(install.root()), 0u);
  SetOption();
  // Over the same install, and then into another folder: the first copy goes.
  ASSERT_EQ(RunSetup(install.root()), 0u);
  EXPECT_EQ(TessalyEntries(), 1);
  EXPECT_TRUE(OptionKept());
  ASSERT_EQ(RunSetup(other.path()), 0u);
  EXPECT_EQ(TessalyEntries(), 1);
  EXPECT_TRUE(OptionKept());
  EXPECT_FALSE(FileExists(install.ideFolder() + "\\TSY.dll"));
  EXPECT_TRUE(FileExists(other.path() + "\\IDE\\TSY.dll"));
  // The single entry has to follow the move, or the uninstall below would start a program that is
  // gone.
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"),
            "\"" + other.path() + "\\IDE\\Uninstall Tessaly.exe\"");
  const Registration reg = Registered();
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + reg.clsid + "\\InprocServer32", nullptr),
            other.path() + "\\IDE\\TSY.dll");

  ASSERT_EQ(Uninstall(" /REMOVESETTINGS"), 0u);
  EXPECT_FALSE(FileExists(other.path() + "\\IDE\\TSY.dll"));
  // The parent of the options key, so nothing of the settings may stay behind.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Tessaly"));
  EXPECT_EQ(TessalyEntries(), 0);
}

// What a file handle names: its volume and file index.
std::pair<DWORD, ULONGLONG> FileIdentity(HANDLE file) {
  // Joins the index halves into one number: high 1 and low 2 give 0x100000002. If the query fails
  // for both files, both pairs are {0, 0}, and the check that they differ fails rather than
  // passing unnoticed.
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) return {0, 0};
  return {info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

TEST_F(Setup, AnUpgradeLeavesTheModulesARunningIdeHoldsAndPutsNewFilesInTheirPlace) {
  ASSERT_EQ(RunSetup(install.root()), 0u);
  // Held as the IDE holds the modules it loaded: they may be renamed, not written.
  const std::string names[] = {"TSY.dll", "TSYEx.pkg"};
  // These stay open across the second setup. A handle follows its file through a rename, so
  // afterwards it still names the old module while the path names the new one.
  std::vector<kit::unique_handle> held;
  for (const std::string& name : names) {
    held.emplace_back(::CreateFileA((install.ideFolder() + "\\" + name).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    // CreateFileA reports failure with this value, not with null.
    ASSERT_NE(held.back().get(), INVALID_HANDLE_VALUE) << name;
  }
  ASSERT_EQ(RunSetup(install.root()), 0u);
  for (size_t i = 0; i < held.size(); ++i) {
    const std::string path = install.ideFolder() + "\\" + names[i];
    kit::unique_handle now(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(now.get(), INVALID_HANDLE_VALUE) << names[i];
    // The old file is still open, so its index can't have been given to the new one; equal
    // identities would mean the same file.
    EXPECT_NE(FileIdentity(now.get()), FileIdentity(held[i].get()))
        << names[i] << " was written over in place";
    // The same setup ran twice, so a different size would mean an incomplete copy.
    EXPECT_EQ(::GetFileSize(now.get(), nullptr), ::GetFileSize(held[i].get(), nullptr)) << names[i];
  }
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + Registered().clsid + "\\InprocServer32", nullptr),
            install.ideFolder() + "\\TSY.dll");
}

}  // namespace
