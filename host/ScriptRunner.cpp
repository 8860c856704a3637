/*
 * Runs a script line by line against the live host. RunFile reads the lines, RunLines lets the
 * message queue settle around them, and Execute splits a line into words, checks the command
 * against the ScriptCommands table and carries it out through the host, simulated input or the
 * modal driver. Errors go to the host's log and the script goes on. A modal dialog or menu holds
 * up the line that opened it, so requests to driver_ have to be given before that line.
 */
#include "host/ScriptRunner.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/AddInManager.h"
#include "host/HostIds.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/InputSender.h"
#include "host/Screenshot.h"
#include "host/TabListDump.h"
#include "host/WindowDump.h"

namespace host {

// Execute refuses a name not listed here, so a new command needs an entry in this table and a
// branch there. The static vector is built once, at the first call, and callers share it.
const std::vector<ScriptCommand>& ScriptCommands() {
  static const std::vector<ScriptCommand> commands = {
      {"open", "FILE", "opens a text file (relative to the script's starting folder)"},
      {"open-view", "CAPTION", "opens a window of another kind, e.g. \"App.rc - IDD_ABOUT (Dialog)\""},
      {"new-window", "", "another window on the active window's document"},
      {"activate", "CAPTION",
       "activates the window with that caption (or that caption below the start folder)"},
      {"close", "CAPTION", "closes the window with that caption (or that caption below the start folder)"},
      {"type", "TEXT", "types the text into the active window"},
      {"key", "KEYS", "presses a key with modifiers, e.g. ctrl+shift+f4"},
      {"save", "", "saves the active window's document"},
      {"save-as", "FILE", "saves the active window's document under a new name"},
      {"open-workspace", "FOLDER", "makes the folder the workspace"},
      {"click", "X Y", "left click at main-frame client coordinates"},
      {"rclick", "X Y", "right click"},
      {"mclick", "X Y", "middle click"},
      {"dblclick", "X Y", "double click"},
      {"drag", "X1 Y1 X2 Y2", "presses the left button at X1 Y1, moves to X2 Y2 in steps and lets go there"},
      {"wheel", "X Y NOTCHES", "turns the wheel there, NOTCHES away from the user (negative: towards)"},
      {"hwheel", "X Y NOTCHES", "tilts the wheel there, NOTCHES to the right (negative: to the left)"},
      {"hover", "X Y", "moves the mouse there"},
      {"answer", "BUTTON [--screenshot FILE]",
       "presses that button in the next dialog or message box, photographed first with --screenshot"},
      {"menu-dump", "FILE", "writes the items of the next popup menu to the file"},
      {"choose", "ID", "chooses the command ID in the next popup menu"},
      {"cancel-menu", "", "closes the next popup menu"},
      {"wait", "MS", "dispatches messages for MS milliseconds"},
      {"screenshot", "[--screen] FILE", "a PNG (BMP for .bmp) of the main frame, or of the whole screen"},
      {"dump", "FILE", "writes the window tree, the tab lists and the IDE's windows"},
      {"do-default", "STRIP INDEX",
       "the default action of child INDEX (a tab or the list button) of a tab strip"},
      {"unload-addin", "PROGID", "disconnects the add-in for the last time"},
      {"load-addin", "PROGID", "creates the add-in by its ProgID and connects it"},
      {"fail", "CALL [AFTER]", "makes an object-model call fail after AFTER successful calls"},
      {"quit", "", "ends the host without asking about unsaved changes"},
  };
  return commands;
}

CScriptRunner::CScriptRunner(CIdeHost& host) : host_(host), driver_(host.Log()) {
  char dir[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, dir);
  // Taken once, so relative paths in the script stay tied to the starting folder even if the
  // process changes its current directory later.
  baseDir_ = dir;
  driver_.Start();
}

CScriptRunner::~CScriptRunner() {
  driver_.Stop();
}

// Splits at blanks and line ends; double quotes keep blanks together. The line type "a b" gives
// two words, and "" gives an empty word. A quote inside an unquoted word is an ordinary character,
// and a missing closing quote takes the rest of the line.
std::vector<std::string> CScriptRunner::Tokenize(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        // Inside quotes a backslash escapes only a quote or another backslash. "C:\dir" stays as
        // it is, but "C:\dir\" would not end at its last quote.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
        word += line[i];
      }
      ++i;  // the closing quote
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
        word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

// Sleeps while the queue is empty. A long handler, such as a modal loop, can make it last longer
// than ms.
void CScriptRunner::PumpFor(unsigned ms) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the caller's loop
        return;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 0x20,
    // or 32 ms.
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= ms) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
  }
}

