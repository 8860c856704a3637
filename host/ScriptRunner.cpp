/*
 * Runs scripts of one command per line against the host. A line is split into words, the first
 * word is looked up in a static table, and the entry's function acts through the host, through
 * simulated input or through the modal driver. After each line messages are dispatched until the
 * queue falls quiet, so that the next command meets the result of the last. A command that opens a
 * menu or dialog may not return until that closes; the driver's timer deals with it meanwhile, so
 * answer, choose, cancel-menu and menu-dump belong before the line that opens it.
 */
#include "host/ScriptRunner.h"

#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/AddInManager.h"
#include "host/HostIds.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/InputSender.h"
#include "host/KeyBindings.h"
#include "host/Screenshot.h"
#include "host/TabListDump.h"
#include "host/WindowDump.h"

namespace host {

const std::vector<ScriptCommand>& ScriptCommands() {
  return CScriptRunner::Commands();
}

void CScriptRunner::CloseAll(const std::vector<std::string>& words) {
  // The object model's save-changes values: 1 saves, 2 discards, 3 asks.
  const std::string mode = words.size() > 1 ? words[1] : "ask";
  // 0 is no mode of its own: it only marks a word that is not known and leads to the error below.
  const int saveChanges = mode == "save" ? 1 : mode == "discard" ? 2 : mode == "ask" ? 3 : 0;
  if (saveChanges == 0) {
    Log().Error("close-all: " + Quote(mode) + " is not save, discard or ask");
    return;
  }
  // Counted before and after because a window may stay open, for instance when its save question
  // is cancelled: 5 before and 2 after are logged as 3 closed, 2 left.
  const size_t before = host_.OpenWindows().size();
  host_.CloseAllWindows(saveChanges);
  const size_t left = host_.OpenWindows().size();
  Log().Write("close-all: " + std::to_string(before - left) + " closed, " + std::to_string(left) + " left");
}

// Each command's line: its name, what --help shows of it, and what it does with the words.
const std::vector<ScriptCommand>& CScriptRunner::Commands() {
  using Words = std::vector<std::string>;
  // Built once, at the first call. The functions capture nothing and get the runner as a
  // parameter, so one table serves any runner; being written inside a member function, they may
  // use its private members. The first word passed is the command's name, so arguments start at
  // index 1.
  static const std::vector<ScriptCommand> commands = {
      {"open", "FILE...", "opens text files, one after the other (relative to the script's starting folder)",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 1)) return;
         // A file that cannot be opened is logged and the remaining ones are still tried.
         for (size_t i = 1; i < w.size(); ++i)
           if (!r.host_.OpenFile(r.Resolve(w[i]))) r.Log().Error("open: cannot open " + w[i]);
       }},
      {"open-view", "CAPTION", "opens a window of another kind, e.g. \"App.rc - IDD_ABOUT (Dialog)\"",
       [](CScriptRunner& r, const Words& w) {
         // NeedArgs logs its own error, and the && keeps a missing argument from being reported a
         // second time as a failed open. Most entries below follow this pattern.
         if (r.NeedArgs(w, 1) && !r.host_.OpenView(w[1]))
           r.Log().Error("open-view: cannot open " + Quote(w[1]));
       }},
      {"new-window", "", "another window on the active window's document",
       [](CScriptRunner& r, const Words&) {
         // The check comes first so that a script without a text window gets an error in the log
         // rather than a command sent with no document to work on.
         if (!r.ActiveTextWindow("new-window")) return;
         ::SendMessageA(r.host_.MainFrame(), WM_COMMAND, ID_WINDOW_NEW, 0);
       }},
      {"activate", "CAPTION",
       "activates the window with that caption (or that caption below the start folder)",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 1)) return;
         // FindCaption has already logged the error when it returns null.
         if (CIdeWindow* found = r.FindCaption(w[0], w[1])) r.host_.Activate(found);
       }},
      {"close", "CAPTION", "closes the window with that caption (or that caption below the start folder)",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 1)) return;
         // Sent, not posted: the line ends only after the window has handled the close, including
         // any question it asks on the way.
         if (CIdeWindow* found = r.FindCaption(w[0], w[1])) ::SendMessageA(found->m_hWnd, WM_CLOSE, 0, 0);
       }},
      {"close-all", "[MODE]",
       "closes every window as Windows.CloseAll does; MODE save, discard or ask (default)",
       [](CScriptRunner& r, const Words& w) { r.CloseAll(w); }},
      {"type", "TEXT",
       "types the text into the active window (or the list the frame shows, while it has the focus)",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 1)) return;
         // Into the active window, unless the focus is in a list the frame shows (a popup of
         // its own with a list view, typed into).
         const HWND frame = r.host_.MainFrame();
         // Without a focus window in this thread, top is null and the text goes to the active
         // window.
         const HWND top = ::GetAncestor(::GetFocus(), GA_ROOT);
         // Three things make it a list of the frame: a top-level window other than the frame,
         // owned by the frame, with a list view as its direct child.
         const bool inList = top && top != frame && ::GetWindow(top, GW_OWNER) == frame &&
                             ::FindWindowExA(top, nullptr, WC_LISTVIEWA, nullptr);
         if (CIdeWindow* active = r.host_.ActiveWindow(); active && !inList) ::SetFocus(active->m_hWnd);
         SendText(w[1]);
       }},
      {"keydown", "KEY", "presses a key and holds it (ctrl, shift, alt, tab, ...) until its keyup",
       [](CScriptRunner& r, const Words& w) {
         // The second argument tells SendKey whether the key goes up: false presses it, true in
         // keyup releases it.
         if (r.NeedArgs(w, 1) && !SendKey(w[1], false)) r.Log().Error("keydown: unknown key " + Quote(w[1]));
       }},
      {"keyup", "KEY", "lets go of a key",
       [](CScriptRunner& r, const Words& w) {
         if (r.NeedArgs(w, 1) && !SendKey(w[1], true)) r.Log().Error("keyup: unknown key " + Quote(w[1]));
       }},
      {"key", "KEYS", "presses a key with modifiers, e.g. ctrl+shift+f4",
       [](CScriptRunner& r, const Words& w) {
         if (r.NeedArgs(w, 1) && !SendKeys(w[1])) r.Log().Error("key: unknown key " + Quote(w[1]));
       }},
      {"save", "", "saves the active window's document",
       [](CScriptRunner& r, const Words&) {
         if (!r.ActiveTextWindow("save")) return;
         ::SendMessageA(r.host_.MainFrame(), WM_COMMAND, ID_FILE_SAVE, 0);
       }},
      {"save-as", "FILE", "saves the active window's document under a new name",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 1)) return;
         CIdeWindow* active = r.ActiveTextWindow("save-as");
         if (active && !r.host_.SaveDocumentAs(active->Document(), r.Resolve(w[1])))
           r.Log().Error("save-as: cannot write " + w[1]);
       }},
      {"open-workspace", "FOLDER", "makes the folder the workspace",
       [](CScriptRunner& r, const Words& w) {
         if (r.NeedArgs(w, 1) && !r.host_.OpenWorkspace(r.Resolve(w[1])))
           r.Log().Error("open-workspace: no folder " + w[1] +
                         ", or the old workspace's close was cancelled");
       }},
      {"click", "X Y", "left click at main-frame client coordinates",
       [](CScriptRunner& r, const Words& w) { r.Mouse(w, MouseAction::Click); }},
      {"rclick", "X Y", "right click",
       [](CScriptRunner& r, const Words& w) { r.Mouse(w, MouseAction::RightClick); }},
      {"mclick", "X Y", "middle click",
       [](CScriptRunner& r, const Words& w) { r.Mouse(w, MouseAction::MiddleClick); }},
      {"dblclick", "X Y", "double click",
       [](CScriptRunner& r, const Words& w) { r.Mouse(w, MouseAction::DoubleClick); }},
      {"drag", "X1 Y1 X2 Y2 [MS]",
       "presses the left button at X1 Y1, moves to X2 Y2 in steps and lets go there (after MS ms held there)",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 4)) return;
         // The hold time is the fifth argument, hence index 5 and a size above 5: "drag 10 10 200
         // 10 500" holds for 500 ms, and without the last word the hold is 0.
         const unsigned hold = w.size() > 5 ? static_cast<unsigned>(std::atoi(w[5].c_str())) : 0;
         // The callback dispatches messages during the hold, so the window under the mouse can
         // react while the button is still down.
         SendDrag(r.host_.MainFrame(), POINT{std::atoi(w[1].c_str()), std::atoi(w[2].c_str())},
                  POINT{std::atoi(w[3].c_str()), std::atoi(w[4].c_str())}, [&r, hold] {
                    if (hold) r.PumpFor(hold);
                  });
       }},
      {"wheel", "X Y NOTCHES", "turns the wheel there, NOTCHES away from the user (negative: towards)",
       [](CScriptRunner& r, const Words& w) { r.Wheel(w, false); }},
      {"hwheel", "X Y NOTCHES", "tilts the wheel there, NOTCHES to the right (negative: to the left)",
       [](CScriptRunner& r, const Words& w) { r.Wheel(w, true); }},
      {"hover", "X Y", "moves the mouse there",
       [](CScriptRunner& r, const Words& w) { r.Mouse(w, MouseAction::Hover); }},
      {"answer", "BUTTON [--screenshot FILE]",
       "presses that button in the next dialog or message box, photographed first with --screenshot",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 1)) return;
         // Two forms pass: the button alone, or exactly four words with --screenshot as the third.
         // With three words the file is missing, so nothing is queued.
         if (w.size() > 2 && (w[2] != "--screenshot" || w.size() != 4))
           r.Log().Error("answer: BUTTON may be followed by --screenshot FILE only");
         else
           r.driver_.QueueAnswer(w[1], w.size() == 4 ? r.Resolve(w[3]) : std::string());
       }},
      {"menu-dump", "FILE", "writes the items of the next popup menu to the file",
       [](CScriptRunner& r, const Words& w) {
         // Only stores the path. The file is written at the first driver tick that finds a popup
         // menu open.
         if (r.NeedArgs(w, 1)) r.driver_.SetMenuDump(r.Resolve(w[1]));
       }},
      {"choose", "ID", "chooses the command ID in the next popup menu",
       [](CScriptRunner& r, const Words& w) {
         // Base 0 takes the number as C writes it: "0x8004" and "32772" are the same ID, while a
         // leading zero means octal, so "010" is 8.
         if (r.NeedArgs(w, 1))
           r.driver_.SetMenuChoice(static_cast<UINT>(std::strtoul(w[1].c_str(), nullptr, 0)));
       }},
      {"cancel-menu", "", "closes the next popup menu",
       [](CScriptRunner& r, const Words&) { r.driver_.SetMenuCancel(); }},
      {"wait", "MS", "dispatches messages for MS milliseconds",
       [](CScriptRunner& r, const Words& w) {
         if (r.NeedArgs(w, 1)) PumpFor(static_cast<unsigned>(std::atoi(w[1].c_str())));
       }},
      {"screenshot", "[--screen] FILE", "a PNG (BMP for .bmp) of the main frame, or of the whole screen",
       [](CScriptRunner& r, const Words& w) {
         const bool screen = w.size() > 1 && w[1] == "--screen";
         // The option moves the file name along by one word, so "screenshot --screen" without a
         // file is reported as lacking an argument.
         if (!r.NeedArgs(w, screen ? 2 : 1)) return;
         const std::string& file = w[screen ? 2 : 1];
         if (!(screen ? SaveScreenImage(r.Resolve(file))
                      : SaveWindowImage(r.host_.MainFrame(), r.Resolve(file))))
           r.Log().Error("screenshot: cannot write " + file);
       }},
      {"dump", "FILE", "writes the window tree, the tab lists and the IDE's windows",
       [](CScriptRunner& r, const Words& w) {
         const HWND frame = r.host_.MainFrame();
         CWindowDump dump(r.host_);
         // Has to be registered before WriteTo runs, so that the tab lines can go into the file.
         dump.AddLineSource([frame](HWND hwnd, int, std::string& out) { AppendTabLines(hwnd, frame, out); });
         if (r.NeedArgs(w, 1) && !dump.WriteTo(r.Resolve(w[1]))) r.Log().Error("dump: cannot write " + w[1]);
       }},
      {"do-default", "STRIP INDEX",
       "the default action of child INDEX (a tab or the list button) of a tab strip",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 2)) return;
         // The result is the reason for a failure; an empty string means the action was carried
         // out.
         const std::string failed = DoTabDefaultAction(r.host_.MainFrame(), w[1], w[2]);
         if (!failed.empty()) r.Log().Error("do-default: " + failed);
       }},
      {"unload-addin", "PROGID", "disconnects the add-in for the last time",
       [](CScriptRunner& r, const Words& w) {
         if (r.NeedArgs(w, 1) && !r.host_.AddIns().Unload(w[1], TRUE))
           r.Log().Error("unload-addin: " + w[1] + " is not loaded");
       }},
      {"load-addin", "PROGID", "creates the add-in by its ProgID and connects it",
       [](CScriptRunner& r, const Words& w) {
         if (r.NeedArgs(w, 1) && !r.host_.AddIns().Load(w[1]))
           r.Log().Error("load-addin: " + w[1] + " does not load");
       }},
      {"bind", "KEYSTROKE COMMAND [EDITOR]",
       "the user binds the keystroke (\"CTRL+ALT+PGDN\") to the command, replacing what it had",
       [](CScriptRunner& r, const Words& w) {
         // Without a third argument the binding is made for the editor named "Main".
         if (r.NeedArgs(w, 2) &&
             FAILED(r.host_.KeyBindings().Assign(w[1], w[2], w.size() > 3 ? w[3] : "Main")))
           r.Log().Error("bind: cannot bind " + Quote(w[1]));
       }},
      {"key-bindings", "FILE", "writes the key bindings, one a line",
       [](CScriptRunner& r, const Words& w) {
         if (r.NeedArgs(w, 1) && !WriteKeyBindings(r.host_.KeyBindings(), r.Resolve(w[1])))
           r.Log().Error("key-bindings: cannot write " + w[1]);
       }},
      {"fail", "CALL [AFTER [HRESULT]]",
       "makes an object-model call fail with HRESULT (E_FAIL) after AFTER successful calls",
       [](CScriptRunner& r, const Words& w) {
         if (!r.NeedArgs(w, 1)) return;
         // Read as unsigned, since failure codes have the top bit set: 0x80004005 does not fit a
         // signed 32-bit long, but the cast turns it into the right negative HRESULT.
         const HRESULT code =
             w.size() > 3 ? static_cast<HRESULT>(std::strtoul(w[3].c_str(), nullptr, 0)) : E_FAIL;
         // With the call name alone, AFTER is 0 and the code is E_FAIL.
         r.host_.FailCall(w[1], w.size() > 2 ? std::atoi(w[2].c_str()) : 0, code);
       }},
      {"quit", "", "ends the host without asking about unsaved changes",
       [](CScriptRunner& r, const Words&) {
         // The script's end: unsaved changes are dropped without a question (File > Exit asks).
         r.quit_ = true;
         // The flag is set before this call, so RunLines stops at the next line whatever state the
         // host reports by then.
         r.host_.Shutdown(FALSE);
       }},
  };
  return commands;
}

