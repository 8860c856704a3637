/*
 * Runs external programs for the end-to-end tests and turns what they leave behind into values a
 * test can check. IdeInstall lays the binaries out in its temporary folder, registers the add-in
 * and starts idehost.exe through RunProcess; the log comes back as text, which ParseDump turns
 * into windows, tabs, lists and commands for the lookup functions to search. The programs must be
 * in the folder before Register or RunScript can use them. Registry state under HKEY_CURRENT_USER
 * outlives a run, so it is cleared both before an install and on destruction.
 */
#include "support/IdeProcess.h"

#include <shlwapi.h>

#include <fstream>
#include <sstream>

#include "kit/Handles.h"
#include "kit/Strings.h"

namespace testing_support {

std::string NativePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  // Only a path that starts at the root gets the drive: "C:/x/y" becomes "C:\x\y" and "build/a"
  // becomes "build\a".
  return !path.empty() && path[0] == '\\' ? "Z:" + path : path;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps CR LF pairs and any Ctrl+Z byte as they are in the file.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

DWORD RunProcess(std::string commandLine, const std::string& dir, DWORD timeoutMs) {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si,
                        &pi))
    return ~0u;
  kit::unique_handle process(pi.hProcess), thread(pi.hThread);
  // TerminateProcess returns before the process is gone, so the second wait gives it up to five
  // seconds to end and let go of its files. The exit code 99 is never reported: the caller gets
  // ~0.
  if (::WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(pi.hProcess, 99);
    ::WaitForSingleObject(pi.hProcess, 5000);
    return ~0u;
  }
  DWORD code = ~0u;
  ::GetExitCodeProcess(pi.hProcess, &code);
  return code;
}

DWORD RunProcessTree(std::string commandLine, const std::string& dir, DWORD timeoutMs) {
  return RunProcessTree(kit::Widen(commandLine), kit::Widen(dir), timeoutMs);
}

DWORD RunProcessTree(std::wstring commandLine, const std::wstring& dir, DWORD timeoutMs) {
  kit::unique_handle job(::CreateJobObjectA(nullptr, nullptr));
  if (!job) return ~0u;
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  // Started suspended so that the process is in the job before it runs any code; a child started
  // earlier would not belong to the job and would not be waited for. The command line is a
  // by-value copy because CreateProcessW may write into the buffer.
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        dir.c_str(), &si, &pi))
    return ~0u;
  kit::unique_handle process(pi.hProcess), thread(pi.hThread);
  // When the assignment is refused, the polling below is skipped and only the first process is
  // waited for.
  const bool inJob = ::AssignProcessToJobObject(job.get(), pi.hProcess);
  ::ResumeThread(pi.hThread);
  const DWORD start = ::GetTickCount();
  // One time budget covers the first process and its descendants together. The unsigned difference
  // stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const auto timedOut = [&] { return ::GetTickCount() - start > timeoutMs; };
  if (::WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    ::TerminateJobObject(job.get(), 99);
    return ~0u;
  }
  // The result is the first process's own code, read before the descendants are waited for; theirs
  // are not looked at.
  DWORD code = ~0u;
  ::GetExitCodeProcess(pi.hProcess, &code);
  // Polls every 50 ms until the job has no active process. A failed query also ends the wait, with
  // the code already in hand.
  for (JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{}; inJob && !timedOut(); ::Sleep(50)) {
    if (!::QueryInformationJobObject(job.get(), JobObjectBasicAccountingInformation, &info, sizeof(info),
                                     nullptr) ||
        info.ActiveProcesses == 0)
      return code;
  }
  // With a job, the loop is left this way only on timeout, so whatever still runs in it is ended.
  if (inJob) {
    ::TerminateJobObject(job.get(), 99);
    return ~0u;
  }
  return code;
}

IdeInstall::~IdeInstall() {
  // regsvr32 has to load the DLL to unregister it, so this runs while the folder still exists;
  // dir_ is destroyed only after this body.
  if (registered_) RunProcess("regsvr32.exe /u /s \"" + ideFolder() + "\\TSY.dll\"", root());
  ForgetEverything();
}

std::string IdeInstall::Install(const std::string& idehost, const std::string& addIn,
                                const std::string& package) {
  ForgetEverything();
  // Fails if the folder is already there, so a second Install on the same object returns this
  // error.
  if (!::CreateDirectoryA(ideFolder().c_str(), nullptr)) return "cannot make " + ideFolder();
  // from refers to the caller's strings, which outlive the loop; to owns its text because each
  // path is a temporary.
  const struct {
    const std::string& from;
    std::string to;
  } copies[] = {{idehost, root() + "\\idehost.exe"},
                {addIn, ideFolder() + "\\TSY.dll"},
                {package, ideFolder() + "\\TSYEx.pkg"}};
  for (const auto& copy : copies)
    if (!::CopyFileA(NativePath(copy.from).c_str(), copy.to.c_str(), FALSE))
      return "cannot copy " + copy.from + " to " + copy.to;
  return {};
}