// Returns once no message has come for 40 ms, or after maxMs. The modal driver's 60 ms timer is
// slower than that, so its ticks alone need not keep this waiting. maxMs is tested when the queue
// is empty, so a modal loop inside a dispatched message is not cut short.
void CScriptRunner::Settle(unsigned maxMs) {
  const DWORD start = ::GetTickCount();
  DWORD lastMessage = start;
  for (;;) {
    MSG msg;
    bool any = false;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      any = true;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    const DWORD now = ::GetTickCount();
    if (any) lastMessage = now;
    if (now - lastMessage >= 40 || now - start >= maxMs) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// True means the file could be read, not that its commands worked. The mode is binary, so a
// carriage return stays at the line's end, where Tokenize treats it as a blank.
bool CScriptRunner::RunFile(const std::string& path) {
  std::ifstream in(Resolve(path), std::ios::binary);
  if (!in) {
    host_.Log().Error("script " + path + ": cannot be read");
    return false;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  RunLines(lines);
  return true;
}

void CScriptRunner::RunLines(const std::vector<std::string>& lines) {
  // Lets work already in the queue finish before the first command; the Settle after each line
  // does the same for what that line set off.
  Settle();
  for (const std::string& line : lines) {
    if (quit_ || !host_.IsRunning()) break;
    Execute(line);
    Settle();
  }
}

// A drive letter with ':' or a leading slash or backslash counts as absolute and is passed
// through. With the starting folder C:\work, a.txt becomes C:\work\a.txt.
std::string CScriptRunner::Resolve(const std::string& path) const {
  const bool absolute =
      (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
  return absolute ? path : baseDir_ + "\\" + path;
}

// words[0] is the command, hence count + 1. Extra words are let through.
bool CScriptRunner::NeedArgs(const std::vector<std::string>& words, size_t count) {
  if (words.size() >= count + 1) return true;
  host_.Log().Error(words[0] + ": needs " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
  return false;
}

// Tries the caption as given first, then below the starting folder. It logs the miss itself, so
// callers just test for null.
CIdeWindow* CScriptRunner::FindCaption(const std::string& command, const std::string& caption) {
  // A caption may be given relative to the script's folder, so a script can be run anywhere.
  CIdeWindow* w = host_.FindWindow(caption);
  if (!w) w = host_.FindWindow(Resolve(caption));
  if (!w) host_.Log().Error(command + ": no window with the caption " + Quote(caption));
  return w;
}

void CScriptRunner::Execute(const std::string& line) {
  const auto words = Tokenize(line);
  // words[0] may be an empty string, from ""; its [0] is then the terminating null, and the line
  // is reported as an unknown command.
  if (words.empty() || words[0][0] == '#') return;
  CHostLog& log = host_.Log();
  log.Write("> " + line);
  const std::string& cmd = words[0];
  HWND frame = host_.MainFrame();
  const auto& known = ScriptCommands();
  if (std::none_of(known.begin(), known.end(), [&](const ScriptCommand& c) { return cmd == c.name; })) {
    log.Error("unknown command " + Quote(cmd));
    return;
  }

  if (cmd == "open") {
    // The && keeps a missing argument to one error: once NeedArgs has logged it, neither the call
    // nor its own message follows. Branches below use the same pattern.
    if (NeedArgs(words, 1) && !host_.OpenFile(Resolve(words[1]))) log.Error("open: cannot open " + words[1]);
  } else if (cmd == "open-view") {
    if (NeedArgs(words, 1) && !host_.OpenView(words[1]))
      log.Error("open-view: cannot open " + Quote(words[1]));
  } else if (cmd == "new-window") {
    if (!host_.ActiveWindow() || !host_.ActiveWindow()->Document())
      log.Error("new-window: no active text window");
    else
      ::SendMessageA(frame, WM_COMMAND, ID_WINDOW_NEW, 0);
  } else if (cmd == "activate") {
    if (!NeedArgs(words, 1)) return;
    if (CIdeWindow* w = FindCaption(cmd, words[1])) host_.Activate(w);
  } else if (cmd == "close") {
    if (!NeedArgs(words, 1)) return;
    if (CIdeWindow* w = FindCaption(cmd, words[1])) ::SendMessageA(w->m_hWnd, WM_CLOSE, 0, 0);
  } else if (cmd == "type") {
    if (!NeedArgs(words, 1)) return;
    // Typed text goes to the window with the focus, so the active window is given it first.
    if (CIdeWindow* w = host_.ActiveWindow()) ::SetFocus(w->m_hWnd);
    SendText(words[1]);
  } else if (cmd == "key") {
    if (NeedArgs(words, 1) && !SendKeys(words[1])) log.Error("key: unknown key " + Quote(words[1]));
  } else if (cmd == "save") {
    if (!host_.ActiveWindow() || !host_.ActiveWindow()->Document())
      log.Error("save: no active text window");
    else
      ::SendMessageA(frame, WM_COMMAND, ID_FILE_SAVE, 0);
  } else if (cmd == "save-as") {
    if (!NeedArgs(words, 1)) return;
    CIdeWindow* w = host_.ActiveWindow();
    if (!w || !w->Document())
      log.Error("save-as: no active text window");
    else if (!host_.SaveDocumentAs(w->Document(), Resolve(words[1])))
      log.Error("save-as: cannot write " + words[1]);
  } else if (cmd == "open-workspace") {
    if (NeedArgs(words, 1) && !host_.OpenWorkspace(Resolve(words[1])))
      log.Error("open-workspace: no folder " + words[1]);
  } else if (cmd == "click" || cmd == "rclick" || cmd == "mclick" || cmd == "dblclick" || cmd == "hover") {
    if (!NeedArgs(words, 2)) return;
    const MouseAction action = cmd == "click"      ? MouseAction::Click
                               : cmd == "rclick"   ? MouseAction::RightClick
                               : cmd == "mclick"   ? MouseAction::MiddleClick
                               : cmd == "dblclick" ? MouseAction::DoubleClick
                                                   : MouseAction::Hover;
    // atoi turns a word that is no number into 0.
    SendMouse(frame, std::atoi(words[1].c_str()), std::atoi(words[2].c_str()), action);
  } else if (cmd == "drag") {
    if (!NeedArgs(words, 4)) return;
    SendDrag(frame, POINT{std::atoi(words[1].c_str()), std::atoi(words[2].c_str())},
             POINT{std::atoi(words[3].c_str()), std::atoi(words[4].c_str())});
  } else if (cmd == "wheel" || cmd == "hwheel") {
    if (!NeedArgs(words, 3)) return;
    SendWheel(frame, std::atoi(words[1].c_str()), std::atoi(words[2].c_str()), std::atoi(words[3].c_str()),
              cmd == "hwheel");
  } else if (cmd == "answer") {
    if (!NeedArgs(words, 1)) return;
    // The count includes the command: 2 words are a plain answer, 4 are one with --screenshot
    // FILE, and 3 or more than 4 are errors.
    if (words.size() > 2 && (words[2] != "--screenshot" || words.size() != 4))
      log.Error("answer: BUTTON may be followed by --screenshot FILE only");
    else
      driver_.QueueAnswer(words[1], words.size() == 4 ? Resolve(words[3]) : std::string());
  } else if (cmd == "menu-dump") {
    if (NeedArgs(words, 1)) driver_.SetMenuDump(Resolve(words[1]));
  } else if (cmd == "choose") {
    // Base 0 reads the ID as C does: 16, 0x10 and 020 are the same command.
    if (NeedArgs(words, 1))
      driver_.SetMenuChoice(static_cast<UINT>(std::strtoul(words[1].c_str(), nullptr, 0)));
  } else if (cmd == "cancel-menu") {
    driver_.SetMenuCancel();
  } else if (cmd == "wait") {
    if (NeedArgs(words, 1)) PumpFor(static_cast<unsigned>(std::atoi(words[1].c_str())));
  } else if (cmd == "screenshot") {
    // --screen moves the file name from words[1] to words[2], and so raises the needed arguments
    // from 1 to 2.
    const bool screen = words.size() > 1 && words[1] == "--screen";
    if (!NeedArgs(words, screen ? 2 : 1)) return;
    const std::string& file = words[screen ? 2 : 1];
    if (!(screen ? SaveScreenImage(Resolve(file)) : SaveWindowImage(frame, Resolve(file))))
      log.Error("screenshot: cannot write " + file);
  } else if (cmd == "dump") {
    CWindowDump dump(host_);
    dump.AddLineSource([frame](HWND hwnd, int, std::string& out) { AppendTabLines(hwnd, frame, out); });
    if (NeedArgs(words, 1) && !dump.WriteTo(Resolve(words[1]))) log.Error("dump: cannot write " + words[1]);
  } else if (cmd == "do-default") {
    if (!NeedArgs(words, 2)) return;
    // An empty result means success; otherwise it is the reason to log.
    const std::string failed = DoTabDefaultAction(frame, words[1], words[2]);
    if (!failed.empty()) log.Error("do-default: " + failed);
  } else if (cmd == "unload-addin") {
    if (NeedArgs(words, 1) && !host_.AddIns().Unload(words[1], TRUE))
      log.Error("unload-addin: " + words[1] + " is not loaded");
  } else if (cmd == "load-addin") {
    if (NeedArgs(words, 1) && !host_.AddIns().Load(words[1]))
      log.Error("load-addin: " + words[1] + " does not load");
  } else if (cmd == "fail") {
    // Without AFTER the count is 0, so no successful call is asked for first.
    if (NeedArgs(words, 1)) host_.FailCall(words[1], words.size() > 2 ? std::atoi(words[2].c_str()) : 0);
  } else if (cmd == "quit") {
    // The script's end: unsaved changes are dropped without a question (File > Exit asks).
    quit_ = true;
    // quit_ is already set, so RunLines stops at its next check whatever IsRunning then says.
    host_.Shutdown(FALSE);
  } else {
    log.Error("command " + Quote(cmd) + " is listed but not implemented");
  }
}

}  // namespace host
