// The setup program as a user runs it: silently into the folder of a fresh idehost.exe,
// the IDE started there, an install over it, and the uninstaller named by the uninstall
// entry, with and without the user's options; and what it must refuse or undo: files held
// by other programs, a failed registration, the IDE running, an older version, folders
// that are not the IDE's, and the uninstall commands' end and exit code.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "dialogs/ProductInfo.h"
#include "kit/Handles.h"
#include "kit/Strings.h"
#include "support/IdeProcess.h"

namespace {

using testing_support::NativePath;

constexpr char kUninstallRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessaly";
constexpr char kAddInKey[] = "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1";
constexpr char kOptionsKey[] = "Software\\Tessaly\\Tab Windows\\FileTab";
// Another user's AddIns entry: that of the default profile, a hive Wine keeps loaded.
constexpr char kOtherUsersAddInKey[] = ".DEFAULT\\Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1";

void SetOtherUsersEntry(const std::string& filename) {
  ::SHSetValueA(HKEY_USERS, kOtherUsersAddInKey, "Filename", REG_SZ, filename.c_str(),
                DWORD(filename.size() + 1));
}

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

constexpr const char* kInstalledFiles[] = {"TSY.dll", "TSYEx.pkg", "Uninstall Tessaly.exe"};

// Every value of a key as text, by name.
std::map<std::string, std::string> Values(HKEY root, const std::string& path) {
  std::map<std::string, std::string> values;
  kit::unique_hkey key;
  if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return values;
  for (DWORD i = 0;; ++i) {
    char name[256], data[2048] = {};
    DWORD nameLen = sizeof(name), type = 0, size = sizeof(data) - 1;
    if (::RegEnumValueA(key.get(), i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
        ERROR_SUCCESS)
      break;
    values[name] = type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(data)) : std::string(data);
  }
  return values;
}

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Which file a name leads to and how it was last written: a file replaced or written over
// shows a change.
struct FileState {
  ULONGLONG index = 0, written = 0, size = 0;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path) {
  kit::unique_handle file(::CreateFileA(path.c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (file.get() == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file.get(), &info)) return {};
  return {(ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
          (ULONGLONG{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime,
          (ULONGLONG{info.nFileSizeHigh} << 32) | info.nFileSizeLow};
}

// Everything an install is: the files of its folder, its uninstall entry and the file the
// add-in's registration names.
struct InstallState {
  std::vector<std::string> names;
  std::vector<FileState> files;
  std::map<std::string, std::string> entry;
  std::optional<std::string> server;
  bool operator==(const InstallState&) const = default;
};

std::optional<std::string> RegisteredServer() {
  const auto clsid = ReadString(HKEY_CLASSES_ROOT, "TSY.TSY.1\\CLSID", nullptr);
  if (!clsid) return std::nullopt;
  return ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + *clsid + "\\InprocServer32", nullptr);
}

InstallState StateOfInstall(const std::string& ideFolder) {
  InstallState state{
      FolderNames(ideFolder), {}, Values(HKEY_LOCAL_MACHINE, kUninstallKey), RegisteredServer()};
  for (const char* name : kInstalledFiles) state.files.push_back(StateOf(ideFolder + "\\" + name));
  return state;
}

void PrintTo(const InstallState& s, std::ostream* os) {
  *os << "files:";
  for (const auto& n : s.names) *os << " " << n;
  *os << "; server " << s.server.value_or("(none)") << "; entry:";
  for (const auto& [name, value] : s.entry) *os << " " << name << "=" << value;
}

// A file held open as another program holds it: for reading, sharing what share allows.
kit::unique_handle Hold(const std::string& path, DWORD share) {
  return kit::unique_handle(
      ::CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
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

BOOL CALLBACK FirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  *reinterpret_cast<LPSTR*>(found) = name;
  return FALSE;
}

// The images of a program's first icon, as bytes.
std::vector<std::string> IconImages(const std::string& program) {
  std::vector<std::string> images;
  kit::unique_hmodule module(::LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return images;
  LPSTR group = nullptr;  // (an integer identifier: the setup runtime names none)
  ::EnumResourceNamesA(module.get(), RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&group));
  const auto bytes = [&](LPCSTR name, LPCSTR type) {
    HRSRC res = ::FindResourceA(module.get(), name, type);
    HGLOBAL data = res ? ::LoadResource(module.get(), res) : nullptr;
    return data ? std::string(static_cast<const char*>(::LockResource(data)),
                              ::SizeofResource(module.get(), res))
                : std::string();
  };
  const std::string dir = group ? bytes(group, RT_GROUP_ICON) : "";
  // A header of three WORDs, then 14-byte entries whose last WORD is the image's identifier.
  for (size_t at = 6; at + 14 <= dir.size(); at += 14) {
    const WORD id = *reinterpret_cast<const WORD*>(dir.data() + at + 12);
    images.push_back(bytes(MAKEINTRESOURCEA(id), RT_ICON));
  }
  std::sort(images.begin(), images.end());
  return images;
}

// The images of an icon file.
std::vector<std::string> IconFileImages(const std::string& path) {
  const std::string file = testing_support::ReadFile(path);
  std::vector<std::string> images;
  // A header of three WORDs, then 16-byte entries: size in bytes at 8, offset at 12.
  for (size_t at = 6; file.size() >= 6 && at + 16 <= file.size() &&
                      images.size() < *reinterpret_cast<const WORD*>(file.data() + 4);
       at += 16) {
    const DWORD size = *reinterpret_cast<const DWORD*>(file.data() + at + 8);
    const DWORD offset = *reinterpret_cast<const DWORD*>(file.data() + at + 12);
    images.push_back(file.substr(offset, size));
  }
  std::sort(images.begin(), images.end());
  return images;
}

class Setup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install.InstallHost(IDEHOST_PATH), "");
    for (const char* name : {"main.cpp", "Shapes.h"})
      install.dir().File(name,
                         testing_support::ReadFile(NativePath(std::string(EXAMPLES_PATH) + "/" + name)));
  }
  void TearDown() override {
    StopIde();
    // A test that stopped half way leaves no install behind.
    for (const std::string& folder : {install.root(), other.path()})
      if (FileExists(folder + "\\IDE\\Uninstall Tessaly.exe"))
        testing_support::RunProcessTree("\"" + folder + "\\IDE\\Uninstall Tessaly.exe\" /S /REMOVESETTINGS",
                                        folder);
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    ::SHDeleteKeyA(HKEY_USERS, kOtherUsersAddInKey);
  }

  DWORD RunSetup(const std::string& folder, const std::string& options = "") {
    std::string command = "\"" + NativePath(SETUP_PATH) + "\" /S " + options;
    if (!folder.empty()) command += " /D=" + folder;  // unquoted and last
    return testing_support::RunProcessTree(command, install.root());
  }
  // The quiet uninstall command of the uninstall entry, with extra options before its
  // last argument (the folder it runs in).
  static std::string QuietUninstall(const std::string& extra = "") {
    auto command = ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "QuietUninstallString").value_or("");
    const size_t last = command.rfind(" _?=");
    return command.insert(last == std::string::npos ? command.size() : last, extra);
  }
  // Runs it, and whatever it leaves to finish as it ends.
  DWORD Uninstall(const std::string& extra = "") {
    const std::string command = QuietUninstall(extra);
    return command.empty() ? ~0u : testing_support::RunProcessTree(command, install.root());
  }
  // A second IDE folder, holding the IDE's program.
  void AddIdeTo(const std::string& folder) {
    ASSERT_TRUE(::CopyFileA(NativePath(IDEHOST_PATH).c_str(), (folder + "\\idehost.exe").c_str(), FALSE));
  }
  // idehost.exe running in the install until StopIde: its add-in (if any) connected.
  void StartIdeInBackground() {
    install.dir().File("idle.txt", "dump idle-dump.txt\nwait 60000\nquit\n");
    ::DeleteFileA((install.root() + "\\idle-dump.txt").c_str());
    std::string command = "\"" + install.root() + "\\idehost.exe\" --script idle.txt --log idle.log";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 install.root().c_str(), &si, &pi));
    ::CloseHandle(pi.hThread);
    ide.reset(pi.hProcess);
    for (int i = 0; i < 600 && !FileExists(install.root() + "\\idle-dump.txt"); ++i) ::Sleep(50);
    ASSERT_TRUE(FileExists(install.root() + "\\idle-dump.txt")) << install.Read("idle.log");
  }
  void StopIde() {
    if (!ide) return;
    if (HWND frame = ::FindWindowA("IdeHost_MainFrame", nullptr)) ::PostMessageA(frame, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(ide.get(), 20000) != WAIT_OBJECT_0) ::TerminateProcess(ide.get(), 99);
    ::WaitForSingleObject(ide.get(), 5000);
    ide.reset();
  }
  std::string Log() const { return install.Read("setup.log"); }
  std::string LogOption() const { return "/LOG=" + install.root() + "\\setup.log"; }
  Registration Registered() const {
    Registration r;
    r.clsid = ReadString(HKEY_CLASSES_ROOT, "TSY.TSY.1\\CLSID", nullptr).value_or("");
    r.libid = ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + r.clsid + "\\TypeLib", nullptr).value_or("");
    return r;
  }
  // idehost.exe started in the install with two files open: its dump.
  testing_support::Dump StartIde(const std::string& name) {
    const auto run =
        install.RunScript(name, "open main.cpp\nopen Shapes.h\nwait 300\ndump " + name + "-dump.txt\nquit\n");
    exitCode = run.exitCode;
    log = run.log;
    return testing_support::ParseDump(install.Read(name + "-dump.txt"));
  }
  static int VisibleStrips(const testing_support::Dump& dump) {
    int strips = 0;
    for (const auto& w : dump.windows) strips += w.cls == "TSY_FolderTab" && w.visible;
    return strips;
  }
  static bool HasButton(const testing_support::Dump& dump) {
    for (const auto& c : dump.commands)
      if (c.name == "TSYCommand") return c.button;
    return false;
  }

  testing_support::IdeInstall install;
  testing_support::TempDir other;
  kit::unique_handle ide;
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
  const std::string uninstaller = "\"" + ide + "\\Uninstall Tessaly.exe\"";
  SYSTEMTIME today{};
  ::GetLocalTime(&today);
  char date[16];
  ::wsprintfA(date, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
  const struct {
    const char* name;
    std::string value;
  } strings[] = {{"DisplayName", "Tessaly"},
                 {"DisplayVersion", TSY_VERSION_TEXT},
                 {"Publisher", "The Tessaly developers"},
                 {"DisplayIcon", ide + "\\Uninstall Tessaly.exe,0"},
                 {"InstallLocation", ide},
                 {"InstallDate", date},
                 {"URLInfoAbout", product::kWebAddress},
                 {"UninstallString", uninstaller + " _?=" + ide},
                 {"QuietUninstallString", uninstaller + " /S _?=" + ide}};
  for (const auto& s : strings)
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, s.name), s.value) << s.name;
  const int version[] = {TSY_VERSION_NUMBERS};
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, "VersionMajor"), DWORD(version[0]));
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, "VersionMinor"), DWORD(version[1]));
  ULONGLONG bytes = 0;
  for (const char* file : kInstalledFiles) bytes += StateOf(ide + "\\" + file).size;
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize"), DWORD((bytes + 1023) / 1024));
  // The product's icon, for the setup program, the uninstaller and so the entry.
  const auto icon = IconFileImages(NativePath(ICON_PATH));
  ASSERT_EQ(icon.size(), 3u);
  EXPECT_EQ(IconImages(NativePath(SETUP_PATH)), icon);
  EXPECT_EQ(IconImages(ide + "\\Uninstall Tessaly.exe"), icon);
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, "NoModify"), 1u);
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, "NoRepair"), 1u);
  const Registration reg = Registered();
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
  EXPECT_EQ(log.find("(first time)"), std::string::npos) << log;
  EXPECT_GE(VisibleStrips(dump), 2) << log;
  EXPECT_TRUE(HasButton(dump)) << "the toolbar button is gone at the second start";

  SetOption();
  SetOtherUsersEntry(ide + "\\TSY.dll");
  ASSERT_EQ(Uninstall(), 0u);
  EXPECT_FALSE(KeyExists(HKEY_USERS, kOtherUsersAddInKey)) << "another signed-in user's entry is left";
  for (const char* file : {"TSY.dll", "TSYEx.pkg", "Uninstall Tessaly.exe"})
    EXPECT_FALSE(FileExists(ide + "\\" + file)) << file;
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
  EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, "Software\\idehost\\Toolbar", "TSYCommand"));
}

