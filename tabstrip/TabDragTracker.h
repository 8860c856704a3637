#pragma once
// The state of a tab being dragged along its strip: pressed (armed) until the mouse moves
// past the system's drag threshold, then dragging with the gap it would land in.
#include <windows.h>

#include <cstdlib>

class CFolderTabItem;

class CTabDragTracker {
 public:
  // The left button went down on the item at pt (client coordinates).
  void Arm(const CFolderTabItem* item, POINT pt) {
    m_item = item;
    m_start = pt;
    m_dragging = FALSE;
    m_gap = -1;
  }
  // A move with the button held; TRUE once the drag has started.
  BOOL Move(POINT pt) {
    if (m_item && !m_dragging)
      m_dragging = std::abs(pt.x - m_start.x) > ::GetSystemMetrics(SM_CXDRAG) ||
                   std::abs(pt.y - m_start.y) > ::GetSystemMetrics(SM_CYDRAG);
    return m_dragging;
  }
  void Reset() { Arm(nullptr, POINT{}); }

  BOOL IsArmed() const { return m_item != nullptr; }
  BOOL IsDragging() const { return m_dragging; }
  const CFolderTabItem* Item() const { return m_item; }
  // The gap before display index gap (the tab count: after the last tab); -1 for none.
  int GetGap() const { return m_gap; }
  void SetGap(int gap) { m_gap = gap; }

 private:
  const CFolderTabItem* m_item = nullptr;
  POINT m_start{};
  BOOL m_dragging = FALSE;
  int m_gap = -1;
};
