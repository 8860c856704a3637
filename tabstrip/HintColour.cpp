#include "tabstrip/HintColour.h"

#include <cmath>

namespace hintcolour {
namespace {

double Channel(BYTE value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF c) {
  return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) + 0.0722 * Channel(GetBValue(c));
}

// The colour a share t (0 to 1) of the way from a to b.
COLORREF Mix(COLORREF a, COLORREF b, double t) {
  auto one = [t](BYTE x, BYTE y) { return static_cast<BYTE>(std::lround(x + (y - x) * t)); };
  return RGB(one(GetRValue(a), GetRValue(b)), one(GetGValue(a), GetGValue(b)),
             one(GetBValue(a), GetBValue(b)));
}

}  // namespace

double Contrast(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

COLORREF For(COLORREF text, COLORREF back) {
  for (int step = 10; step <= 20; ++step) {
    const COLORREF c = Mix(back, text, step / 20.0);
    if (Contrast(c, back) >= kLeastContrast) return c;
  }
  // The text itself is too faint: go on from it towards the end that stands out more.
  const COLORREF end =
      Contrast(RGB(0, 0, 0), back) > Contrast(RGB(255, 255, 255), back) ? RGB(0, 0, 0) : RGB(255, 255, 255);
  for (int step = 1; step < 20; ++step) {
    const COLORREF c = Mix(text, end, step / 20.0);
    if (Contrast(c, back) >= kLeastContrast) return c;
  }
  return end;
}

}  // namespace hintcolour
