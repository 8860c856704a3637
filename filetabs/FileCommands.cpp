// The File context menu of a file strip and what each of its commands does.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "filetabs/ExplorerSelect.h"
#include "filetabs/FileTab.h"
#include "idelink/IdeLink.h"
#include "kit/App.h"
#include "kit/Launcher.h"
#include "kit/Strings.h"
#include "resources/MenuIds.h"

namespace {

const UINT IDS_NOT_AVAILABLE = 3;

// Null passes through, so calls can be nested: a null or empty menu, or a last item that opens no
// submenu, gives null.
HMENU LastSubMenu(HMENU menu) {
  int count = menu ? ::GetMenuItemCount(menu) : 0;
  return count > 0 ? ::GetSubMenu(menu, count - 1) : nullptr;
}

}  // namespace

// Brings the popup up to date for the tab at m_nMenuTab. One set of document facts serves the
// read-only mark and the shell menu's path; without a window they are the default facts.
void CFileTab::PrepareMenu() {
  const HWND window = GetTabWindow(m_nMenuTab);
  const CIdeLink::DocumentFacts document = window ? DocumentOf(window) : CIdeLink::DocumentFacts{};
  // The tab is marked from the same facts as the menu's check mark, because OnFileCommand toggles
  // read-only from the tab's mark and must flip what the menu showed.
  MarkReadOnly(GetTabAt(m_nMenuTab), document.readOnly);
  ::CheckMenuItem(PopupMenu(), ID_FILE_READONLY,
                  MF_BYCOMMAND | (document.readOnly ? MF_CHECKED : MF_UNCHECKED));
  MarkOptions();
  MarkGrouping(m_pGroupTab ? m_pGroupTab->GetGrouping() : 0);
  ::CheckMenuItem(PopupMenu(), ID_FILE_CLOSE_BOX,
                  MF_BYCOMMAND | (HasCloseBoxes() ? MF_CHECKED : MF_UNCHECKED));
  ::ModifyMenuA(PopupMenu(), ID_FILE_PIN, MF_BYCOMMAND | MF_STRING, ID_FILE_PIN,
                IsTabPinned(m_nMenuTab) ? "Unp&in Tab" : "P&in Tab");
  RebuildShellMenu(document.fullName);
}

void CFileTab::RebuildShellMenu(const std::string& path) {
  // "Shell Context Menu" is the last item of "Advanced", the last item of the File menu.
  HMENU shell = LastSubMenu(LastSubMenu(PopupMenu()));
  if (!shell) return;
  while (::GetMenuItemCount(shell) > 0) ::DeleteMenu(shell, 0, MF_BYPOSITION);
  ::AppendMenuA(shell, MF_STRING | MF_GRAYED, ID_FILE_NOT_AVAILABLE,
                kit::LoadResString(IDS_NOT_AVAILABLE).c_str());
  // Destroys the old shell menu object first; the assignment alone would build the new one while
  // the old still lived.
  m_pShellMenu.reset();
  m_pShellMenu = std::make_unique<CFileShellMenu>(m_hWnd, path);
  m_pShellMenu->BuildMenu(shell);
}

// TRUE means the id belongs to this strip's menu, even when there was no group strip to pass it
// to; FALSE leaves the id to the caller.
BOOL CFileTab::OnTabCommand(UINT id) {
  if ((id >= ID_SHELL_FIRST && id <= ID_SHELL_LAST) || (id >= ID_SENDTO_FIRST && id <= ID_SENDTO_LAST)) {
    OnShellCommand(id);
    return TRUE;
  }
  if (id >= ID_GROUPING_EXTENSION && id <= ID_GROUPING_FOLDER) {
    // The mode is the distance from the first id, so ID_GROUPING_EXTENSION asks for mode 0 and the
    // ids must keep the order of the modes.
    if (m_pGroupTab) m_pGroupTab->RequestGrouping(static_cast<int>(id - ID_GROUPING_EXTENSION));
    return TRUE;
  }
  if (id == ID_OPTIONS_DIALOG) {
    if (m_pGroupTab) m_pGroupTab->RequestOptions();
    return TRUE;
  }
  if ((id >= ID_TAB_FIRST && id <= ID_TAB_LAST) || id == ID_FILE_CLOSE_BOX || id == ID_FILE_PIN) {
    OnFileCommand(id);
    return TRUE;
  }
  return FALSE;
}

// There is no shell menu object until RebuildShellMenu has made one, hence the test.
void CFileTab::OnShellCommand(UINT id) {
  if (m_pShellMenu) m_pShellMenu->RunCommand(id);
}

// Applies an option to all file strips except the placeholder, or to this strip alone when there
// is no group strip. m_pHook needs no test of its own, since Initialize takes m_pGroupTab from it.
template <typename F>
void CFileTab::ForEachFileStrip(F apply) {
  if (!m_pGroupTab) {
    apply(*this);
    return;
  }
  m_pHook->ForEachFileStrip(apply, CStripOwner::Placeholder::Skip);
}

