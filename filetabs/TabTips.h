#pragma once
// The hover-tip rules both kinds of strip share: when a tip is due, and where it goes.
#include <windows.h>

namespace tabtips {

// Timer ticks of hovering before a tip shows: it shows on the tick after this many.
inline constexpr int kDelayTicks = 5;

// Ticks to count from when the hover tab changes from `from` to `to` (-1: no tab). Coming
// onto a tab from elsewhere waits the whole delay; moving straight between tabs (or off
// them) is due at the next tick.
inline int StartTicks(int from, int to) {
  return from == -1 && to >= 0 ? 0 : kDelayTicks;
}

// The left edge for a tip of the given width: pulled left to end at the screen's right
// edge, never left of 0.
inline int ClampLeft(int left, int width, int screenWidth) {
  int excess = left + width - screenWidth;
  if (excess > 0) left -= excess;
  return left < 0 ? 0 : left;
}

}  // namespace tabtips
