#pragma once
// The 16 x 16 button in the corner where the file strip and the group strip meet; clicking
// it opens the about box for the IDE application it was given.
#include <windows.h>

#include "kit/Wnd.h"

struct IApplication;

class CSuperButton : public CWnd {
 public:
  static constexpr char kClassName[] = "TSY_SuperButton";

  // app (may be null) has its modeless windows disabled around the box; it outlives the button.
  explicit CSuperButton(IApplication* app);
  ~CSuperButton() override;

  // style is the caller's (WS_CHILD | BS_OWNERDRAW); the button draws itself either way.
  BOOL Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id);

  // Draws the button into dc over client for the owner-draw item state (ODS_SELECTED,
  // ODS_DISABLED): the one drawing routine behind painting and printing.
  static void DrawItem(HDC dc, const RECT& client, UINT itemState);
  // The item state the button is in now.
  UINT GetItemState() const;
  BOOL IsPressed() const { return m_bPressed; }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

  IApplication* m_pApp;  // not owned: the IDE link that installed the strips holds it

 private:
  LRESULT OnLButtonDown(UINT flags, int x, int y);
  LRESULT OnLButtonUp(UINT flags, int x, int y);
  LRESULT OnLButtonDblClk(UINT flags, int x, int y);
  LRESULT OnMouseMove(UINT flags, int x, int y);
  LRESULT OnCaptureChanged(HWND gaining);
  LRESULT OnPaint();
  LRESULT OnPrintClient(HDC dc);
  void SetPressed(BOOL pressed);

  BOOL m_bPressed = FALSE;   // drawn pressed: the mouse went down here and is over it
  BOOL m_bTracking = FALSE;  // the mouse went down here and the button holds the capture
};