CScriptRunner::CScriptRunner(CIdeHost& host) : host_(host), driver_(host.Log()) {
  char dir[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, dir);
  // Taken once, so relative paths in a script keep their meaning even if the process changes its
  // current directory later, as a file dialog can do.
  baseDir_ = dir;
  // The driver's window belongs to the thread that creates it, and the driver looks for menus on
  // its own thread. The runner must therefore be constructed on the thread that runs the host's
  // windows.
  driver_.Start();
}

CScriptRunner::~CScriptRunner() {
  driver_.Stop();
}

// Splits a line at blanks; quotes keep blanks inside a word and "" gives an empty word. The line
// type "a b" c yields three words: type, a b and c. A quote counts only at the start of a word, so
// in x"y it is an ordinary character.
std::vector<std::string> CScriptRunner::Tokenize(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      // Without a closing quote the word runs to the end of the line.
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        // A backslash escapes only a quote or another backslash, so "C:\src\a.cpp" can be written
        // as it is. One that stands right before the closing quote has to be doubled, or it would
        // take the quote into the word.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
        word += line[i];
      }
      // After an unclosed quote this goes one past the end of the line, which the loop conditions
      // allow for.
      ++i;  // the closing quote
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
        word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

// Runs a message loop for at least ms milliseconds. The time is checked only when the queue is
// empty, so a handler that runs long, or a modal loop inside one, extends the wait. With 0 the
// queue is emptied and the call returns.
void CScriptRunner::PumpFor(unsigned ms) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // PeekMessage has taken WM_QUIT out of the queue, so it must be posted again or the outer
      // loop would never end.
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the caller's loop
        return;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    // The unsigned difference stays right when the tick counter wraps round: from 0xFFFFFFF0 to
    // 0x10 gives 32.
    const DWORD elapsed = ::GetTickCount() - start;
    // This return also keeps ms - elapsed below from going under zero.
    if (elapsed >= ms) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
  }
}

