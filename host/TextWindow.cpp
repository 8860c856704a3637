/*
 * Shows a document's text through an edit control that can be given up and made again while the
 * window stays open. MakeEdit fills a new edit from the document and puts back the first line and
 * selection that ReleaseEdit saved; between the two, OnPaintContent draws the text from that same
 * first line. Edit() is the way to ask for the control, since it makes a missing one and reports
 * the use to the host's pool. Typing goes the other way, from the edit's EN_CHANGE through
 * OnContentCommand to the document, with settingText_ holding back changes the window makes
 * itself.
 */
#include "host/TextWindow.h"

#include "host/EditPool.h"
#include "host/HostIds.h"
#include "host/IdeDocument.h"
#include "host/IdeHost.h"
#include "kit/Handles.h"
#include "kit/Module.h"
#include "kit/Strings.h"

namespace host {

CTextWindow::CTextWindow(CIdeHost& host, CIdeDocument* doc, int number)
    : CIdeWindow(host), doc_(doc), number_(number) {}

// The first window on a document carries no number: title "A.cpp" with number 2 and unsaved
// changes gives "A.cpp:2 *", with number 1 it gives "A.cpp *".
std::string CTextWindow::ComputeCaption() const {
  std::string caption = doc_->Title();
  if (number_ > 1) caption += ":" + std::to_string(number_);
  if (doc_->IsModified()) caption += " *";
  return caption;
}

void CTextWindow::OnCreateContent() {
  MakeEdit(0);
  if (edit_) host_.Edits().Use(this);
}

// An edit made again says nothing to the window's parents: to them the view has been there
// since the window was made, as an IDE's view is.
HWND CTextWindow::Edit() {
  // No edit is made before the window exists or once it is closing, so callers must expect null.
  if (!edit_ && m_hWnd && !IsClosing()) MakeEdit(WS_EX_NOPARENTNOTIFY);
  if (edit_) host_.Edits().Use(this);
  return edit_;
}

// Made hidden and shown once filled: a shown edit in a shown window redraws its scroll bars
// at each of the font, the text and the scroll (under Wine's theme some 25 ms each).
void CTextWindow::MakeEdit(DWORD exStyle) {
  RECT rc = GetClientRect();
  edit_ = ::CreateWindowExA(exStyle, "EDIT", "",
                            WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                            0, 0, rc.right, rc.bottom, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR{IDC_EDIT}),
                            kit::ResourceModule(), nullptr);
  if (!edit_) return;
  ::SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT)), FALSE);
  ::SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
  SetEditText(doc_->Text());
  SetEditReadOnly(doc_->IsReadOnly());
  // The saved selection is a pair of character offsets. When both are 0 there is nothing to
  // restore, as a new edit starts with its caret there.
  if (selStart_ || selEnd_) ::SendMessageA(edit_, EM_SETSEL, selStart_, selEnd_);
  // The selection may have scrolled the caret into view: the first line is set after it.
  const auto shown = static_cast<int>(::SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
  if (firstLine_ != shown) ::SendMessageA(edit_, EM_LINESCROLL, 0, firstLine_ - shown);
  ::ShowWindow(edit_, SW_SHOWNA);
}

// Position and selection are read while the control still exists, as they can't be asked for after
// DestroyWindow. MakeEdit reads them back from the same fields.
void CTextWindow::ReleaseEdit() {
  if (!edit_) return;
  firstLine_ = static_cast<int>(::SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
  ::SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart_), reinterpret_cast<LPARAM>(&selEnd_));
  // The member is cleared before the control is destroyed, so a message that arrives during the
  // destruction finds no edit here and OnContentCommand drops it. The extended style is set first
  // as well, to keep the parents from hearing of the destruction.
  const HWND gone = edit_;
  edit_ = nullptr;
  ::SetWindowLongPtrA(gone, GWL_EXSTYLE, ::GetWindowLongPtrA(gone, GWL_EXSTYLE) | WS_EX_NOPARENTNOTIFY);
  ::DestroyWindow(gone);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTextWindow::SetEditText(const std::string& text) {
  // Without an edit nothing needs storing: painting reads the document's own text, so a repaint is
  // enough.
  if (!edit_) {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return;
  }
  // A change notification sent while the text is being set must not reach the document as typing;
  // OnContentCommand checks this flag.
  settingText_ = true;
  ::SetWindowTextA(edit_, text.c_str());
  settingText_ = false;
}

