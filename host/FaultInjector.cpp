/*
 * Keeps the failure rules and decides, call by call, whether an object-model method must fail.
 */
#include "host/FaultInjector.h"

namespace host {

void CFaultInjector::Fail(const std::string& call, int afterN, HRESULT code) {
  // Naming a call again replaces its rule and restarts its count.
  for (auto& r : rules_) {
    if (r.call == call) {
      r.afterN = afterN;
      r.seen = 0;
      r.code = code;
      return;
    }
  }
  rules_.push_back({call, afterN, 0, code});
}

bool CFaultInjector::ShouldFail(const char* itf, const char* name) {
  if (recording_) ++calls_[std::string(itf) + "." + name];
  lastFailure_ = E_FAIL;
  if (rules_.empty()) return false;
  const std::string plain = name;
  const std::string qualified = std::string(itf) + "." + name;
  bool fail = false;
  for (auto& r : rules_) {
    if (r.call != plain && r.call != qualified) continue;
    // With afterN 2, seen is 0 and 1 for the two calls that pass; the third finds 2 and fails.
    if (r.seen++ >= r.afterN) {
      fail = true;
      lastFailure_ = r.code;
    }
  }
  return fail;
}

CFaultInjector& Faults() {
  static CFaultInjector injector;
  return injector;
}

}  // namespace host
