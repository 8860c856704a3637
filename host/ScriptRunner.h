#pragma once
// The automation harness: runs script lines against the host, pumping messages between
// them. One command a line, arguments with blanks in double quotes; empty lines and lines
// starting with '#' are skipped. Every command is logged; an unknown command or a command
// that cannot be done logs an error line and the script goes on.
#include <string>
#include <vector>

#include "host/InputSender.h"
#include "host/ModalDriver.h"

namespace host {

class CHostLog;
class CIdeHost;
class CIdeWindow;
class CScriptRunner;

// A harness command: what `idehost.exe --help` lists of it, and what it does with the words
// of its line (the name first). A line whose first word is none of these is an unknown
// command.
struct ScriptCommand {
  const char* name;
  const char* args;
  const char* summary;
  void (*run)(CScriptRunner& runner, const std::vector<std::string>& words);
};
const std::vector<ScriptCommand>& ScriptCommands();

class CScriptRunner {
 public:
  explicit CScriptRunner(CIdeHost& host);
  ~CScriptRunner();
  CScriptRunner(const CScriptRunner&) = delete;
  CScriptRunner& operator=(const CScriptRunner&) = delete;

  // FALSE when the file cannot be read (logged as an error).
  bool RunFile(const std::string& path);
  void RunLines(const std::vector<std::string>& lines);
  // One command line.
  void Execute(const std::string& line);
  // The script asked to quit (the host has been shut down).
  bool Quit() const { return quit_; }

  // Splits a line into words; "..." keeps blanks (and \" a quote) inside a word.
  static std::vector<std::string> Tokenize(const std::string& line);
  // Dispatches messages until none has come for a short while (or maxMs passed).
  static void Settle(unsigned maxMs = 2000);
  // Dispatches messages for ms milliseconds.
  static void PumpFor(unsigned ms);

 private:
  friend const std::vector<ScriptCommand>& ScriptCommands();
  // The one table of commands, in the order --help lists them.
  static const std::vector<ScriptCommand>& Commands();

  CHostLog& Log();
  // The active window when it shows a document; else null, with an error for command.
  CIdeWindow* ActiveTextWindow(const std::string& command);
  // The pointer commands: X Y (and NOTCHES) in main-frame client coordinates.
  void Mouse(const std::vector<std::string>& words, MouseAction action);
  void Wheel(const std::vector<std::string>& words, bool horizontal);
  std::string Resolve(const std::string& path) const;
  bool NeedArgs(const std::vector<std::string>& words, size_t count);
  CIdeWindow* FindCaption(const std::string& command, const std::string& caption);
  // close-all [save|discard|ask]: the host's close of every window, logged with what it left.
  void CloseAll(const std::vector<std::string>& words);

  CIdeHost& host_;
  CModalDriver driver_;
  std::string baseDir_;
  bool quit_ = false;
};

}  // namespace host
