#pragma once
// A text editor window: an edit control over the whole client area, showing its document.
#include "host/IdeWindow.h"

namespace host {

class CTextWindow : public CIdeWindow {
 public:
  CTextWindow(CIdeHost& host, CIdeDocument* doc, int number);

  std::string Type() const override { return "Text"; }
  CIdeDocument* Document() const override { return doc_; }
  // The path (or untitled name), ":N" for the further windows on a document, " *" while modified.
  std::string ComputeCaption() const override;
  int Number() const { return number_; }
  HWND Edit() const { return edit_; }

  // Shows text without counting it as an edit.
  void SetEditText(const std::string& text);
  void SetEditReadOnly(BOOL readOnly);

 protected:
  void OnCreateContent() override;
  void OnSizeContent(int cx, int cy) override;
  void OnFocusContent() override;
  void OnContentCommand(WPARAM wp, LPARAM lp) override;

 private:
  CIdeDocument* doc_;
  int number_;
  HWND edit_ = nullptr;  // a child: destroyed with the window
  bool settingText_ = false;
};

}  // namespace host