void CTextWindow::SetEditReadOnly(BOOL readOnly) {
  if (edit_)
    ::SendMessageA(edit_, EM_SETREADONLY, readOnly, 0);
  else if (m_hWnd)
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Resizing does not bring a released edit back; MakeEdit takes the client size of the moment when
// it runs.
void CTextWindow::OnSizeContent(int cx, int cy) {
  if (edit_) ::MoveWindow(edit_, 0, 0, cx, cy, TRUE);
}

void CTextWindow::OnFocusContent() {
  if (HWND edit = Edit()) ::SetFocus(edit);
}

void CTextWindow::OnContentCommand(WPARAM wp, LPARAM lp) {
  // For a control's notification lp is the control's handle and the high word of wp its code; only
  // EN_CHANGE from the current edit passes.
  if (!edit_ || reinterpret_cast<HWND>(lp) != edit_ || HIWORD(wp) != EN_CHANGE || settingText_) return;
  doc_->OnTextEdited(kit::GetWindowTextString(edit_), this);
}

// Without its edit the window shows what the edit would: its background, font and lines
// from the first one it showed, and its scroll bars.
void CTextWindow::OnPaintContent(HDC dc, const RECT& rc) {
  if (edit_) return;
  ::FillRect(dc, &rc, ::GetSysColorBrush(doc_->IsReadOnly() ? COLOR_BTNFACE : COLOR_WINDOW));
  kit::SelectObjectGuard font(dc, ::GetStockObject(ANSI_FIXED_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  const std::string& text = doc_->Text();
  const int left = rc.left + tm.tmAveCharWidth / 2;
  int line = 0;
  int y = rc.top;
  // Using <= lets an empty text, or the empty line after a final newline, count as a line. For
  // "ab\r\ncd" the first pass ends at 3 and drops the '\r' to draw 2 characters, the second starts
  // at 4, and at then becomes 7, past the size of 6.
  for (std::size_t at = 0; at <= text.size() && y < rc.bottom; ++line) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::size_t length = end - at;
    if (length && text[at + length - 1] == '\r') --length;
    // Lines above the first shown one are counted but leave y alone, so line firstLine_ lands at
    // the top of rc.
    if (line >= firstLine_) {
      ::TabbedTextOutA(dc, left, y, text.data() + at, static_cast<int>(length), 0, nullptr, left);
      y += tm.tmHeight;
    }
    at = end + 1;
  }
  // Drawn last, so that the bars cover text lines running beneath them.
  PaintScrollBars(dc, rc);
}

void CTextWindow::PaintScrollBars(HDC dc, const RECT& rc) const {
  const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
  const int cy = ::GetSystemMetrics(SM_CYHSCROLL);
  // With bars 17 wide and high in a 300 by 200 area, the vertical one spans x 283 to 300 and y 0
  // to 183, the horizontal one x 0 to 283 and y 183 to 200, and the corner fills the rest.
  const RECT vertical{rc.right - cx, rc.top, rc.right, rc.bottom - cy};
  const RECT horizontal{rc.left, rc.bottom - cy, rc.right - cx, rc.bottom};
  const RECT corner{rc.right - cx, rc.bottom - cy, rc.right, rc.bottom};
  ::FillRect(dc, &vertical, ::GetSysColorBrush(COLOR_SCROLLBAR));
  ::FillRect(dc, &horizontal, ::GetSysColorBrush(COLOR_SCROLLBAR));
  ::FillRect(dc, &corner, ::GetSysColorBrush(COLOR_BTNFACE));
  const struct {
    RECT box;
    UINT state;
  } arrows[] = {
      {{vertical.left, vertical.top, vertical.right, vertical.top + cy}, DFCS_SCROLLUP},
      {{vertical.left, vertical.bottom - cy, vertical.right, vertical.bottom}, DFCS_SCROLLDOWN},
      {{horizontal.left, horizontal.top, horizontal.left + cx, horizontal.bottom}, DFCS_SCROLLLEFT},
      {{horizontal.right - cx, horizontal.top, horizontal.right, horizontal.bottom}, DFCS_SCROLLRIGHT},
  };
  for (const auto& arrow : arrows) {
    // DrawFrameControl wants a rectangle it may write to, and the table is const.
    RECT box = arrow.box;
    ::DrawFrameControl(dc, &box, DFC_SCROLL, arrow.state | DFCS_INACTIVE);
  }
}

}  // namespace host
