/*
 * Turns presses on an arrow button into repeated scroll commands and paints the square. A press
 * starts a timer whose ticks send the parent WM_COMMAND until the release, or until a tick finds
 * the button disabled. Painting runs from DrawItem, called directly for an owner-draw request or
 * through DrawAt with a request built by hand, into DrawButtonFace, which keeps no state of its
 * own.
 */
#include "tabstrip/FolderButton.h"

#include "kit/PushButtonAccessible.h"
#include "tabstrip/StripMetrics.h"

namespace {

void FillSolid(HDC dc, int x, int y, int cx, int cy, COLORREF color) {
  RECT r{x, y, x + cx, y + cy};
  // Opaque text output with no characters only fills the rectangle with the background colour, so
  // no brush is needed.
  const COLORREF old = ::SetBkColor(dc, color);
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  ::SetBkColor(dc, old);
}

// A 3D frame: top and left edges in one colour, right and bottom edges in the other.
void Draw3dRect(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  const int x = r.left, y = r.top, cx = r.right - r.left, cy = r.bottom - r.top;
  // The top and left edges stop one pixel short, which leaves the top right and bottom left
  // corners to the second colour.
  FillSolid(dc, x, y, cx - 1, 1, topLeft);
  FillSolid(dc, x, y, 1, cy - 1, topLeft);
  FillSolid(dc, x + cx - 1, y, 1, cy, bottomRight);
  FillSolid(dc, x, y + cy - 1, cx, 1, bottomRight);
}

RECT Shrunk(RECT r, int by) {
  ::InflateRect(&r, -by, -by);
  return r;
}

}  // namespace

BOOL CFolderButton::Create(const RECT& rect, HWND parent, UINT id, const char* text, BOOL enabled) {
  const DWORD state = enabled ? 0 : WS_DISABLED;
  // The button's creation is all the control's own.
  return CreateSubclassed(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | state, rect, parent, id);
}

LRESULT CFolderButton::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      return OnLButtonDown(wp, lp);
    case WM_LBUTTONUP:
      return OnLButtonUp(wp, lp);
    case WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(wp, lp);
    case WM_TIMER:
      OnTimer();
      return 0;
    case WM_GETOBJECT:
      if (LRESULT result = 0; kit::AnswerPushButtonObject(m_hWnd, wp, lp, &result)) return result;
      return CWnd::WindowProc(msg, wp, lp);
    default:
      return CWnd::WindowProc(msg, wp, lp);
  }
}

LRESULT CFolderButton::OnLButtonDown(WPARAM wp, LPARAM lp) {
  const LRESULT result = DefWindowProc(WM_LBUTTONDOWN, wp, lp);
  StartTimer(kFirstDelay);
  // A zero count tells OnTimer that the next tick ends the long first delay.
  m_repeatCount = 0;
  return result;
}

LRESULT CFolderButton::OnLButtonUp(WPARAM wp, LPARAM lp) {
  // Stopped before the default handling, which may send the click to the parent, so that no new
  // tick falls due meanwhile.
  StopTimer();
  return DefWindowProc(WM_LBUTTONUP, wp, lp);
}

// A second press, so that fast repeated clicks each step.
LRESULT CFolderButton::OnLButtonDblClk(WPARAM wp, LPARAM lp) {
  // Sent through WindowProc again, so the timer starts as for a first press. An owner-drawn button
  // would otherwise report BN_DOUBLECLICKED, which the strip's OnCommand ignores.
  SendMessage(WM_LBUTTONDOWN, wp, lp);
  return 0;
}

