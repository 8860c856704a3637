#include "stress/RandomSession.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/IdeDocument.h"
#include "host/TextWindow.h"
#include "idelink/WindowRecord.h"
#include "resources/MenuIds.h"
#include "tabstrip/WindowListPopup.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace stress {
namespace {

// Names that have broken tab strips before: equal names in two folders, names differing
// only in case, blanks and dots, '&', non-ASCII ANSI, a long name, no extension.
const char* const kNames[] = {
    "res.cpp",
    "sub\\res.cpp",
    "sub\\RES.CPP",
    "Res.h",
    "other\\res.h",
    "main.cpp",
    "a b . c.txt",
    "dots..in...name.rc",
    "R&D.idl",
    "&&.h",
    "caf\xe9 na\xefve.txt",
    "\xc4pfel.cpp",
    "Makefile",
    "sub\\Makefile",
    "README",
    "x.y.z.IDL",
    "a_name_that_goes_on_and_on_for_well_over_one_hundred_characters_so_that_no_tab_can_show_it_all_at_once_"
    "really.cpp",
    "Zeta.md",
    "alpha.md",
};
// Save As targets: other extensions, names that sort first and last, no extension.
const char* const kSaveAsNames[] = {
    "saved\\Alpha.hpp", "saved\\aa.cpp",     "saved\\zz.H",    "saved\\NoExt",
    "saved\\b&b.rc",    "saved\\caf\xe9.md", "saved\\res.cpp",
};

const UINT kFileCommands[] = {
    ID_TAB_SELECT,         ID_TAB_CLOSE,        ID_TAB_CLOSE_ALL_EXCEPT,
    ID_TAB_CLOSE_ALL,      ID_TAB_MINIMIZE,     ID_TAB_MINIMIZE_ALL_EXCEPT,
    ID_TAB_MINIMIZE_ALL,   ID_TAB_SAVE,         ID_TAB_SAVE_ALL,
    ID_TAB_TEXT_COLOR,     ID_CLOSE_PROMPT,     ID_CLOSE_SAVE,
    ID_CLOSE_NOSAVE,       ID_ORDER_ORIGINAL,   ID_ORDER_ALPHABETIC,
    ID_ORDER_MRU,          ID_FONT_DEFAULT,     ID_FONT_ARIAL,
    ID_FONT_COURIER,       ID_FONT_TIMES,       ID_FILE_TIP_NONE,
    ID_FILE_TIP_NAME,      ID_FILE_TIP_PATH,    ID_FILE_READONLY,
    ID_FILE_COPY_NAME,     ID_FILE_COPY_DIR,    ID_FILE_COPY_PATH,
    ID_FILE_SET_CURDIR,    ID_FILE_DOCK_BOTTOM, ID_FILE_DOCK_TOP,
    ID_FILE_NO_BORDER,     ID_FILE_BORDER,      ID_GROUPING_EXTENSION,
    ID_GROUPING_FILE_KIND, ID_GROUPING_FOLDER,  ID_FILE_CLOSE_BOX,
    ID_FILE_PIN,           ID_OPTIONS_DIALOG,
};
const UINT kGroupCommands[] = {
    ID_TAB_SELECT,         ID_TAB_CLOSE,          ID_TAB_CLOSE_ALL_EXCEPT,
    ID_TAB_CLOSE_ALL,      ID_TAB_MINIMIZE,       ID_TAB_MINIMIZE_ALL_EXCEPT,
    ID_TAB_MINIMIZE_ALL,   ID_TAB_SAVE,           ID_TAB_SAVE_ALL,
    ID_TAB_TEXT_COLOR,     ID_CLOSE_PROMPT,       ID_CLOSE_SAVE,
    ID_CLOSE_NOSAVE,       ID_ORDER_ORIGINAL,     ID_ORDER_ALPHABETIC,
    ID_ORDER_MRU,          ID_FONT_DEFAULT,       ID_FONT_ARIAL,
    ID_FONT_COURIER,       ID_FONT_TIMES,         ID_GROUP_TIP_NONE,
    ID_GROUP_TIP_EXT,      ID_GROUP_TIP_INFO,     ID_GROUP_DOCK_LEFT,
    ID_GROUP_DOCK_RIGHT,   ID_GROUP_NO_BORDER,    ID_GROUP_BORDER,
    ID_GROUPING_EXTENSION, ID_GROUPING_FILE_KIND, ID_GROUPING_FOLDER,
    ID_OPTIONS_DIALOG,
};

// Calls the activation by keys goes through: failing while the user switches windows, they
// hide which window is active.
const char* const kSwitchFaults[] = {
    "IGenericWindow.Caption", "IGenericWindow.Active", "IWindows.Item",
    "IWindows.Count",         "IApplication.Windows",
};

// The add-in's commands with a default key (the lists they can open are left out: a menu
// of their own waits for a choice).
struct AddInKey {
  const char* command;
  const char* keys;
};
const AddInKey kAddInKeys[] = {
    {"TSYNextTab", "ctrl+alt+pagedown"},
    {"TSYPreviousTab", "ctrl+alt+pageup"},
    {"TSYNextGroup", "ctrl+alt+shift+pagedown"},
    {"TSYPreviousGroup", "ctrl+alt+shift+pageup"},
    {"TSYGoToCounterpart", "alt+o"},
};

// N is deduced from the array, so a name or command added to a table is drawn without further
// change. The distribution includes both ends, hence N - 1.
template <typename T, size_t N>
const T& Pick(std::mt19937& rng, const T (&items)[N]) {
  return items[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

// A distribution from 0 to n - 1 is undefined for n of 0 or less, so that case gives -1 and
// consumes no random number.
int Below(std::mt19937& rng, int n) {
  return n <= 0 ? -1 : std::uniform_int_distribution<int>(0, n - 1)(rng);
}

enum Action {
  OPEN,
  CLOSE,
  NEW_WINDOW,
  TYPE,
  SAVE,
  SAVE_AS,
  ACTIVATE,
  CLICK_FILE,
  CLICK_GROUP,
  KEY,
  FILE_MENU,
  GROUP_MENU,
  HOVER,
  RELOAD,
  MRU_SAVE_AS,    // MRU order, another window of the document, Save As into another group
  FAILING_KEYS,   // a call fails while the keys switch windows, then a caption change
  SHELL_COMMAND,  // the shell's Properties of a file tab
  CLOSE_BOX,      // the pointer onto a file tab and a click on its close box
  REOPEN,         // Ctrl+Shift+T: the document closed last opened again
  ADDIN_KEY,      // one of the add-in's commands, as its key runs it
  WINDOW_LIST,    // a list of windows opened, typed into, then chosen from or escaped
  CLOSE_TAB,      // the add-in's Close Tab command by a key bound to it
  DRAG_PAST_END,  // a file tab dragged past either end of its strip and held there
  ACTIONS
};
const int kWeights[ACTIONS] = {12, 7, 4, 8, 3, 5, 8, 8, 6, 4, 10, 7, 2, 1, 2, 3, 1, 3, 3, 4, 4, 2, 3};

}  // namespace

// Base 0 lets the prefix choose the radix: "0x10" gives 16, "010" gives 8, "10" gives 10. Unset or
// empty gives the fallback, but text without a leading number gives 0.
long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 0) : fallback;
}

