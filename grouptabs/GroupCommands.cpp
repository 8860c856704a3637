// The Group context menu of the group strip and what each of its commands does.
#include <windows.h>

#include <string>
#include <vector>

#include "grouptabs/GroupTab.h"
#include "idelink/IdeLink.h"
#include "kit/App.h"
#include "resources/MenuIds.h"

BOOL CGroupTab::OnTabCommand(UINT id) {
  if (id >= ID_GROUPING_EXTENSION && id <= ID_GROUPING_FOLDER) {
    RequestGrouping(static_cast<int>(id - ID_GROUPING_EXTENSION));
    return TRUE;
  }
  if (id == ID_OPTIONS_DIALOG) {
    RequestOptions();
    return TRUE;
  }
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
// command runs, so the loops below go over copied keys and look each strip up again. The
// IDE's questions and the dialogs let the add-in be unloaded meanwhile, which deletes this
// strip too: a command stops at the first step that finds it gone.
void CGroupTab::OnGroupCommand(UINT id) {
  const bool hasTab = GetTabAt(m_nMenuTab) != nullptr;
  const std::string key = hasTab ? KeyOfTab(m_nMenuTab) : std::string();
  CFileTab* strip = hasTab ? GetFileStrip(key) : nullptr;
  const int action = m_nSaveChanges;
  const std::weak_ptr<int> alive = m_alive;
  bool repaint = true;
  // Each of the other groups' strips in turn, while this strip lives.
  auto forOthers = [&](const std::string& except, auto apply) {
    for (const std::string& other : GroupKeys(except)) {
      if (alive.expired()) return;
      if (CFileTab* s = GetFileStrip(other)) apply(*s);
    }
  };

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
      forOthers(key, [action](CFileTab& s) { s.CloseAllWindows(action); });
      break;
    case ID_TAB_CLOSE_ALL:
      forOthers({}, [action](CFileTab& s) { s.CloseAllWindows(action); });
      break;
    case ID_TAB_MINIMIZE:
      if (strip) strip->MinimizeAllWindows();
      break;
    case ID_TAB_MINIMIZE_ALL_EXCEPT:
      if (!strip) break;
      OnActivateTab(m_nMenuTab);
      forOthers(key, [](CFileTab& s) { s.MinimizeAllWindows(); });
      break;
    case ID_TAB_MINIMIZE_ALL:
      forOthers({}, [](CFileTab& s) { s.MinimizeAllWindows(); });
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
      ChangeLook(id);
      // The change repainted what it changed; a strip shown again after a docking change
      // has painted already.
      repaint = false;
      break;
    default:
      break;  // ids of the File popup and the rest of the range
  }
  if (alive.expired()) return;
  SaveSettings();
  if (repaint) Invalidate(TRUE);
}

void CGroupTab::ChangeLook(UINT id) {
  if (!m_pHook) return;
  const LookChoice look = StoreLook(id);
  ApplyLook(look);
  // The strip and the file row move to the other side of the MDI client; a border is only
  // drawn, inside the strip's place.
  if (look.docking) m_pHook->LayOutAgain();
}

void CGroupTab::RequestOptions() {
  if (m_hWnd) ::PostMessageA(m_hWnd, kShowOptions, 0, 0);
}

OptionValues CGroupTab::CurrentOptions() const {
  OptionValues values;
  values.grouping = m_nGrouping;
  values.kinds = m_kinds;
  auto of = [](const CIdeTabStrip& strip, const StripLook& look) {
    return StripOptionValues{strip.GetSaveChanges(), strip.GetTabOrder(), strip.GetTabFontOption(),
                             strip.GetTipInfo(),     look.flipped,        look.border};
  };
  values.groupStrip = of(*this, Look());
  if (const CIdeTabStrip* files = AnyFileStrip()) {
    values.fileStrips = of(*files, m_pHook ? m_pHook->Look(StripKind::File) : StripLook{});
    values.fileStrips.closeBox = files->HasCloseBoxes();
  }
  if (m_pHook) values.keepTabColours = m_pHook->KeepTabColours();
  values.ctrlTabSwitcher = tabsettings::CtrlTabSwitcherOn();
  return values;
}

CIdeTabStrip* CGroupTab::AnyFileStrip() const {
  if (!m_groups.empty()) return m_groups.begin()->second.get();
  CIdeTabStrip* found = nullptr;
  if (m_pHook)
    m_pHook->ForEachFileStrip([&found](CFileTab& strip) { found = found ? found : &strip; },
                              CStripOwner::Placeholder::Include);
  return found;
}

// Modal to the IDE, over its frame. OK applies what changed as the menus' commands do, so
// that each is stored and shown as from its menu; Cancel leaves everything as it was.
void CGroupTab::ShowOptions() {
  COptionsDlg dlg(kit::HostMainWindow());
  dlg.m_values = CurrentOptions();
  const OptionValues before = dlg.m_values;
  const std::weak_ptr<int> alive = m_alive;
  const INT_PTR result = dlg.DoModal();
  // The IDE may have unloaded the add-in meanwhile.
  if (alive.expired() || result != IDOK) return;
  ApplyStripOptions(AnyFileStrip(), before.fileStrips, dlg.m_values.fileStrips, ID_FILE_DOCK_BOTTOM,
                    ID_FILE_NO_BORDER, ID_FILE_TIP_NONE);
  if (alive.expired()) return;
  ApplyStripOptions(this, before.groupStrip, dlg.m_values.groupStrip, ID_GROUP_DOCK_LEFT, ID_GROUP_NO_BORDER,
                    ID_GROUP_TIP_NONE);
  if (alive.expired()) return;
  SetGrouping(dlg.m_values.grouping, dlg.m_values.kinds);
  if (m_pHook) m_pHook->KeepTabColours() = dlg.m_values.keepTabColours ? TRUE : FALSE;
  // The switcher reads its option at each Ctrl+Tab.
  if (!dlg.m_values.ctrlTabSwitcher != !before.ctrlTabSwitcher)
    tabsettings::StoreCtrlTabSwitcher(dlg.m_values.ctrlTabSwitcher);
  SaveSettings();
}

void CGroupTab::ApplyStripOptions(CIdeTabStrip* strip, const StripOptionValues& was,
                                  const StripOptionValues& now, UINT sideOffId, UINT borderOffId,
                                  UINT tipNoneId) {
  if (!strip) return;
  std::vector<UINT> commands;
  if (now.saveChanges != was.saveChanges)
    commands.push_back(now.saveChanges == SCM_SAVE     ? ID_CLOSE_SAVE
                       : now.saveChanges == SCM_NOSAVE ? ID_CLOSE_NOSAVE
                                                       : ID_CLOSE_PROMPT);
  if (now.tabOrder != was.tabOrder) commands.push_back(ID_ORDER_ORIGINAL + now.tabOrder);
  if (now.tabFont != was.tabFont) commands.push_back(ID_FONT_DEFAULT + now.tabFont);
  if (now.tipInfo != was.tipInfo) commands.push_back(tipNoneId + now.tipInfo);
  if (!now.flipped != !was.flipped) commands.push_back(sideOffId + (now.flipped ? 1 : 0));
  if (!now.border != !was.border) commands.push_back(borderOffId + (now.border ? 1 : 0));
  if (!now.closeBox != !was.closeBox) commands.push_back(ID_FILE_CLOSE_BOX);  // file strips toggle it
  const HWND window = strip->m_hWnd;
  for (UINT id : commands)
    if (::IsWindow(window)) ::SendMessageA(window, WM_COMMAND, id, 0);
}
