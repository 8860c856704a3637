#include "dialogs/SplashWnd.h"

namespace {
// The IDE's frame-less window the splash sits on when it exists (bottom edge on its top).
const char kHostWindowClass[] = "Afx:400000:0:10011:0:0";
}  // namespace

CSplashWnd::CSplashWnd() : CPixieDlg(kTemplateId) {}

CSplashWnd::~CSplashWnd() {
  // Destroy here, not in the base, so OnDestroy still runs as this class.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

BOOL CSplashWnd::Create(HWND parent) {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  return CreateModeless(parent);
}

BOOL CSplashWnd::OnInitDialog() {
  CPixieDlg::OnInitDialog();
  m_picture = GetDlgItem(kPictureId);
  RECT pic{};
  if (m_picture) ::GetWindowRect(m_picture, &pic);
  const int w = pic.right - pic.left;
  const int h = pic.bottom - pic.top;
  const int x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  const int y = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  ::MoveWindow(m_hWnd, x, y, w, h, TRUE);

  if (HWND host = ::FindWindowA(kHostWindowClass, "")) {
    RECT r{};
    ::GetWindowRect(host, &r);
    ::MoveWindow(m_hWnd, r.left, r.top - h, w, h, TRUE);
  }

  m_nTimerID = SetTimer(kTimerEvent, kTimerPeriodMs);
  m_nTickCount = 0;
  return TRUE;
}

BOOL CSplashWnd::OnDialogMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wp));
      return FALSE;  // default processing follows
    case WM_DESTROY:
      CPixieDlg::OnDialogMessage(msg, wp, lp, result);
      OnDestroy();
      return FALSE;
    default:
      return CPixieDlg::OnDialogMessage(msg, wp, lp, result);
  }
}

void CSplashWnd::OnTimer(UINT_PTR id) {
  if (m_nTimerID == 0 || id != m_nTimerID) return;
  if (++m_nTickCount == m_nTickLimit) {
    // Hides the modeless splash; the window stays until it is created again or destroyed.
    ::EndDialog(m_hWnd, 0);
  }
}

void CSplashWnd::OnDestroy() {
  if (m_nTimerID == 0) return;
  KillTimer(m_nTimerID);
  m_nTimerID = 0;
  m_nTickCount = 0;
}
