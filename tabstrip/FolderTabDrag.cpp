// Dragging a tab along its strip to another place: the press arms it, a move past the drag
// threshold starts it, the strip shows where the tab will land, the release puts it there;
// Escape, losing the capture or leaving the strip puts nothing anywhere.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "tabstrip/FolderTabCtrl.h"
#include "tabstrip/StripMetrics.h"

namespace {

// Two pixels at 96 DPI.
int DropMarkWidth() {
  return stripmetrics::Scale(2);
}

}  // namespace

void CFolderTabCtrl::OnMouseMove(WPARAM keys, int x, int y) {
  if (!m_drag.IsArmed()) return;
  if (!(keys & MK_LBUTTON)) {
    CancelDrag();
    return;
  }
  if (!m_drag.Move(POINT{x, y})) return;
  // Off the strip's sides gives up; beyond its ends the drag goes on and scrolls.
  const int across = m_vertical ? x : y;
  const RECT client = GetClientRect();
  if (across < 0 || across >= (m_vertical ? client.right : client.bottom)) {
    CancelDrag();
    return;
  }
  if (m_drag.IsRefused()) {
    ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_NO)));
    return;
  }
  UpdateDragScroll();
  UpdateDropGap();
}

void CFolderTabCtrl::UpdateDropGap() {
  const POINT pt = m_drag.Pointer();
  // A pinned tab lands among the pinned ones, another after them.
  const bool pinned = m_drag.Item() && m_drag.Item()->IsPinned();
  const int gap = std::clamp(DropGapAt(pt.x, pt.y), pinned ? 0 : GetPinnedCount(),
                             pinned ? GetPinnedCount() : GetTabCount());
  if (gap == m_drag.GetGap()) return;
  m_drag.SetGap(gap);
  Invalidate(TRUE);
}

void CFolderTabCtrl::OnLButtonUp(int, int) {
  if (!m_drag.IsArmed()) return;
  const int from = IndexOfTab(m_drag.Item());
  const int gap = IsDraggingTab() ? m_drag.GetGap() : -1;
  CancelDrag();
  if (from >= GetTabCount() || gap < 0) return;
  // Taking the tab out first shifts the gaps after it down by one.
  const int to = gap > from ? gap - 1 : gap;
  if (to == from) return;
  MoveTab(from, to);
  OnTabDropped(to);
}

void CFolderTabCtrl::CancelDrag() {
  if (!m_drag.IsArmed()) return;
  const BOOL shown = IsDraggingTab();
  const BOOL refused = IsRefusingDrag();
  m_drag.Reset();
  if (m_dragScrollPeriod && m_hWnd) KillTimer(kDragScrollTimerId);
  m_dragScrollPeriod = 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // The "no" cursor stays until the pointer's next move over a window unless put back.
  if (refused) ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
  if (shown && m_hWnd) Invalidate(TRUE);
}

// The scroll zones: back over the buttons (and before the strip's start), on over the
// strip's last square (and beyond its end), each only while there is anything to scroll.
int CFolderTabCtrl::DragScrollDirection(int* depth) const {
  const POINT pt = m_drag.Pointer();
  const int along = m_vertical ? pt.y : pt.x;
  const int forwardFrom = ClientFarEdge() - stripmetrics::Thickness();
  if (along < m_buttonExtent && m_firstVisible > 0) {
    *depth = m_buttonExtent - 1 - along;
    return -1;
  }
  if (along >= forwardFrom && CanScrollForward()) {
    *depth = along - forwardFrom;
    return 1;
  }
  *depth = 0;
  return 0;
}

// Inside the zone and up to a square beyond it one tab each period; each square further
// out is quicker, down to the fastest.
UINT CFolderTabCtrl::DragScrollPeriod(int depth) {
  const int square = stripmetrics::Thickness();
  const int steps = 1 + std::max(depth, 0) / (2 * square);
  return std::max<UINT>(kDragScrollPeriod / steps, kDragScrollFastest);
}

void CFolderTabCtrl::UpdateDragScroll() {
  int depth = 0;
  const UINT period = IsDraggingTab() && DragScrollDirection(&depth) ? DragScrollPeriod(depth) : 0;
  if (period == m_dragScrollPeriod || !m_hWnd) return;
  if (period)
    SetTimer(kDragScrollTimerId, period);
  else
    KillTimer(kDragScrollTimerId);
  m_dragScrollPeriod = period;
}

void CFolderTabCtrl::OnDragScrollTimer() {
  int depth = 0;
  const int direction = IsDraggingTab() ? DragScrollDirection(&depth) : 0;
  if (direction < 0)
    ScrollBack();
  else if (direction > 0)
    ScrollForward();
  UpdateDragScroll();
  if (IsDraggingTab()) UpdateDropGap();
}

