// The strips' keyboard commands: tabs and groups in display order, the lists, closing.
#include "addin/AddInCommands.h"
#include "filetabs/ClosedWindows.h"
#include "filetabs/FileTab.h"
#include "filetabs/TabSettings.h"
#include "grouptabs/GroupTab.h"
#include "idelink/IdeLink.h"
#include "tabstrip/WindowListPopup.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace addincmd {
namespace {

CGroupTab* Groups() {
  return TheMDIClientHook().m_pGroupTab.get();
}

// The file strip of the group the group strip shows as current.
CFileTab* ShownStrip() {
  CGroupTab* groups = Groups();
  if (!groups || groups->GetCurTab() < 0) return nullptr;
  return groups->GetFileStrip(groups->KeyOfTab(groups->GetCurTab()));
}

// Asks for the tab step places after the current one, going round at either end; the IDE's
// activation then selects it.
void StepTab(CFolderTabCtrl* strip, int step) {
  const int count = strip ? strip->GetTabCount() : 0;
  if (count < 2) return;
  const int from = strip->GetCurTab() < 0 ? 0 : strip->GetCurTab();
  strip->ClickTab(((from + step) % count + count) % count);
}

// Over the documents' area, at its top left.
POINT PopupPlace() {
  POINT at{0, 0};
  HWND mdi = TheMDIClientHook().m_hWnd;
  if (mdi) ::ClientToScreen(mdi, &at);
  return POINT{at.x + 40, at.y + 20};
}

// A window is activated; a closed document is opened again as the reopen command does.
void ActivateChosen(const CWindowListPopup::Row& row) {
  CIdeLink* link = TheMDIClientHook().m_pLink;
  if (!link) return;
  if (row.window)
    link->WindowActivate(row.window);
  else
    TheMDIClientHook().ClosedWindows().Reopen(*link, row.closedPath);
}

// The recently closed documents (of one group, unless the key is empty) below the windows.
void AddClosed(std::vector<CWindowListPopup::Row>& rows, const std::string& group = std::string()) {
  for (CWindowListPopup::Row& row : TheMDIClientHook().ClosedWindows().Rows(group))
    rows.push_back(std::move(row));
}

HWND FrameOf() {
  HWND mdi = TheMDIClientHook().m_hWnd;
  return mdi ? ::GetParent(mdi) : nullptr;
}

}  // namespace

// The shown strip's tabs in display order, the current one chosen.
void OpenTabList() {
  CFileTab* strip = ShownStrip();
  if (!strip || strip->GetTabCount() == 0) return;
  std::vector<CWindowListPopup::Row> rows;
  for (int i = 0; i < strip->GetTabCount(); ++i) rows.push_back(strip->ListRow(i));
  if (!strip->GetGroupKey().empty()) AddClosed(rows, strip->GetGroupKey());
  CWindowListPopup::Open(FrameOf(), PopupPlace(), strip->GetAccessibleName(), std::move(rows),
                         std::max(strip->GetCurTab(), 0), ActivateChosen);
}

namespace {

// Every window of every group, most recently used first: the MDI client's order from the top.
std::vector<CWindowListPopup::Row> AllWindows() {
  std::vector<CWindowListPopup::Row> rows;
  CGroupTab* groups = Groups();
  HWND mdi = TheMDIClientHook().m_hWnd;
  if (!groups || !mdi) return rows;
  for (HWND w = ::GetWindow(mdi, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    const std::string key = groups->GetWindowGroup(w);
    CFileTab* strip = key.empty() ? nullptr : groups->GetFileStrip(key);
    const int index = strip ? strip->FindTab(w) : -1;
    if (index >= 0) rows.push_back(strip->ListRow(index, key));
  }
  return rows;
}

}  // namespace

void OpenSwitcher(bool up) {
  std::vector<CWindowListPopup::Row> rows = AllWindows();
  if (rows.empty()) return;
  const int previous = up ? static_cast<int>(rows.size()) - 1 : (rows.size() > 1 ? 1 : 0);
  CWindowListPopup::Open(FrameOf(), PopupPlace(), "Windows", std::move(rows), previous, ActivateChosen, true);
}

// Most recent first, the active one chosen.
void OpenWindowList() {
  std::vector<CWindowListPopup::Row> rows = AllWindows();
  AddClosed(rows);
  if (rows.empty()) return;
  CWindowListPopup::Open(FrameOf(), PopupPlace(), "All windows", std::move(rows), 0, ActivateChosen);
}

void NextTab() {
  StepTab(ShownStrip(), 1);
}

void PreviousTab() {
  StepTab(ShownStrip(), -1);
}

void NextGroup() {
  StepTab(Groups(), 1);
}

void PreviousGroup() {
  StepTab(Groups(), -1);
}

void WindowList() {
  OpenWindowList();
}

void TabList() {
  OpenTabList();
}

// As the tab's middle click: the IDE closes the window and asks about a modified document.
void CloseTab() {
  CFileTab* strip = ShownStrip();
  CIdeLink* link = TheMDIClientHook().m_pLink;
  HWND window = strip ? strip->GetCurrentWindow() : nullptr;
  if (link && window) link->WindowClose(window, SCM_PROMPT);
}

}  // namespace addincmd