// Dispatches messages until none has come for 40 ms, or until maxMs have passed in all, so that a
// window which keeps posting messages cannot hold up the script.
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
    // The 40 ms of quiet fit between two ticks of the modal driver's 60 ms timer. If the quiet
    // span were longer than a tick, the timer's own messages would keep this loop going until
    // maxMs each time.
    if (now - lastMessage >= 40 || now - start >= maxMs) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// The result tells only whether the file could be read; failures of single commands go to the log.
// Binary mode leaves a carriage return at the end of Windows lines, which Tokenize skips as a
// blank.
bool CScriptRunner::RunFile(const std::string& path) {
  std::ifstream in(Resolve(path), std::ios::binary);
  if (!in) {
    host_.Log().Error("script " + path + ": cannot be read");
    return false;
  }
  std::vector<std::string> lines;
  // All lines are read before the first one runs, so a command that writes to the script file does
  // not change the current run.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  RunLines(lines);
  return true;
}

void CScriptRunner::RunLines(const std::vector<std::string>& lines) {
  // Lets messages still pending from before the script be handled ahead of the first command.
  Settle();
  for (const std::string& line : lines) {
    // Tested before each line, as the one before may have ended the host, by quit or by way of the
    // user interface.
    if (quit_ || !host_.IsRunning()) break;
    Execute(line);
    Settle();
  }
}

