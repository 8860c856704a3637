/*
 * Fills a popup with the shell's context menu for one file and runs the command chosen from it.
 * BuildMenu lets the shell insert its items, then swaps the shell's Send To popup for one built
 * here from the Send To folder, recording each file entry in m_idMap. RunCommand passes shell ids
 * back to the shell and sends Send To ids through that map to a simulated drop. BuildMenu must
 * therefore run first, on the same object.
 */
#include "shell/FileShellMenu.h"

#include <vector>

#include "kit/Trace.h"
#include "shell/ShellObjects.h"
#include "shell/VerbThread.h"

namespace {

const char kEmptyText[] = "(empty)";

std::string MenuItemText(HMENU menu, int pos) {
  // Without a buffer the call returns the length less the terminating zero, hence the extra byte
  // below; an item without text gives an empty string.
  int n = ::GetMenuStringA(menu, static_cast<UINT>(pos), nullptr, 0, MF_BYPOSITION);
  if (n <= 0) return {};
  std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
  ::GetMenuStringA(menu, static_cast<UINT>(pos), buf.data(), n + 1, MF_BYPOSITION);
  return buf.data();
}

// The shell's enumerated child identifiers are freed with the shell allocator.
struct ChildId {
  LPITEMIDLIST pidl = nullptr;
  ~ChildId() {
    if (pidl)
      if (IMalloc* m = shell::Allocator()) m->Free(pidl);
  }
};

}  // namespace

CFileShellMenu::CFileShellMenu(HWND owner, const std::string& path) : m_hOwner(owner), m_strPath(path) {}

CFileShellMenu::~CFileShellMenu() = default;

void CFileShellMenu::BuildMenu(HMENU submenu) {
  kit::Trace("CFileShellMenu::BuildMenu()\n");
  // Dropped before the early returns, so a failed build leaves RunCommand no context menu from an
  // earlier one.
  m_pContextMenu.reset();
  if (m_strPath.empty() || !submenu) return;
  IShellFolder* desktop = shell::DesktopFolder();
  CShellItemId item;
  if (FAILED(item.Parse(m_strPath, desktop))) return;
  kit::ComPtr<IContextMenu> menu;
  if (FAILED(item.GetUIObject(IID_IContextMenu, menu.put_void(), m_hOwner, desktop)) || !menu) return;
  // The newest interface the object has; only IContextMenu's operations are used on it.
  if (auto m3 = menu.As<IContextMenu3>(IID_IContextMenu3))
    m_pContextMenu = kit::ComPtr<IContextMenu>(m3.get());
  else if (auto m2 = menu.As<IContextMenu2>(IID_IContextMenu2))
    m_pContextMenu = kit::ComPtr<IContextMenu>(m2.get());
  else
    m_pContextMenu = menu;

  ::DeleteMenu(submenu, 0, MF_BYPOSITION);  // the "Not Available" placeholder
  // Ids are handed out from ID_SHELL_FIRST, so RunCommand recovers the verb's offset by
  // subtracting it: ID_SHELL_FIRST + 3 is offset 3.
  m_pContextMenu->QueryContextMenu(submenu, 0, ID_SHELL_FIRST, ID_SHELL_LAST, CMF_EXPLORE | CMF_NODEFAULT);

  for (int i = 0; i < ::GetMenuItemCount(submenu); ++i) {
    HMENU popup = ::GetSubMenu(submenu, i);
    if (!popup || ::GetMenuItemCount(popup) <= 0) continue;
    std::string firstText = MenuItemText(popup, 0);
    UINT firstId = ::GetMenuItemID(popup, 0);  // a nested popup reads as (UINT)-1
    // A popup whose first item is itself a popup is removed here too, because (UINT)-1 is the
    // largest possible id.
    if (firstId >= ID_SHELL_DROP_FROM) {
      ::DeleteMenu(submenu, static_cast<UINT>(i), MF_BYPOSITION);
      // The items behind have moved up one place: after item 4 is deleted, the old item 5 is at 4
      // and must be looked at next.
      --i;
    } else if (firstId == ID_SHELL_SENDTO_ID) {
      // An item without text of its own would leave the popup blank: keep the shell's caption.
      ReplaceSendTo(submenu, i, firstText.empty() ? MenuItemText(submenu, i) : firstText);
      break;
    }
  }
}

void CFileShellMenu::ReplaceSendTo(HMENU submenu, int pos, const std::string& caption) {
  HMENU old = ::GetSubMenu(submenu, pos);
  HMENU popup = ::CreatePopupMenu();
  // Until ModifyMenu succeeds the shell's popup stays in use and the new one must be destroyed
  // here; after that the menu owns it.
  if (!popup) return;
  if (!::ModifyMenuA(submenu, static_cast<UINT>(pos), MF_BYPOSITION | MF_POPUP | MF_STRING,
                     reinterpret_cast<UINT_PTR>(popup), caption.c_str())) {
    ::DestroyMenu(popup);
    return;
  }
  // ModifyMenu destroys the popup it replaces; make sure of it rather than leak it.
  if (old && ::IsMenu(old)) ::DestroyMenu(old);
  UINT next = ID_SENDTO_FIRST;
  AddFolderItems(popup, shell::SendToFolder(), &next);
}