// Runs after the command has changed the options, so that the new values are the ones saved. Only
// this strip is repainted.
void CFileTab::RunClosingSteps(bool repaint) {
  SaveSettings();
  if (m_pGroupTab) m_pGroupTab->SaveSettings();
  if (repaint) Invalidate(TRUE);
}

// Closing a window re-enters Remove and may delete this strip: everything the commands
// use afterwards is taken first, and the closing steps run only while the strip lives.
void CFileTab::OnFileCommand(UINT id) {
  CIdeLink* link = Link();
  const HWND window = GetTabWindow(m_nMenuTab);
  const int action = m_nSaveChanges;
  // The weak reference is a local, so it can still tell that the strip is gone when no member may
  // be read any more.
  const std::weak_ptr<int> alive = m_alive;
  bool repaint = true;

  switch (id) {
    case ID_TAB_SELECT:
      if (window) OnActivateTab(m_nMenuTab);
      break;
    case ID_TAB_CLOSE:
      if (window && link) link->WindowClose(window, action);
      break;
    case ID_TAB_CLOSE_ALL_EXCEPT:
      if (window) CloseOthers(window);
      break;
    case ID_TAB_CLOSE_ALL:
      CloseAllWindows(action);
      break;
    case ID_TAB_MINIMIZE:
      if (window && link) link->WindowMinimize(window);
      break;
    case ID_TAB_MINIMIZE_ALL_EXCEPT:
      if (window) MinimizeOthers(window);
      break;
    case ID_TAB_MINIMIZE_ALL:
      MinimizeAllWindows();
      break;
    case ID_TAB_SAVE:
      if (window && link) link->DocumentSave(window);
      break;
    case ID_TAB_SAVE_ALL:
      SaveAllFiles();
      break;
    case ID_FILE_LOCATE:
      if (window) LocateInExplorer(window);
      break;
    case ID_TAB_TEXT_COLOR:
      ChooseTabTextColor();
      break;
    case ID_CLOSE_PROMPT:
    case ID_CLOSE_SAVE:
    case ID_CLOSE_NOSAVE: {
      const int mode = id == ID_CLOSE_SAVE ? SCM_SAVE : id == ID_CLOSE_NOSAVE ? SCM_NOSAVE : SCM_PROMPT;
      // The mode is captured by value and given to every strip visited, so they all close their
      // windows by the same rule.
      ForEachFileStrip([mode](CFileTab& strip) { strip.SetSaveChanges(mode); });
      break;
    }
    case ID_ORDER_ORIGINAL:
    case ID_ORDER_ALPHABETIC:
    case ID_ORDER_MRU: {
      // The order is the offset from ID_ORDER_ORIGINAL, which itself gives 0; renumbering these
      // ids would change the order chosen. Fonts and tips below are derived the same way.
      const int order = static_cast<int>(id - ID_ORDER_ORIGINAL);
      ForEachFileStrip([order](CFileTab& strip) { strip.SetTabOrder(order); });
      break;
    }
    case ID_FONT_DEFAULT:
    case ID_FONT_ARIAL:
    case ID_FONT_COURIER:
    case ID_FONT_TIMES: {
      const int font = static_cast<int>(id - ID_FONT_DEFAULT);
      ForEachFileStrip([font](CFileTab& strip) {
        strip.SetTabFont(font);
        // RunClosingSteps repaints only the strip that got the command, so each strip is
        // invalidated here.
        strip.Invalidate(TRUE);
      });
      break;
    }
    case ID_FILE_TIP_NONE:
    case ID_FILE_TIP_NAME:
    case ID_FILE_TIP_PATH: {
      const int tip = static_cast<int>(id - ID_FILE_TIP_NONE);
      ForEachFileStrip([tip](CFileTab& strip) { strip.SetTipInfo(tip); });
      break;
    }
    case ID_FILE_READONLY:
      if (window && link) {
        CFolderTabItem* item = GetTabAt(m_nMenuTab);
        // A missing tab counts as writable, so the command then asks for read-only.
        const BOOL readOnly = !(item && item->IsReadOnly());
        MarkReadOnly(item, readOnly);
        link->DocumentSetReadOnly(window, readOnly);
      }
      break;
    case ID_FILE_COPY_NAME:
      if (window && link) CopyToClipboard(link->DocumentFileName(window));
      break;
    case ID_FILE_COPY_DIR:
      if (window && link) CopyToClipboard(link->DocumentDirectory(window));
      break;
    case ID_FILE_COPY_PATH:
      if (window && link) CopyToClipboard(link->DocumentFullName(window));
      break;
    case ID_FILE_SET_CURDIR:
      if (window) SetAsCurrentDirectory(window);
      break;
    case ID_FILE_PIN:
      PinTab(m_nMenuTab, !IsTabPinned(m_nMenuTab));
      break;
    case ID_FILE_CLOSE_BOX: {
      // Worked out once from this strip and then given to the others. If each strip toggled its
      // own state, strips that differed would go on differing.
      const BOOL on = !HasCloseBoxes();
      ForEachFileStrip([on](CFileTab& strip) { strip.EnableCloseBox(on); });
      EnableCloseBox(on);  // the placeholder strip too, which saves what it holds
      break;
    }
    case ID_FILE_DOCK_BOTTOM:
    case ID_FILE_DOCK_TOP:
    case ID_FILE_NO_BORDER:
    case ID_FILE_BORDER:
      ChangeLook(id);
      // A strip shown again after a docking change has painted already.
      repaint = false;
      break;
    default:
      break;  // ids of the Group popup and the rest of the range
  }
  // Nothing after this test may run for a deleted strip, as both the saving and the repainting use
  // its members.
  if (alive.expired()) return;
  RunClosingSteps(repaint);
}

