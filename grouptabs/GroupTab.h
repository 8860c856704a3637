#pragma once
// The group strip: one vertical tab per group key (*.CPP, *.H, * ...), each group owning
// a file strip. The MDI-client hook sends every window event here; the strip files the
// window under its key, creates and deletes file strips, and forwards the event.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/OptionsDlg.h"
#include "filetabs/FileTab.h"
#include "filetabs/IdeTabStrip.h"
#include "grouping/GroupRules.h"

class CWindowRecord;

class CGroupTab : public CIdeTabStrip {
 public:
  explicit CGroupTab(CStripOwner* owner);
  // The hook removes every window first, so normally no file strip is left here; any that
  // is left is stopped and deleted with the group strip.
  ~CGroupTab() override;

  void Add(CWindowRecord* record);
  void Modify(CWindowRecord* record);
  void Remove(CWindowRecord* record);
  void Select(CWindowRecord* record);
  // Teardown: every window goes at once, so no strip lays out, repaints or activates for
  // each one; Remove then finds nothing left to do. The group tabs stay for the strip's own
  // destruction, which must follow.
  void RemoveAll();

  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  // Moves the file strips onto the file row of the MDI client's proposed position (a hidden
  // one that keeps its size waits until it is shown); never shows one (only Select does).
  void PositionFileStrips(const WINDOWPOS& pos);

  // The file strip of a group key, or null.
  CFileTab* GetFileStrip(const std::string& key) const;
  // The group key a window was filed under, or empty.
  std::string GetWindowGroup(HWND hwnd) const;
  using Groups = std::map<std::string, std::unique_ptr<CFileTab>>;
  const Groups& GetGroups() const { return m_groups; }
  // File strips without a group, hidden and without tabs, kept from a regrouping for the
  // next groups made: a window made and destroyed costs server round trips by the dozen,
  // fifty of each way at a mode change. They take every option change as the others do.
  using Spares = std::vector<std::unique_ptr<CFileTab>>;
  const Spares& GetSpareStrips() const { return m_spares; }

  // "Groups".
  std::string GetAccessibleName() const override;
  // The list button opens the list of the groups a user types into (name, window count),
  // the current group chosen; a choice is a click on that group's tab.
  void ShowTabList() override;

  // How windows are grouped (grouping::Mode) and the kinds of the file kind mode.
  int GetGrouping() const override { return m_nGrouping; }
  const grouping::FileKinds& GetFileKinds() const { return m_kinds; }
  // Files every window again under the mode's keys at once: each keeps its tab colour, its
  // place among the windows it stays with, and the active window stays active. New kinds
  // are stored.
  void SetGrouping(int mode, const grouping::FileKinds& kinds);
  // The same once the message queue is reached: a command of a file strip's menu must not
  // delete that strip while it runs.
  void RequestGrouping(int mode) override;
  void RequestOptions() override;
  void ShowGroupPin(const std::string& groupKey, BOOL pinned) override;
  static constexpr UINT kShowOptions = WM_APP + 0x56;
  // What the Options dialog starts with: the mode, the kinds and both strips' options.
  OptionValues CurrentOptions() const;
  static constexpr UINT kRegroup = WM_APP + 0x55;
  // The key a window goes to in the present mode.
  std::string KeyOf(const CWindowRecord& record) const;
  // The group key of a tab, and the tab of a group key (-1).
  std::string KeyOfTab(int index) const;
  int TabOfKey(const std::string& key) const;
  // What a group's tab reads in full: its text and the suffix that tells it apart.
  std::string GroupName(const std::string& key) const;