// Only gaps on view count: a pointer over the buttons or beyond an end lands before the
// first visible tab or after the last one shown.
int CFolderTabCtrl::DropGapAt(int x, int y) const {
  const int shown =
      std::clamp(m_vertical ? y : x, m_buttonExtent, std::max(m_buttonExtent, ClientFarEdge() - 1));
  const int along = shown - GetScrollOffset();
  int gap = 0;
  while (gap < GetTabCount() && (2 * m_starts[gap] + Extent(gap)) / 2 < along) ++gap;
  return gap;
}

// A tab stays among its kind: pinned tabs move among the pinned ones (and their pinning
// order follows), the others after them.
void CFolderTabCtrl::MoveTab(int from, int to) {
  const int count = GetTabCount();
  if (from < 0 || from >= count || to < 0 || to >= count) return;
  const bool pinned = IsTabPinned(from);
  to = std::clamp(to, pinned ? 0 : GetPinnedCount(), pinned ? GetPinnedCount() - 1 : count - 1);
  if (from == to) return;
  CFolderTabItem* current = GetTabAt(m_curTab);
  CFolderTabItem* item = m_display[from];
  TakeOut(from);
  PutIn(to, item);
  if (pinned) m_pinned.assign(m_display.begin(), m_display.begin() + GetPinnedCount());
  if (!pinned && m_tabOrder == TO_ORIGINAL) FollowInAddingOrder(item, to);
  if (current) m_curTab = IndexOfTab(current);
  FinishLayout();
  m_access.Notify(EVENT_OBJECT_REORDER, -1);
  if (m_hWnd) Invalidate(TRUE);
}

// The order of adding takes the shown order's move: the tab goes before the unpinned tab
// that now follows it (the pinned ones keep their places there for when they are unpinned).
void CFolderTabCtrl::FollowInAddingOrder(const CFolderTabItem* item, int to) {
  auto find = [this](const CFolderTabItem* wanted) {
    return std::find_if(m_insertion.begin(), m_insertion.end(),
                        [wanted](const std::unique_ptr<CFolderTabItem>& p) { return p.get() == wanted; });
  };
  auto owned = find(item);
  if (owned == m_insertion.end()) return;
  std::unique_ptr<CFolderTabItem> moved = std::move(*owned);
  m_insertion.erase(owned);
  const auto before = to + 1 < GetTabCount() ? find(m_display[to + 1]) : m_insertion.end();
  m_insertion.insert(before, std::move(moved));
}

int CFolderTabCtrl::GetOpeningPlace(const CFolderTabItem* item) const {
  auto owned = std::find_if(m_insertion.begin(), m_insertion.end(),
                            [item](const std::unique_ptr<CFolderTabItem>& p) { return p.get() == item; });
  return static_cast<int>(owned - m_insertion.begin());
}

CFolderTabItem* CFolderTabCtrl::GetTabInOpeningOrder(int place) const {
  return place >= 0 && place < static_cast<int>(m_insertion.size()) ? m_insertion[place].get() : nullptr;
}

void CFolderTabCtrl::SetOpeningPlace(int index, int place) {
  CFolderTabItem* item = GetTabAt(index);
  const int from = GetOpeningPlace(item);
  const int count = static_cast<int>(m_insertion.size());
  if (!item || from >= count || place < 0 || place >= count || place == from) return;
  std::unique_ptr<CFolderTabItem> moved = std::move(m_insertion[from]);
  m_insertion.erase(m_insertion.begin() + from);
  m_insertion.insert(m_insertion.begin() + place, std::move(moved));
  if (m_tabOrder != TO_ORIGINAL || item->IsPinned()) return;
  // Shown in the order of opening: the tab takes its new place among the unpinned ones.
  CFolderTabItem* current = GetTabAt(m_curTab);
  TakeOut(index);
  PutIn(UnpinnedPlace(item), item);
  if (current) m_curTab = IndexOfTab(current);
  FinishLayout();
  m_access.Notify(EVENT_OBJECT_REORDER, -1);
  if (m_hWnd) Invalidate(TRUE);
}

// Between two tabs the bar stands in the middle of their overlap; before the first and
// after the last it stands inside the tab's slant.
BOOL CFolderTabCtrl::DropMarkRect(RECT* rect) const {
  const int gap = m_drag.IsDragging() ? m_drag.GetGap() : -1;
  if (gap < 0 || m_display.empty()) return FALSE;
  int at;
  if (gap < GetTabCount())
    at = m_starts[gap] + stripmetrics::Slant() / 2;
  else
    at = TabsEnd() - stripmetrics::Slant() / 2;
  const int width = DropMarkWidth(), thickness = stripmetrics::Thickness();
  at -= width / 2;
  *rect = m_vertical ? RECT{0, at, thickness, at + width} : RECT{at, 0, at + width, thickness};
  return TRUE;
}

void CFolderTabCtrl::PaintDropMark(HDC dc) const {
  RECT r;
  if (DropMarkRect(&r)) ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_HIGHLIGHT));
}
