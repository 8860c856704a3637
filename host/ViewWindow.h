#pragma once
// A window of a kind other than text (a resource editor and the like): it shows its caption
// and closes on WM_CLOSE without any question.
#include "host/IdeWindow.h"

namespace host {

class CViewWindow : public CIdeWindow {
 public:
  CViewWindow(CIdeHost& host, std::string caption) : CIdeWindow(host), caption_(std::move(caption)) {}

  // The word in the caption's last parentheses ("Dialog" for "App.rc - IDD_ABOUTBOX (Dialog)"),
  // else "Resource".
  std::string Type() const override;
  std::string ComputeCaption() const override { return caption_; }

 protected:
  void OnPaintContent(HDC dc, const RECT& rc) override;

 private:
  std::string caption_;
};

}  // namespace host
