/*
 * Computes with regions which part of a child window can be seen among its siblings, and
 * invalidates such an area window by window. Both functions walk the siblings from the top of the
 * z-order, work in the parent's client coordinates and treat each visible window as its full
 * rectangle.
 */
#include "host/UncoveredRepaint.h"

namespace host {
namespace {

RECT RectInParent(HWND child, HWND parent) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

kit::unique_hrgn ShownPartOf(HWND child) {
  const HWND parent = ::GetParent(child);
  const RECT own = RectInParent(child, parent);
  kit::unique_hrgn shown(::CreateRectRgnIndirect(&own));
  kit::unique_hrgn above(::CreateRectRgn(0, 0, 0, 0));
  // If only the second region could not be made, the answer is the whole rectangle: too much, but
  // never too little.
  if (!shown || !above) return shown;
  // GW_CHILD is the topmost child, so stopping at child visits just the windows above it.
  for (HWND w = ::GetWindow(parent, GW_CHILD); w && w != child; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(w)) continue;
    const RECT r = RectInParent(w, parent);
    ::SetRectRgn(above.get(), r.left, r.top, r.right, r.bottom);
    // A child spanning 0,0 to 100,100 under a sibling spanning 0,0 to 100,40 keeps 0,40 to
    // 100,100. Once nothing is left, further siblings cannot matter.
    if (::CombineRgn(shown.get(), shown.get(), above.get(), RGN_DIFF) == NULLREGION) break;
  }
  return shown;
}

// Uses region up: the rectangles of the windows handled are cut out of it in place, so the caller
// cannot reuse its contents.
void InvalidateShown(HWND parent, HRGN region) {
  kit::unique_hrgn part(::CreateRectRgn(0, 0, 0, 0));
  if (!part) return;
  // Copying the region onto itself changes nothing; it serves to learn whether the region is empty
  // or invalid.
  int left = ::CombineRgn(region, region, nullptr, RGN_COPY);
  for (HWND w = ::GetWindow(parent, GW_CHILD); w && left != NULLREGION && left != ERROR;
       w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(w)) continue;
    const RECT r = RectInParent(w, parent);
    ::SetRectRgn(part.get(), r.left, r.top, r.right, r.bottom);
    if (::CombineRgn(part.get(), part.get(), region, RGN_AND) == NULLREGION) continue;
    // RedrawWindow takes the region in the child's client coordinates.
    POINT origin{0, 0};
    ::MapWindowPoints(w, parent, &origin, 1);
    ::OffsetRgn(part.get(), -origin.x, -origin.y);
    ::RedrawWindow(w, nullptr, part.get(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    ::SetRectRgn(part.get(), r.left, r.top, r.right, r.bottom);
    // part is the window's full rectangle again here; cutting it out keeps lower siblings from
    // being invalidated where this window covers them.
    left = ::CombineRgn(region, region, part.get(), RGN_DIFF);
  }
  if (left != NULLREGION && left != ERROR)
    ::RedrawWindow(parent, nullptr, region, RDW_INVALIDATE | RDW_ERASE);
}

}  // namespace host
