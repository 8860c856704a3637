#pragma once
// The group strip: one vertical tab per group key (*.CPP, *.H, * ...), each group owning
// a file strip. The MDI-client hook sends every window event here; the strip files the
// window under its key, creates and deletes file strips, and forwards the event.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "filetabs/FileTab.h"
#include "filetabs/IdeTabStrip.h"

class CMDIClientHook;
class CWindowRecord;

class CGroupTab : public CIdeTabStrip {
 public:
  explicit CGroupTab(CMDIClientHook* hook);
  // The hook removes every window first, so normally no file strip is left here; any that
  // is left is stopped and deleted with the group strip.
  ~CGroupTab() override;

  void Add(CWindowRecord* record);
  void Modify(CWindowRecord* record);
  void Remove(CWindowRecord* record);
  void Select(CWindowRecord* record);

  // Takes the placeholder file strip from the hook, then the common start.
  BOOL Initialize() override;

  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  // Moves every file strip onto the file row of the MDI client's proposed position;
  // never shows one (only Select does).
  void PositionFileStrips(const WINDOWPOS& pos);

  // The file strip of a group key, or null.
  CFileTab* GetFileStrip(const std::string& key) const;
  // The group key a window was filed under, or empty.
  std::string GetWindowGroup(HWND hwnd) const;
  const std::map<std::string, CFileTab*>& GetGroups() const { return m_groups; }

  // "Groups".
  std::string GetAccessibleName() const override;

 protected:
  BOOL OnActivateTab(int index) override;
  // Group menu commands (ids of menu 133); FALSE when not handled.
  BOOL OnTabCommand(UINT id) override;

  // Below the tab's box, whichever side the strip is docked on.
  void ShowTip(int index) override;
  std::string TipText(int index) const;
  // The main frame: the parent of the MDI client and of every strip.
  HWND FrameWindow() const;
  CFileTab* CreateFileStrip();
  // Takes an emptied group away with its file strip.
  void DeleteGroup(const std::string& key);

  CFileTab* m_pPlaceholder = nullptr;
  std::map<HWND, std::string, HwndLess> m_windowToGroup;
  std::map<std::string, CFileTab*> m_groups;

  // ---- The Group menu and its commands (GroupCommands.cpp) ----
 public:
  // The Group popup (null before the first right click); GetMenuTab tells its tab.
  HMENU GetGroupMenu() const { return PopupMenu(); }

 protected:
  void OnGroupCommand(UINT id);
  // The group keys, in key order, optionally without one.
  std::vector<std::string> GroupKeys(const std::string& except = std::string()) const;
  void ChooseTabTextColor();
  // Docking and border commands, after the user's Yes.
  void ChangeLook(UINT id);
  // ---- end of the Group menu block ----
};
