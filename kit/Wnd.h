#pragma once
// A window object: owns the window it creates (or wraps one it attaches to) and routes the
// window's messages to the virtual WindowProc, which derived classes override with a flat
// switch calling one On... handler per message and CWnd::WindowProc for the rest.
#include <windows.h>

#include <string>
#include <typeinfo>

// An owned window must go while the whole object still exists, so that every class's
// handlers see its last messages (WM_DESTROY, WM_NCDESTROY): the class an object is made as
// destroys the window in its own destructor. One that is destroyed later, from a base
// class's destructor, is a fault: CWnd counts it (LateDestroyCount) and, in ~CWnd, lets go
// of the window before destroying it, so no message reaches the half-destroyed object.
class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The kit object that routes hwnd's messages, or null when hwnd is not one of ours.
  static CWnd* FromHandle(HWND hwnd);

  // Registers a window class of this module once per process; TRUE when it exists.
  static BOOL RegisterClassOnce(const WNDCLASSA& wc);
  // A generated class name for the given attributes, registered on first use with
  // DefWindowProc as its procedure.
  static std::string RegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                      HICON icon = nullptr);

  // Creates the window and routes its messages from its very first one (WM_GETMINMAXINFO,
  // WM_NCCREATE, WM_CREATE) to this object. The object owns the window.
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                HWND parent, UINT_PTR idOrMenu, LPVOID param = nullptr);
  // As CreateEx, for a window whose class's own procedure may take the creation messages
  // alone (a control the object only adds to): routing starts once the window exists. It
  // spares the creation hook, which under Wine is two server round trips per window.
  BOOL CreateSubclassed(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        HWND parent, UINT_PTR idOrMenu);
  // Routes an existing window's messages to this object (not owned: not destroyed with it).
  BOOL SubclassWindow(HWND hwnd);
  HWND UnsubclassWindow();
  BOOL DestroyWindow();

  // Owned windows destroyed after their object's most derived part had gone, and the type
  // name of the last such object.
  static int LateDestroyCount();
  static const char* LastLateDestroyType();
  static void ClearLateDestroys();

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  // The window's procedure before this object took it over (or DefWindowProc).
  LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp);

  UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  // Its own WS_VISIBLE bit only: shown as far as the window itself goes, hidden parent or not.
  bool HasVisibleStyle() const { return HasVisibleStyle(m_hWnd); }
  static bool HasVisibleStyle(HWND hwnd) {
    return hwnd && (::GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
  }
  BOOL EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
  }
  BOOL MoveWindow(const RECT& r, BOOL repaint = TRUE) {
    return ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
  }
  RECT GetClientRect() const;
  RECT GetWindowRect() const;
  void ClientToScreen(RECT* r) const;
  void ScreenToClient(RECT* r) const;
  void SetWindowText(const std::string& text) { ::SetWindowTextA(m_hWnd, text.c_str()); }
  std::string GetWindowText() const;
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageA(m_hWnd, msg, wp, lp); }
  BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return ::PostMessageA(m_hWnd, msg, wp, lp); }

  HWND m_hWnd = nullptr;

 protected:
  // The table FromHandle reads, for window procedures of their own (dialogs). Unmapping
  // leaves a handle that another object has taken since alone.
  static void MapHandle(HWND hwnd, CWnd* object);
  static void UnmapHandle(HWND hwnd, const CWnd* object);
  // Called after the window got WM_NCDESTROY and the object let go of it.
  virtual void PostNcDestroy() {}

 private:
  static LRESULT CALLBACK RoutingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK CreationHook(int code, WPARAM wp, LPARAM lp);
  void AttachRouting(HWND hwnd);
  void DetachRouting();
  // Counts the destruction about to happen as late when the object is no longer whole.
  void CheckWhole() const;

  WNDPROC original_ = nullptr;
  bool owned_ = false;
  // The type the object was when it made its window (windows are made after construction).
  const std::type_info* wholeType_ = nullptr;
};
