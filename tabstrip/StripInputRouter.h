#pragma once
// Mouse wheel turns and keys go to the window with the keyboard focus, which is the IDE's
// editor while the mouse is over a strip. A message hook of the thread sends a wheel turn
// over a strip to that strip, and Escape to a strip that holds the mouse capture (a tab
// drag).
//
// A thread message hook costs every message the IDE's thread retrieves (under Wine a server
// round trip each), so it is in place only while it can matter: from the pointer's coming
// onto a strip or one of its buttons until it leaves them, and while a strip holds the
// capture. Each strip holds a CStripInputRouter and passes it the messages that tell where
// the pointer is; the hook goes for good with the last strip.
#include <windows.h>

class CStripInputRouter {
 public:
  CStripInputRouter();
  ~CStripInputRouter();
  CStripInputRouter(const CStripInputRouter&) = delete;
  CStripInputRouter& operator=(const CStripInputRouter&) = delete;

  // WM_SETCURSOR (the pointer over the strip or a button of it), WM_WINDOWPOSCHANGED (the
  // strip shown or moved under a resting pointer, which gets no mouse message then) and
  // WM_CAPTURECHANGED (the strip let the capture go) of the strip's window.
  void OnStripMessage(HWND strip, UINT msg, WPARAM wp, LPARAM lp);
  // The strip took the mouse capture: Escape must reach it from the focus window.
  void OnCaptureTaken();

  // Whether the hook is in place now.
  static BOOL IsHooked();
  // The strip a message should go to instead of its own window, or null to leave it.
  static HWND RedirectTarget(const MSG& msg);
};
