#pragma once
// A one-line tip window: sizes itself to its text when the text is set (WM_SETTEXT),
// paints in the tooltip colours, and is shown without activation; it never takes the focus.
#include <windows.h>

#include <string>

#include "kit/Wnd.h"

class CPopupText : public CWnd {
 public:
  // Style bits for Create.
  static constexpr UINT PTS_JUSTIFYRIGHT = 1;  // keep the right edge when resized to a new text
  static constexpr UINT PTS_TRANSPARENT = 2;   // transparent to mouse hit-testing
  static constexpr UINT_PTR kShowTimer = 1;

  CPopupText() = default;
  ~CPopupText() override { DestroyWindow(); }

  // Creates the hidden, empty tip at a point (screen coordinates) owned by the parent.
  BOOL Create(POINT pt, HWND parent, UINT style = 0, UINT id = 0);
  BOOL Create(POINT pt, CWnd* parent, UINT style = 0, UINT id = 0) {
    return Create(pt, parent ? parent->GetSafeHwnd() : nullptr, style, id);
  }
  // 0 shows at once; otherwise shows at the first tick of timer 1 with that period.
  void Show(UINT delay);
  // The outer size the tip takes for a text.
  SIZE SizeFor(const std::string& text) const;
  // Sets the text and shows the tip at once in `where` (screen coordinates, of SizeFor's
  // size), in one window move: with many windows open each move or show is dear.
  void ShowTextIn(const std::string& text, const RECT& where);
  void Hide();
  void SetMargins(int x, int y) {
    m_xMargin = x;
    m_yMargin = y;
  }

  // Space between the text and the window edge, on each side.
  int m_xMargin = 4;
  int m_yMargin = 4;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  LRESULT OnSetText(WPARAM wp, LPARAM lp);
  void OnPaint();
  void Paint(HDC dc);
  void ShowNow();
  HFONT ParentFont() const;

  UINT m_style = 0;
  BOOL m_bSizing = TRUE;    // WM_SETTEXT sizes the window to the text
  HWND m_parent = nullptr;  // asked for the font; Windows makes the owner its top-level window
};
