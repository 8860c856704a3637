#pragma once
// The shell's own context menu for one file, with the shell's Send To submenu replaced by a
// listing of the Send To folder whose entries run as a simulated drop of the file.
#include <shlobj.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "kit/ComPtr.h"
#include "shell/ShellItemId.h"

// Command ids inside the "Shell Context Menu" submenu.
constexpr UINT ID_SHELL_FIRST = 20000;  // id - ID_SHELL_FIRST is the shell's command offset
constexpr UINT ID_SHELL_LAST = 29999;
constexpr UINT ID_SHELL_SENDTO_ID = 20028;  // first item of the shell's own Send To submenu
constexpr UINT ID_SHELL_DROP_FROM = 20097;  // submenus starting at or above this are dropped
constexpr UINT ID_SENDTO_FIRST = 30000;     // entries of the Send To listing
constexpr UINT ID_SENDTO_LAST = 31999;
constexpr UINT ID_SENDTO_EMPTY = 32000;  // grayed "(empty)" of a level without entries

class CFileShellMenu {
 public:
  CFileShellMenu(HWND owner, const std::string& path);
  virtual ~CFileShellMenu();
  CFileShellMenu(const CFileShellMenu&) = delete;
  CFileShellMenu& operator=(const CFileShellMenu&) = delete;

  // Fills the submenu (holding only its "Not Available" item) with the file's shell menu.
  // Leaves it untouched when the path is empty, cannot be parsed or has no shell menu.
  void BuildMenu(HMENU submenu);
  // Lists folder into menu: subfolders first as popups (in the shell's order), then files,
  // each with *nextId (advanced per file). Stops once *nextId reaches ID_SENDTO_EMPTY. A level
  // with no file below it gets the grayed "(empty)". A null folder lists as empty.
  void AddFolderItems(HMENU menu, IShellFolder* folder, UINT* nextId);
  // Carries out a chosen id: a shell command (20000-29999), on a thread of its own (see
  // shell/VerbThread.h), or a Send To entry (30000-31999).
  void RunCommand(UINT id);

  HWND m_hOwner;
  std::string m_strPath;
  kit::ComPtr<IContextMenu> m_pContextMenu;
  std::map<UINT, std::unique_ptr<CShellItemId>> m_idMap;  // Send To entries by command id

 private:
  void ReplaceSendTo(HMENU submenu, int pos, const std::string& caption);
  void SendTo(UINT id);
};