TEST_F(Setup, UpgradeKeepsOptionsAndOneEntryAndRemoveSettingsClearsThem) {
  AddIdeTo(other.path());
  ASSERT_EQ(RunSetup(install.root()), 0u);
  SetOption();
  // Over the same install, and then into another folder: the first copy goes.
  ASSERT_EQ(RunSetup(install.root()), 0u);
  EXPECT_EQ(TessalyEntries(), 1);
  EXPECT_TRUE(OptionKept());
  ASSERT_EQ(RunSetup(other.path()), 0u);
  EXPECT_EQ(TessalyEntries(), 1);
  EXPECT_TRUE(OptionKept());
  EXPECT_FALSE(FileExists(install.ideFolder())) << "the earlier copy's folder is left";
  EXPECT_TRUE(FileExists(other.path() + "\\IDE\\TSY.dll"));
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation"), other.path() + "\\IDE");
  const Registration reg = Registered();
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + reg.clsid + "\\InprocServer32", nullptr),
            other.path() + "\\IDE\\TSY.dll");

  SetOtherUsersEntry("C:\\Elsewhere\\IDE\\TSY.dll");
  ASSERT_EQ(Uninstall(" /REMOVESETTINGS"), 0u);
  EXPECT_TRUE(KeyExists(HKEY_USERS, kOtherUsersAddInKey)) << "an entry naming another copy is removed";
  EXPECT_FALSE(FileExists(other.path() + "\\IDE\\TSY.dll"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Tessaly"));
  EXPECT_EQ(TessalyEntries(), 0);
}

// A held file: the earlier install stays exactly as it was, whichever file it is and however
// it is held, and nothing of the new one is left beside it.
TEST_F(Setup, AFileThatCannotBeReplacedLeavesTheEarlierInstallAsItWas) {
  ASSERT_EQ(RunSetup(install.root()), 0u);
  // An earlier version, as its entry says.
  ::SHSetValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion", REG_SZ, "2.2.9", 6);
  const struct {
    const char* file;
    DWORD share;
    DWORD exitCode;
    const char* why;
  } cases[] = {
      {"TSY.dll", FILE_SHARE_READ, 3, "held for reading, as a virus scanner holds it"},
      {"TSYEx.pkg", FILE_SHARE_READ | FILE_SHARE_DELETE, 3, "held as the IDE holds a module it loaded"},
      {"Uninstall Tessaly.exe", FILE_SHARE_READ, 2, "not a module: found only when it is to be replaced"},
  };
  for (const auto& c : cases) {
    const InstallState before = StateOfInstall(install.ideFolder());
    {
      const auto held = Hold(install.ideFolder() + "\\" + c.file, c.share);
      ASSERT_NE(held.get(), INVALID_HANDLE_VALUE) << c.file;
      EXPECT_EQ(RunSetup(install.root(), LogOption()), c.exitCode) << c.file << ", " << c.why << "\n"
                                                                   << Log();
    }
    EXPECT_EQ(StateOfInstall(install.ideFolder()), before) << c.file << ", " << c.why << "\n" << Log();
  }
  EXPECT_NE(Log().find("(exit code 2)"), std::string::npos) << Log();
}

// Registration refused: TSY.TSY as a volatile key, under which no lasting subkey can be made.
void MakeTheRegistrationFail() {
  const auto clsid = ReadString(HKEY_CLASSES_ROOT, "TSY.TSY\\CLSID", nullptr).value_or("");
  ::SHDeleteKeyA(HKEY_CLASSES_ROOT, "TSY.TSY");
  kit::unique_hkey key, sub;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CLASSES_ROOT, "TSY.TSY", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegCreateKeyExA(key.get(), "CLSID", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              sub.put(), nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExA(sub.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                   DWORD(clsid.size() + 1));
}

// An install into another folder that fails keeps the earlier one working: its files, its
// registration and its entry, and the IDE started there loads the add-in.
TEST_F(Setup, AFailedInstallIntoAnotherFolderKeepsTheEarlierOneWorking) {
  AddIdeTo(other.path());
  ASSERT_EQ(RunSetup(install.root()), 0u);
  const InstallState before = StateOfInstall(install.ideFolder());
  ASSERT_EQ(before.server, install.ideFolder() + "\\TSY.dll");
  {
    // A file left there by someone else, held.
    ASSERT_TRUE(::CreateDirectoryA((other.path() + "\\IDE").c_str(), nullptr));
    other.File("IDE\\Uninstall Tessaly.exe", "stale");
    const auto held = Hold(other.path() + "\\IDE\\Uninstall Tessaly.exe", FILE_SHARE_READ);
    EXPECT_EQ(RunSetup(other.path()), 2u);
    EXPECT_EQ(StateOfInstall(install.ideFolder()), before);
    EXPECT_EQ(FolderNames(other.path() + "\\IDE"), std::vector<std::string>{"Uninstall Tessaly.exe"});
  }
  ::DeleteFileA((other.path() + "\\IDE\\Uninstall Tessaly.exe").c_str());
  ::RemoveDirectoryA((other.path() + "\\IDE").c_str());

  MakeTheRegistrationFail();
  EXPECT_EQ(RunSetup(other.path(), LogOption()), 2u) << Log();
  EXPECT_NE(Log().find("could not be registered"), std::string::npos) << Log();
  EXPECT_EQ(StateOfInstall(install.ideFolder()), before);
  EXPECT_FALSE(FileExists(other.path() + "\\IDE"));

  const auto dump = StartIde("kept");
  EXPECT_EQ(exitCode, 0u) << log;
  EXPECT_NE(log.find("add-in TSY.TSY.1: connected"), std::string::npos) << log;
  EXPECT_GE(VisibleStrips(dump), 2) << log;
}

// Once the new copy works, an earlier copy's file that cannot be deleted goes at the next
// restart, and the exit code says so.
TEST_F(Setup, AnEarlierCopyInUseIsRemovedAtTheNextRestart) {
  AddIdeTo(other.path());
  ASSERT_EQ(RunSetup(install.root()), 0u);
  {
    const auto held = Hold(install.ideFolder() + "\\Uninstall Tessaly.exe", FILE_SHARE_READ);
    EXPECT_EQ(RunSetup(other.path(), LogOption()), 3010u) << Log();
  }
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation"), other.path() + "\\IDE");
  EXPECT_EQ(RegisteredServer(), other.path() + "\\IDE\\TSY.dll");
  EXPECT_EQ(FolderNames(install.ideFolder()), std::vector<std::string>{"Uninstall Tessaly.exe"});
  char pending[8192] = {};
  DWORD type = 0, size = sizeof(pending) - 2;
  ::SHGetValueA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager",
                "PendingFileRenameOperations", &type, pending, &size);
  std::string names;
  // Pairs of names, the second empty for a deletion.
  for (size_t at = 0; at < size; at += std::strlen(pending + at) + 1)
    names += std::string(pending + at) + "\n";
  EXPECT_NE(names.find(install.ideFolder() + "\\Uninstall Tessaly.exe"), std::string::npos)
      << install.ideFolder() << " in\n"
      << names;
  ::DeleteFileA((install.ideFolder() + "\\Uninstall Tessaly.exe").c_str());
  ::RemoveDirectoryA(install.ideFolder().c_str());
}

// With the IDE running neither setup nor the uninstaller changes anything, and each says why
// in its exit code.
TEST_F(Setup, TheRunningIdeStopsSetupAndTheUninstaller) {
  StartIdeInBackground();
  EXPECT_EQ(RunSetup(install.root()), 3u);
  EXPECT_FALSE(FileExists(install.ideFolder()));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  StopIde();

  ASSERT_EQ(RunSetup(install.root()), 0u);
  StartIdeInBackground();
  EXPECT_NE(install.Read("idle.log").find("add-in TSY.TSY.1: connected"), std::string::npos)
      << install.Read("idle.log");
  const InstallState before = StateOfInstall(install.ideFolder());
  EXPECT_EQ(RunSetup(install.root()), 3u);
  EXPECT_EQ(StateOfInstall(install.ideFolder()), before);
  EXPECT_EQ(Uninstall(), 3u);
  EXPECT_EQ(StateOfInstall(install.ideFolder()), before);
  StopIde();
  EXPECT_EQ(Uninstall(), 0u);
  EXPECT_FALSE(FileExists(install.ideFolder()));
}

// An installed version newer than the setup program's is kept unless asked.
TEST_F(Setup, AnOlderVersionDoesNotReplaceANewerOneUnlessAsked) {
  ASSERT_EQ(RunSetup(install.root()), 0u);
  const struct {
    const char* installed;
    const char* options;
    DWORD exitCode;
  } cases[] = {
      {"99.0", "", 4},
      {"2.10", "", 4},  // by number, not as text
      {"2.2.9", "", 0},
      {"99.0", "/DOWNGRADE", 0},
  };
  for (const auto& c : cases) {
    ::SHSetValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion", REG_SZ, c.installed,
                  DWORD(std::strlen(c.installed) + 1));
    const InstallState before = StateOfInstall(install.ideFolder());
    EXPECT_EQ(RunSetup(install.root(), c.options), c.exitCode) << c.installed << " " << c.options;
    if (c.exitCode != 0)
      EXPECT_EQ(StateOfInstall(install.ideFolder()), before) << c.installed;
    else
      EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion"), TSY_VERSION_TEXT);
  }
}