// With C:\work as the starting folder, src\a.cpp becomes C:\work\src\a.cpp. A colon in second
// place or a leading slash of either kind marks a path as absolute, and it is passed on unchanged.
std::string CScriptRunner::Resolve(const std::string& path) const {
  const bool absolute =
      (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
  return absolute ? path : baseDir_ + "\\" + path;
}

// count leaves out the command word, hence the + 1. It is a minimum: further words are let
// through, which the commands with optional arguments rely on.
bool CScriptRunner::NeedArgs(const std::vector<std::string>& words, size_t count) {
  if (words.size() >= count + 1) return true;
  host_.Log().Error(words[0] + ": needs " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
  return false;
}

CIdeWindow* CScriptRunner::FindCaption(const std::string& command, const std::string& caption) {
  // A caption may be given relative to the script's folder, so a script can be run anywhere.
  CIdeWindow* w = host_.FindWindow(caption);
  // The caption is tried as given first, so a window titled exactly like that wins over a file of
  // the same name in the starting folder.
  if (!w) w = host_.FindWindow(Resolve(caption));
  if (!w) host_.Log().Error(command + ": no window with the caption " + Quote(caption));
  return w;
}

void CScriptRunner::Execute(const std::string& line) {
  const auto words = Tokenize(line);
  // Blank lines and comments leave no trace in the log. A first word that is empty, written as "",
  // is no problem here: index 0 of an empty string reads as a zero character.
  if (words.empty() || words[0][0] == '#') return;
  CHostLog& log = Log();
  // Logged before the command runs, so whatever it or the modal driver logs meanwhile appears
  // below its line.
  log.Write("> " + line);
  const auto& known = Commands();
  // Names must match exactly, upper and lower case included.
  const auto command =
      std::find_if(known.begin(), known.end(), [&](const ScriptCommand& c) { return words[0] == c.name; });
  if (command == known.end())
    log.Error("unknown command " + Quote(words[0]));
  else
    command->run(*this, words);
}

CHostLog& CScriptRunner::Log() {
  return host_.Log();
}

// Returns null, with the error logged under the command's name, both when no window is active and
// when the active one has no document. Callers need only return.
CIdeWindow* CScriptRunner::ActiveTextWindow(const std::string& command) {
  CIdeWindow* active = host_.ActiveWindow();
  if (active && active->Document()) return active;
  Log().Error(command + ": no active text window");
  return nullptr;
}

// The coordinates go through atoi, so a word that is not a number counts as 0 and is not reported.
void CScriptRunner::Mouse(const std::vector<std::string>& words, MouseAction action) {
  if (NeedArgs(words, 2))
    SendMouse(host_.MainFrame(), std::atoi(words[1].c_str()), std::atoi(words[2].c_str()), action);
}

void CScriptRunner::Wheel(const std::vector<std::string>& words, bool horizontal) {
  if (NeedArgs(words, 3))
    SendWheel(host_.MainFrame(), std::atoi(words[1].c_str()), std::atoi(words[2].c_str()),
              std::atoi(words[3].c_str()), horizontal);
}

}  // namespace host