void CFileTab::CloseOthers(HWND keep) {
  CIdeLink* link = Link();
  if (!link) return;
  // Copied because closing a window may delete this strip; the step below captures the number and
  // not the strip.
  const int action = m_nSaveChanges;
  link->WindowActivate(keep);
  // The window to keep is skipped by its handle, which stays right while tab indexes shift with
  // each close. Pinned tabs are left open.
  ForEachWindow([action](CIdeLink& l, HWND hwnd) { l.WindowClose(hwnd, action); }, keep, Pinned::Skip);
}

void CFileTab::MinimizeOthers(HWND keep) {
  // The link test guards only the activation; ForEachWindow makes its own and does nothing without
  // a link.
  if (CIdeLink* link = Link()) link->WindowActivate(keep);
  ForEachWindow([](CIdeLink& l, HWND hwnd) { l.WindowMinimize(hwnd); }, keep);
}

void CFileTab::LocateInExplorer(HWND window) {
  CIdeLink* link = Link();
  const std::string path = link ? link->DocumentFullName(window) : std::string();
  std::string parameters;
  if (!explorer_select::MakeParameters(path, &parameters)) return;  // nothing to select safely
  SHELLEXECUTEINFOA info;
  std::memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  info.fMask = 0;
  info.hwnd = kit::HostMainWindow();
  info.lpVerb = "open";
  info.lpFile = "Explorer";
  // Only a pointer is stored, so the string has to live until Launch returns.
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  kit::Launch(info);
}

void CFileTab::SetAsCurrentDirectory(HWND window) {
  CIdeLink* link = Link();
  if (!link) return;
  std::string dir = link->DocumentDirectory(window);
  // pop_back needs at least one character, so an empty directory ends the command here.
  if (dir.empty()) return;
  dir.pop_back();
  // The empty test comes first because back() needs a character too: a lone backslash is removed
  // above and put back here.
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  link->ApplicationSetCurrentDirectory(dir);
}

void CFileTab::ChangeLook(UINT id) {
  CStripOwner* owner = m_pHook;
  if (!owner) return;
  // Stored once, then the same choice is handed to each strip, so that applying it does not store
  // it again.
  const LookChoice look = StoreLook(id);
  if (!m_pGroupTab) ApplyLook(look);
  owner->ForEachFileStrip([&look](CFileTab& strip) { strip.ApplyLook(look); },
                          CStripOwner::Placeholder::Include);
  // The file row moves to the other side of the MDI client; a border is only drawn, inside
  // each strip's place.
  if (look.docking) owner->LayOutAgain();
}

// Each failure after the clipboard is open closes it before returning, because other programs
// cannot open it while it is held.
BOOL CFileTab::CopyToClipboard(const std::string& text) {
  if (!::OpenClipboard(m_hWnd)) return FALSE;
  // Emptying also makes this window the clipboard's owner, so it has to come before the data is
  // set.
  if (!::EmptyClipboard()) {
    ::CloseClipboard();
    return FALSE;
  }
  // The clipboard requires movable memory, and CF_TEXT ends at a null character, hence the extra
  // byte: a.cpp takes 6 bytes.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!memory) {
    ::CloseClipboard();
    return FALSE;
  }
  void* bytes = ::GlobalLock(memory);
  // A movable block has a handle and not an address, so it must be locked before the copy. On
  // failure the block is still ours and is freed.
  if (!bytes) {
    ::GlobalFree(memory);
    ::CloseClipboard();
    return FALSE;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  ::GlobalUnlock(memory);
  // The clipboard owns the memory once it is set; it is ours to free otherwise.
  if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
  return ::CloseClipboard();
}
