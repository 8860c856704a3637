/*
 * Answers each query from the strip's live state and caches nothing, so an index holds only until
 * the tabs next change.
 */
#include "package/WorkspaceTabAccess.h"

#include "package/WorkspaceTabCtrl.h"

HWND CWorkspaceTabAccess::TabListWindow() const {
  return m_strip.GetSafeHwnd();
}

std::string CWorkspaceTabAccess::TabListName() const {
  return "Workspace";
}

int CWorkspaceTabAccess::TabCount() const {
  return m_strip.GetItemCount();
}

std::string CWorkspaceTabAccess::TabName(int index) const {
  return m_strip.GetItemText(index);
}

BOOL CWorkspaceTabAccess::TabRect(int index, RECT* rect) const {
  const CWorkspaceTabItem* item = m_strip.GetItem(index);
  if (!item || !rect) return FALSE;
  *rect = item->m_rect;
  return TRUE;
}

BOOL CWorkspaceTabAccess::TabSelected(int index) const {
  // The strip's selection starts at 0 even with no tabs, so an index equal to it must also name an
  // existing item.
  return m_strip.GetItem(index) && index == m_strip.GetCurSel();
}

// Tabs are cut to fit the band, so only a strip too low to paint its band hides them.
BOOL CWorkspaceTabAccess::TabOffscreen(int index) const {
  const CWorkspaceTabItem* item = m_strip.GetItem(index);
  if (!item) return FALSE;
  const RECT client = m_strip.GetClientRect();
  RECT shown{};
  // IntersectRect also fails on an empty rectangle, so a tab not yet laid out, its m_rect still
  // all zero, counts as off screen.
  return client.bottom - client.top < CWorkspaceTabCtrl::kBandHeight ||
         !::IntersectRect(&shown, &client, &item->m_rect);
}

int CWorkspaceTabAccess::TabHitTest(int x, int y) const {
  return m_strip.HitTest(x, y);
}

void CWorkspaceTabAccess::TabDefaultAction(int index) {
  m_strip.ClickItem(index);
}
