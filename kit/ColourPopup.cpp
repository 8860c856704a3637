/*
 * Runs a small colour menu as a modal call: Track creates the window, pumps messages until a
 * choice or a cancel, destroys the window and returns the result. The input handlers move the
 * highlight in hot_ or call Finish, which records a result and lets the loop end. Layout, hit
 * testing and painting share ItemRect, with one item number for each palette cell and for the two
 * text rows. That numbering must run without gaps from kAutomatic through the palette indexes to
 * kMore, since loops and key steps walk it.
 */
#include "kit/ColourPopup.h"

#include <windowsx.h>

#include "kit/Handles.h"
#include "kit/Module.h"

namespace {

constexpr int kMargin = 4;
constexpr int kCell = 18;
constexpr int kRowHeight = 22;  // "Automatic" and "More Colours..."
constexpr int kGap = 4;
constexpr int kSwatchInset = 3;

const COLORREF kPalette[CColourPopup::kPaletteSize] = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};

constexpr int kWidth = 2 * kMargin + CColourPopup::kColumns * kCell;
// The parts are stacked from top to bottom, each offset built on the one before: the palette
// starts at 4 + 22 + 4 = 30. Changing one size therefore moves everything below it and the total
// height.
constexpr int kPaletteTop = kMargin + kRowHeight + kGap;
constexpr int kMoreTop = kPaletteTop + CColourPopup::kRows * kCell + kGap;
constexpr int kHeight = kMoreTop + kRowHeight + kMargin;

// Matches exact colours; -1 means the colour is not in the palette.
int PaletteIndexOf(COLORREF c) {
  for (int i = 0; i < CColourPopup::kPaletteSize; ++i)
    if (kPalette[i] == c) return i;
  return -1;
}

}  // namespace

const char CColourPopup::kClassName[] = "Kit_ColourPopup";

COLORREF CColourPopup::PaletteColour(int index) {
  return index >= 0 && index < kPaletteSize ? kPalette[index] : CLR_INVALID;
}

SIZE CColourPopup::ClientSize() {
  return SIZE{kWidth, kHeight};
}

RECT CColourPopup::ItemRect(int item) {
  if (item == kAutomatic) return RECT{kMargin, kMargin, kWidth - kMargin, kMargin + kRowHeight};
  if (item == kMore) return RECT{kMargin, kMoreTop, kWidth - kMargin, kMoreTop + kRowHeight};
  if (item < 0 || item >= kPaletteSize) return RECT{};
  // Cells fill row by row: item 0 is x 4 to 22, y 30 to 48, and item kColumns starts the next row
  // at y 48.
  int x = kMargin + (item % kColumns) * kCell, y = kPaletteTop + (item / kColumns) * kCell;
  return RECT{x, y, x + kCell, y + kCell};
}

int CColourPopup::HitTest(POINT pt) {
  for (int item = kAutomatic; item <= kMore; ++item) {
    RECT r = ItemRect(item);
    if (::PtInRect(&r, pt)) return item;
  }
  // Margins and the gaps between the groups belong to no item. Adjoining cells do not overlap,
  // because PtInRect leaves out the right and bottom edges.
  return kNone;
}

// Left and Right walk the numbering one step at a time, across row ends, and stop at both ends. Up
// from the first row reaches "Automatic" and from "More Colours..." the first cell of the last
// row; Down from the last row reaches "More Colours...". Other keys return the item unchanged.
int CColourPopup::Step(int item, UINT vk) {
  switch (vk) {
    case VK_LEFT:
      return item == kNone ? kAutomatic : (item > kAutomatic ? item - 1 : item);
    case VK_RIGHT:
      return item == kNone ? kAutomatic : (item < kMore ? item + 1 : item);
    case VK_UP:
      if (item == kMore) return kPaletteSize - kColumns;
      if (item >= kColumns) return item - kColumns;
      return kAutomatic;
    case VK_DOWN:
      if (item == kNone || item == kAutomatic) return 0;
      if (item >= 0 && item < kPaletteSize - kColumns) return item + kColumns;
      return kMore;
    default:
      return item;
  }
}

