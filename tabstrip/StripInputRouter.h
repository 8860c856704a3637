#pragma once
// Mouse wheel turns and keys go to the window with the keyboard focus, which is the IDE's
// editor while the mouse is over a strip. A message hook of the thread sends a wheel turn
// over a strip to that strip, and Escape to a strip that holds the mouse capture (a tab
// drag). Each strip holds a CStripInputRouter: the hook lives while any strip does.
#include <windows.h>

class CStripInputRouter {
 public:
  CStripInputRouter();
  ~CStripInputRouter();
  CStripInputRouter(const CStripInputRouter&) = delete;
  CStripInputRouter& operator=(const CStripInputRouter&) = delete;

  // The strip a message should go to instead of its own window, or null to leave it.
  static HWND RedirectTarget(const MSG& msg);
};
