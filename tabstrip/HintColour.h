#pragma once
// The colour of a tab's grey folder hint: lighter than the tab's text, so that it reads as
// secondary, but never below 4.5:1 contrast against the tab behind it.
#include <windows.h>

namespace hintcolour {

inline constexpr double kLeastContrast = 4.5;

// The contrast ratio of two colours (1 to 21), by their relative luminance.
double Contrast(COLORREF a, COLORREF b);

// Halfway from the background to the text colour, then nearer the text (and past it towards
// black or white, for a text colour that is itself too faint) until the contrast holds.
COLORREF For(COLORREF text, COLORREF back);

}  // namespace hintcolour
