#pragma once
// The host application object. The IDE's main frame is the calling thread's top-level
// window that owns an "MDIClient" child; when there is none there is no application object.
#include <windows.h>

namespace kit {

class CHostApp {
 public:
  // The application object of the calling thread, or null when it has no MDI main frame.
  static CHostApp* Current();
  // The main frame, looked up again on every call (it may be recreated).
  HWND MainWindow() const;
};

// Shorthand for CHostApp::Current() ? MainWindow() : null.
HWND HostMainWindow();

}  // namespace kit
