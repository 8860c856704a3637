#include "kit/ColourPicker.h"

#include <commdlg.h>

#include "kit/ColourPopup.h"
#include "kit/Handles.h"

namespace {

constexpr int kArrowWidth = 12;
constexpr int kArrowSize = 3;  // half the width of the drop arrow's base
constexpr int kFocusInset = 2;

// The custom colours of the system colour dialog, kept for the process.
COLORREF g_customColours[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
};

}  // namespace

// CLR_INVALID marks the default colour as unset, so GetDefaultColour falls back to a system
// colour.
CColourPicker::CColourPicker()
    : m_textColour(::GetSysColor(COLOR_BTNTEXT)),
      m_bkColour(::GetSysColor(COLOR_BTNFACE)),
      m_defaultColour(CLR_INVALID),
      m_parentHook(*this) {}

CColourPicker::~CColourPicker() {
  m_parentHook.HookWindow(nullptr);
}

BOOL CColourPicker::SubclassButton(HWND button) {
  if (!button || m_hWnd) return FALSE;
  if (!SubclassWindow(button)) return FALSE;
  // The button type is a value within the BS_TYPEMASK bits, not a separate flag, so the old type
  // is cleared before BS_OWNERDRAW goes in. Without that style the parent would get no WM_DRAWITEM
  // for the button.
  LONG_PTR style = ::GetWindowLongPtrA(button, GWL_STYLE);
  ::SetWindowLongPtrA(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
  if (HWND parent = ::GetParent(button)) m_parentHook.HookWindow(parent);
  Invalidate();
  return TRUE;
}

COLORREF CColourPicker::GetDefaultColour() const {
  if (m_defaultColour != CLR_INVALID) return m_defaultColour;
  // Looked up on each call, so the fallback follows both the current mode and a change of the
  // system colours.
  return ::GetSysColor(m_mode == CP_MODE_TEXT ? COLOR_BTNTEXT : COLOR_BTNFACE);
}

void CColourPicker::SetColour(COLORREF colour) {
  if (m_mode == CP_MODE_TEXT)
    SetTextColour(colour);
  else
    SetBkColour(colour);
}

void CColourPicker::SetTextColour(COLORREF colour) {
  m_textColour = colour;
  if (m_hWnd) Invalidate(FALSE);
}

void CColourPicker::SetBkColour(COLORREF colour) {
  m_bkColour = colour;
  if (m_hWnd) Invalidate(FALSE);
}

void CColourPicker::ApplyPicked(COLORREF colour) {
  SetColour(colour);
}

BOOL CColourPicker::Pick() {
  if (!m_hWnd) return FALSE;
  RECT button = GetWindowRect();
  POINT pos{button.left, button.bottom};
  // Above the button when the pop-up would leave the screen below it.
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  SIZE size = CColourPopup::ClientSize();
  if (::GetMonitorInfoA(::MonitorFromRect(&button, MONITOR_DEFAULTTONEAREST), &mi)) {
    // Example: with a work area ending at 1040, a button from y 975 to 1000 and a pop-up 200 high,
    // 1000 + 200 passes 1040, so the pop-up starts at 975 - 200 = 775. Sideways it is shifted left
    // just far enough to end at the work area's edge.
    if (pos.y + size.cy > mi.rcWork.bottom) pos.y = button.top - size.cy;
    if (pos.x + size.cx > mi.rcWork.right) pos.x = mi.rcWork.right - size.cx;
  }
  HWND owner = ::GetAncestor(m_hWnd, GA_ROOT);
  CColourPopup popup;
  COLORREF picked = 0;
  // picked is read for PALETTE alone; the other results leave it unset. A cancelled pop-up changes
  // no colour.
  switch (popup.Track(owner, pos, GetColour(), &picked)) {
    case CColourPopup::AUTOMATIC:
      ApplyPicked(GetDefaultColour());
      return TRUE;
    case CColourPopup::PALETTE:
      ApplyPicked(picked);
      return TRUE;
    case CColourPopup::MORE_COLOURS:
      return ChooseMore();
    default:
      return FALSE;
  }
}

BOOL CColourPicker::ChooseMore() {
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = ::GetAncestor(m_hWnd, GA_ROOT);
  cc.rgbResult = GetColour();
  cc.lpCustColors = g_customColours;
  // CC_RGBINIT makes the dialog start from rgbResult, the current colour. ChooseColorA returns
  // FALSE on cancel or error, and the colour then stays as it was.
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  if (!::ChooseColorA(&cc)) return FALSE;
  ApplyPicked(cc.rgbResult);
  return TRUE;
}

void CColourPicker::DrawFace(HDC dc, const RECT& rect, UINT state) const {
  kit::SavedDC saved(dc);
  RECT r = rect;
  ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(dc, &r, (state & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
  {
    // BF_ADJUST above has shrunk r to the inside of the edge, so this fill does not paint over it.
    kit::unique_hbrush face(::CreateSolidBrush(m_bkColour));
    ::FillRect(dc, &r, face.get());
  }
  // Done after the fill, so a pressed button shifts its arrow, caption and focus frame but not its
  // background.
  if (state & ODS_SELECTED) ::OffsetRect(&r, 1, 1);

  bool disabled = (state & ODS_DISABLED) != 0;
  RECT arrow = r;
  arrow.left = arrow.right - kArrowWidth;
  int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
  // With the arrow's centre at x 94 the points lie at 91, 98 and 94. The extra 1 on the right
  // makes up for the right-hand edge that a polygon filled without an outline leaves out.
  POINT tri[3] = {{cx - kArrowSize, cy - 1}, {cx + kArrowSize + 1, cy - 1}, {cx, cy + kArrowSize}};
  {
    kit::unique_hbrush ink(::CreateSolidBrush(::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT)));
    kit::unique_hpen none(::CreatePen(PS_NULL, 0, 0));
    // Declared after the brush and pen so that these guards end first; a GDI object must not be
    // deleted while it is selected into a DC.
    kit::SelectObjectGuard b(dc, ink.get()), p(dc, none.get());
    ::Polygon(dc, tri, 3);
  }

  RECT text = r;
  text.right = arrow.left;
  std::string caption = GetWindowText();
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  kit::SelectObjectGuard f(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_textColour);
  ::DrawTextA(dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (state & ODS_FOCUS) {
    RECT focus = r;
    ::InflateRect(&focus, -kFocusInset, -kFocusInset);
    ::DrawFocusRect(dc, &focus);
  }
}

LRESULT CColourPicker::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case BM_SETSTYLE:
      // The dialog manager may restyle push buttons; this one stays owner-drawn.
      return CWnd::WindowProc(msg, (wp & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lp);
    case WM_SETTEXT: {
      // The new text is stored first, so the repaint requested next reads the new caption.
      LRESULT r = CWnd::WindowProc(msg, wp, lp);
      Invalidate(FALSE);
      return r;
    }
    default:
      return CWnd::WindowProc(msg, wp, lp);
  }
}

LRESULT CColourPicker::ParentHook::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (dis && m_picker.m_hWnd && dis->hwndItem == m_picker.m_hWnd) {
        m_picker.DrawFace(dis->hDC, dis->rcItem, dis->itemState);
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      if (m_picker.m_hWnd && reinterpret_cast<HWND>(lp) == m_picker.m_hWnd && HIWORD(wp) == BN_CLICKED) {
        LRESULT r = CSubclassWnd::WindowProc(msg, wp, lp);
        m_picker.Pick();
        return r;
      }
      break;
    default:
      break;
  }
  return CSubclassWnd::WindowProc(msg, wp, lp);
}
