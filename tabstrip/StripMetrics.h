#pragma once
// Pixel sizes of the strips at the system DPI: the sizes in TabOptions.h are those at 96 DPI
// and every strip, tab, button and tip scales them by the DPI the process started with.
#include <windows.h>

namespace stripmetrics {

// The screen's logical DPI, read once (a process keeps the DPI it started with).
int Dpi();
// A length at 96 DPI scaled to the system DPI; exact at 96.
int Scale(int pixelsAt96);

int Thickness();
int Slant();
int TextMargin();
// The longest a tab may be along a strip of the given length: a third of it, but never
// less than 120 pixels at 96 DPI.
int MaxTabLength(int stripLength);

}  // namespace stripmetrics
