/*
 * Runs the host as a program: it reads the command line, records its folder, starts the host,
 * opens the workspace and files, runs the script and then pumps messages. The order matters,
 * because the workspace changes the current folder and the script expects the files to be open.
 * Failures to open something are logged rather than fatal, and the log's error count then decides
 * the exit code.
 */
#include "host/HarnessMain.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/AddInManager.h"
#include "host/IdeHost.h"
#include "host/ScriptRunner.h"
#include "kit/Handles.h"

namespace host {
namespace {

constexpr char kUsage[] =
    "usage: idehost.exe [options] [FILE...]\n"
    "  --script FILE      runs the harness commands of FILE, then goes on (or ends at quit)\n"
    "  --log FILE         writes the host's log to FILE\n"
    "  --ide-folder DIR   loads the packages of DIR (default: IDE beside idehost.exe)\n"
    "  --no-packages      loads no package\n"
    "  --no-addins        loads no add-in\n"
    "  --workspace DIR    opens DIR as the workspace, with the documents it had open when it last closed\n"
    "  --help             prints this and the harness commands\n"
    "exit code: 0, 1 when the log has an error line, 2 when the host could not start\n"
    "\nharness commands (X Y in main-frame client coordinates):\n";

// A program without a console prints to the one it was started from, if any.
void PrintHelp() {
  std::string text = kUsage;
  // The command list comes from the script runner's own table, so a command added there shows up
  // in the help as well.
  for (const ScriptCommand& c : ScriptCommands()) {
    std::string head = std::string("  ") + c.name + (*c.args ? " " : "") + c.args;
    // Pads short heads to 34 characters so the summaries line up: a head of 20 gets 14 spaces. A
    // longer head is kept whole and pushes its summary to the right.
    if (head.size() < 34) head.resize(34, ' ');
    text += head + " " + c.summary + "\n";
  }
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // A handle that is already there, such as a redirected one, is used as it is. The parent's
  // console is attached only when there is none, and the handle must then be asked for again.
  if ((!out || out == INVALID_HANDLE_VALUE) && ::AttachConsole(ATTACH_PARENT_PROCESS))
    out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  if (out && out != INVALID_HANDLE_VALUE)
    ::WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// As the IDE does, the host records at every start the folder that holds its program, so
// setup programs find it.
void RecordOwnFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A return of 0 is a failure and MAX_PATH means the path was cut short; recording nothing is
  // better than recording a wrong folder.
  if (n == 0 || n >= MAX_PATH) return;
  std::string folder = path;
  const size_t slash = folder.find_last_of('\\');
  if (slash == std::string::npos) return;
  // Cuts the name and the backslash before it: C:\Tools\idehost.exe becomes C:\Tools.
  folder.erase(slash);
  kit::unique_hkey key;
  if (::RegCreateKeyA(HKEY_CURRENT_USER, kHostKey, key.put()) != ERROR_SUCCESS) return;
  ::RegSetValueExA(key.get(), "Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
}

std::string FullPathOf(const std::string& path) {
  char full[MAX_PATH];
  const DWORD n = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  // When the buffer is too small the call returns the size it needs and no usable path, so the
  // name is returned unchanged, as it is on failure.
  return n == 0 || n >= MAX_PATH ? path : std::string(full, n);
}

}  // namespace

int RunIdeHost(int argc, char** argv) {
  HostOptions options;
  options.quitOnClose = true;
  options.keepsWorkspaceDocuments = true;
  std::string workspace;
  std::string script;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The i + 1 < argc test keeps argv[++i] inside the array when an option stands last.
    if (arg == "--script" && i + 1 < argc)
      script = argv[++i];
    else if (arg == "--log" && i + 1 < argc)
      options.logPath = argv[++i];
    else if (arg == "--ide-folder" && i + 1 < argc)
      options.ideFolder = argv[++i];
    else if (arg == "--workspace" && i + 1 < argc)
      workspace = argv[++i];
    else if (arg == "--no-packages")
      options.loadPackages = false;
    else if (arg == "--no-addins")
      options.loadAddIns = false;
    else if (arg == "--help" || arg == "-h" || arg == "/?") {
      // Help ends the run before the registry is written or a host is started.
      PrintHelp();
      return 0;
    } else
      files.push_back(arg);
  }

  RecordOwnFolder();
  CIdeHost host;
  if (!host.Start(options)) return 2;
  // The workspace becomes the current folder: the script's name is taken from the folder
  // the host was started in.
  if (!script.empty()) script = FullPathOf(script);
  if (!workspace.empty() && !host.OpenWorkspace(workspace))
    host.Log().Error("cannot open workspace " + workspace);
  for (const auto& f : files)
    if (!host.OpenFile(f)) host.Log().Error("cannot open " + f);

  if (!script.empty()) {
    CScriptRunner runner(host);
    runner.RunFile(script);
    // The script may end the run with quit or by closing the host; in both cases the message loop
    // is skipped.
    if (runner.Quit() || !host.IsRunning()) {
      host.Shutdown(FALSE);
      return host.Log().ErrorCount() ? 1 : 0;
    }
  }
  MSG msg;
  int code = 0;
  while (host.IsRunning()) {
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT, whose wParam becomes the exit code, and -1 on an error,
    // which gives 1.
    if (got <= 0) {
      code = got == 0 ? static_cast<int>(msg.wParam) : 1;
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  // Shutdown comes before the error count is read, so errors logged while closing still turn the
  // exit code into 1.
  host.Shutdown(FALSE);
  return host.Log().ErrorCount() ? 1 : code;
}

}  // namespace host
