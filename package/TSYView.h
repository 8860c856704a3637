#pragma once
// The package's own page in the workspace window: an empty placeholder with a red outline.
#include <windows.h>

#include "kit/Wnd.h"

class CTSYView : public CWnd {
 public:
  static constexpr const char* kClassName = "TSY_View";

  // Registers the class on first use and creates the page hidden.
  BOOL Create(const RECT& rect, HWND parent);
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

  // Draws the page into a DC of its client area.
  void Paint(HDC dc) const;

 private:
  LRESULT OnPaint();
};

// The class attributes the package's windows share; FALSE when the class cannot be registered.
BOOL RegisterWorkspaceClass(const char* name);