// One id counter runs through all levels, so ids stay unique across nested popups. Only files use
// one up: from id F, a file, a folder of two files and another file get F, F+1 and F+2 inside the
// folder, and F+3. Folders are inserted at folderPos, ahead of the files of their level.
void CFileShellMenu::AddFolderItems(HMENU menu, IShellFolder* folder, UINT* nextId) {
  if (!menu || !nextId) return;
  const UINT firstId = *nextId;
  UINT folderPos = 0;
  kit::ComPtr<IEnumIDList> items;
  // EnumObjects can succeed with S_FALSE and no enumerator, so the pointer is tested as well.
  if (folder && SUCCEEDED(folder->EnumObjects(m_hOwner, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, items.put())) &&
      items) {
    while (*nextId < ID_SENDTO_EMPTY) {
      // Scoped to one pass, so every continue or break below frees the identifier.
      ChildId child;
      ULONG fetched = 0;
      if (items->Next(1, &child.pidl, &fetched) != S_OK || !child.pidl) break;
      LPCITEMIDLIST childId = child.pidl;
      STRRET strret{};
      if (FAILED(folder->GetDisplayNameOf(childId, SHGDN_NORMAL, &strret))) continue;
      std::string name = shell::StrRetToAnsi(strret, childId);
      ULONG attributes = 0xFFFFFFFF;
      if (FAILED(folder->GetAttributesOf(1, &childId, &attributes))) attributes = 0;
      auto absolute = std::make_unique<CShellItemId>();
      absolute->SetFromChild(folder, childId);
      if (attributes & SFGAO_FOLDER) {
        HMENU popup = ::CreatePopupMenu();
        if (!popup) continue;
        if (!::InsertMenuA(menu, folderPos, MF_BYPOSITION | MF_POPUP | MF_STRING,
                           reinterpret_cast<UINT_PTR>(popup), name.c_str())) {
          ::DestroyMenu(popup);
          continue;
        }
        ++folderPos;
        kit::ComPtr<IShellFolder> subfolder;
        // A folder that cannot be opened is passed on as null, which gives its popup just the
        // "(empty)" line.
        if (FAILED(folder->BindToObject(childId, nullptr, IID_IShellFolder, subfolder.put_void())))
          subfolder.reset();
        AddFolderItems(popup, subfolder.get(), nextId);
      } else {
        // The id is used up only once its item is in the menu, so a failed append leaves neither a
        // gap nor a map entry.
        if (!::AppendMenuA(menu, MF_STRING, *nextId, name.c_str())) continue;
        m_idMap[*nextId] = std::move(absolute);
        ++*nextId;
      }
    }
  }
  // An unchanged counter means no file was added here or in any subfolder.
  if (*nextId == firstId)
    ::AppendMenuA(menu, MF_STRING | MF_GRAYED | MF_DISABLED, ID_SENDTO_EMPTY, kEmptyText);
}

void CFileShellMenu::RunCommand(UINT id) {
  if (id == 0) return;
  if (id >= ID_SHELL_FIRST && id <= ID_SHELL_LAST) {
    if (!m_pContextMenu) return;
    const UINT offset = id - ID_SHELL_FIRST;
    if (shell::InvokeOnOwnThread(m_strPath, offset, shell::CanonicalVerb(m_pContextMenu.get(), offset)))
      return;
    // Without a thread of its own the verb runs here, as it is better than not at all.
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_hOwner;
    // A pointer whose high word is zero is read as a verb offset, not as a string.
    info.lpVerb = MAKEINTRESOURCEA(offset);
    info.nShow = SW_SHOWNORMAL;
    m_pContextMenu->InvokeCommand(&info);
  } else if (id >= ID_SENDTO_FIRST && id <= ID_SENDTO_EMPTY) {
    SendTo(id);
  }
}

void CFileShellMenu::SendTo(UINT id) {
  IShellFolder* desktop = shell::DesktopFolder();
  CShellItemId document;
  if (FAILED(document.Parse(m_strPath, desktop))) return;
  kit::ComPtr<IDataObject> data;
  if (FAILED(document.GetUIObject(IID_IDataObject, data.put_void(), m_hOwner, desktop)) || !data) return;
  // ID_SENDTO_EMPTY passes RunCommand's range check but is never a key in the map, so it ends
  // here.
  auto entry = m_idMap.find(id);
  if (entry == m_idMap.end()) return;
  kit::ComPtr<IDropTarget> target;
  if (FAILED(entry->second->GetUIObject(IID_IDropTarget, target.put_void(), m_hOwner, desktop)) || !target)
    return;
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  POINTL origin{0, 0};
  // DragEnter replaces the offered effects with the one the target accepts; zero is a refusal, and
  // DragLeave then ends the drag, which Drop would otherwise do.
  if (FAILED(target->DragEnter(data.get(), MK_LBUTTON, origin, &effect)) || effect == 0)
    target->DragLeave();
  else
    target->Drop(data.get(), MK_LBUTTON, origin, &effect);
}