// The wide path of a folder below the test's own, made with idehost.exe in it.
std::wstring MakeIdeFolderW(const std::string& root, const std::wstring& below) {
  std::wstring path = kit::Widen(root);
  for (size_t start = 0; start < below.size();) {
    size_t end = below.find(L'\\', start + 1);
    path += below.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    ::CreateDirectoryW(path.c_str(), nullptr);
    start = end == std::wstring::npos ? below.size() : end;
  }
  ::CopyFileW(kit::Widen(NativePath(IDEHOST_PATH)).c_str(), (path + L"\\idehost.exe").c_str(), FALSE);
  return path;
}

// The folder asked for is the IDE's, or nothing happens: not the IDE's folder, one outside
// the ANSI code page, and /D= with blanks quoted whole or not. Every run logs its exit code.
TEST_F(Setup, InstallsIntoTheIdeFolderAskedForOrNowhere) {
  // A run that missed the folder asked for would install here, where the IDE lives.
  install.RunScript("record", "quit\n", "--no-addins");
  const std::wstring setup = L"\"" + kit::Widen(NativePath(SETUP_PATH)) + L"\" /S " + kit::Widen(LogOption());
  const std::wstring notAnsi =
      L"\\\u041c\u043e\u0438 \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b\\"
      L"\u0420\u0435\u0434\u0430\u043a\u0442\u043e\u0440";
  const std::wstring blanks = L"\\Mes Outils\\\u00c9diteur \u00dc";
  const std::wstring ansi = MakeIdeFolderW(install.root(), blanks);
  const struct {
    std::wstring folder, argument;
    DWORD exitCode;
  } cases[] = {
      {kit::Widen(other.path()), L"/D=" + kit::Widen(other.path()), 5},
      {MakeIdeFolderW(install.root(), notAnsi), L"/D=" + kit::Widen(install.root()) + notAnsi, 6},
      {ansi, L"\"/D=" + ansi + L"\"", 0},
      {ansi, L"/D=" + ansi, 0},
  };
  for (const auto& c : cases) {
    const std::string name = kit::Narrow(c.argument);
    EXPECT_EQ(testing_support::RunProcessTree(setup + L" " + c.argument, kit::Widen(install.root())),
              c.exitCode)
        << name << "\n"
        << Log();
    EXPECT_NE(Log().find("(exit code " + std::to_string(c.exitCode) + ")"), std::string::npos) << Log();
    EXPECT_FALSE(FileExists(install.ideFolder())) << name << " installed where the IDE recorded itself";
    const bool installed =
        ::GetFileAttributesW((c.folder + L"\\IDE\\TSY.dll").c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_EQ(installed, c.exitCode == 0) << name;
    if (c.exitCode == 0) {
      EXPECT_EQ(RegisteredServer(), kit::Narrow(c.folder) + "\\IDE\\TSY.dll");
      ASSERT_EQ(Uninstall(), 0u);
    } else {
      EXPECT_FALSE(RegisteredServer()) << name;
      EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey)) << name;
      EXPECT_EQ(::GetFileAttributesW((c.folder + L"\\IDE").c_str()), INVALID_FILE_ATTRIBUTES) << name;
    }
  }
  // (a name outside the code page is more than TempDir's clean-up can remove)
  const std::wstring folder = kit::Widen(install.root()) + notAnsi;
  ::DeleteFileW((folder + L"\\idehost.exe").c_str());
  ::RemoveDirectoryW(folder.c_str());
  ::RemoveDirectoryW(folder.substr(0, folder.rfind(L'\\')).c_str());
}

