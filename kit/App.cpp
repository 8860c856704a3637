#include "kit/App.h"

#include <cstring>

namespace kit {
namespace {

struct Search {
  HWND found = nullptr;
};

BOOL CALLBACK FindMdiClient(HWND child, LPARAM lp) {
  char cls[64] = {};
  ::GetClassNameA(child, cls, sizeof(cls));
  // Returning FALSE ends the enumeration at the first match; the flag behind lp carries the answer
  // to OwnsMdiClient.
  if (std::strcmp(cls, "MDIClient") == 0) {
    *reinterpret_cast<bool*>(lp) = true;
    return FALSE;
  }
  return TRUE;
}

bool OwnsMdiClient(HWND top) {
  bool has = false;
  ::EnumChildWindows(top, FindMdiClient, reinterpret_cast<LPARAM>(&has));
  return has;
}

BOOL CALLBACK FindFrame(HWND top, LPARAM lp) {
  if (::GetParent(top) == nullptr && OwnsMdiClient(top)) {
    reinterpret_cast<Search*>(lp)->found = top;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

CHostApp* CHostApp::Current() {
  static CHostApp app;
  return HostMainWindow() ? &app : nullptr;
}

HWND CHostApp::MainWindow() const {
  return HostMainWindow();
}

HWND HostMainWindow() {
  Search s;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindFrame, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

}  // namespace kit
