/*
 * Runs template dialogs by passing the CDialog as the creation parameter, which DialogProc binds
 * to the window at WM_INITDIALOG and unbinds at WM_NCDESTROY. In between, messages go to the
 * virtual OnDialogMessage, which hands commands to OnCommand and from there to OnOK or OnCancel.
 * modal_ records how the dialog was started, and so how EndDialog must close it.
 */
#include "kit/Dialog.h"

#include <algorithm>

#include "kit/Module.h"
#include "kit/Strings.h"

CDialog::~CDialog() {
  // Derived parts are already gone, so the messages this sends reach CDialog's own handlers.
  if (m_hWnd && !modal_) ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal(HWND parent) {
  modal_ = true;
  INT_PTR r = ::DialogBoxParamA(kit::ResourceModule(), MAKEINTRESOURCEA(m_templateId), parent, DialogProc,
                                reinterpret_cast<LPARAM>(this));
  modal_ = false;
  return r;
}

BOOL CDialog::CreateModeless(HWND parent) {
  if (m_hWnd) return FALSE;
  modal_ = false;
  return ::CreateDialogParamA(kit::ResourceModule(), MAKEINTRESOURCEA(m_templateId), parent, DialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
  if (!m_hWnd) return;
  if (modal_)
    ::EndDialog(m_hWnd, result);
  else
    ::DestroyWindow(m_hWnd);
}

void CDialog::CentreOverOwner() {
  const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) return;
  RECT over{};
  ::GetWindowRect(owner, &over);
  const RECT self = GetWindowRect();
  const int w = self.right - self.left, h = self.bottom - self.top;
  int x = (over.left + over.right - w) / 2, y = (over.top + over.bottom - h) / 2;
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (::GetMonitorInfoA(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &mi)) {
    const RECT& work = mi.rcWork;
    // The left edge wins when the dialog is too wide: 900 pixels on a work area from 0 to 800
    // gives at most -100, then 0. The next line treats the top alike.
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string CDialog::GetDlgItemText(int id) const {
  return kit::GetWindowTextString(GetDlgItem(id));
}

BOOL CDialog::OnCommand(WORD id, WORD /*code*/, HWND /*control*/) {
  switch (id) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CDialog::OnDialogMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_INITDIALOG:
      result = OnInitDialog();
      return TRUE;
    case WM_COMMAND:
      result = 0;
      return OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CDialog*>(lp);
    self->m_hWnd = hwnd;
    MapHandle(hwnd, self);
  }
  // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no object and get default
  // handling.
  auto* self = static_cast<CDialog*>(CWnd::FromHandle(hwnd));
  if (!self) return FALSE;
  LRESULT result = 0;
  BOOL handled = FALSE;
  try {
    handled = self->OnDialogMessage(msg, wp, lp, result);
  } catch (...) {
    handled = FALSE;  // nothing may unwind through a dialog procedure
  }
  // The handler has seen this last message, so the object can now be unbound and its window made
  // anew.
  if (msg == WM_NCDESTROY) {
    UnmapHandle(hwnd, self);
    self->m_hWnd = nullptr;
    return FALSE;
  }
  if (!handled) return FALSE;
  // The dialog manager reads this return value directly, as the focus answer; other results travel
  // through DWLP_MSGRESULT.
  if (msg == WM_INITDIALOG) return static_cast<INT_PTR>(result);
  ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}
