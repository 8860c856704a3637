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
  const RECT client = GetClientRect();
  if (!::PtInRect(&client, POINT{x, y})) {
    CancelDrag();
    return;
  }
  const int gap = DropGapAt(x, y);
  if (gap == m_drag.GetGap()) return;
  m_drag.SetGap(gap);
  Invalidate(TRUE);
}

void CFolderTabCtrl::OnLButtonUp(int, int) {
  if (!m_drag.IsArmed()) return;
  const int from = IndexOfTab(m_drag.Item());
  const int gap = m_drag.IsDragging() ? m_drag.GetGap() : -1;
  CancelDrag();
  if (from >= GetTabCount() || gap < 0) return;
  // Taking the tab out first shifts the gaps after it down by one.
  MoveTab(from, gap > from ? gap - 1 : gap);
}

void CFolderTabCtrl::CancelDrag() {
  if (!m_drag.IsArmed()) return;
  const BOOL shown = m_drag.IsDragging();
  m_drag.Reset();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (shown && m_hWnd) Invalidate(TRUE);
}

int CFolderTabCtrl::DropGapAt(int x, int y) const {
  const int along = (m_vertical ? y : x) - GetScrollOffset();
  int gap = 0;
  while (gap < GetTabCount() && (2 * m_starts[gap] + Extent(gap)) / 2 < along) ++gap;
  return gap;
}

void CFolderTabCtrl::MoveTab(int from, int to) {
  const int count = GetTabCount();
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  CFolderTabItem* current = GetTabAt(m_curTab);
  CFolderTabItem* item = m_display[from];
  TakeOut(from);
  PutIn(to, item);
  if (m_tabOrder == TO_ORIGINAL) {
    // The order of adding is the shown order here: it takes the same move.
    auto owned = std::find_if(m_insertion.begin(), m_insertion.end(),
                              [item](const std::unique_ptr<CFolderTabItem>& p) { return p.get() == item; });
    if (owned != m_insertion.end()) {
      std::unique_ptr<CFolderTabItem> moved = std::move(*owned);
      m_insertion.erase(owned);
      m_insertion.insert(m_insertion.begin() + std::min<size_t>(to, m_insertion.size()), std::move(moved));
    }
  }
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
