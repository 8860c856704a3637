/*
 * Answers accessibility queries from the strip's present state, keeping nothing but a reference to
 * it, so the strip must outlive this object.
 */
#include "tabstrip/FolderTabAccess.h"

#include "tabstrip/FolderTabCtrl.h"

HWND CFolderTabAccess::TabListWindow() const {
  return strip_.GetSafeHwnd();
}

std::string CFolderTabAccess::TabListName() const {
  return strip_.GetAccessibleName();
}

int CFolderTabAccess::TabCount() const {
  return strip_.GetTabCount();
}

std::string CFolderTabAccess::TabName(int index) const {
  return strip_.GetTabDisplayName(index);
}

BOOL CFolderTabAccess::TabRect(int index, RECT* rect) const {
  return strip_.GetTabRect(rect, index);
}

BOOL CFolderTabAccess::TabSelected(int index) const {
  // An index without a tab is not selected, even if it equals the current index.
  return strip_.GetTabAt(index) && index == strip_.GetCurTab();
}

// Before the first visible tab, or starting beyond the strip's far edge.
BOOL CFolderTabAccess::TabOffscreen(int index) const {
  RECT r{};
  if (!strip_.GetTabRect(&r, index)) return FALSE;
  if (index < strip_.GetFirstVisible()) return TRUE;
  const RECT client = strip_.GetClientRect();
  // A tab only partly cut off still counts as on screen: with a client width of 200, one starting
  // at 190 is in view and one starting at 200 is not.
  return strip_.IsVertical() ? r.top >= client.bottom : r.left >= client.right;
}

int CFolderTabAccess::TabHitTest(int x, int y) const {
  return strip_.TabFromPoint(x, y);
}

void CFolderTabAccess::TabDefaultAction(int index) {
  strip_.SwitchToTab(index);
}

BOOL CFolderTabAccess::ButtonShown() const {
  return strip_.HasListButton();
}

std::string CFolderTabAccess::ButtonName() const {
  return CFolderTabCtrl::kListButtonName;
}

BOOL CFolderTabAccess::ButtonRect(RECT* rect) const {
  return strip_.GetListButtonRect(rect);
}

BOOL CFolderTabAccess::ButtonPressed() const {
  return strip_.IsListButtonPressed();
}

BOOL CFolderTabAccess::PressButton() {
  // Posted, since the menu would hold the caller until it closes; success means only that the
  // request was queued.
  return strip_.PostTabList();
}
