#pragma once
// The state of a tab being dragged along its strip: pressed (armed) until the mouse moves
// past the system's drag threshold, then dragging with the gap it would land in. A refused
// drag (an order the tabs cannot be moved in) goes through the same states and lands nowhere.
#include <windows.h>

#include <cstdlib>

class CFolderTabItem;

class CTabDragTracker {
 public:
  // The left button went down on the item at pt (client coordinates).
  void Arm(const CFolderTabItem* item, POINT pt, BOOL refused = FALSE) {
    m_item = item;
    m_start = pt;
    m_last = pt;
    m_dragging = FALSE;
    m_refused = refused;
    m_gap = -1;
  }
  // A move with the button held; TRUE once the drag has started.
  BOOL Move(POINT pt) {
    if (m_item && !m_dragging)
      m_dragging = std::abs(pt.x - m_start.x) > ::GetSystemMetrics(SM_CXDRAG) ||
                   std::abs(pt.y - m_start.y) > ::GetSystemMetrics(SM_CYDRAG);
    m_last = pt;
    return m_dragging;
  }
  void Reset() { Arm(nullptr, POINT{}); }

  BOOL IsArmed() const { return m_item != nullptr; }
  BOOL IsDragging() const { return m_dragging; }
  BOOL IsRefused() const { return m_refused; }
  // Where the last move was (client coordinates): a scroll step finds the gap again there.
  POINT Pointer() const { return m_last; }
  const CFolderTabItem* Item() const { return m_item; }
  // The gap before display index gap (the tab count: after the last tab); -1 for none.
  int GetGap() const { return m_gap; }
  void SetGap(int gap) { m_gap = gap; }

 private:
  const CFolderTabItem* m_item = nullptr;
  POINT m_start{};
  POINT m_last{};
  BOOL m_dragging = FALSE;
  BOOL m_refused = FALSE;
  int m_gap = -1;
};
