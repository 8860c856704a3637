#pragma once
// Fault injection for the object model: a test (or the harness's `fail` command) names a
// call, and that call returns a failure code (E_FAIL unless another is given) once a given
// number of calls to it have succeeded.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace host {

class CFaultInjector {
 public:
  // call: a method or property name ("Caption", "Item", "SetAddInInfo"), or one qualified
  // by its interface ("IWindows.Item"). The first afterN calls succeed, every later one fails.
  void Fail(const std::string& call, int afterN = 0, HRESULT code = E_FAIL);
  void Clear() { rules_.clear(); }
  // Counts one call of itf.name and tells whether it must fail.
  bool ShouldFail(const char* itf, const char* name);
  // What the call ShouldFail last answered for returns: its rule's code, E_FAIL otherwise.
  HRESULT LastFailure() const { return lastFailure_; }
  // While on, every call is counted by its qualified name (tests list what a client calls).
  void RecordCalls(bool on) { recording_ = on; }
  const std::map<std::string, int>& RecordedCalls() const { return calls_; }
  void ClearRecordedCalls() { calls_.clear(); }

 private:
  struct Rule {
    std::string call;
    int afterN = 0;
    int seen = 0;
    HRESULT code = E_FAIL;
  };
  std::vector<Rule> rules_;
  std::map<std::string, int> calls_;
  bool recording_ = false;
  HRESULT lastFailure_ = E_FAIL;
};

// The process's injector, consulted by every object-model call.
CFaultInjector& Faults();
// Shorthand used at the top of each object-model method.
inline bool CallFails(const char* itf, const char* name) {
  return Faults().ShouldFail(itf, name);
}
// What a method returns when CallFails (or a check after it) said it must fail.
inline HRESULT InjectedFailure() {
  return Faults().LastFailure();
}

}  // namespace host