std::string IdeInstall::InstallHost(const std::string& idehost) {
  ForgetEverything();
  const std::string to = root() + "\\idehost.exe";
  return ::CopyFileA(NativePath(idehost).c_str(), to.c_str(), FALSE) ? ""
                                                                     : "cannot copy " + idehost + " to " + to;
}

DWORD IdeInstall::Register() {
  // The destructor unregisters even after a failed attempt: it may have written half.
  registered_ = true;
  return RunProcess("regsvr32.exe /s \"" + ideFolder() + "\\TSY.dll\"", root());
}

IdeInstall::Run IdeInstall::RunScript(const std::string& name, const std::string& script,
                                      const std::string& options, DWORD timeoutMs) const {
  // The script is passed by bare name and found through the working directory, root(). It is not
  // quoted, so name must hold no spaces.
  dir_.File(name + ".txt", script);
  const std::string log = root() + "\\" + name + ".log";
  Run run;
  run.exitCode = RunProcess("\"" + root() + "\\idehost.exe\" " + options + (options.empty() ? "" : " ") +
                                "--script " + name + ".txt --log \"" + log + "\"",
                            root(), timeoutMs);
  // After a timeout this is whatever the program had written by then, with exitCode at ~0.
  run.log = ReadFile(log);
  return run;
}

void IdeInstall::ForgetEverything() {
  ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tessaly");
  ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1");
  // idehost's own records: the add-in loaded before, its button, the host's folder.
  const struct {
    const char* key;
    const char* value;
  } records[] = {{"Software\\idehost\\AddIns", "TSY.TSY.1"},
                 {"Software\\idehost\\Toolbar", "TSYCommand"},
                 {"Software\\idehost", "Folder"},
                 {"Software\\idehost", "Workspace"},
                 {"Software\\idehost", "Workspace Documents"}};
  // Only the listed values go; the keys and anything else in them stay. A key that does not exist
  // is passed over.
  for (const auto& r : records) {
    kit::unique_hkey key;
    if (::RegOpenKeyA(HKEY_CURRENT_USER, r.key, key.put()) == ERROR_SUCCESS)
      ::RegDeleteValueA(key.get(), r.value);
  }
}

namespace {

// A quoted field as the harness writes it (backslash escapes for \ " and line breaks);
// false when the field is not there.
bool ReadQuoted(std::istream& in, std::string* out) {
  char c = 0;
  // The extraction skips blanks before the opening quote, while get() below keeps those inside the
  // field.
  if (!(in >> c) || c != '"') return false;
  out->clear();
  while (in.get(c)) {
    if (c == '"') return true;
    if (c == '\\' && in.get(c)) c = c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    *out += c;
  }
  return false;
}

}  // namespace

