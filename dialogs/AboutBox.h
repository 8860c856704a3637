#pragma once
// The about box: the product artwork, the thank-you text, a button that opens the product's
// web site and a close button. Run modally with DoModal(parent).
#include <windows.h>

#include <string>

#include "kit/Dialog.h"

struct IApplication;

class CAboutBox : public CPixieDlg {
 public:
  static constexpr UINT kTemplateId = 137;
  static constexpr UINT kWebButtonId = 1004;
  static constexpr UINT kPictureId = 1008;
  static constexpr UINT kAboutTextId = 1015;
  static constexpr UINT kWebButtonString = 11;
  static constexpr UINT kCloseButtonString = 12;
  static constexpr UINT kAboutTextString = 15;

  CAboutBox();

  // The about text: the string resource's lines with the product's addresses filled in.
  static std::string BuildAboutText();
  // Opens the product's web address in the browser, owned by the host's main frame.
  static BOOL OpenWebSite();

  HWND m_btnClose = nullptr;  // control IDOK
  HWND m_btnWeb = nullptr;    // control 1004
  HWND m_picture = nullptr;   // control 1008
  std::string m_strAbout;     // shown in control 1015

 protected:
  BOOL OnInitDialog() override;
  // The artwork across the whole width of the box, in its own proportions: the box's width
  // in pixels follows its font, the artwork's does not. The controls below move down when
  // the artwork grows taller than its place.
  void FitBanner();
  BOOL OnCommand(WORD id, WORD code, HWND control) override;
};

// Runs the about box modally over the host's main frame with the IDE's modeless windows
// disabled around it (app may be null: then nothing is disabled). Shared by the add-in's
// command and the corner button.
INT_PTR RunAboutBox(IApplication* app);
