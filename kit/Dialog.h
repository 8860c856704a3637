#pragma once
// Dialogs from .rc templates of the resource module, modal or modeless.
#include <string>

#include "kit/Wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId) : m_templateId(templateId) {}
  ~CDialog() override;

  // Runs the dialog modally; returns the EndDialog result, or -1 when it cannot be made.
  INT_PTR DoModal(HWND parent);
  // Creates the dialog modeless (hidden unless the template says WS_VISIBLE).
  BOOL CreateModeless(HWND parent);
  // Ends a modal dialog with result, or destroys a modeless one.
  void EndDialog(INT_PTR result);

  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  std::string GetDlgItemText(int id) const;
  void SetDlgItemText(int id, const std::string& text) { ::SetDlgItemTextA(m_hWnd, id, text.c_str()); }
  BOOL IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }
  void CheckDlgButton(int id, BOOL check) {
    ::CheckDlgButton(m_hWnd, id, check ? BST_CHECKED : BST_UNCHECKED);
  }

  UINT m_templateId;

 protected:
  // TRUE lets the dialog manager set the focus to the first control.
  virtual BOOL OnInitDialog() { return TRUE; }
  // Centres the dialog over its owner, kept inside the work area of the owner's monitor;
  // a dialog without an owner stays where the template put it.
  void CentreOverOwner();
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // WM_COMMAND; the default sends IDOK and IDCANCEL to OnOK and OnCancel. TRUE when handled.
  virtual BOOL OnCommand(WORD id, WORD code, HWND control);
  // The dialog procedure's flat switch: return TRUE (with result set) for a handled message.
  virtual BOOL OnDialogMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  bool modal_ = false;
};

// The dialog base of the system's own dialogs; it behaves as a plain dialog.
class CPixieDlg : public CDialog {
 public:
  using CDialog::CDialog;
};