// A caller that waits on the uninstall command sees it end when its work is done, with its
// real exit code.
TEST_F(Setup, TheQuietUninstallCommandEndsWhenItsWorkIsDone) {
  ASSERT_EQ(RunSetup(install.root()), 0u);
  const InstallState before = StateOfInstall(install.ideFolder());
  {
    const auto held = Hold(install.ideFolder() + "\\TSY.dll", FILE_SHARE_READ);
    EXPECT_EQ(testing_support::RunProcess(QuietUninstall(), install.root()), 3u);
  }
  EXPECT_EQ(StateOfInstall(install.ideFolder()), before);
  EXPECT_EQ(testing_support::RunProcess(QuietUninstall(), install.root()), 0u);
  // Only the uninstaller's own file, which cannot go while it runs, goes after it ended.
  EXPECT_EQ(FolderNames(install.ideFolder()), std::vector<std::string>{"Uninstall Tessaly.exe"})
      << "still there when the command ended";
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(RegisteredServer());
  for (int i = 0; i < 200 && FileExists(install.ideFolder()); ++i) ::Sleep(50);
  EXPECT_FALSE(FileExists(install.ideFolder()));
}

// The wizards as a user clicks through them: a program started without /S, its windows
// found by process, buttons clicked by posting BM_CLICK (a sent one would wait for the
// question it opens).
class Wizard {
 public:
  explicit Wizard(std::string commandLine, const std::string& dir) {
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si,
                          &pi))
      return;
    ::CloseHandle(pi.hThread);
    process_.reset(pi.hProcess);
    pid_ = pi.dwProcessId;
  }
  ~Wizard() {
    if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT)
      ::TerminateProcess(process_.get(), 99);
  }
  // The program's shown top-level windows.
  std::vector<HWND> Windows() const {
    std::vector<HWND> found;
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      DWORD pid = 0;
      ::GetWindowThreadProcessId(w, &pid);
      if (pid == pid_ && ::IsWindowVisible(w)) found.push_back(w);
    }
    return found;
  }
  // The shown windows inside a window, depth first.
  static void ShownDescendants(HWND w, std::vector<HWND>& out) {
    for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      if (::IsWindowVisible(c)) {
        out.push_back(c);
        ShownDescendants(c, out);
      }
  }
  // The shown texts of a window and its children, one a line.
  static std::string Texts(HWND w) {
    std::vector<HWND> shown{w};
    ShownDescendants(w, shown);
    std::string texts;
    for (HWND c : shown) texts += kit::GetWindowTextString(c) + "\n";
    return texts;
  }
  // Every window inside, shown or not, with its class and identifier: for failure messages.
  static std::string Tree(HWND w, int depth = 0) {
    std::string out;
    for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      out += std::string(depth * 2, ' ') + kit::GetClassNameString(c) + " " +
             std::to_string(::GetDlgCtrlID(c)) + (::IsWindowVisible(c) ? " shown \"" : " hidden \"") +
             kit::GetWindowTextString(c) + "\"\n" + Tree(c, depth + 1);
    return out;
  }
  // Waits until a shown window of the program holds the text: that window, or null.
  HWND WaitForText(const std::string& text) const {
    for (int i = 0; i < 300; ++i) {
      for (HWND w : Windows())
        if (Texts(w).find(text) != std::string::npos) return w;
      ::Sleep(50);
    }
    return nullptr;
  }
  // Waits until a question or dialog has gone.
  static bool WaitGone(HWND w) {
    for (int i = 0; i < 200 && ::IsWindow(w) && ::IsWindowVisible(w); ++i) ::Sleep(50);
    return !::IsWindow(w) || !::IsWindowVisible(w);
  }
  // Clicks the shown, enabled button of that identifier inside the window, waiting for it a
  // while: a page's text can show before its buttons are enabled.
  static bool Click(HWND window, int id) {
    for (int i = 0; i < 100; ++i) {
      std::vector<HWND> shown;
      ShownDescendants(window, shown);
      for (HWND c : shown)
        if (::GetDlgCtrlID(c) == id && ::IsWindowEnabled(c)) return ::PostMessageA(c, BM_CLICK, 0, 0);
      ::Sleep(50);
    }
    return false;
  }
  DWORD Wait() const {
    DWORD code = ~0u;
    if (process_ && ::WaitForSingleObject(process_.get(), 30000) == WAIT_OBJECT_0)
      ::GetExitCodeProcess(process_.get(), &code);
    return code;
  }
  bool Running() const { return process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

 private:
  kit::unique_handle process_;
  DWORD pid_ = 0;
};

