// The Group context menu of the group strip and what each of its commands does.
#include <windows.h>

#include <string>
#include <vector>

#include "addin/IdeLink.h"
#include "dialogs/TabColorDlg.h"
#include "grouptabs/GroupTab.h"
#include "kit/MessageBox.h"
#include "kit/Module.h"
#include "kit/Strings.h"
#include "resources/MenuIds.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace {

const UINT IDS_CLOSE_ALL_WARNING = 10;
const int kGroupPopup = 0;

void CheckRadio(HMENU menu, UINT first, UINT last, UINT checked) {
  ::CheckMenuRadioItem(menu, first, last, checked, MF_BYCOMMAND);
}

}  // namespace

BOOL CGroupTab::LoadGroupMenu() {
  if (m_groupMenu) return TRUE;
  m_menuResource.reset(::LoadMenuA(kit::ResourceModule(), MAKEINTRESOURCEA(IDR_TABMENU)));
  m_groupMenu = m_menuResource ? ::GetSubMenu(m_menuResource.get(), kGroupPopup) : nullptr;
  return m_groupMenu != nullptr;
}

BOOL CGroupTab::OnTabMenu(int index, int x, int y) {
  ResetHover();
  m_nMenuTab = index;
  if (!LoadGroupMenu()) return FALSE;
  m_menuManager.Install(m_hWnd);
  PrepareGroupMenu();
  POINT pt{x, y};
  ::ClientToScreen(m_hWnd, &pt);
  // The chosen command comes back afterwards as WM_COMMAND to the strip.
  ::TrackPopupMenu(m_groupMenu, 0, pt.x, pt.y, 0, m_hWnd, nullptr);
  return FALSE;
}

void CGroupTab::PrepareGroupMenu() {
  HMENU menu = m_groupMenu;
  ::SetMenuDefaultItem(menu, ID_TAB_SELECT, FALSE);
  const UINT closing = m_nSaveChanges == SCM_SAVE     ? ID_CLOSE_SAVE
                       : m_nSaveChanges == SCM_NOSAVE ? ID_CLOSE_NOSAVE
                                                      : ID_CLOSE_PROMPT;
  CheckRadio(menu, ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE, closing);
  CheckRadio(menu, ID_ORDER_ORIGINAL, ID_ORDER_MRU, ID_ORDER_ORIGINAL + GetTabOrder());
  const BOOL atRight = m_pHook && m_pHook->m_bGroupAtRight;
  const BOOL border = m_pHook && m_pHook->m_bGroupBorder;
  CheckRadio(menu, ID_GROUP_DOCK_LEFT, ID_GROUP_DOCK_RIGHT,
             atRight ? ID_GROUP_DOCK_RIGHT : ID_GROUP_DOCK_LEFT);
  CheckRadio(menu, ID_GROUP_NO_BORDER, ID_GROUP_BORDER, border ? ID_GROUP_BORDER : ID_GROUP_NO_BORDER);
  CheckRadio(menu, ID_FONT_DEFAULT, ID_FONT_TIMES, ID_FONT_DEFAULT + GetTabFontOption());
  CheckRadio(menu, ID_GROUP_TIP_NONE, ID_GROUP_TIP_INFO, ID_GROUP_TIP_NONE + m_nTipInfo);
}

BOOL CGroupTab::OnTabCommand(UINT id) {
  if (id < ID_TAB_FIRST || id > ID_TAB_LAST) return FALSE;
  OnGroupCommand(id);
  return TRUE;
}

std::vector<std::string> CGroupTab::GroupKeys(const std::string& except) const {
  std::vector<std::string> keys;
  keys.reserve(m_groups.size());
  for (const auto& entry : m_groups)
    if (entry.first != except) keys.push_back(entry.first);
  return keys;
}

