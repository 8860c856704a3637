#pragma once
// An MDI child window of the host: the base of the text windows and of the other kinds.
// The window's text is its caption as the object model reports it.
#include <windows.h>

#include <string>

#include "kit/ComPtr.h"
#include "kit/Handles.h"
#include "kit/Wnd.h"

namespace host {

class CIdeHost;
class CIdeDocument;

class CIdeWindow : public CWnd {
 public:
  explicit CIdeWindow(CIdeHost& host);
  ~CIdeWindow() override;

  long Id() const { return id_; }
  // "Text" for text windows.
  virtual std::string Type() const = 0;
  virtual CIdeDocument* Document() const { return nullptr; }
  virtual std::string ComputeCaption() const = 0;
  // Sets the window text when the caption changed.
  void UpdateCaption();

  // Creates the MDI child below mdiClient at rect (MDI client coordinates).
  BOOL Create(HWND mdiClient, const RECT& rect);
  BOOL IsActive() const;
  // 1 maximised, 2 minimised, 3 normal.
  int WindowState() const;
  void SetWindowState(int state);
  // The automation object of this window (created on first use, one per window).
  kit::ComPtr<IDispatch> Object();
  // True once the window's WM_DESTROY has been seen.
  bool IsClosing() const { return closing_; }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  virtual void OnCreateContent() {}
  virtual void OnSizeContent(int, int) {}
  virtual void OnFocusContent() {}
  virtual void OnContentCommand(WPARAM, LPARAM) {}
  virtual void OnPaintContent(HDC, const RECT&) {}
  void PostNcDestroy() override;

  CIdeHost& host_;

 private:
  LRESULT OnMdiActivate(HWND deactivated, HWND activated);
  LRESULT OnPaint();
  void OnPosChanging(WINDOWPOS* pos);
  void OnPosChanged();

  long id_;
  kit::ComPtr<IDispatch> object_;
  bool closing_ = false;
  // While a hide is under way: what the window showed, for its siblings to repaint.
  kit::unique_hrgn uncovered_;
};

}  // namespace host
