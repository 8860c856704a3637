// idehost.exe driven by a script, as end-to-end tests and the demo drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "HostFixture.h"
#include "host/HostLog.h"
#include "host/ModalDriver.h"
#include "host/ScriptRunner.h"
#include "kit/Handles.h"
#include "support/IdeProcess.h"

namespace hosttest {
namespace {

// Literal pasting joins "Z:" to the macro at compile time, so IDEHOST_EXE must be a string
// literal. A path such as /b/idehost.exe comes out as Z:\b\idehost.exe.
std::string IdeHostExe() {
  std::string path = "Z:" IDEHOST_EXE;  // a path of the build machine, seen through Wine's Z: drive
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// exitCode keeps 0xFFFFFFFF, and log stays empty, when the process could not be started or did not
// end in time. A test can so tell a hung host from one that ended with errors.
struct ScriptRun {
  DWORD exitCode = 0xFFFFFFFF;
  std::string log;
};

// Writes the script into dir and runs the host there, so relative names in the script, such as
// dump.txt, are looked for in dir by the tests. Script and log are passed as full paths.
ScriptRun RunScript(const testing_support::TempDir& dir, const std::string& script, DWORD waitMs = 60000) {
  const std::string scriptPath = dir.File("script.txt", script);
  const std::string logPath = dir.path() + "\\log.txt";
  // The paths are quoted because a blank in one would otherwise split it into two arguments.
  std::string cmd = "\"" + IdeHostExe() + "\" --no-packages --no-addins --script \"" + scriptPath +
                    "\" --log \"" + logPath + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  ScriptRun run;
  // With no application name given, Windows takes the program from the quoted first word of cmd.
  // The parameter is a non-const char pointer, hence data() of a string that is not const.
  if (!::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(), &si,
                        &pi))
    return run;
  kit::unique_handle process(pi.hProcess), thread(pi.hThread);
  // The 99 given to TerminateProcess is not passed on: the early return leaves the initial exit
  // code, which is what callers compare with.
  if (::WaitForSingleObject(pi.hProcess, waitMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(pi.hProcess, 99);
    return run;
  }
  ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
  // Read after the process has ended, when it can write nothing more to the log.
  run.log = ReadFile(logPath);
  return run;
}

// Searching backwards from position 0 can match nowhere but at the start of the line. getline cuts
// at \n, so a \r before it stays in the result. The blank that callers put at the end of a prefix
// keeps longer words with the same beginning out.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// The second of three windows is activated before typing, so the test also shows that the text
// goes to the active window and not to the one opened last. The window is named by its caption,
// the full path.
TEST(Harness, ThreeFilesTypedIntoOneAndDumped) {
  testing_support::TempDir dir;
  for (const char* name : {"one.cpp", "two.h", "three.rc"}) dir.File(name, "text\r\n");
  const ScriptRun run = RunScript(dir,
                                  "open one.cpp\n"
                                  "open two.h\n"
                                  "open \"three.rc\"\n"
                                  "activate \"" +
                                      dir.path() +
                                      "\\two.h\"\n"
                                      "type \"abc\"\n"
                                      "dump dump.txt\n"
                                      "quit\n");
  EXPECT_EQ(run.exitCode, 0u) << run.log;
  const std::string dump = ReadFile(dir.path() + "\\dump.txt");
  const auto ideWindows = Lines(dump, "ide-window ");
  ASSERT_EQ(ideWindows.size(), 3u) << dump;
  int modified = 0;
  // The comparison yields 0 or 1, so this counts the captions that carry the modified mark " *".
  for (const auto& l : ideWindows) modified += l.find(" *\" Text") != std::string::npos;
  EXPECT_EQ(modified, 1) << dump;
  EXPECT_NE(ideWindows[1].find("two.h *\" Text active"), std::string::npos) << dump;
  EXPECT_FALSE(Lines(dump, "window 1 MDIClient ").empty()) << dump;
  // The frame's own line first, at depth 0, its non-client edge at negative offsets.
  ASSERT_FALSE(dump.empty());
  EXPECT_EQ(dump.rfind("window 0 IdeHost_MainFrame \"idehost\" -", 0), 0u) << dump;
  EXPECT_NE(run.log.find("> type \"abc\""), std::string::npos) << run.log;
}

// The two bad commands come first, so the later checks prove that the script went on. The answer
// is queued before the close that opens the dialog, and the close names the caption with " *"
// because typing has changed it. With No, the window goes and the file on disk keeps its old text.
TEST(Harness, ErrorsAreLoggedTheScriptGoesOnAndTheExitCodeSaysSo) {
  testing_support::TempDir dir;
  dir.File("a.cpp", "a\r\n");
  const ScriptRun run = RunScript(dir,
                                  "frobnicate 1 2\n"
                                  "activate nowhere.cpp\n"
                                  "open a.cpp\n"
                                  "type \"x\"\n"
                                  "answer No\n"
                                  "close \"" +
                                      dir.path() +
                                      "\\a.cpp *\"\n"
                                      "dump dump.txt\n"
                                      "quit\n");
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_NE(run.log.find("error: unknown command \"frobnicate\""), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("error: activate: no window with the caption \"nowhere.cpp\""), std::string::npos)
      << run.log;
  // The message holds a path with backslashes, so the expected text is built with the host's own
  // Quote and not escaped by hand.
  EXPECT_NE(run.log.find("dialog \"idehost\" " + host::Quote("Save changes to " + dir.path() + "\\a.cpp?") +
                         " -> \"&No\""),
            std::string::npos)
      << run.log;
  EXPECT_TRUE(Lines(ReadFile(dir.path() + "\\dump.txt"), "ide-window ").empty());
  EXPECT_EQ(ReadFile(dir.path() + "\\a.cpp"), "a\r\n");
}

// Keys that put the frame's menu bar into menu mode open no popup the harness could see, yet
// hold the script in the menu loop: the harness leaves that mode and says so.
TEST(Harness, AKeyThatEntersMenuBarModeDoesNotHoldTheScript) {
  for (const char* keys : {"shift+f10", "f10"}) {
    SCOPED_TRACE(keys);
    testing_support::TempDir dir;
    // If the menu loop held the script, quit would not be reached. The wait is cut to 20 seconds
    // so that such a failure shows sooner than with the default minute.
    const ScriptRun run = RunScript(dir, std::string("key ") + keys + "\ntype x\nquit\n", 20000);
    ASSERT_NE(run.exitCode, 0xFFFFFFFFu) << "idehost did not end";
    EXPECT_NE(run.log.find("menu: closed (no choose or cancel-menu given)"), std::string::npos) << run.log;
  }
}

// One row of the table, both cells already stripped of blanks and backticks so that they compare
// directly with the host's own command list.
struct DocumentedCommand {
  std::string name, args;
};

// Strips blanks and backticks from both ends and leaves those inside alone. A cell of nothing else
// becomes empty: the first erase removes it whole, and in the second npos + 1 wraps to 0, which is
// valid on an empty string.
std::string Unquote(std::string cell) {
  cell.erase(0, cell.find_first_not_of(" `"));
  cell.erase(cell.find_last_not_of(" `") + 1);
  return cell;
}

// The rows of the command table in docs/harness.md: | `name` | `ARGS` | what it does |
std::vector<DocumentedCommand> DocumentedCommands() {
  std::istringstream in(ReadFile(testing_support::NativePath(HARNESS_DOC)));
  std::vector<DocumentedCommand> out;
  bool inCommands = false;
  for (std::string line; std::getline(in, line);) {
    // Another second-level heading ends the section, while a "### " heading does not match the
    // prefix and leaves the state as it is. The title must match exactly, with nothing after it.
    if (line.rfind("## ", 0) == 0) inCommands = line == "## Commands";
    // The backtick in the prefix passes over the table's heading row and the ruler below it.
    if (!inCommands || line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar keeps the first cell from being empty: "| `open` | `FILE` | opens
    // |" splits into " `open` ", " `FILE` " and " opens ". A bar ends a cell even between
    // backticks.
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
    if (cells.size() >= 2) out.push_back({Unquote(cells[0]), Unquote(cells[1])});
  }
  return out;
}

// The words of an argument list outside [...]: the arguments a command cannot do without.
size_t RequiredArgs(const std::string& args) {
  // An opening bracket counts before the word is judged and a closing one after it, so both
  // bracketed ends are left out. For "FILE [--to NAME]" the depth is 0 at FILE, 1 at "[--to" and 1
  // at "NAME]", then 0 again: the result is 1. Brackets must touch the words, and a word changes
  // the depth by one level at most in each direction.
  std::istringstream in(args);
  size_t count = 0;
  int depth = 0;
  for (std::string word; in >> word;) {
    if (word.front() == '[') ++depth;
    if (depth == 0) ++count;
    if (word.back() == ']') --depth;
  }
  return count;
}

// What the program writes to its standard output.
std::string OutputOf(std::string commandLine) {
  // The child can use the write end only if it is inheritable, and CreatePipe gives both ends the
  // same attribute. The read end has it taken away again below, so that the child gets no copy of
  // it.
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!::CreatePipe(&read, &write, &sa, 0)) return {};
  kit::unique_handle reader(read), writer(write);
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  // The flag makes the child take its three standard handles from this structure. Output and
  // errors share one pipe, so a complaint of the program shows up in the text too.
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write;
  si.hStdError = write;
  si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  // Handles must be inherited here, or the pipe handles in si would mean nothing in the child.
  if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
    return {};
  kit::unique_handle process(pi.hProcess), thread(pi.hThread);
  writer.reset();  // the pipe ends with the child's copy
  // Reading comes before waiting: a child that has filled the pipe blocks until someone reads, so
  // waiting for its end first could stall both sides.
  std::string out;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(read, buffer, sizeof(buffer), &got, nullptr) && got) out.append(buffer, got);
  ::WaitForSingleObject(pi.hProcess, 30000);
  return out;
}

// close-all asks about the modified document (Cancel keeps it) and closes the rest; discard
// then closes that one too; a mode it does not know is an error.
TEST(Harness, CloseAllAsksAboutModifiedDocumentsAsTheObjectModelsCloseAllDoes) {
  // The modified document is the middle one, so closing must carry on past the cancelled question
  // to reach the rest.
  testing_support::TempDir dir;
  for (const char* name : {"a.cpp", "b.h", "c.rc"}) dir.File(name, "text\r\n");
  const ScriptRun run = RunScript(dir,
                                  "open a.cpp\n"
                                  "open b.h\n"
                                  "open c.rc\n"
                                  "activate \"" +
                                      dir.path() +
                                      "\\b.h\"\n"
                                      "type \"x\"\n"
                                      "answer Cancel\n"
                                      "close-all\n"
                                      "dump asked.txt\n"
                                      "close-all never\n"
                                      "close-all discard\n"
                                      "dump discarded.txt\n"
                                      "quit\n");
  const auto asked = Lines(ReadFile(dir.path() + "\\asked.txt"), "ide-window ");
  ASSERT_EQ(asked.size(), 1u) << run.log;
  EXPECT_NE(asked[0].find("b.h *"), std::string::npos) << asked[0];
  EXPECT_NE(run.log.find("close-all: 2 closed, 1 left"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("error: close-all: \"never\" is not save, discard or ask"), std::string::npos)
      << run.log;
  EXPECT_TRUE(Lines(ReadFile(dir.path() + "\\discarded.txt"), "ide-window ").empty()) << run.log;
  // One closed here also proves that the unknown mode before it left the window open.
  EXPECT_NE(run.log.find("close-all: 1 closed, 0 left"), std::string::npos) << run.log;
}

// Compares in both directions: the host's command list against the table, then the table against a
// running host and its --help. A command added in one place and forgotten in another fails here by
// name.
TEST(Harness, ReferenceDocumentsEveryCommandAndEachIsTakenAsDocumented) {
  const std::vector<DocumentedCommand> documented = DocumentedCommands();
  // With no rows the loops over the table below would check nothing and pass.
  ASSERT_FALSE(documented.empty()) << "no command table under \"## Commands\" in docs/harness.md";
  for (const host::ScriptCommand& c : host::ScriptCommands()) {
    const auto doc = std::find_if(documented.begin(), documented.end(),
                                  [&](const DocumentedCommand& d) { return d.name == c.name; });
    if (doc == documented.end()) {
      ADD_FAILURE() << "the harness command \"" << c.name << "\" is not documented in docs/harness.md";
      continue;
    }
    EXPECT_EQ(doc->args, c.args) << "the arguments of \"" << c.name << "\" in docs/harness.md";
  }

  // Each documented command without its arguments, quit last: every one is known, and asks
  // for as many arguments as the reference says it needs.
  std::string script;
  // quit is held back because it would end the script before the commands after it had been tried.
  // Commands that need no arguments are really carried out in this run.
  for (const auto& d : documented)
    if (d.name != "quit") script += d.name + "\n";
  testing_support::TempDir dir;
  const ScriptRun run = RunScript(dir, script + "quit\n");
  for (const auto& d : documented) {
    // The closing quote is part of the search, so a complaint about close-all is not taken for one
    // about close.
    EXPECT_EQ(run.log.find("unknown command \"" + d.name + "\""), std::string::npos)
        << "docs/harness.md documents \"" << d.name << "\", which the harness does not know";
    EXPECT_EQ(run.log.find("\"" + d.name + "\" is listed but not implemented"), std::string::npos) << d.name;
    const size_t needed = RequiredArgs(d.args);
    // The text searched for stops at "argument", which fits singular and plural alike. A command
    // with arguments "FILE [--to NAME]" must complain that it needs 1 argument; one with none
    // required must not complain at all.
    const std::string complaint = "error: " + d.name + ": needs ";
    if (needed == 0)
      EXPECT_EQ(run.log.find(complaint), std::string::npos) << d.name << "\n" << run.log;
    else
      EXPECT_NE(run.log.find(complaint + std::to_string(needed) + " argument"), std::string::npos)
          << d.name << "\n"
          << run.log;
  }

  // The line break and two blanks before the name, and the blank after it, match a whole entry and
  // not a mention inside another command's description.
  const std::string help = OutputOf("\"" + IdeHostExe() + "\" --help");
  for (const auto& d : documented)
    EXPECT_NE(help.find("\n  " + d.name + " "), std::string::npos) << d.name << " is missing from --help:\n"
                                                                   << help;
}

// Width and height of a PNG (from its header) or of a 32-bit BMP, and the distinct colours
// of the BMP.
struct Picture {
  // Both sizes stay 0 for a file that is missing, too short or of another format, so the size
  // checks fail. colours stays 0 for a PNG, whose compressed pixels are not decoded.
  long width = 0, height = 0;
  size_t colours = 0;
};
Picture ReadPicture(const std::string& path) {
  const std::string data = ReadFile(path);
  Picture p;
  // char may be signed; without the cast a byte from 0x80 up would be sign-extended and spoil the
  // bits joined to it.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(data[i]); };
  if (data.size() > 24 && data.compare(1, 3, "PNG") == 0) {
    // PNG stores its sizes with the high byte first. The bytes 0, 0, 4, 0 give 4 << 8, a width of
    // 1024. The length check above covers the last index, 23.
    p.width = (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
    p.height = (byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23);
  } else if (data.size() > sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) &&
             data.compare(0, 2, "BM") == 0) {
    BITMAPINFOHEADER bih{};
    // Copied out because the header follows a 14-byte one and so need not be aligned for direct
    // access.
    std::memcpy(&bih, data.data() + sizeof(BITMAPFILEHEADER), sizeof(bih));
    p.width = bih.biWidth;
    // A negative height marks a bitmap stored from the top row down.
    p.height = std::labs(bih.biHeight);
    std::set<std::string> colours;
    // Counts on pixels that follow the two headers directly, four bytes each; rows of that size
    // need no padding. The fourth byte is left out of the colour.
    for (size_t i = sizeof(BITMAPFILEHEADER) + sizeof(bih); i + 3 < data.size(); i += 4)
      colours.insert(data.substr(i, 3));
    p.colours = colours.size();
  }
  return p;
}

TEST(Harness, PhotographsTheScreenAndADialogBeforeAnsweringIt) {
  testing_support::TempDir dir;
  dir.File("a.cpp", "a\r\n");
  const ScriptRun run = RunScript(dir,
                                  "open a.cpp\n"
                                  "type \"x\"\n"
                                  "answer No --screenshot dialog.bmp\n"
                                  "close \"" +
                                      dir.path() +
                                      "\\a.cpp *\"\n"
                                      "screenshot --screen screen.png\n"
                                      "screenshot frame.png\n"
                                      "quit\n");
  EXPECT_EQ(run.exitCode, 0u) << run.log;
  EXPECT_NE(run.log.find("\" -> \"&No\""), std::string::npos) << run.log;
  const Picture screen = ReadPicture(dir.path() + "\\screen.png");
  EXPECT_EQ(screen.width, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(screen.height, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
  const Picture frame = ReadPicture(dir.path() + "\\frame.png");
  EXPECT_EQ(frame.width, 1024);
  EXPECT_EQ(frame.height, 768);
  // The message box as it was painted: smaller than the frame, text on a face.
  const Picture dialog = ReadPicture(dir.path() + "\\dialog.bmp");
  EXPECT_GT(dialog.width, 100);
  EXPECT_LT(dialog.width, 1024);
  EXPECT_GT(dialog.height, 50);
  EXPECT_LT(dialog.height, 768);
  // A picture filled with a single colour would give 1, so a blank image does not pass.
  EXPECT_GE(dialog.colours, 3u);
}

TEST(Harness, MenuDumpLinesShowDepthIdsAndMarks) {
  kit::unique_hmenu menu(::CreatePopupMenu());
  // Needs no guard of its own: once appended it belongs to menu, and destroying a menu destroys
  // its submenus.
  HMENU sub = ::CreatePopupMenu();
  ::AppendMenuA(sub, MF_STRING | MF_CHECKED, 7, "&Left");
  ::AppendMenuA(menu.get(), MF_STRING, 5, "Close");
  ::AppendMenuA(menu.get(), MF_STRING | MF_GRAYED, 6, "Save \"it\"");
  ::SetMenuDefaultItem(menu.get(), 5, FALSE);
  ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Dock");
  // Submenu items follow their popup line one level deeper. The popup has no id, quotes in a
  // caption are escaped, and the ampersand of an access key is kept.
  EXPECT_EQ(host::CModalDriver::DescribeMenu(menu.get()),
            "item 0 5 \"Close\" default\n"
            "item 0 6 \"Save \\\"it\\\"\" grayed\n"
            "separator 0\n"
            "popup 0 \"Dock\"\n"
            "item 1 7 \"&Left\" checked\n");
}

// Opens the menu with its top left corner at (200, 200) and returns the command chosen.
UINT Track(HWND owner, HMENU menu) {
  ::SetForegroundWindow(owner);
  // The call runs its own message loop until the menu closes, so the driver's choice must be set
  // beforehand. With TPM_RETURNCMD the result is the item's id, or 0 when nothing was chosen.
  return static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON | TPM_NONOTIFY, 200, 200, 0, owner, nullptr));
}

TEST(Harness, ChooseClicksDownTheSubmenusAndRefusesWhatCannotBeClicked) {
  // Declared before the driver that is given it, so it is destroyed after it.
  host::CHostLog log;
  host::CModalDriver driver(log);
  ASSERT_TRUE(driver.Start());
  kit::unique_hwnd owner(::CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50,
                                           nullptr, nullptr, nullptr, nullptr));
  kit::unique_hmenu menu(::CreatePopupMenu());
  HMENU options = ::CreatePopupMenu(), order = ::CreatePopupMenu(), off = ::CreatePopupMenu();
  ::AppendMenuA(order, MF_STRING, 7, "Original");
  ::AppendMenuA(order, MF_STRING, 8, "Alphabetic");
  ::AppendMenuA(options, MF_STRING, 6, "Draw Border");
  ::AppendMenuA(options, MF_POPUP, reinterpret_cast<UINT_PTR>(order), "Order");
  ::AppendMenuA(off, MF_STRING, 9, "Unreachable");
  ::AppendMenuA(menu.get(), MF_STRING, 5, "Close");
  ::AppendMenuA(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(options), "Options");
  ::AppendMenuA(menu.get(), MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(off), "Off");
  ::AppendMenuA(menu.get(), MF_STRING | MF_GRAYED, 10, "Grayed");

  // Item 8 lies two levels down, under Options and then Order, so both submenus have to open on
  // the way.
  driver.SetMenuChoice(8);
  EXPECT_EQ(Track(owner.get(), menu.get()), 8u);
  EXPECT_TRUE(log.Contains("menu: chose 8"));
  // Grayed on the way or at the end: refused, the menu closed, nothing left for the next.
  for (UINT id : {9u, 10u}) {
    // Item 9 is enabled but sits in the grayed popup Off; item 10 is grayed itself. The 0 returned
    // shows that the menu closed without a command.
    driver.SetMenuChoice(id);
    EXPECT_EQ(Track(owner.get(), menu.get()), 0u) << id;
    EXPECT_TRUE(
        log.Contains("error: choose " + std::to_string(id) + ": the item or a submenu on its way is grayed"));
  }
  driver.SetMenuChoice(5);
  EXPECT_EQ(Track(owner.get(), menu.get()), 5u);
  // A choose whose menu never opened is reported when the next one comes.
  driver.SetMenuChoice(6);
  // Setting the same id again reports the first request and leaves the second for the menu opened
  // next.
  driver.SetMenuChoice(6);
  EXPECT_EQ(Track(owner.get(), menu.get()), 6u);
  EXPECT_TRUE(log.Contains("error: choose 6: no menu opened for it"));
  // The refusals of 9 and 10 and the first request for 6 make three; the choices that succeeded
  // add none.
  EXPECT_EQ(log.ErrorCount(), 3);
}

}  // namespace
}  // namespace hosttest
