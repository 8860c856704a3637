#pragma once
// A seeded random session on the in-process host: each Step draws one action of a user or
// the IDE (files opened, typed into, saved, saved under other extensions and closed, new
// windows, activation by the IDE, tabs, groups and keys, both menus' commands with their
// questions answered at random, hovering, reloading the add-in, Save As in MRU order with
// more windows of the document, calls failing while the keys switch windows, the shell's
// Properties) among those possible now.
#include <memory>
#include <string>
#include <vector>

#include "stress/StressSession.h"

namespace stress {

class RandomSession {
 public:
  RandomSession(unsigned seed, const std::string& folder);
  ~RandomSession();
  RandomSession(const RandomSession&) = delete;
  RandomSession& operator=(const RandomSession&) = delete;

  bool Start() { return session_.Start(); }
  // Draws also the steps added since the first replayed sessions: calls failing while the
  // keys switch windows, the shell's Properties, Save As in MRU order with more windows, the
  // add-in's commands and keys, the lists, the Options dialog and drags past a strip's end.
  void DrawFaultsAndShell() { faultsAndShell_ = true; }
  // One random step; false when the action drawn is not possible now (draw again).
  bool Step();
  // The strips' invariants; empty when they hold.
  std::string Check();
  // Writes the replay folder under the start folder (the session's files as they were at
  // the start, and the script) and returns what to print.
  std::string WriteReplay(int step, const std::string& broken);
  // The session's files as they are at its start, written into folder.
  static void WriteStartFiles(const std::string& folder);
  Session& session() { return session_; }
  const std::vector<std::string>& Journal() const { return session_.Journal(); }

 private:
  bool SaveAsInMruOrder();
  bool UseWindowList();

  unsigned seed_;
  bool faultsAndShell_ = false;
  std::unique_ptr<Session> owned_;
  Session& session_;
};

// A number from the environment, or fallback.
long EnvNumber(const char* name, long fallback);
// The temporary folder, without a trailing backslash.
std::string TempFolder();
// The folder the program started in ("Set As Current Directory" moves the process's).
const std::string& StartFolder();

}  // namespace stress
