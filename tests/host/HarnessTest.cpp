// idehost.exe driven by a script, as end-to-end tests and the demo drive it.
#include <gtest/gtest.h>

#include <sstream>

#include "HostFixture.h"
#include "host/HostLog.h"
#include "host/ModalDriver.h"
#include "kit/Handles.h"

namespace hosttest {
namespace {

std::string IdeHostExe() {
  std::string path = "Z:" IDEHOST_EXE;  // a path of the build machine, seen through Wine's Z: drive
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

struct ScriptRun {
  DWORD exitCode = 0xFFFFFFFF;
  std::string log;
};

ScriptRun RunScript(const testing_support::TempDir& dir, const std::string& script) {
  const std::string scriptPath = dir.File("script.txt", script);
  const std::string logPath = dir.path() + "\\log.txt";
  std::string cmd = "\"" + IdeHostExe() + "\" --no-packages --no-addins --script \"" + scriptPath +
                    "\" --log \"" + logPath + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  ScriptRun run;
  if (!::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(), &si,
                        &pi))
    return run;
  kit::unique_handle process(pi.hProcess), thread(pi.hThread);
  if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
    ::TerminateProcess(pi.hProcess, 99);
    return run;
  }
  ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
  run.log = ReadFile(logPath);
  return run;
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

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
  for (const auto& l : ideWindows) modified += l.find(" *\" Text") != std::string::npos;
  EXPECT_EQ(modified, 1) << dump;
  EXPECT_NE(ideWindows[1].find("two.h *\" Text active"), std::string::npos) << dump;
  EXPECT_FALSE(Lines(dump, "window 1 MDIClient ").empty()) << dump;
  // The frame's own line first, at depth 0, its non-client edge at negative offsets.
  ASSERT_FALSE(dump.empty());
  EXPECT_EQ(dump.rfind("window 0 IdeHost_MainFrame \"idehost\" -", 0), 0u) << dump;
  EXPECT_NE(run.log.find("> type \"abc\""), std::string::npos) << run.log;
}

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
  EXPECT_NE(run.log.find("dialog \"idehost\" " + host::Quote("Save changes to " + dir.path() + "\\a.cpp?") +
                         " -> \"&No\""),
            std::string::npos)
      << run.log;
  EXPECT_TRUE(Lines(ReadFile(dir.path() + "\\dump.txt"), "ide-window ").empty());
  EXPECT_EQ(ReadFile(dir.path() + "\\a.cpp"), "a\r\n");
}

TEST(Harness, MenuDumpLinesShowDepthIdsAndMarks) {
  kit::unique_hmenu menu(::CreatePopupMenu());
  HMENU sub = ::CreatePopupMenu();
  ::AppendMenuA(sub, MF_STRING | MF_CHECKED, 7, "&Left");
  ::AppendMenuA(menu.get(), MF_STRING, 5, "Close");
  ::AppendMenuA(menu.get(), MF_STRING | MF_GRAYED, 6, "Save \"it\"");
  ::SetMenuDefaultItem(menu.get(), 5, FALSE);
  ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Dock");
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
  return static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON | TPM_NONOTIFY, 200, 200, 0, owner, nullptr));
}

TEST(Harness, ChooseClicksDownTheSubmenusAndRefusesWhatCannotBeClicked) {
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

  driver.SetMenuChoice(8);
  EXPECT_EQ(Track(owner.get(), menu.get()), 8u);
  EXPECT_TRUE(log.Contains("menu: chose 8"));
  // Grayed on the way or at the end: refused, the menu closed, nothing left for the next.
  for (UINT id : {9u, 10u}) {
    driver.SetMenuChoice(id);
    EXPECT_EQ(Track(owner.get(), menu.get()), 0u) << id;
    EXPECT_TRUE(
        log.Contains("error: choose " + std::to_string(id) + ": the item or a submenu on its way is grayed"));
  }
  driver.SetMenuChoice(5);
  EXPECT_EQ(Track(owner.get(), menu.get()), 5u);
  // A choose whose menu never opened is reported when the next one comes.
  driver.SetMenuChoice(6);
  driver.SetMenuChoice(6);
  EXPECT_EQ(Track(owner.get(), menu.get()), 6u);
  EXPECT_TRUE(log.Contains("error: choose 6: no menu opened for it"));
  EXPECT_EQ(log.ErrorCount(), 3);
}

}  // namespace
}  // namespace hosttest