  // The window of the IDE's last activation (null when none, or once it has gone).
  HWND GetActiveWindow() const { return m_hActive; }
  // Posted by Remove when the IDE's active window went: the strip it left then activates
  // its current window, unless the IDE activated one meanwhile.
  static constexpr UINT kActivateAfterRemoval = WM_APP + 0x54;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  BOOL OnActivateTab(int index) override;
  // Group menu commands (ids of menu 133); FALSE when not handled.
  BOOL OnTabCommand(UINT id) override;
  void PrepareMenu() override;
  // The grouping mode and "Keep Tab Colours" under the grouping key; the kinds are read
  // here and stored only when they change.
  void TransferOwnSettings(bool load, tabsettings::KnownValues* known) override;

  // Beside the strip, on the documents' side, level with the tab.
  void ShowTip(int index) override;
  std::string TipText(int index) const;
  // The main frame: the parent of the MDI client and of every strip.
  HWND FrameWindow() const;
  std::unique_ptr<CFileTab> CreateFileStrip(const std::string& key);
  // A spare strip when there is one, else a new one.
  std::unique_ptr<CFileTab> TakeFileStrip(const std::string& key);
  // Hides the spares still shown once the shown group's strip is in place.
  void HideSpares();
  // A group's tab: its label and, by folder, the folder its tip shows.
  int InsertGroupTab(const std::string& key, const std::string& folder);
  void DeleteGroupTab(const std::string& key);
  // By folder: same-named folders told apart as same-named file tabs are.
  void UpdateFolderSuffixes();
  // The document's folder from the IDE, else from the caption.
  std::string FolderOf(const CWindowRecord& record) const;
  // Takes an emptied group away with its file strip.
  void DeleteGroup(const std::string& key);
  // Puts a file strip about to be shown on the file row, if it is not there.
  void PlaceOnFileRow(CFileTab* strip);
  // Hides a file strip on a group change; place: where the strip shown next lies.
  void HideStrip(CFileTab* other, const RECT& place);
  // Shows a hidden file strip; Select paints it.
  void ShowStrip(CFileTab* strip);
  // The active window went from group key: asks for its strip's current window once the
  // IDE has had its say. Repeated requests before the message arrives make one.
  void RequestActivation(const std::string& key);
  void OnActivateAfterRemoval();
  void Regroup();
  // Pins the window's tab in the strip of the group it is in now (a pin goes with a window
  // that changes group).
  void PinInItsGroup(HWND window);
  void ShowOptions();
  // A strip's changed options, each through the command its menu gives it.
  void ApplyStripOptions(CIdeTabStrip* strip, const StripOptionValues& was, const StripOptionValues& now,
                         UINT sideOffId, UINT borderOffId, UINT tipNoneId);
  // A file strip for commands that reach all of them (a group's, else the placeholder).
  CIdeTabStrip* AnyFileStrip() const;

  std::map<HWND, std::string, HwndLess> m_windowToGroup;
  Groups m_groups;
  Spares m_spares;
  // Each group tab's key (its text is the key but by folder), and by folder the folder each
  // group's tip shows.
  std::map<const CFolderTabItem*, std::string> m_tabKey;
  std::map<std::string, std::string> m_groupFolder;
  int m_nGrouping = grouping::GM_EXTENSION;
  grouping::FileKinds m_kinds = grouping::DefaultKinds();

  HWND m_hActive = nullptr;
  // Counts the IDE's activations, so that a request can tell whether one came after it.
  unsigned m_activations = 0;
  struct ActivationRequest {
    std::string key;
    unsigned activations = 0;
    HWND postedTo = nullptr;  // the strip window the message went to (re-created windows lose it)
    bool pending = false;
  } m_request;

  // ---- The Group menu and its commands (GroupCommands.cpp) ----
 public:
  // The Group popup (null before the first right click); GetMenuTab tells its tab.
  HMENU GetGroupMenu() const { return PopupMenu(); }

 protected:
  void OnGroupCommand(UINT id);
  // The group keys, in key order, optionally without one.
  std::vector<std::string> GroupKeys(const std::string& except = std::string()) const;
  // Docking and border commands, after the user's Yes.
  void ChangeLook(UINT id);
  // ---- end of the Group menu block ----
};
