// Pinned tabs: the first tabs of the strip in every order, in the order they were pinned,
// and the pin marks a strip draws on tabs that stand for pinned ones elsewhere.
#include <windows.h>

#include <algorithm>

#include "tabstrip/FolderTabCtrl.h"

int CFolderTabCtrl::SetTabPinned(int index, BOOL pinned) {
  CFolderTabItem* item = GetTabAt(index);
  if (!item) return -1;
  if (!IsTabPinned(index) == !pinned) return index;
  CFolderTabItem* current = GetTabAt(m_curTab);
  const std::vector<const CFolderTabItem*> boxes = ShownBoxItems();
  TakeOut(index);
  if (pinned)
    m_pinned.push_back(item);
  else
    m_pinned.erase(std::find(m_pinned.begin(), m_pinned.end(), item));
  item->SetPinned(pinned);
  item->SetEndMark(EndMarkFor(*item));
  if (item == m_hotItem) m_hotOnBox = FALSE;  // a pin is no box to press
  if (item == m_boxHeld) EndCloseBoxPress();
  const int to = pinned ? GetPinnedCount() - 1 : UnpinnedPlace(item);
  PutIn(to, item);
  if (current) m_curTab = IndexOfTab(current);
  FinishLayout();
  RedrawFrom(std::min(index, to));
  if (to != index) m_access.Notify(EVENT_OBJECT_REORDER, -1);
  m_access.Notify(EVENT_OBJECT_NAMECHANGE, to);
  if (item == current) ScrollIntoView(to);
  NotifyBoxChanges(boxes);
  return to;
}

// In the order of opening the unpinned tabs follow the order of adding; in MRU order the
// current tab is the most recent and any other the least; alphabetic order sorts.
int CFolderTabCtrl::UnpinnedPlace(const CFolderTabItem* item) const {
  const auto unpinned = m_display.begin() + GetPinnedCount();
  switch (m_tabOrder) {
    case TO_ALPHABETIC:
      return static_cast<int>(std::upper_bound(unpinned, m_display.end(), item, TabLess) - m_display.begin());
    case TO_MRU_RIGHTMOST:
      return item == GetTabAt(m_curTab) ? GetTabCount() : GetPinnedCount();
    default: {
      int place = GetPinnedCount();
      for (const auto& owned : m_insertion) {
        if (owned.get() == item) break;
        if (!owned->IsPinned()) ++place;
      }
      return std::min(place, GetTabCount());
    }
  }
}

void CFolderTabCtrl::SetTabPinMark(int index, BOOL mark) {
  CFolderTabItem* item = GetTabAt(index);
  if (!item || item->IsPinned() || !HasTabPinMark(index) == !mark) return;
  if (mark)
    m_pinMarks.push_back(item);
  else
    m_pinMarks.erase(std::find(m_pinMarks.begin(), m_pinMarks.end(), item));
  item->SetEndMark(EndMarkFor(*item));
  TakeOut(index);
  PutIn(index, item);
  FinishLayout();
  RedrawFrom(index);
  m_access.Notify(EVENT_OBJECT_NAMECHANGE, index);
}

BOOL CFolderTabCtrl::HasTabPinMark(int index) const {
  const CFolderTabItem* item = GetTabAt(index);
  return item && std::find(m_pinMarks.begin(), m_pinMarks.end(), item) != m_pinMarks.end();
}