// Parses by order as well as by form: tab, button, pin and close-box lines belong to the last
// window read, drawn lines to its last tab, and row lines to the last list.
Dump ParseDump(const std::string& text) {
  Dump dump;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind, state, shown;
    in >> kind;
    // Stays false for an unknown kind and for a line whose parent has not been read, so both end
    // up in dump.unknown.
    bool ok = false;
    if (kind == "window") {
      DumpWindow w;
      ok = static_cast<bool>(in >> w.depth >> w.cls) && ReadQuoted(in, &w.text) &&
           static_cast<bool>(in >> w.x >> w.y >> w.cx >> w.cy >> shown) &&
           (shown == "visible" || shown == "hidden");
      w.visible = shown == "visible";
      if (ok) dump.windows.push_back(std::move(w));
    } else if (kind == "tab-list" && !dump.windows.empty() && !dump.windows.back().tabList) {
      DumpWindow& w = dump.windows.back();
      ok = ReadQuoted(in, &w.tabListName) && static_cast<bool>(in >> w.tabCount);
      // Set only by a well-formed line; otherwise the tab lines that follow find no tab list and
      // are reported as unknown too.
      w.tabList = ok;
    } else if (kind == "tab" && !dump.windows.empty() && dump.windows.back().tabList) {
      DumpTab t;
      ok = static_cast<bool>(in >> t.index) && ReadQuoted(in, &t.name) &&
           static_cast<bool>(in >> t.x >> t.y >> t.cx >> t.cy >> state >> shown) &&
           (state == "selected" || state == "unselected") && (shown == "shown" || shown == "offscreen");
      t.selected = state == "selected";
      t.shown = shown == "shown";
      if (ok) dump.windows.back().tabs.push_back(std::move(t));
    } else if (kind == "drawn" && !dump.windows.empty() && !dump.windows.back().tabs.empty()) {
      DumpTab& t = dump.windows.back().tabs.back();
      int index = 0;
      // The index is compared before the text is read, so a line for another tab leaves t.drawn
      // untouched.
      ok = static_cast<bool>(in >> index) && index == t.index && ReadQuoted(in, &t.drawn);
    } else if (kind == "button" && !dump.windows.empty() && dump.windows.back().tabList) {
      DumpButton b;
      ok = static_cast<bool>(in >> b.index) && ReadQuoted(in, &b.name) &&
           static_cast<bool>(in >> b.x >> b.y >> b.cx >> b.cy >> shown) &&
           (shown == "shown" || shown == "offscreen");
      b.shown = shown == "shown";
      if (ok) dump.windows.back().buttons.push_back(std::move(b));
    } else if (kind == "pin" && !dump.windows.empty() && dump.windows.back().tabList) {
      int index = 0;
      ok = static_cast<bool>(in >> index);
      if (ok) dump.windows.back().pins.push_back(index);
    } else if (kind == "close-box" && !dump.windows.empty() && dump.windows.back().tabList) {
      DumpButton b;
      ok = static_cast<bool>(in >> b.index >> b.x >> b.y >> b.cx >> b.cy);
      // The line has no visibility word, because only boxes that show are listed.
      b.shown = true;
      if (ok) dump.windows.back().closeBoxes.push_back(std::move(b));
    } else if (kind == "list") {
      DumpList l;
      ok = ReadQuoted(in, &l.title) && ReadQuoted(in, &l.typed) &&
           static_cast<bool>(in >> l.count >> l.selected);
      if (ok) dump.lists.push_back(std::move(l));
    } else if (kind == "row" && !dump.lists.empty()) {
      DumpRow r;
      ok = static_cast<bool>(in >> r.index) && ReadQuoted(in, &r.name) && ReadQuoted(in, &r.hint) &&
           ReadQuoted(in, &r.group) && static_cast<bool>(in >> state) &&
           (state == "selected" || state == "unselected");
      r.selected = state == "selected";
      // A row may end after its state or carry the one extra word "image"; another word there
      // makes the line unknown.
      std::string mark;
      r.image = in >> mark && mark == "image";
      ok = ok && (mark.empty() || r.image);
      if (ok) dump.lists.back().rows.push_back(std::move(r));
    } else if (kind == "ide-window") {
      DumpIdeWindow w;
      ok = static_cast<bool>(in >> w.index) && ReadQuoted(in, &w.caption) &&
           static_cast<bool>(in >> w.type >> state) && (state == "active" || state == "inactive");
      w.active = state == "active";
      if (ok) dump.ideWindows.push_back(std::move(w));
    } else if (kind == "command") {
      DumpCommand c;
      ok = ReadQuoted(in, &c.name) && static_cast<bool>(in >> state) &&
           (state == "button" || state == "no-button");
      c.button = state == "button";
      if (ok) dump.commands.push_back(std::move(c));
    }
    if (!ok && !line.empty()) dump.unknown.push_back(line);
  }
  return dump;
}

std::string ActiveFileName(const Dump& dump) {
  for (const auto& w : dump.ideWindows)
    if (w.active) return w.caption.substr(w.caption.rfind('\\') + 1);
  return {};
}

// The result points into dump, so it is valid only while that dump lives and its windows are not
// changed.
const DumpWindow* FindTabList(const Dump& dump, const std::string& name) {
  for (const DumpWindow& w : dump.windows)
    if (w.tabList && w.tabListName == name) return &w;
  return nullptr;
}

LogPixels::LogPixels(DWORD dpi) {
  ::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key_.put(), nullptr);
  DWORD size = sizeof(old_);
  // had_ separates a missing value from a stored one, so that the destructor knows whether to
  // write old_ back or delete the value.
  had_ = ::RegQueryValueExA(key_.get(), "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_),
                            &size) == ERROR_SUCCESS;
  ::RegSetValueExA(key_.get(), "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
}

LogPixels::~LogPixels() {
  if (had_)
    ::RegSetValueExA(key_.get(), "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                     sizeof(old_));
  else
    ::RegDeleteValueA(key_.get(), "LogPixels");
}

}  // namespace testing_support
