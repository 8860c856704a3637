#pragma once
// The padlock before a read-only document's name, drawn the same on the tabs and in the
// window list.
#include <windows.h>

namespace lockmark {

int Width();
int Height();
// Its width with the gap after it.
int Extent();
// Draws it centred on a point in the colour.
void Draw(HDC dc, POINT centre, COLORREF color);

}  // namespace lockmark
