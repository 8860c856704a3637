#pragma once
// A text editor window: an edit control over the whole client area, showing its document.
// Only the windows used last keep their edit (CEditPool); the others paint what it showed.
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
  // The edit control, made again (where the last one left off) when the window gave it up.
  HWND Edit();
  bool HasEdit() const { return edit_ != nullptr; }

  // Shows text without counting it as an edit.
  void SetEditText(const std::string& text);
  void SetEditReadOnly(BOOL readOnly);
  // Destroys the edit control, keeping its first visible line and selection; the window
  // paints its text until the edit is made again.
  void ReleaseEdit();

 protected:
  void OnCreateContent() override;
  void OnSizeContent(int cx, int cy) override;
  void OnFocusContent() override;
  void OnContentCommand(WPARAM wp, LPARAM lp) override;
  void OnPaintContent(HDC dc, const RECT& rc) override;

 private:
  void MakeEdit(DWORD exStyle);
  void PaintScrollBars(HDC dc, const RECT& rc) const;

  CIdeDocument* doc_;
  int number_;
  HWND edit_ = nullptr;  // a child: destroyed with the window
  bool settingText_ = false;
  // Where a released edit left off.
  int firstLine_ = 0;
  DWORD selStart_ = 0;
  DWORD selEnd_ = 0;
};

}  // namespace host
