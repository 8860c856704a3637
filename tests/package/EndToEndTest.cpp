// The whole start-up as a user has it: idehost.exe beside an IDE folder holding the
// package and the add-in, the add-in registered with regsvr32, the IDE started.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "RegistryRead.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace {

std::string Native(std::string p) {
  for (char& c : p)
    if (c == '/') c = '\\';
  return p[0] == '\\' ? "Z:" + p : p;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs a command line and returns its exit code (or ~0 when it could not run in time).
DWORD RunProcess(std::string cmd, const std::string& dir) {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
    return ~0u;
  kit::unique_handle process(pi.hProcess), thread(pi.hThread);
  if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
    ::TerminateProcess(pi.hProcess, 99);
    return ~0u;
  }
  DWORD code = ~0u;
  ::GetExitCodeProcess(pi.hProcess, &code);
  return code;
}

struct DumpWindow {
  int depth = 0;
  std::string cls;
  int x = 0, y = 0, cx = 0, cy = 0;
  bool visible = false;
};

// "window DEPTH CLASS "TEXT" LEFT TOP WIDTH HEIGHT visible|hidden"
std::vector<DumpWindow> Windows(const std::string& dump) {
  std::vector<DumpWindow> out;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("window ", 0) != 0) continue;
    DumpWindow w;
    std::istringstream head(line.substr(7));
    head >> w.depth >> w.cls;
    size_t close = line.rfind('"');
    std::istringstream tail(line.substr(close + 1));
    std::string shown;
    tail >> w.x >> w.y >> w.cx >> w.cy >> shown;
    w.visible = shown == "visible";
    out.push_back(w);
  }
  return out;
}

const DumpWindow* Find(const std::vector<DumpWindow>& windows, const std::string& cls,
                       bool visibleOnly = true) {
  for (const auto& w : windows)
    if (w.depth == 1 && w.cls == cls && (w.visible || !visibleOnly)) return &w;
  return nullptr;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path();
    ide = root + "\\IDE";
    ::CreateDirectoryA(ide.c_str(), nullptr);
    ASSERT_TRUE(::CopyFileA(Native(IDEHOST_PATH).c_str(), (root + "\\idehost.exe").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(Native(TSY_DLL_PATH).c_str(), (ide + "\\TSY.dll").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(Native(TSYEX_PATH).c_str(), (ide + "\\TSYEx.pkg").c_str(), FALSE));
    for (const char* name : {"main.cpp", "Shapes.h", "App.rc"})
      dir.File(name, ReadAll(Native(std::string(EXAMPLES_PATH) + "/" + name)));
    ForgetEverything();
  }
  void TearDown() override {
    RunProcess("regsvr32.exe /u /s \"" + ide + "\\TSY.dll\"", root);
    ForgetEverything();
  }
  // What the start-up writes in the real registry (the programs run outside any sandbox).
  static void ForgetEverything() {
    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tessaly");
    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1");
    kit::unique_hkey loaded;
    if (::RegOpenKeyA(HKEY_CURRENT_USER, "Software\\idehost\\AddIns", loaded.put()) == ERROR_SUCCESS)
      ::RegDeleteValueA(loaded.get(), "TSY.TSY.1");
  }
  std::string RunIde(const std::string& options, const std::string& dumpName) {
    dir.File("script.txt",
             "open main.cpp\nopen Shapes.h\nopen App.rc\nwait 300\ndump " + dumpName + "\nquit\n");
    log = root + "\\log-" + dumpName;
    exitCode = RunProcess(
        "\"" + root + "\\idehost.exe\" " + options + " --script script.txt --log \"" + log + "\"", root);
    return ReadAll(root + "\\" + dumpName);
  }

  testing_support::TempDir dir;
  std::string root, ide, log;
  DWORD exitCode = 0;
};

TEST_F(EndToEnd, RegisteredAddInConnectsAndPlacesItsStrips) {
  ASSERT_EQ(RunProcess("regsvr32.exe /s \"" + ide + "\\TSY.dll\"", root), 0u);

  // Without add-ins: where the MDI client sits on its own. The package still registers.
  const std::string plain = RunIde("--no-addins", "plain.txt");
  EXPECT_EQ(exitCode, 0u) << ReadAll(log);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Tessaly", "Path"), ide + "\\");
  const char* entry = "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1";
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, entry, "Filename"), ide + "\\TSY.dll");
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, entry, nullptr), "1");

  const std::string dump = RunIde("", "dump.txt");
  EXPECT_EQ(exitCode, 0u) << ReadAll(log);
  EXPECT_NE(ReadAll(log).find("add-in TSY.TSY.1: connected (first time)"), std::string::npos) << ReadAll(log);

  const auto before = Windows(plain), after = Windows(dump);
  const DumpWindow* clientBefore = Find(before, "MDIClient");
  const DumpWindow* client = Find(after, "MDIClient");
  ASSERT_TRUE(clientBefore && client) << dump;
  EXPECT_EQ(client->x, clientBefore->x + 16) << dump;
  EXPECT_EQ(client->y, clientBefore->y) << dump;
  EXPECT_EQ(client->cx, clientBefore->cx - 16) << dump;
  EXPECT_EQ(client->cy, clientBefore->cy - 16) << dump;

  // The group strip on the left, a file strip below, the corner button where they meet:
  // children of the main frame beside the MDI client.
  int groupStrips = 0, fileStrips = 0;
  for (const auto& w : after) {
    if (w.depth != 1 || w.cls != "TSY_FolderTab" || !w.visible) continue;
    if (w.cx == 16 && w.x == clientBefore->x && w.y == clientBefore->y && w.cy == client->cy) ++groupStrips;
    if (w.cy == 16 && w.x == client->x && w.y == client->y + client->cy && w.cx == client->cx) ++fileStrips;
  }
  EXPECT_EQ(groupStrips, 1) << dump;
  EXPECT_EQ(fileStrips, 1) << dump;
  const DumpWindow* corner = Find(after, "TSY_SuperButton");
  ASSERT_TRUE(corner) << dump;
  EXPECT_EQ(corner->x, clientBefore->x);
  EXPECT_EQ(corner->y, client->y + client->cy);
  EXPECT_EQ(corner->cx, 16);
  EXPECT_EQ(corner->cy, 16);
}

}  // namespace
