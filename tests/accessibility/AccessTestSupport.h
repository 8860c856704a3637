#pragma once
// Helpers for reading a window's accessible object the way a screen reader does, and for
// recording the win events a window sends.
#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kit/ComPtr.h"

namespace a11y_test {

VARIANT Child(long id);
// AccessibleObjectFromWindow(hwnd, OBJID_CLIENT).
kit::ComPtr<IAccessible> ClientObject(HWND hwnd);
std::string Name(IAccessible* acc, long id);
LONG Role(IAccessible* acc, long id);
LONG State(IAccessible* acc, long id);
RECT Location(IAccessible* acc, long id);
// The names of the children 1..count, in order.
std::vector<std::string> ChildNames(IAccessible* acc);

// One win event as a line "EVENT CHILD", for example "selection 2"; only events of one
// window's client object are kept.
class WinEventRecorder {
 public:
  explicit WinEventRecorder(HWND hwnd);
  ~WinEventRecorder();
  // The events since the last call (after dispatching what is queued).
  std::vector<std::string> Take();

 private:
  static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD);
  HWND hwnd_;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace a11y_test
