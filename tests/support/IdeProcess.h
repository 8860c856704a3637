#pragma once
// idehost.exe as a user runs it, for the end-to-end tests: a temporary folder holding the
// program with IDE\TSY.dll and IDE\TSYEx.pkg beside it, the add-in registered with
// regsvr32, scripts run through the harness, and the harness's dumps read back. These
// programs run outside any registry sandbox, so the install removes what they write.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace testing_support {

// A build-tree path as the programs see it ("/a/b" -> "Z:\a\b").
std::string NativePath(std::string path);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Runs a command line in dir and returns its exit code, or ~0 when it could not start or
// did not end within timeoutMs (it is then terminated).
DWORD RunProcess(std::string commandLine, const std::string& dir, DWORD timeoutMs = 90000);
// The same, waiting as well for every process it starts (a setup program's uninstaller
// runs on from a copy of itself and the first process ends at once).
DWORD RunProcessTree(std::string commandLine, const std::string& dir, DWORD timeoutMs = 90000);
// The same for a command line or folder outside the ANSI code page.
DWORD RunProcessTree(std::wstring commandLine, const std::wstring& dir, DWORD timeoutMs = 90000);

// The user's DPI for the programs started while it lives; the old value comes back after.
// It is shared by every program of the prefix: only desktop tests, which run one at a time,
// may set it.
class LogPixels {
 public:
  explicit LogPixels(DWORD dpi);
  ~LogPixels();
  LogPixels(const LogPixels&) = delete;
  LogPixels& operator=(const LogPixels&) = delete;

 private:
  kit::unique_hkey key_;
  DWORD old_ = 0;
  bool had_ = false;
};

class IdeInstall {
 public:
  struct Run {
    DWORD exitCode = ~0u;
    std::string log;
  };

  IdeInstall() = default;
  // Unregisters the add-in and forgets what the runs wrote in the registry.
  ~IdeInstall();
  IdeInstall(const IdeInstall&) = delete;
  IdeInstall& operator=(const IdeInstall&) = delete;

  // Copies the built programs into the folder and forgets what earlier runs left in the
  // registry. Empty on success, else what failed.
  std::string Install(const std::string& idehost, const std::string& addIn, const std::string& package);
  // regsvr32 /s IDE\TSY.dll: its exit code.
  DWORD Register();
  // Only the program, for an install through the setup program.
  std::string InstallHost(const std::string& idehost);
  // Writes the script as NAME.txt and runs it with the log NAME.log.
  Run RunScript(const std::string& name, const std::string& script, const std::string& options = "",
                DWORD timeoutMs = 90000) const;

  // Everything the IDE start-up and the add-in registration write under HKEY_CURRENT_USER.
  static void ForgetEverything();

  const TempDir& dir() const { return dir_; }
  const std::string& root() const { return dir_.path(); }
  std::string ideFolder() const { return root() + "\\IDE"; }
  // A file of the folder, read whole.
  std::string Read(const std::string& name) const { return ReadFile(root() + "\\" + name); }

 private:
  TempDir dir_;
  bool registered_ = false;
};

// The harness's dump, line by line:
//   window DEPTH CLASS "TEXT" LEFT TOP WIDTH HEIGHT visible|hidden
//   tab-list "NAME" COUNT
//   tab INDEX "NAME" LEFT TOP WIDTH HEIGHT selected|unselected shown|offscreen
//   drawn INDEX "TEXT"
//   button INDEX "NAME" LEFT TOP WIDTH HEIGHT shown|offscreen
//   pin INDEX
//   close-box INDEX LEFT TOP WIDTH HEIGHT
//   ide-window INDEX "CAPTION" TYPE active|inactive
//   command "NAME" button|no-button
//   list "TITLE" "TYPED" COUNT SELECTED
//   row INDEX "NAME" "HINT" "GROUP" selected|unselected
struct DumpTab {
  int index = 0;
  std::string name;
  std::string drawn;  // the text as the tab draws it
  int x = 0, y = 0, cx = 0, cy = 0;
  bool selected = false, shown = false;
};
// A push button a tab strip draws after its tabs (its list of every tab).
struct DumpButton {
  int index = 0;
  std::string name;
  int x = 0, y = 0, cx = 0, cy = 0;
  bool shown = false;
};
struct DumpWindow {
  int depth = 0;
  std::string cls, text;
  int x = 0, y = 0, cx = 0, cy = 0;
  bool visible = false;
  // From the lines written after the window's own when it answers with a page tab list.
  bool tabList = false;
  std::string tabListName;
  int tabCount = 0;
  std::vector<DumpTab> tabs;
  std::vector<DumpButton> buttons;
  // The close boxes that show, each with its tab's INDEX as name-less buttons.
  std::vector<DumpButton> closeBoxes;
  std::vector<int> pins;  // the tabs that draw a pin
};
struct DumpIdeWindow {
  int index = 0;
  std::string caption, type;
  bool active = false;
};
struct DumpCommand {
  std::string name;
  bool button = false;
};
// A popup list the user types into, and its rows on view.
struct DumpRow {
  int index = 0;
  std::string name, hint, group;
  bool selected = false;
  bool image = false;  // a picture before the name (the lock of a read-only document)
};
struct DumpList {
  std::string title, typed;
  int count = 0, selected = 0;
  std::vector<DumpRow> rows;
};
struct Dump {
  std::vector<DumpWindow> windows;
  std::vector<DumpList> lists;
  std::vector<DumpIdeWindow> ideWindows;
  std::vector<DumpCommand> commands;
  // Lines that fit none of the forms above (a parse error shows there).
  std::vector<std::string> unknown;
};
Dump ParseDump(const std::string& text);
// The file name (after the last backslash) of the dump's active IDE window; empty for none.
std::string ActiveFileName(const Dump& dump);
// The first window whose tab list has that accessible name; null when none.
const DumpWindow* FindTabList(const Dump& dump, const std::string& name);

}  // namespace testing_support
