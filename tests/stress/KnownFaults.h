#pragma once
// Faults the stress suites have found that are still open. Each is kept out of the default
// run (the step that shows it is not drawn, or the check is not made) so the suite guards
// everything else; TSY_STRESS_KNOWN_FAULTS=1 runs them all, to see whether they are mended.
// A fault is taken off this list with the change that mends it.
#include <cstdlib>
#include <cstring>
#include <string>

namespace stress {

// Faults still open: the suites leave them out unless TSY_STRESS_KNOWN_FAULTS is set.
inline bool KnownFaultSkipped(const char* fault) {
  static const char* const kOpen[] = {""};  // none open at present
  const char* all = std::getenv("TSY_STRESS_KNOWN_FAULTS");
  if (all && *all && std::strcmp(all, "0") != 0) return false;
  for (const char* open : kOpen)
    if (std::strcmp(open, fault) == 0) return true;
  return false;
}

}  // namespace stress
