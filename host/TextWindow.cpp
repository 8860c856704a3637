/*
 * Shows a document in a multiline edit control and reports the user's edits back to it. Text comes
 * in from the document through SetEditText and goes out through EN_CHANGE, which OnContentCommand
 * passes on; settingText_ keeps the first path from setting off the second. edit_ stays null until
 * OnCreateContent has made the control, so the methods that act on it test it first.
 */
#include "host/TextWindow.h"

#include "host/HostIds.h"
#include "host/IdeDocument.h"
#include "kit/Module.h"
#include "kit/Strings.h"

namespace host {

CTextWindow::CTextWindow(CIdeHost& host, CIdeDocument* doc, int number)
    : CIdeWindow(host), doc_(doc), number_(number) {}

// The second window on a modified document titled A.CPP gets "A.CPP:2 *"; window 1 carries no
// number.
std::string CTextWindow::ComputeCaption() const {
  std::string caption = doc_->Title();
  if (number_ > 1) caption += ":" + std::to_string(number_);
  if (doc_->IsModified()) caption += " *";
  return caption;
}

void CTextWindow::OnCreateContent() {
  RECT rc = GetClientRect();
  edit_ = ::CreateWindowExA(0, "EDIT", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                            0, 0, rc.right, rc.bottom, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR{IDC_EDIT}),
                            kit::ResourceModule(), nullptr);
  if (!edit_) return;
  ::SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT)), FALSE);
  ::SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
  SetEditText(doc_->Text());
  SetEditReadOnly(doc_->IsReadOnly());
}

void CTextWindow::SetEditText(const std::string& text) {
  if (!edit_) return;
  // Notifications are sent, not posted, so an EN_CHANGE caused by the new text arrives while the
  // flag is still up and is ignored.
  settingText_ = true;
  ::SetWindowTextA(edit_, text.c_str());
  settingText_ = false;
}

void CTextWindow::SetEditReadOnly(BOOL readOnly) {
  if (edit_) ::SendMessageA(edit_, EM_SETREADONLY, readOnly, 0);
}

void CTextWindow::OnSizeContent(int cx, int cy) {
  if (edit_) ::MoveWindow(edit_, 0, 0, cx, cy, TRUE);
}

void CTextWindow::OnFocusContent() {
  if (edit_) ::SetFocus(edit_);
}

void CTextWindow::OnContentCommand(WPARAM wp, LPARAM lp) {
  if (reinterpret_cast<HWND>(lp) != edit_ || HIWORD(wp) != EN_CHANGE || settingText_) return;
  // The whole text is handed over at each change, with this window named as the source of the
  // edit.
  doc_->OnTextEdited(kit::GetWindowTextString(edit_), this);
}

}  // namespace host
