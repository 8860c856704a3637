#pragma once
// Repainting what a hidden child window uncovered on the siblings that show it. Wine
// invalidates every sibling under the uncovered area, those other siblings cover too, and
// each of them repaints (an edit control's repaint among many siblings costs milliseconds),
// so a child hidden among hundreds took seconds; these keep it to the windows seen there.
#include <windows.h>

#include "kit/Handles.h"

namespace host {

// The part of child's window rectangle that no visible sibling above it covers, in its
// parent's client coordinates.
kit::unique_hrgn ShownPartOf(HWND child);

// Invalidates region (parent's client coordinates, frames included) on the visible
// children of parent that show it, top first, and what none shows on parent itself.
void InvalidateShown(HWND parent, HRGN region);

}  // namespace host
