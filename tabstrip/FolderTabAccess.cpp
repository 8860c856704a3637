/*
 * Answers accessibility queries by forwarding them to the strip, keeping no state besides the
 * reference to it. Tab indexes are positions in the shown order, and rectangles are in the strip's
 * client coordinates. A tab's default action runs before the call returns, whereas the list square
 * and close boxes only post a message, so TRUE there means queued, not done.
 */
#include "tabstrip/FolderTabAccess.h"

#include <vector>

#include "tabstrip/FolderTabCtrl.h"

HWND CFolderTabAccess::TabListWindow() const {
  return m_strip.GetSafeHwnd();
}

std::string CFolderTabAccess::TabListName() const {
  return m_strip.GetAccessibleName();
}

int CFolderTabAccess::TabCount() const {
  return m_strip.GetTabCount();
}

// A reader says a tab with a pin is pinned: no state bit of the tab's role tells it.
std::string CFolderTabAccess::TabName(int index) const {
  const std::string name = m_strip.GetTabDisplayName(index);
  return m_strip.IsTabPinned(index) || m_strip.HasTabPinMark(index) ? name + kit::kPinnedSuffix : name;
}

std::string CFolderTabAccess::TabDrawnText(int index) const {
  return m_strip.GetTabDrawnText(index);
}

BOOL CFolderTabAccess::TabRect(int index, RECT* rect) const {
  return m_strip.GetTabRect(rect, index);
}

BOOL CFolderTabAccess::TabSelected(int index) const {
  // An empty strip keeps 0 as its current index, so the tab must exist before the indexes are
  // compared.
  return m_strip.GetTabAt(index) && index == m_strip.GetCurTab();
}

// Before the first visible tab, or starting beyond the strip's far edge.
BOOL CFolderTabAccess::TabOffscreen(int index) const {
  RECT r{};
  if (!m_strip.GetTabRect(&r, index)) return FALSE;
  if (index < m_strip.GetFirstVisible()) return TRUE;
  const RECT client = m_strip.GetClientRect();
  // A tab cut by the far edge still counts as on view: with client.right 300, left 290 is on view
  // and 300 is not.
  return m_strip.IsVertical() ? r.top >= client.bottom : r.left >= client.right;
}

int CFolderTabAccess::TabHitTest(int x, int y) const {
  return m_strip.TabFromPoint(x, y);
}

void CFolderTabAccess::TabDefaultAction(int index) {
  m_strip.SwitchToTab(index);
}

BOOL CFolderTabAccess::ButtonShown() const {
  return m_strip.HasListButton();
}

std::string CFolderTabAccess::ButtonName() const {
  return CFolderTabCtrl::kListButtonName;
}

BOOL CFolderTabAccess::ButtonRect(RECT* rect) const {
  return m_strip.GetListButtonRect(rect);
}

BOOL CFolderTabAccess::ButtonPressed() const {
  return m_strip.IsListButtonPressed();
}

BOOL CFolderTabAccess::PressButton() {
  return m_strip.PostTabList();
}

int CFolderTabAccess::CloseBoxCount() const {
  return static_cast<int>(m_strip.ShownCloseBoxes().size());
}

int CFolderTabAccess::CloseBoxTab(int k) const {
  // The list is made afresh on each call, so k holds only while the same boxes show. With boxes on
  // tabs 2 and 5, k 1 gives 5 and k 2 gives -1, which the strip refuses.
  const std::vector<int> boxes = m_strip.ShownCloseBoxes();
  return k >= 0 && k < static_cast<int>(boxes.size()) ? boxes[k] : -1;
}

BOOL CFolderTabAccess::CloseBoxRect(int k, RECT* rect) const {
  return m_strip.GetCloseBoxRect(CloseBoxTab(k), rect);
}

BOOL CFolderTabAccess::PressCloseBox(int k) {
  return m_strip.PostCloseBox(CloseBoxTab(k));
}
