/*
 * Fills the controls from the fields as the dialog opens and copies the results back in OnOK, the
 * one place here that writes the public fields; m_strSample is only read.
 */
#include "dialogs/TabColorDlg.h"

#include "kit/Strings.h"
#include "resources/ColourDialogIds.h"

namespace {
const char kSampleDefault[] = "Text";
}

CTabColorDlg::CTabColorDlg(HWND parent)
    : CDialog(IDD_TABCOLOR), m_strSample(kSampleDefault), m_hParent(parent) {}

BOOL CTabColorDlg::OnInitDialog() {
  // Controls from the fields first, as the data exchange into them would.
  m_colourButton.SubclassDlgItem(IDC_COLOUR_BUTTON, m_hWnd);
  CheckDlgButton(IDC_SET_DEFAULT, m_bSetAsDefault);

  m_colourButton.SetSelectionMode(CColourPicker::CP_MODE_TEXT);
  m_colourButton.SetBkColour(::GetSysColor(COLOR_BTNFACE));
  m_colourButton.SetColour(m_colour);
  std::string caption = m_strSample;
  // An empty sample and the untouched default both take the string resource, so a caller's own
  // "Text" is replaced as well; the constant remains the fallback if the resource yields nothing.
  if (caption.empty() || caption == kSampleDefault) {
    caption = kit::LoadResString(IDS_SAMPLE_TEXT);
    if (caption.empty()) caption = kSampleDefault;
  }
  m_colourButton.SetWindowText(caption);
  CentreOverOwner();
  return TRUE;
}

void CTabColorDlg::OnOK() {
  m_bSetAsDefault = IsDlgButtonChecked(IDC_SET_DEFAULT);
  m_colour = m_colourButton.GetColour();
  EndDialog(IDOK);
}
