// The group strip's list: one row per group tab in display order, typed into as the file
// strips' lists are.
#include <algorithm>
#include <string>
#include <vector>

#include "grouptabs/GroupTab.h"
#include "tabstrip/WindowListPopup.h"

void CGroupTab::ShowTabList() {
  if (GetTabCount() == 0) return;
  // A group's row carries its file strip's window: what names the group when it is chosen,
  // whatever tabs come or go meanwhile.
  std::vector<CWindowListPopup::Row> rows;
  rows.reserve(GetTabCount());
  for (int i = 0; i < GetTabCount(); ++i) {
    const CFileTab* strip = GetFileStrip(KeyOfTab(i));
    CWindowListPopup::Row row;
    row.window = strip ? strip->GetSafeHwnd() : nullptr;
    row.name = GetTabDisplayName(i);
    row.hint = std::to_string(strip ? strip->GetWindowCount() : 0) + " windows";
    rows.push_back(std::move(row));
  }
  RECT square{};
  if (!GetListButtonRect(&square)) square = GetClientRect();
  ClientToScreen(&square);
  const HWND self = m_hWnd;
  auto choose = [self](const CWindowListPopup::Row& row) {
    const HWND chosen = row.window;
    auto* groups = dynamic_cast<CGroupTab*>(CWnd::FromHandle(self));
    if (!groups || !::IsWindow(self)) return;
    for (const auto& [key, strip] : groups->GetGroups())
      if (strip->GetSafeHwnd() == chosen) groups->ClickTab(groups->TabOfKey(key));
  };
  // Beside the strip, on the documents' side, level with the square.
  const POINT at = IsFlipped() ? POINT{square.left - CWindowListPopup::Width(), square.top}
                               : POINT{square.right, square.top};
  CWindowListPopup::Open(FrameWindow(), at, GetAccessibleName(), std::move(rows), std::max(GetCurTab(), 0),
                         choose);
}
