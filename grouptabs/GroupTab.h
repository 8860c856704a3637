#pragma once
// The group strip: one vertical tab per group key (*.CPP, *.H, * ...), each group owning
// a file strip. The MDI-client hook sends every window event here; the strip files the
// window under its key, creates and deletes file strips, and forwards the event.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "filetabs/FileTab.h"
#include "filetabs/TabSettings.h"
#include "filetabs/TabTips.h"
#include "kit/CoolMenuManager.h"
#include "kit/Handles.h"
#include "tabstrip/FolderTabCtrl.h"

class CMDIClientHook;
class CWindowRecord;
class CIdeLink;

class CGroupTab : public CFolderTabCtrl {
 public:
  explicit CGroupTab(CMDIClientHook* hook);
  // The hook removes every window first, so normally no file strip is left here; any that
  // is left is stopped and deleted with the group strip.
  ~CGroupTab() override;

  void Add(CWindowRecord* record);
  void Modify(CWindowRecord* record);
  void Remove(CWindowRecord* record);
  void Select(CWindowRecord* record);

  // The GroupTab registry key, including the process-wide default tab text colour.
  void LoadSettings();
  void SaveSettings();

  BOOL Initialize();
  void Terminate();

  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  // Moves every file strip onto the file row of the MDI client's proposed position;
  // never shows one (only Select does).
  void PositionFileStrips(const WINDOWPOS& pos);

  // The file strip of a group key, or null.
  CFileTab* GetFileStrip(const std::string& key) const;
  // The group key a window was filed under, or empty.
  std::string GetWindowGroup(HWND hwnd) const;
  const std::map<std::string, CFileTab*>& GetGroups() const { return m_groups; }

  int GetSaveChanges() const { return m_nSaveChanges; }
  void SetSaveChanges(int mode) { m_nSaveChanges = mode; }
  int GetTipInfo() const { return m_nTipInfo; }
  void SetTipInfo(int info) { m_nTipInfo = info; }

  CMDIClientHook* GetOwnerHook() const { return m_pHook; }
  HWND GetTipWindow() const { return m_hover.GetTipWindow(); }
  int GetHoverTab() const { return m_hover.GetHoverTab(); }
  // "Groups".
  std::string GetAccessibleName() const override;

  static constexpr UINT_PTR kTipTimerId = CTabHoverTip::kTimerId;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  BOOL OnActivateTab(int index) override;
  BOOL OnTabActivated(int prevIndex) override;
  BOOL OnTabMenu(int index, int x, int y) override;
  // Group menu commands (ids of menu 133); FALSE when not handled.
  virtual BOOL OnTabCommand(UINT id);

  void ShowGroupTip(int index);
  std::string TipText(int index) const;
  void ResetHover() { m_hover.Reset(); }
  CIdeLink* Link() const;
  // The main frame: the parent of the MDI client and of every strip.
  HWND FrameWindow() const;
  CFileTab* CreateFileStrip();
  // Takes an emptied group away with its file strip.
  void DeleteGroup(const std::string& key);

  CMDIClientHook* m_pHook;
  CFileTab* m_pPlaceholder = nullptr;
  std::map<HWND, std::string, HwndLess> m_windowToGroup;
  std::map<std::string, CFileTab*> m_groups;
  CCoolMenuManager m_menuManager;
  kit::unique_hmenu m_menuResource;  // menu 133; the Group popup is its submenu 0
  HMENU m_groupMenu = nullptr;
  int m_nMenuTab = -1;
  int m_nSaveChanges = SCM_PROMPT;
  int m_nTipInfo = TIP_GROUP_INFO;
  CTabHoverTip m_hover{*this};

  // ---- The Group menu and its commands (GroupCommands.cpp) ----
 public:
  // The Group popup (null before the first right click) and the tab it was opened on.
  HMENU GetGroupMenu() const { return m_groupMenu; }
  int GetMenuTab() const { return m_nMenuTab; }
  // Makes the strip's window again with another border or side; group tabs already there
  // keep the side they were made with.
  void RecreateWindow(DWORD stripStyle, BOOL flip);

 protected:
  void OnGroupCommand(UINT id);
  BOOL LoadGroupMenu();
  // Default item and the option marks from the current settings.
  void PrepareGroupMenu();
  // The group keys, in key order, optionally without one.
  std::vector<std::string> GroupKeys(const std::string& except = std::string()) const;
  void ChooseTabTextColor();
  // Docking and border commands, after the user's Yes.
  void ChangeLook(UINT id);
  // ---- end of the Group menu block ----
};
