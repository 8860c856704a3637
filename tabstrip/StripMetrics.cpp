/*
 * Scales 96 DPI lengths to pixels with a DPI that is read on the first call and kept, falling back
 * to 96 when no screen context or value is available.
 */
#include "tabstrip/StripMetrics.h"

#include <algorithm>

#include "tabstrip/TabOptions.h"

namespace stripmetrics {

int Dpi() {
  static const int dpi = [] {
    HDC screen = ::GetDC(nullptr);
    const int value = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

int Scale(int pixelsAt96) {
  // MulDiv rounds to the nearest pixel: 11 at 144 DPI is 16.5 and gives 17.
  return ::MulDiv(pixelsAt96, Dpi(), 96);
}

int Thickness() {
  return Scale(TAB_STRIP_THICKNESS);
}
int Slant() {
  return Scale(TAB_SLANT);
}
int TextMargin() {
  return Scale(TAB_TEXT_MARGIN);
}

int MaxTabLength(int stripLength) {
  return std::max(stripLength / 3, Scale(120));
}

}  // namespace stripmetrics
