#pragma once
// The colour picker's pop-up: "Automatic" on top, a palette grid, "More Colours..." below.
// Track shows it and runs until the user picks an entry or dismisses it (Escape, a click
// outside, losing the capture). Like a menu it never takes the activation: the keys the
// thread receives meanwhile go to it. Keys: arrows move, Enter picks, Escape dismisses.
#include <windows.h>

#include "kit/Wnd.h"

class CColourPopup : public CWnd {
 public:
  enum Result { CANCELLED, AUTOMATIC, PALETTE, MORE_COLOURS };
  static constexpr int kColumns = 8;
  static constexpr int kRows = 5;
  static constexpr int kPaletteSize = kColumns * kRows;
  // Item indices: kAutomatic, 0..kPaletteSize-1 for the palette, kMore.
  static constexpr int kAutomatic = -1;
  static constexpr int kMore = kPaletteSize;
  static constexpr int kNone = -2;
  static const char kClassName[];

  static COLORREF PaletteColour(int index);
  // The item's rectangle in the pop-up's client area; empty for kNone.
  static RECT ItemRect(int item);
  static SIZE ClientSize();
  // The item under a client point, or kNone.
  static int HitTest(POINT pt);

  // Shows the pop-up with its top-left at pos (screen), owned by owner. On PALETTE *picked
  // is the palette colour.
  Result Track(HWND owner, POINT pos, COLORREF current, COLORREF* picked);

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void OnPaint();
  void OnMouseMove(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnKeyDown(UINT vk);
  void SetHot(int item);
  void Finish(Result r);
  static int Step(int item, UINT vk);

  int hot_ = kNone;
  bool done_ = false;
  Result result_ = CANCELLED;
};
