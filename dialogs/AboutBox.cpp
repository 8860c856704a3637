/*
 * Runs a modal box whose text comes from string resources with product details put in place of
 * markers, and whose picture is scaled to the width of the box. RunAboutBox wraps the modal loop;
 * OnInitDialog fills the controls, then fits the picture, then centres the box. The picture must
 * be fitted before centring because it can make the window taller.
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
  // The search goes on behind the inserted value, so a value that contains the key is not replaced
  // again. The key must not be empty, as an empty one is found at every position.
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
  FitBanner();
  CentreOverOwner();
  return TRUE;
}

void CAboutBox::FitBanner() {
  BITMAP art{};
  const auto image = reinterpret_cast<HGDIOBJ>(::SendMessageA(m_picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  // Without a bitmap of positive width the template's layout stays; the width is also the divisor
  // below.
  if (!image || !::GetObjectA(image, sizeof(art), &art) || art.bmWidth <= 0) return;
  RECT client{}, place{};
  ::GetClientRect(m_hWnd, &client);
  ::GetWindowRect(m_picture, &place);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
  const int width = client.right - client.left;
  // Artwork of 400 x 100 in a client area 600 wide becomes 150 high. If its place was 120 high,
  // grow is 30.
  const int height = ::MulDiv(art.bmHeight, width, art.bmWidth);
  // SS_REALSIZECONTROL: the control stretches the artwork to its own size.
  ::SetWindowPos(m_picture, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  const int grow = height - (place.bottom - place.top);
  // A picture that needs less height leaves the other controls and the box as they are.
  if (grow <= 0) return;
  // SWP_NOZORDER in the loop matters: the walk follows the z-order, so moving a child within it
  // could skip or repeat others.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (child == m_picture) continue;
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(child, nullptr, r.left, r.top + grow, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The window rectangle includes caption and borders, so adding grow to it enlarges the client
  // area by the same amount.
  RECT frame{};
  ::GetWindowRect(m_hWnd, &frame);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

BOOL CAboutBox::OnCommand(WORD id, WORD code, HWND control) {
  if (id == kWebButtonId) {
    OpenWebSite();  // a failure shows nothing; the box stays open
    return TRUE;
  }
  return CPixieDlg::OnCommand(id, code, control);
}

INT_PTR RunAboutBox(IApplication* app) {
  CAboutBox box;
  if (app) app->EnableModeless(VARIANT_FALSE);
  INT_PTR result = box.DoModal(kit::HostMainWindow());
  // Each disabling call needs this matching one, so it comes before the return whatever result the
  // box gave.
  if (app) app->EnableModeless(VARIANT_TRUE);
  return result;
}
