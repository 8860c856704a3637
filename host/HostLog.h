#pragma once
// The host's log: one line per harness command, dialog met, load failure or error. Kept in
// memory (tests read it) and appended to a file when one is given.
#include <string>
#include <vector>

namespace host {

class CHostLog {
 public:
  // Starts writing to path as well (truncated first). FALSE when it cannot be opened.
  bool Open(const std::string& path);
  void Write(const std::string& line);
  // Writes "error: LINE" and counts it: the harness exits non-zero when any was written.
  void Error(const std::string& line);
  int ErrorCount() const { return errors_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;
  void Clear();

 private:
  std::vector<std::string> lines_;
  std::string path_;
  int errors_ = 0;
};

// Quotes text for the log and the dumps: "..." with \\, \", \n, \r and \t escaped.
std::string Quote(const std::string& text);

}  // namespace host