// What the pages say, Cancel asking first, a folder without the IDE refused on its page,
// the Browse dialog's question, Retry once the IDE is closed, and the uninstaller's
// components page without a "Space required" line. (The component's description shows
// under the real pointer only, which moving the cursor here did not bring about reliably.)
TEST_F(Setup, TheWizardsSayWhatTheyDoAndAskBeforeQuitting) {
  Wizard setup("\"" + NativePath(SETUP_PATH) + "\" /D=" + install.root(), install.root());
  HWND wizard = setup.WaitForText("for every user of this computer");
  ASSERT_TRUE(wizard) << "no welcome page";
  EXPECT_NE(Wizard::Texts(wizard).find("Close the IDE"), std::string::npos) << Wizard::Texts(wizard);

  ASSERT_TRUE(Wizard::Click(wizard, IDCANCEL));
  HWND question = setup.WaitForText("Quit the setup of Tessaly");
  ASSERT_TRUE(question) << "Cancel did not ask";
  ASSERT_TRUE(Wizard::Click(question, IDNO));
  ASSERT_TRUE(Wizard::WaitGone(question));
  EXPECT_TRUE(setup.Running()) << "No to the question quit";

  ASSERT_TRUE(Wizard::Click(wizard, IDOK));  // Next
  ASSERT_TRUE(setup.WaitForText("The IDE's folder")) << Wizard::Texts(wizard);
  // A folder without the IDE's program is refused on the page itself.
  std::vector<HWND> shown;
  Wizard::ShownDescendants(wizard, shown);
  HWND folder = nullptr;
  for (HWND c : shown)
    if (::GetDlgCtrlID(c) == 1019) folder = c;  // the folder's edit box
  ASSERT_TRUE(folder);
  ::SendMessageA(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(other.path().c_str()));
  ASSERT_TRUE(Wizard::Click(wizard, IDOK));  // Next
  HWND refused = setup.WaitForText("does not hold the IDE's program");
  ASSERT_TRUE(refused) << "a folder without the IDE was taken";
  ASSERT_TRUE(Wizard::Click(refused, IDOK));
  ASSERT_TRUE(Wizard::WaitGone(refused));
  ASSERT_TRUE(setup.WaitForText("The IDE's folder")) << "the directory page was left";
  ::SendMessageA(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(install.root().c_str()));

  ASSERT_TRUE(Wizard::Click(wizard, 1001));  // Browse...
  HWND browse = setup.WaitForText("Select the IDE's folder, the one that holds idehost.exe");
  ASSERT_TRUE(browse) << "the Browse dialog does not ask for the IDE's folder";
  ASSERT_TRUE(Wizard::Click(browse, IDCANCEL));
  ASSERT_TRUE(Wizard::WaitGone(browse));

  // With the IDE running it asks for it to be closed, and goes on at Retry once it is.
  StartIdeInBackground();
  ASSERT_TRUE(Wizard::Click(wizard, IDOK));            // Install
  HWND retry = setup.WaitForText("then click Retry");  // (the progress page logs the first line)
  ASSERT_TRUE(retry) << "no question with the IDE running";
  StopIde();
  ASSERT_TRUE(Wizard::Click(retry, IDRETRY));
  ASSERT_TRUE(setup.WaitForText("Start the IDE")) << "no finish page: " << Wizard::Texts(wizard);
  ASSERT_TRUE(Wizard::Click(wizard, IDOK));  // Finish
  EXPECT_EQ(setup.Wait(), 0u);
  EXPECT_TRUE(FileExists(install.ideFolder() + "\\TSY.dll"));

  const auto command = ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString");
  ASSERT_TRUE(command);
  Wizard uninstall(*command, install.root());
  HWND un = uninstall.WaitForText("Uninstall Tessaly");
  ASSERT_TRUE(un);
  ASSERT_TRUE(Wizard::Click(un, IDOK));  // Next, from the confirmation
  ASSERT_TRUE(uninstall.WaitForText("Select components to uninstall")) << Wizard::Texts(un);
  EXPECT_EQ(Wizard::Texts(un).find("Space required"), std::string::npos) << Wizard::Tree(un);
  ASSERT_TRUE(Wizard::Click(un, IDOK));  // Uninstall
  ASSERT_TRUE(uninstall.WaitForText("Completed")) << Wizard::Texts(un);
  ASSERT_TRUE(Wizard::Click(un, IDOK));  // Close
  EXPECT_EQ(uninstall.Wait(), 0u);
  EXPECT_FALSE(FileExists(install.ideFolder() + "\\TSY.dll"));
}

}  // namespace
