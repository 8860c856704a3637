#pragma once
// The modal dialog that picks a tab's text colour. It changes nothing itself: the caller
// sets m_strSample and m_colour, runs DoModal, then reads m_colour and m_bSetAsDefault
// (both unchanged unless the user pressed OK).
#include <string>

#include "kit/ColourPicker.h"
#include "kit/Dialog.h"

class CTabColorDlg : public CDialog {
 public:
  explicit CTabColorDlg(HWND parent = nullptr);

  INT_PTR DoModal() { return CDialog::DoModal(m_hParent); }
  using CDialog::DoModal;

  std::string m_strSample;       // the colour button's caption; "Text" when left or empty
  COLORREF m_colour = 0;         // shown, and after OK the colour picked
  CColourPicker m_colourButton;  // control 1000
  BOOL m_bSetAsDefault = FALSE;  // check box 1001, read back on OK

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  HWND m_hParent;
};
