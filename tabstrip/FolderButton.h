#pragma once
// The square arrow button of which a folder tab strip has two at its start: id 1 scrolls
// back (left or up), id 2 forward (right or down). Owner-drawn; steps once per click and
// repeats while held (timer 1: 300 ms, then every 150 ms), sending WM_COMMAND to the strip.
#include <windows.h>

#include "kit/Handles.h"
#include "kit/Wnd.h"

// What a button square of a strip shows: an arrow, or the down chevron of the tab list.
enum class ButtonGlyph { Back, Forward, List };

// Draws a button square into dc: the face, the 3D frame (sunk while pressed) and the glyph,
// grey when disabled; the arrows of a vertical strip point up and down. The arrow buttons'
// own paint and the strip's drawn list square share it, so they look alike.
void DrawButtonFace(HDC dc, const RECT& square, ButtonGlyph glyph, BOOL vertical, BOOL pressed,
                    BOOL disabled);

class CFolderButton : public CWnd {
 public:
  static constexpr UINT_PTR kRepeatTimer = 1;
  static constexpr UINT kFirstDelay = 300;
  static constexpr UINT kRepeatDelay = 150;

  CFolderButton() = default;

  // Creates the owner-drawn child button (WS_CHILD | WS_VISIBLE | BS_OWNERDRAW); the text
  // is its accessible name.
  BOOL Create(const RECT& rect, HWND parent, UINT id, const char* text = "", BOOL enabled = TRUE);
  // Set before Create: up/down arrows for a vertical strip instead of left/right.
  void SetVertical(BOOL vertical) { m_vertical = vertical; }
  BOOL IsVertical() const { return m_vertical; }
  int GetRepeatCount() const { return m_repeatCount; }
  // Period of the running repeat timer in milliseconds; 0 while none runs.
  UINT GetTimerPeriod() const { return m_timerPeriod; }

  // The owner-draw handler; the strip hands its WM_DRAWITEM for this button here.
  virtual void DrawItem(const DRAWITEMSTRUCT& dis);
  // Draws the button as its own paint does, in its present state, into a DC of the strip
  // at its place there (strip client coordinates).
  void DrawAt(HDC dc, const RECT& place);

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  LRESULT OnLButtonDown(WPARAM wp, LPARAM lp);
  LRESULT OnLButtonUp(WPARAM wp, LPARAM lp);
  LRESULT OnLButtonDblClk(WPARAM wp, LPARAM lp);
  void OnTimer();
  void StartTimer(UINT period);
  void StopTimer();

  BOOL m_vertical = FALSE;
  int m_repeatCount = 0;
  UINT m_timerPeriod = 0;
};
