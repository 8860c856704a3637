/*
 * Builds the padlock from filled rectangles in one brush, with every dimension passed through the
 * strip's scaling so it grows with the tabs.
 */
#include "tabstrip/LockMark.h"

#include <algorithm>

#include "kit/Handles.h"
#include "tabstrip/StripMetrics.h"

namespace lockmark {

int Width() {
  return stripmetrics::Scale(7);
}
int Height() {
  return stripmetrics::Scale(8);
}
int Extent() {
  return Width() + stripmetrics::Scale(3);
}

// A solid body under an open-bottomed shackle.
void Draw(HDC dc, POINT centre, COLORREF color) {
  const int w = Width(), h = Height(), line = std::max(1, stripmetrics::Scale(1));
  const int left = centre.x - w / 2, top = centre.y - h / 2;
  // An odd height gives its spare pixel to the shackle: h = 9 leaves 5 rows above a body of 4.
  const int bodyTop = top + h - h / 2;
  kit::unique_hbrush brush(::CreateSolidBrush(color));
  const RECT body{left, bodyTop, left + w, top + h};
  ::FillRect(dc, &body, brush.get());
  // FillRect leaves out right and bottom edges, so the sides meet the body without overlapping it.
  const RECT pieces[] = {
      {left + line, top + line, left + 2 * line, bodyTop},          // left side
      {left + w - 2 * line, top + line, left + w - line, bodyTop},  // right side
      {left + 2 * line, top, left + w - 2 * line, top + line},      // top
  };
  for (const RECT& r : pieces) ::FillRect(dc, &r, brush.get());
}

}  // namespace lockmark