void CFolderButton::OnTimer() {
  // A step that reaches the end of the tabs makes the strip disable this button while it is still
  // held; the next tick then ends the repeat.
  if (!IsWindowEnabled()) {
    StopTimer();
    return;
  }
  // Held for 600 ms, the button steps at about 300, 450 and 600 ms.
  if (m_repeatCount == 0) {
    StopTimer();
    StartTimer(kRepeatDelay);
  }
  // The command below carries notification code 0, which is BN_CLICKED, so the strip handles a
  // repeat like a click.
  ++m_repeatCount;
  ::SendMessageA(GetParent(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
}

void CFolderButton::StartTimer(UINT period) {
  // When no timer can be had, the recorded period stays as it was.
  if (SetTimer(kRepeatTimer, period)) m_timerPeriod = period;
}

void CFolderButton::StopTimer() {
  KillTimer(kRepeatTimer);
  m_timerPeriod = 0;
}

void CFolderButton::DrawAt(HDC dc, const RECT& place) {
  const LRESULT state = SendMessage(BM_GETSTATE);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0) | ((state & BST_FOCUS) ? ODS_FOCUS : 0) |
                  (IsWindowEnabled() ? 0 : ODS_DISABLED);
  dis.hwndItem = m_hWnd;
  dis.hDC = dc;
  dis.rcItem = place;
  DrawItem(dis);
}

void CFolderButton::DrawItem(const DRAWITEMSTRUCT& dis) {
  // Any id but 2 gets the back arrow.
  const ButtonGlyph glyph = dis.CtlID == 2 ? ButtonGlyph::Forward : ButtonGlyph::Back;
  DrawButtonFace(dis.hDC, dis.rcItem, glyph, m_vertical, (dis.itemState & ODS_SELECTED) != 0,
                 (dis.itemState & ODS_DISABLED) != 0);
}

void DrawButtonFace(HDC dc, const RECT& square, ButtonGlyph glyph, BOOL vertical, BOOL pressed,
                    BOOL disabled) {
  RECT r = square;
  ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));

  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  kit::unique_hpen arrowPen(::CreatePen(PS_SOLID, 1, disabled ? shadow : RGB(0, 0, 0)));

  Draw3dRect(dc, Shrunk(r, 1), pressed ? shadow : highlight, pressed ? highlight : shadow);
  // Pressed, the inner frame's lower right edges take the face colour and vanish.
  Draw3dRect(dc, Shrunk(r, 2), highlight, pressed ? ::GetSysColor(COLOR_BTNFACE) : shadow);
  ::FrameRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  // Moved only after the frames are drawn, so the glyph alone shifts.
  if (pressed) ::OffsetRect(&r, 1, 1);

  // Declared after arrowPen and so destroyed before it: a pen must not be deleted while selected
  // into a DC.
  const kit::SelectObjectGuard pen(dc, arrowPen.get());
  const int width = r.right - r.left, height = r.bottom - r.top;
  // At 96 DPI four rows of 7, 5, 3 and 1 pixels, each one further towards the tip: a filled
  // triangle; more rows at a higher DPI.
  const int rows = stripmetrics::Scale(4);
  const int base = 2 * rows - 1;
  if (glyph == ButtonGlyph::List) {
    // A down chevron two pixels thick, the rows' two ends of the triangle.
    const int a = (height - rows) / 2, b = (width - base) / 2;
    for (int k = 0; k < rows; ++k) {
      const int y = r.top + a + k;
      // In a 20 pixel square with 4 rows, b is 6: the ends start at 6 and 12 and meet at 9 in the
      // last row.
      for (int x : {b + k, b + base - 1 - k}) {
        ::MoveToEx(dc, r.left + x, y, nullptr);
        ::LineTo(dc, r.left + x + 1, y);
        ::MoveToEx(dc, r.left + x, y - 1, nullptr);
        ::LineTo(dc, r.left + x + 1, y - 1);
      }
    }
    return;
  }
  const BOOL forward = glyph == ButtonGlyph::Forward;
  for (int k = 0; k < rows; ++k) {
    const int length = base - 2 * k;
    if (vertical) {
      const int a = (height - rows) / 2, b = (width - base) / 2;
      // Back counts from the far edge, so its tip points the other way: at height 20 with 4 rows,
      // forward runs from 8 to 11 and back from 11 to 8.
      const int y = forward ? r.top + a + k : r.bottom - a - 1 - k;
      ::MoveToEx(dc, r.left + b + k, y, nullptr);
      ::LineTo(dc, r.left + b + k + length, y);
    } else {
      const int a = (width - rows) / 2, b = (height - base) / 2;
      const int x = forward ? r.left + a + k : r.right - a - 1 - k;
      ::MoveToEx(dc, x, r.top + b + k, nullptr);
      ::LineTo(dc, x, r.top + b + k + length);
    }
  }
}