// Closing the last window of a group deletes its file strip and its map entry while the
// command runs, so the loops below go over copied keys and look each strip up again.
void CGroupTab::OnGroupCommand(UINT id) {
  const bool hasTab = GetTabAt(m_nMenuTab) != nullptr;
  const std::string key = hasTab ? GetTabText(m_nMenuTab) : std::string();
  CFileTab* strip = hasTab ? GetFileStrip(key) : nullptr;
  const int action = m_nSaveChanges;

  switch (id) {
    case ID_TAB_SELECT:
      if (strip) OnActivateTab(m_nMenuTab);
      break;
    case ID_TAB_CLOSE:
      if (strip) strip->CloseAllWindows(action);
      break;
    case ID_TAB_CLOSE_ALL_EXCEPT:
      if (!strip) break;
      OnActivateTab(m_nMenuTab);
      for (const std::string& other : GroupKeys(key))
        if (CFileTab* s = GetFileStrip(other)) s->CloseAllWindows(action);
      break;
    case ID_TAB_CLOSE_ALL:
      for (const std::string& other : GroupKeys())
        if (CFileTab* s = GetFileStrip(other)) s->CloseAllWindows(action);
      break;
    case ID_TAB_MINIMIZE:
      if (strip) strip->MinimizeAllWindows();
      break;
    case ID_TAB_MINIMIZE_ALL_EXCEPT:
      if (!strip) break;
      OnActivateTab(m_nMenuTab);
      for (const std::string& other : GroupKeys(key))
        if (CFileTab* s = GetFileStrip(other)) s->MinimizeAllWindows();
      break;
    case ID_TAB_MINIMIZE_ALL:
      for (const std::string& other : GroupKeys())
        if (CFileTab* s = GetFileStrip(other)) s->MinimizeAllWindows();
      break;
    case ID_TAB_SAVE:
      if (strip) strip->SaveAllFiles();
      break;
    case ID_TAB_SAVE_ALL:
      if (CIdeLink* link = Link()) link->DocumentsSaveAll();
      break;
    case ID_TAB_TEXT_COLOR:
      ChooseTabTextColor();
      break;
    case ID_CLOSE_PROMPT:
      m_nSaveChanges = SCM_PROMPT;
      break;
    case ID_CLOSE_SAVE:
      m_nSaveChanges = SCM_SAVE;
      break;
    case ID_CLOSE_NOSAVE:
      m_nSaveChanges = SCM_NOSAVE;
      break;
    case ID_ORDER_ORIGINAL:
    case ID_ORDER_ALPHABETIC:
    case ID_ORDER_MRU:
      SetTabOrder(static_cast<int>(id - ID_ORDER_ORIGINAL));
      break;
    case ID_FONT_DEFAULT:
    case ID_FONT_ARIAL:
    case ID_FONT_COURIER:
    case ID_FONT_TIMES:
      SetTabFont(static_cast<int>(id - ID_FONT_DEFAULT));
      break;
    case ID_GROUP_TIP_NONE:
    case ID_GROUP_TIP_EXT:
    case ID_GROUP_TIP_INFO:
      m_nTipInfo = static_cast<int>(id - ID_GROUP_TIP_NONE);
      break;
    case ID_GROUP_DOCK_LEFT:
    case ID_GROUP_DOCK_RIGHT:
    case ID_GROUP_NO_BORDER:
    case ID_GROUP_BORDER:
      if (kit::MessageBox(kit::LoadResString(IDS_CLOSE_ALL_WARNING), MB_YESNO) == IDYES) ChangeLook(id);
      break;
    default:
      break;  // ids of the File popup and the rest of the range
  }
  SaveSettings();
  Invalidate(TRUE);
}

void CGroupTab::ChooseTabTextColor() {
  CFolderTabItem* item = GetTabAt(m_nMenuTab);
  if (!item) return;
  const std::string text = item->GetText();
  CTabColorDlg dlg;
  if (!text.empty()) dlg.m_strSample = text;
  dlg.m_colour = item->GetTextColor();
  dlg.DoModal();
  // The dialog has no owner, so the IDE stays usable meanwhile and the group may be gone.
  const int index = IndexOfTab(item);
  if (index >= GetTabCount() || GetTabText(index) != text) return;
  item->SetTextColor(dlg.m_colour);
  if (!dlg.m_bSetAsDefault) return;
  // Tabs are matched against the old default, so it changes last.
  ReplaceDefaultColor(dlg.m_colour);
  for (const auto& [key, strip] : m_groups) strip->ReplaceDefaultColor(dlg.m_colour);
  SetDefaultTabTextColor(dlg.m_colour);
}

void CGroupTab::ChangeLook(UINT id) {
  if (!m_pHook) return;
  const BOOL value = id == ID_GROUP_DOCK_RIGHT || id == ID_GROUP_BORDER;
  const BOOL docking = id == ID_GROUP_DOCK_LEFT || id == ID_GROUP_DOCK_RIGHT;
  if (docking)
    m_pHook->m_bGroupAtRight = value;
  else
    m_pHook->m_bGroupBorder = value;
  // Every window closes (the IDE asks about unsaved ones), and with them every group.
  if (CIdeLink* link = Link()) link->WindowsCloseAll();
  DWORD style = GetStripStyle();
  BOOL flip = IsFlipped();
  if (docking)
    flip = value;
  else
    style = value ? (style | STRIP_BORDER) : (style & ~STRIP_BORDER);
  RecreateWindow(style, flip);
  NudgeMainFrame();
}

void CGroupTab::RecreateWindow(DWORD stripStyle, BOOL flip) {
  if (stripStyle == GetStripStyle() && flip == IsFlipped()) return;
  const HWND parent = GetParent();
  RECT r = GetWindowRect();
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  const BOOL visible = IsWindowVisible();
  Terminate();
  DestroyWindow();
  if (Create(WS_CHILD | (visible ? WS_VISIBLE : 0), r, parent, 0, stripStyle, TRUE, flip)) Initialize();
}
