// The strips' keyboard commands: tabs and groups in display order, the lists, closing.
#include "addin/AddInCommands.h"
#include "filetabs/FileTab.h"
#include "filetabs/TabSettings.h"
#include "grouptabs/GroupTab.h"
#include "idelink/IdeLink.h"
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

}  // namespace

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

void WindowList() {}

void TabList() {
  if (CFileTab* strip = ShownStrip()) strip->PostTabList();
}

// As the tab's middle click: the IDE closes the window and asks about a modified document.
void CloseTab() {
  CFileTab* strip = ShownStrip();
  CIdeLink* link = TheMDIClientHook().m_pLink;
  HWND window = strip ? strip->GetCurrentWindow() : nullptr;
  if (link && window) link->WindowClose(window, SCM_PROMPT);
}

}  // namespace addincmd