CColourPopup::Result CColourPopup::Track(HWND owner, POINT pos, COLORREF current, COLORREF* picked) {
  WNDCLASSA wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterClassOnce(wc)) return CANCELLED;

  // The rectangle starts as the client area and grows by the frame, which moves its corner up and
  // left. The shift brings the outer corner back to pos: with a one-pixel border, x 100 becomes 99
  // and is moved to 100 again.
  RECT rect{pos.x, pos.y, pos.x + kWidth, pos.y + kHeight};
  ::AdjustWindowRectEx(&rect, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW);
  ::OffsetRect(&rect, pos.x - rect.left, pos.y - rect.top);
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_BORDER, rect, owner, 0))
    return CANCELLED;

  // The highlight starts on the current colour, or on "Automatic" when the palette lacks it. The
  // state is reset before the capture is taken, because losing the capture already calls Finish.
  int index = PaletteIndexOf(current);
  hot_ = index >= 0 ? index : kAutomatic;
  done_ = false;
  result_ = CANCELLED;
  // Shown without taking the activation, as a menu is: the keys reach it through the loop
  // below and the mouse through the capture.
  ShowWindow(SW_SHOWNA);
  ::SetCapture(m_hWnd);
  while (!done_ && m_hWnd) {
    MSG msg;
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // leave WM_QUIT for the outer loop
      break;
    }
    if (got < 0) break;
    // The focus stays with another window, so key messages are redirected here before they are
    // translated and dispatched.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) msg.hwnd = m_hWnd;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  // Set before the capture is released: the resulting WM_CAPTURECHANGED calls Finish, which then
  // does nothing and cannot turn a choice into a cancel.
  done_ = true;
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  Result r = result_;
  // hot_ is a palette index whenever the result is PALETTE, as both places that report it check
  // the item first.
  if (r == PALETTE && picked) *picked = kPalette[hot_];
  DestroyWindow();
  return r;
}

LRESULT CColourPopup::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      // With the capture held, clicks outside the pop-up arrive here too, with coordinates that
      // may be negative, hence the signed macros. Such a click cancels.
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      RECT client = GetClientRect();
      if (!::PtInRect(&client, pt)) Finish(CANCELLED);
      return 0;
    }
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wp));
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != m_hWnd) Finish(CANCELLED);
      return 0;
    case WM_CANCELMODE:
      Finish(CANCELLED);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return CWnd::WindowProc(msg, wp, lp);
  }
}

// The first result wins. The window is not destroyed here but by Track, after its loop has seen
// done_.
void CColourPopup::Finish(Result r) {
  if (done_) return;
  done_ = true;
  result_ = r;
}

void CColourPopup::SetHot(int item) {
  if (item == hot_) return;
  RECT old = ItemRect(hot_), now = ItemRect(item);
  hot_ = item;
  InvalidateRect(&old);
  InvalidateRect(&now);
}

void CColourPopup::OnMouseMove(int x, int y) {
  int item = HitTest(POINT{x, y});
  // Between items the last highlight stays, so Enter still has something to act on.
  if (item != kNone) SetHot(item);
}

void CColourPopup::OnLButtonUp(int x, int y) {
  int item = HitTest(POINT{x, y});
  // Releasing the button on a margin or gap leaves the pop-up open.
  if (item == kNone) return;
  hot_ = item;
  Finish(item == kAutomatic ? AUTOMATIC : item == kMore ? MORE_COLOURS : PALETTE);
}

void CColourPopup::OnKeyDown(UINT vk) {
  switch (vk) {
    case VK_ESCAPE:
      Finish(CANCELLED);
      break;
    case VK_RETURN:
    case VK_SPACE:
      if (hot_ == kAutomatic)
        Finish(AUTOMATIC);
      else if (hot_ == kMore)
        Finish(MORE_COLOURS);
      else if (hot_ >= 0 && hot_ < kPaletteSize)
        Finish(PALETTE);
      break;
    default:
      SetHot(Step(hot_, vk));
      break;
  }
}

void CColourPopup::OnPaint() {
  kit::PaintDC paint(m_hWnd);
  HDC dc = paint.get();
  // Restores the font and text settings selected below; declared after paint, so it ends before
  // the paint DC is released.
  kit::SavedDC saved(dc);
  ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_MENUTEXT));
  for (int item = kAutomatic; item <= kMore; ++item) {
    RECT r = ItemRect(item);
    if (item == hot_) ::DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    if (item == kAutomatic || item == kMore) {
      const char* text = item == kAutomatic ? "Automatic" : "More Colours...";
      ::DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      continue;
    }
    // An inset of 3 on each side turns an 18-pixel cell into a 12-pixel swatch and leaves room for
    // the highlight edge around it.
    RECT swatch = r;
    ::InflateRect(&swatch, -kSwatchInset, -kSwatchInset);
    kit::unique_hbrush brush(::CreateSolidBrush(kPalette[item]));
    ::FillRect(dc, &swatch, brush.get());
    ::FrameRect(dc, &swatch, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
  }
}
