/*
 * Shows the about box modally and fills it from string resources and product constants.
 * RunAboutBox starts the modal loop, OnInitDialog then fetches the controls and sets their text,
 * and OnCommand routes clicks until the box closes.
 */
#include "dialogs/AboutBox.h"

#include <shellapi.h>

#include <string_view>

#include "IdeObjectModel.h"
#include "dialogs/ProductInfo.h"
#include "kit/App.h"
#include "kit/Launcher.h"
#include "kit/Strings.h"

namespace {

void ReplaceAll(std::string& text, std::string_view key, std::string_view value) {
  // The search resumes behind the inserted value, so a value that itself contains the key is not
  // expanded again and cannot loop forever.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}

}  // namespace

CAboutBox::CAboutBox() : CPixieDlg(kTemplateId) {}

std::string CAboutBox::BuildAboutText() {
  std::string text = kit::LoadResString(kAboutTextString);
  ReplaceAll(text, "{notice}", product::kLegalNotice);
  ReplaceAll(text, "{support}", product::kSupportEmail);
  ReplaceAll(text, "{bugs}", product::kBugReportEmail);
  ReplaceAll(text, "{web}", product::kWebAddress);
  return text;
}

BOOL CAboutBox::OpenWebSite() {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof(info);
  // With no mask flags set, no process handle is requested, so there is none to close afterwards.
  info.fMask = 0;
  info.hwnd = kit::HostMainWindow();
  info.lpVerb = "open";
  info.lpFile = product::kWebAddress;
  info.nShow = SW_SHOWNORMAL;
  return kit::Launch(info);
}

BOOL CAboutBox::OnInitDialog() {
  CPixieDlg::OnInitDialog();
  m_btnClose = GetDlgItem(IDOK);
  m_btnWeb = GetDlgItem(kWebButtonId);
  m_picture = GetDlgItem(kPictureId);
  ::SetWindowTextA(m_btnWeb, kit::LoadResString(kWebButtonString).c_str());
  ::SetWindowTextA(m_btnClose, kit::LoadResString(kCloseButtonString).c_str());
  m_strAbout = BuildAboutText();
  SetDlgItemText(kAboutTextId, m_strAbout);
  CentreOverOwner();
  return TRUE;
}

BOOL CAboutBox::OnCommand(WORD id, WORD code, HWND control) {
  if (id == kWebButtonId) {
    OpenWebSite();  // a failure shows nothing; the box stays open
    return TRUE;
  }
  // Every other command, the close button's IDOK included, is left to the base class.
  return CPixieDlg::OnCommand(id, code, control);
}

INT_PTR RunAboutBox(IApplication* app) {
  CAboutBox box;
  if (app) app->EnableModeless(VARIANT_FALSE);
  INT_PTR result = box.DoModal(kit::HostMainWindow());
  // app is used again after the modal loop, so the caller must keep it alive until the box closes.
  if (app) app->EnableModeless(VARIANT_TRUE);
  return result;
}
