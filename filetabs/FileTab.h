#pragma once
// The file strip: one tab per IDE window of one group, following the IDE's activation,
// with hover tips and the counts the group strip's tip shows. The group strip creates one
// per group; the MDI-client hook owns one more, the placeholder, which never holds a tab.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "filetabs/TabSettings.h"
#include "filetabs/TabTips.h"
#include "kit/CoolMenuManager.h"
#include "kit/Handles.h"
#include "shell/FileShellMenu.h"
#include "tabstrip/FolderTabCtrl.h"

class CMDIClientHook;
class CGroupTab;
class CWindowRecord;
class CFolderTabItem;
class CIdeLink;

// Orders window handles by their unsigned value.
struct HwndLess {
  bool operator()(HWND a, HWND b) const {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
  }
};

class CFileTab : public CFolderTabCtrl {
 public:
  explicit CFileTab(CMDIClientHook* hook);
  ~CFileTab() override;

  // Window events forwarded by the group strip; a null record or a window without a tab
  // here does nothing. The caller invalidates the strip.
  void Add(CWindowRecord* record);
  void Modify(CWindowRecord* record);
  void Remove(CWindowRecord* record);
  void Select(CWindowRecord* record);

  HWND GetCurrentWindow() const;
  int GetWindowCount() const;
  int GetDocumentCount() const;
  int GetUnsavedCount() const;

  // Close every window of the strip. Closing re-enters Remove and the last close deletes
  // this strip: nothing of the object is touched once closing has begun.
  void CloseAllWindows(int saveChanges);
  void MinimizeAllWindows();
  void SaveAllFiles();

  // The FileTab registry key (options shared by every file strip).
  void LoadSettings();
  void SaveSettings();

  // Once after Create: font, menu images, tip window, tip timer.
  BOOL Initialize();
  // Stops the tip timer and destroys the tip window; the owner then destroys the strip.
  void Terminate();

  // Options of the strip itself (the base holds tab order and font).
  int GetSaveChanges() const { return m_nSaveChanges; }
  void SetSaveChanges(int mode) { m_nSaveChanges = mode; }
  int GetTipInfo() const { return m_nTipInfo; }
  void SetTipInfo(int info) { m_nTipInfo = info; }

  // Lookups between tabs and windows (display indexes); -1 / null when absent.
  int FindTab(HWND hwnd) const;
  HWND GetTabWindow(int index) const;
  BOOL GetTabReadOnly(int index) const;

  CMDIClientHook* GetOwnerHook() const { return m_pHook; }
  HWND GetTipWindow() const { return m_hover.GetTipWindow(); }
  int GetHoverTab() const { return m_hover.GetHoverTab(); }
  // "Files: " and the strip's group key; "Files" for the placeholder strip.
  std::string GetAccessibleName() const override;

  static constexpr UINT_PTR kTipTimerId = CTabHoverTip::kTimerId;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  BOOL OnActivateTab(int index) override;
  BOOL OnTabActivated(int prevIndex) override;
  BOOL OnTabMenu(int index, int x, int y) override;
  // Menu commands (ids of menu 133, shell and Send To ranges); FALSE when not handled.
  virtual BOOL OnTabCommand(UINT id);

  void ShowFileTip(int index);
  std::string TipText(int index) const;
  void ResetHover() { m_hover.Reset(); }
  // The hook's IDE link, or null.
  CIdeLink* Link() const;
  // The strip's window handles in ascending order, for loops the IDE may re-enter.
  std::vector<HWND> CopyWindows() const;

  int m_nSaveChanges = SCM_PROMPT;
  int m_nTipInfo = TIP_FULL_PATH;
  CTabHoverTip m_hover{*this};
  CMDIClientHook* m_pHook;
  CGroupTab* m_pGroupTab = nullptr;
  std::map<HWND, CFolderTabItem*, HwndLess> m_windowToTab;
  std::map<CFolderTabItem*, HWND> m_tabToWindow;
  std::map<CFolderTabItem*, BOOL> m_tabReadOnly;
  CCoolMenuManager m_menuManager;
  kit::unique_hmenu m_menuResource;  // menu 133; the File popup is its submenu 1
  HMENU m_fileMenu = nullptr;
  int m_nMenuTab = -1;

  // ---- The File menu and its commands (FileCommands.cpp) ----
 public:
  // Puts text on the clipboard as CF_TEXT. FALSE when the clipboard cannot be opened,
  // emptied or given memory; the clipboard is closed again on every path.
  BOOL CopyToClipboard(const std::string& text);
  // The File popup (null before the first right click) and the tab it was opened on.
  HMENU GetFileMenu() const { return m_fileMenu; }
  int GetMenuTab() const { return m_nMenuTab; }
  CFileShellMenu* GetShellMenu() const { return m_pShellMenu.get(); }
  // Makes the strip's window again with another border or side (a strip copies both when
  // its window is made); tabs already there keep the side they were made with.
  void RecreateWindow(DWORD stripStyle, BOOL flip);

 protected:
  void OnFileCommand(UINT id);
  void OnShellCommand(UINT id);
  BOOL LoadFileMenu();
  // Default item, read-only mark (asked from the IDE now) and the option marks.
  void PrepareFileMenu(HWND window);
  // Empties the "Shell Context Menu" submenu back to "Not Available" and fills it again
  // with the shell's commands for path.
  void RebuildShellMenu(const std::string& path);
  void CloseOrMinimizeOthers(HWND keep, BOOL close);
  void LocateInExplorer(HWND window);
  void ChooseTabTextColor();
  void SetAsCurrentDirectory(HWND window);
  // Docking and border commands; TRUE when they went ahead (the strip may be gone then).
  BOOL ChangeLook(UINT id);
  // Applies an option to every group's file strip (this one when there is no group strip).
  template <typename F>
  void ForEachFileStrip(F apply);
  // Saves both strip kinds' options and repaints.
  void RunClosingSteps();

  std::unique_ptr<CFileShellMenu> m_pShellMenu;
  // Expires with the strip: commands that close windows check it before touching the strip.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  // ---- end of the File menu block ----
};
