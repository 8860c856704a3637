#include "dialogs/SuperButton.h"

#include <windowsx.h>

#include "dialogs/AboutBox.h"
#include "kit/Handles.h"
#include "kit/Module.h"

namespace {

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  kit::unique_hbrush brush(::CreateSolidBrush(colour));
  ::FillRect(dc, &r, brush.get());
}

// A one-pixel 3-D edge: top and left rows (but their far corner) in topLeft, right and
// bottom rows in bottomRight.
void Draw3dRect(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  const int x = r.left, y = r.top, cx = r.right - r.left, cy = r.bottom - r.top;
  FillSolid(dc, RECT{x, y, x + cx - 1, y + 1}, topLeft);
  FillSolid(dc, RECT{x, y, x + 1, y + cy - 1}, topLeft);
  FillSolid(dc, RECT{x + cx - 1, y, x + cx, y + cy}, bottomRight);
  FillSolid(dc, RECT{x, y + cy - 1, x + cx, y + cy}, bottomRight);
}

void HorizontalLine(HDC dc, int x0, int x1, int y) {
  ::MoveToEx(dc, x0, y, nullptr);
  ::LineTo(dc, x1, y);  // the end point is not drawn
}

}  // namespace

CSuperButton::CSuperButton(IApplication* app) : m_pApp(app) {}

CSuperButton::~CSuperButton() {
  DestroyWindow();
}

BOOL CSuperButton::Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id) {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;  // a double click reaches the button as its own message
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.lpszClassName = kClassName;
  if (!RegisterClassOnce(wc)) return FALSE;
  return CreateEx(0, kClassName, text ? text : "", style, rect, parent, id);
}

void CSuperButton::DrawItem(HDC dc, const RECT& client, UINT itemState) {
  const bool pressed = (itemState & ODS_SELECTED) != 0;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  kit::SavedDC saved(dc);

  FillSolid(dc, client, face);
  kit::unique_hpen pen(::CreatePen(PS_SOLID, 1, (itemState & ODS_DISABLED) ? shadow : RGB(0, 0, 0)));
  kit::SelectObjectGuard usePen(dc, pen.get());

  RECT edge = client;
  ::InflateRect(&edge, -1, -1);
  Draw3dRect(dc, edge, pressed ? shadow : highlight, pressed ? highlight : shadow);
  ::InflateRect(&edge, -1, -1);
  Draw3dRect(dc, edge, highlight, pressed ? face : shadow);
  ::FrameRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));

  RECT glyph = client;
  if (pressed) ::OffsetRect(&glyph, 1, 1);
  const int l = glyph.left, t = glyph.top, h = client.bottom - client.top;
  for (int i = 0; h - 10 - i > 0; ++i) HorizontalLine(dc, l + 6 + i, l + h - 4, t + 4 + i);
  for (int i = 0; h - 12 - i > 0; ++i) HorizontalLine(dc, l + 4 + i, l + h - 8, t + 8 + i);
}

UINT CSuperButton::GetItemState() const {
  UINT state = 0;
  if (m_bPressed) state |= ODS_SELECTED;
  if (!IsWindowEnabled()) state |= ODS_DISABLED;
  return state;
}

LRESULT CSuperButton::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      return OnLButtonDown(static_cast<UINT>(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    case WM_LBUTTONUP:
      return OnLButtonUp(static_cast<UINT>(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    case WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(static_cast<UINT>(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    case WM_MOUSEMOVE:
      return OnMouseMove(static_cast<UINT>(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(reinterpret_cast<HWND>(lp));
    case WM_CANCELMODE:
      if (m_bTracking) ::ReleaseCapture();
      return 0;
    case WM_ENABLE:
      Invalidate(FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the drawing covers every pixel
    case WM_PAINT:
      return OnPaint();
    case WM_PRINTCLIENT:
      return OnPrintClient(reinterpret_cast<HDC>(wp));
    default:
      return CWnd::WindowProc(msg, wp, lp);
  }
}

LRESULT CSuperButton::OnLButtonDown(UINT /*flags*/, int /*x*/, int /*y*/) {
  ::SetCapture(m_hWnd);
  m_bTracking = TRUE;
  SetPressed(TRUE);
  return 0;
}

LRESULT CSuperButton::OnLButtonUp(UINT /*flags*/, int /*x*/, int /*y*/) {
  // Let the mouse go before the modal loop: a capture held through it would take the
  // about box's own clicks. Every button-up opens the box, also one released outside.
  if (m_bTracking) ::ReleaseCapture();
  m_bTracking = FALSE;
  SetPressed(FALSE);
  RunAboutBox(m_pApp);  // the button may be gone afterwards: nothing of it is touched
  return 0;
}

LRESULT CSuperButton::OnLButtonDblClk(UINT flags, int x, int y) {
  // The second click of a double click acts as another press.
  return SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(x, y));
}

LRESULT CSuperButton::OnMouseMove(UINT /*flags*/, int x, int y) {
  if (!m_bTracking) return 0;
  const RECT r = GetClientRect();
  const POINT p{x, y};
  SetPressed(::PtInRect(&r, p));
  return 0;
}

LRESULT CSuperButton::OnCaptureChanged(HWND gaining) {
  if (m_bTracking && gaining != m_hWnd) {
    m_bTracking = FALSE;
    SetPressed(FALSE);
  }
  return 0;
}

LRESULT CSuperButton::OnPaint() {
  kit::PaintDC dc(m_hWnd);
  DrawItem(dc.get(), GetClientRect(), GetItemState());
  return 0;
}

LRESULT CSuperButton::OnPrintClient(HDC dc) {
  if (dc) DrawItem(dc, GetClientRect(), GetItemState());
  return 0;
}

void CSuperButton::SetPressed(BOOL pressed) {
  if (m_bPressed == pressed) return;
  m_bPressed = pressed;
  Invalidate(FALSE);
  UpdateWindow();
}
