/*
 * Keeps a small window sized to its text and paints it in the font its parent reports. Setting the
 * text normally goes through WM_SETTEXT, which measures and resizes before the text is stored;
 * ShowTextIn switches that off and places the window itself. Show displays at once or starts a
 * timer whose tick does so, and Hide stops that timer. Measuring and painting both ask the parent
 * for its font, so the two agree.
 */
#include "tabstrip/PopupText.h"

#include <string>

#include "kit/Handles.h"

namespace {

const std::string& TipClassName() {
  static const std::string name = CWnd::RegisterWndClass(0);
  return name;
}

}  // namespace

// The window starts with no width or height; the first text set through WM_SETTEXT gives it a
// size.
BOOL CPopupText::Create(POINT pt, HWND parent, UINT style, UINT id) {
  m_style = style;
  m_parent = parent;
  // A pop-up's menu slot is no place for a control id: the id is accepted and not passed on.
  (void)id;
  // Transparent: a layered window with WS_EX_TRANSPARENT lets the mouse through to whatever
  // lies under it, in any window of any thread; the hit test's answer covers the rest.
  const DWORD transparent = (style & PTS_TRANSPARENT) ? WS_EX_LAYERED | WS_EX_TRANSPARENT : 0;
  if (!CreateEx(WS_EX_TOOLWINDOW | transparent, TipClassName().c_str(), "", WS_POPUP | WS_BORDER,
                RECT{pt.x, pt.y, pt.x, pt.y}, parent, 0))
    return FALSE;
  // A layered window stays unseen until its attributes are set; alpha 255 keeps it fully opaque.
  if (transparent) ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
  return TRUE;
}

void CPopupText::Show(UINT delay) {
  if (delay == 0)
    ShowNow();
  else
    SetTimer(kShowTimer, delay);
}

void CPopupText::Hide() {
  // Without this a tip still waiting for its delay would come up after being hidden.
  KillTimer(kShowTimer);
  ShowWindow(SW_HIDE);
}

void CPopupText::ShowNow() {
  ShowWindow(SW_SHOWNA);
  Invalidate(TRUE);
  UpdateWindow();
  // The timer would otherwise repeat with the same period; one tick is enough.
  KillTimer(kShowTimer);
}

HFONT CPopupText::ParentFont() const {
  return m_parent ? reinterpret_cast<HFONT>(::SendMessageA(m_parent, WM_GETFONT, 0, 0)) : nullptr;
}

LRESULT CPopupText::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETTEXT:
      return OnSetText(wp, lp);
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_TIMER:
      ShowNow();
      return 0;
    case WM_NCHITTEST:
      if (m_style & PTS_TRANSPARENT) return HTTRANSPARENT;
      return CWnd::WindowProc(msg, wp, lp);
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return CWnd::WindowProc(msg, wp, lp);
  }
}

SIZE CPopupText::SizeFor(const std::string& text) const {
  RECT r{};
  {
    kit::WindowDC dc(m_hWnd);
    kit::SelectObjectGuard font(dc.get(), ParentFont());
    ::DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT);
  }
  return SIZE{r.right - r.left + 2 * m_xMargin, r.bottom - r.top + 2 * m_yMargin};
}

void CPopupText::ShowTextIn(const std::string& text, const RECT& where) {
  const BOOL wasVisible = IsWindowVisible();
  // With sizing off, OnSetText only stores the text, so the single SetWindowPos below is the one
  // move.
  m_bSizing = FALSE;
  SetWindowText(text);
  m_bSizing = TRUE;
  KillTimer(kShowTimer);
  SetWindowPos(HWND_TOP, where.left, where.top, where.right - where.left, where.bottom - where.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // A window that comes into view is all invalid; one already shown keeps its old text.
  if (wasVisible) Invalidate(TRUE);
  UpdateWindow();
}

LRESULT CPopupText::OnSetText(WPARAM wp, LPARAM lp) {
  if (!m_bSizing) return CWnd::WindowProc(WM_SETTEXT, wp, lp);
  const RECT r = GetWindowRect();
  const char* text = reinterpret_cast<const char*>(lp);
  const SIZE size = SizeFor(text ? text : "");
  // With the right edge at 150 and a new width of 80, a right-justified tip moves to x = 70;
  // otherwise the left edge stays.
  const int x = (m_style & PTS_JUSTIFYRIGHT) ? r.right - size.cx : r.left;
  SetWindowPos(nullptr, x, r.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  return CWnd::WindowProc(WM_SETTEXT, wp, lp);
}

void CPopupText::OnPaint() {
  kit::PaintDC dc(m_hWnd);
  Paint(dc.get());
}

void CPopupText::Paint(HDC dc) {
  RECT r = GetClientRect();
  ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_INFOBK));
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
  kit::SelectObjectGuard font(dc, ParentFont());
  const std::string text = GetWindowText();
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
}
