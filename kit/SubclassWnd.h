#pragma once
// Window-procedure hooks chained per window.
//
// HookWindow(hwnd) attaches the object to a window and HookWindow(nullptr) detaches it;
// attaching always succeeds. Any number of hooks may sit on one window: the newest sees a
// message first, and the base WindowProc passes it on to the next hook or, after the last,
// to the window's own procedure, returning that result. A hook detaches when it is
// destroyed and when its window receives WM_NCDESTROY (after seeing it, and once every
// message of the window still in progress has returned). Messages are ANSI.
#include <windows.h>

class CSubclassWnd {
 public:
  CSubclassWnd() = default;
  virtual ~CSubclassWnd();
  CSubclassWnd(const CSubclassWnd&) = delete;
  CSubclassWnd& operator=(const CSubclassWnd&) = delete;

  BOOL HookWindow(HWND hwnd);
  BOOL IsHooked() const { return m_hWnd != nullptr; }
  HWND GetHwnd() const { return m_hWnd; }

  // Override to see the window's messages; call this base version to pass one on.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);

  HWND m_hWnd = nullptr;

 private:
  friend struct SubclassChain;
  CSubclassWnd* next_ = nullptr;  // the hook after this one in its window's chain
  HWND lastHwnd_ = nullptr;       // where a message goes when detached while handling it
  bool linked_ = false;           // in lastHwnd_'s chain (detached ones stay until it is idle)
};