std::string TempFolder() {
  char dir[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, dir);
  // GetTempPathA ends its result with a backslash; it is dropped so that callers can append
  // "\\name".
  std::string path = dir;
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

// The folder the test started in: "Set As Current Directory" moves the process's.
const std::string& StartFolder() {
  // Read once, at the first call, so that call must come before any command moves the current
  // directory.
  static const std::string folder = [] {
    char dir[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, dir);
    return std::string(dir);
  }();
  return folder;
}

// session_ is initialised from *owned_, so owned_ must be declared before it in the class.
RandomSession::RandomSession(unsigned seed, const std::string& folder)
    : seed_(seed), owned_(std::make_unique<Session>(folder)), session_(*owned_) {
  session_.Seed(seed);
}

RandomSession::~RandomSession() {
  // Copied first, because session_ cannot be used after the reset. The session ends before its
  // folder is removed.
  const std::string folder = session_.Folder();
  owned_.reset();
  RemoveTree(folder);
}

bool RandomSession::Step() {
  std::mt19937& rng = session_.Random();
  // Without the faults and the shell the draw is the one the replayed sessions were made with.
  std::discrete_distribution<int> draw(std::begin(kWeights),
                                       std::begin(kWeights) + (faultsAndShell_ ? ACTIONS : MRU_SAVE_AS));
  host::CIdeHost& host = session_.Host();
  const std::vector<host::CIdeWindow*> windows = host.Windows();
  host::CIdeWindow* active = host.ActiveWindow();
  CGroupTab* groups = TheMDIClientHook().m_pGroupTab.get();
  CFileTab* shown = groups ? ShownFileStrip(groups) : nullptr;
  switch (draw(rng)) {
    case OPEN:
      if (windows.size() >= 24) return false;
      session_.Open(Pick(rng, kNames));
      return true;
    case CLOSE:
      if (windows.empty()) return false;
      session_.Close(windows[Below(rng, static_cast<int>(windows.size()))]);
      return true;
    case NEW_WINDOW:
      if (!active || !active->Document() || windows.size() >= 24) return false;
      session_.NewWindow();
      return true;
    case TYPE:
      if (!active) return false;
      session_.Type("x");
      return true;
    case SAVE:
      if (!active) return false;
      session_.Save();
      return true;
    case SAVE_AS:
      if (!active || !active->Document()) return false;
      session_.SaveAs(Pick(rng, kSaveAsNames));
      return true;
    case ACTIVATE:
      if (windows.empty()) return false;
      session_.Activate(windows[Below(rng, static_cast<int>(windows.size()))]);
      return true;
    case CLICK_FILE:
      if (!shown) return false;
      session_.ClickTab(shown, Below(rng, shown->GetTabCount()));
      return true;
    case CLICK_GROUP:
      if (!groups || groups->GetTabCount() == 0) return false;
      session_.ClickTab(groups, Below(rng, groups->GetTabCount()));
      return true;
    case KEY:
      if (windows.size() < 2) return false;
      session_.NextWindowKey(Below(rng, 2) == 1);
      return true;
    case FILE_MENU: {
      if (!shown) return false;
      const UINT id = Pick(rng, kFileCommands);
      session_.MenuCommand(shown, Below(rng, shown->GetTabCount()), id);
      return true;
    }
    case GROUP_MENU: {
      if (!groups || groups->GetTabCount() == 0) return false;
      const UINT id = Pick(rng, kGroupCommands);
      session_.MenuCommand(groups, Below(rng, groups->GetTabCount()), id);
      return true;
    }
    case HOVER:
      if (!shown) return false;
      session_.Hover(shown, Below(rng, shown->GetTabCount()));
      return true;
    case RELOAD:
      session_.ReloadAddIn();
      return true;
    case MRU_SAVE_AS:
      return SaveAsInMruOrder();
    case FAILING_KEYS: {
      if (windows.size() < 2) return false;
      const std::string call = Pick(rng, kSwitchFaults);
      session_.Fail(call);
      for (int i = 0, n = 1 + Below(rng, 3); i < n; ++i) session_.NextWindowKey(Below(rng, 2) == 1);
      session_.ClearFault(call);
      // The first event once the call works again: the check after this step sees it.
      session_.EventOnTheActiveWindow();
      return true;
    }
    case ADDIN_KEY: {
      if (windows.empty()) return false;
      const AddInKey& key = Pick(rng, kAddInKeys);
      session_.AddInCommand(key.command, key.keys);
      return true;
    }
    case SHELL_COMMAND:
      if (!shown) return false;
      return session_.ShellCommand(shown, Below(rng, shown->GetTabCount()), "Properties");
    case REOPEN:
      if (windows.size() >= 24) return false;
      session_.ReopenKey();
      return true;
    case CLOSE_BOX:
      if (!shown || !shown->HasCloseBoxes()) return false;
      session_.ClickCloseBox(shown, Below(rng, shown->GetTabCount()));
      return true;
    case WINDOW_LIST:
      return UseWindowList();
    case CLOSE_TAB:
      if (!active) return false;
      session_.BoundCommand("TSYCloseTab", "CTRL+ALT+SHIFT+F9", "ctrl+alt+shift+f9");
      return true;
    case DRAG_PAST_END:
      if (!shown) return false;
      session_.DragPastEnd(shown, Below(rng, shown->GetTabCount()), Below(rng, 2) == 1);
      return true;
  }
  return false;
}

// The list of every window (its key) or of the shown strip's tabs (a key bound to it),
// typed into or not, then Enter or Escape.
bool RandomSession::UseWindowList() {
  std::mt19937& rng = session_.Random();
  const std::vector<host::CIdeWindow*> windows = session_.Host().Windows();
  if (windows.empty()) return false;
  if (Below(rng, 2) == 0)
    session_.AddInCommand("TSYWindowList", "ctrl+alt+down");
  else
    session_.BoundCommand("TSYTabList", "CTRL+ALT+SHIFT+F8", "ctrl+alt+shift+f8");
  if (!CWindowListPopup::Current()) return true;
  if (Below(rng, 3) > 0) {
    // A letter or two of a window's name, so the filter keeps some rows (or none).
    const std::string name =
        CWindowRecord::NameOf(windows[Below(rng, static_cast<int>(windows.size()))]->GetWindowText());
    std::string typed;
    for (int i = 0, n = 1 + Below(rng, 2); i < n && !name.empty(); ++i) {
      const char c = name[Below(rng, static_cast<int>(name.size()))];
      if (std::isalnum(static_cast<unsigned char>(c))) typed += c;
    }
    if (!typed.empty()) session_.TypeAtFocus(typed);
  }
  if (Below(rng, 3) == 0)
    session_.Key(VK_ESCAPE, "escape");
  else
    session_.Key(VK_RETURN, "enter");
  return true;
}

// The file strips in MRU order, a second window of the active document, one of the
// document's windows made active and the document saved under another extension.
bool RandomSession::SaveAsInMruOrder() {
  std::mt19937& rng = session_.Random();
  host::CIdeHost& host = session_.Host();
  host::CIdeWindow* active = host.ActiveWindow();
  CGroupTab* groups = TheMDIClientHook().m_pGroupTab.get();
  CFileTab* shown = groups ? ShownFileStrip(groups) : nullptr;
  if (!active || !active->Document() || !shown || host.Windows().size() >= 24) return false;
  host::CIdeDocument* document = active->Document();
  session_.MenuCommand(shown, shown->GetCurTab(), ID_ORDER_MRU);
  session_.NewWindow();
  const std::vector<host::CTextWindow*> mine = document->Windows();
  if (mine.empty()) return true;
  session_.Activate(mine[Below(rng, static_cast<int>(mine.size()))]);
  session_.SaveAs(Pick(rng, kSaveAsNames));
  return true;
}

std::string RandomSession::Check() {
  if (!session_.Connected()) return "the add-in is not connected after a reload";
  return CheckStrips(session_.Host());
}

void RandomSession::WriteStartFiles(const std::string& folder) {
  ::CreateDirectoryA(folder.c_str(), nullptr);
  for (const char* n : kNames) MakeSessionFile(folder, n);
  // Save As writes into a folder of its own (the harness makes no folders).
  ::CreateDirectoryA((folder + "\\saved").c_str(), nullptr);
}

std::string RandomSession::WriteReplay(int step, const std::string& broken) {
  char name[64];
  std::snprintf(name, sizeof(name), "\\stress-replay-%u", seed_);
  const std::string folder = StartFolder() + name;
  WriteStartFiles(folder);
  // snprintf cuts the header at 511 characters, so a long fault text is shortened here.
  char header[512];
  std::snprintf(header, sizeof(header),
                "Random session, seed %u, broke at step %d: %s\n"
                "Run from this folder with the add-in installed: idehost.exe --script replay.txt",
                seed_, step, broken.c_str());
  const std::string script = session_.ReplayScript(header);
  // The temporary stream closes at the end of this statement, so the script is on disk before its
  // path is returned. Binary mode leaves the line ends as the session wrote them.
  std::ofstream(folder + "\\replay.txt", std::ios::binary) << script;
  return "replay: " + folder + "\\replay.txt\n" + script;
}

}  // namespace stress
