/*
 * Records the host's log lines in memory, sends each to the debugger output and, once Open has
 * succeeded, appends it to a file. Error goes through Write too, adding a prefix and a count.
 */
#include "host/HostLog.h"

#include <windows.h>

#include <cstdio>

namespace host {

bool CHostLog::Open(const std::string& path) {
  // Opening for writing empties the file and proves it can be written; on failure the earlier path
  // stays in use.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  // Kept whole: the script may change the current directory (open-workspace does).
  char full[MAX_PATH] = {};
  const DWORD n = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  path_ = n > 0 && n < MAX_PATH ? std::string(full) : path;
  return true;
}

void CHostLog::Write(const std::string& line) {
  lines_.push_back(line);
  ::OutputDebugStringA(("idehost: " + line + "\n").c_str());
  if (path_.empty()) return;
  // The file is opened and closed for each line, so what was logged so far is on disk even if the
  // process dies. Binary mode keeps the \r\n as written.
  if (FILE* f = std::fopen(path_.c_str(), "ab")) {
    std::fputs(line.c_str(), f);
    std::fputs("\r\n", f);
    std::fclose(f);
  }
}

void CHostLog::Error(const std::string& line) {
  ++errors_;
  Write("error: " + line);
}

bool CHostLog::Contains(const std::string& fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void CHostLog::Clear() {
  // Only the lines in memory and the error count are reset; the file and its path stay.
  lines_.clear();
  errors_ = 0;
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      // The backslash is escaped too, so a real line break (\n) and a typed backslash followed by
      // n (\\n) stay distinct.
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
        break;
    }
  }
  return out + "\"";
}

}  // namespace host
