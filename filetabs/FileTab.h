#pragma once
// The file strip: one tab per IDE window of one group, following the IDE's activation,
// with hover tips and the counts the group strip's tip shows. The group strip creates one
// per group; the MDI-client hook owns one more, the placeholder, which never holds a tab.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "filetabs/IdeTabStrip.h"
#include "idelink/IdeLink.h"
#include "shell/FileShellMenu.h"
#include "tabstrip/WindowListPopup.h"

class CWindowRecord;
class CFolderTabItem;
class CTabStates;

// Orders window handles by their unsigned value.
struct HwndLess {
  bool operator()(HWND a, HWND b) const {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
  }
};

class CFileTab : public CIdeTabStrip {
 public:
  explicit CFileTab(CStripOwner* owner);
  ~CFileTab() override;

  // Window events forwarded by the group strip; a null record or a window without a tab
  // here does nothing. The caller invalidates the strip (after Modify only when it says
  // the tab's text changed).
  void Add(CWindowRecord* record);
  BOOL Modify(CWindowRecord* record);
  void Remove(CWindowRecord* record);
  // The window is going for good (not to another group): a document whose last window it
  // is joins the owner's memory of closed documents, with its tab's place and colour.
  void RememberClosed(CWindowRecord* record);
  void Select(CWindowRecord* record);

  HWND GetCurrentWindow() const;
  int GetWindowCount() const;
  int GetDocumentCount() const;
  int GetUnsavedCount() const;
  // Both counts from one pass that looks each window's document up once.
  struct DocumentCounts {
    int documents = 0;
    int unsaved = 0;
  };
  DocumentCounts CountDocuments() const;

  // Close every window of the strip but the pinned ones. Closing re-enters Remove and the
  // last close deletes this strip: nothing of the object is touched once closing has begun.
  void CloseAllWindows(int saveChanges);
  void MinimizeAllWindows();
  void SaveAllFiles();

  // Takes the group strip from the owner, then the common start.
  BOOL Initialize() override;

  // Lookups between tabs and windows (display indexes); -1 / null when absent.
  int FindTab(HWND hwnd) const;
  // A list row per tab, in display order (the group column empty unless group is given).
  CWindowListPopup::Row ListRow(int index, const std::string& group = std::string()) const;
  // The list button opens the window list a user types into, the current tab chosen.
  void ShowTabList() override;
  HWND GetTabWindow(int index) const;
  BOOL GetTabReadOnly(int index) const;

  // Pins: every pin and unpin of the strip's tabs (menu, reopen, a restored state) goes
  // through PinTab, which moves the tab and shows the group's pin. FALSE without the tab.
  BOOL PinTab(int index, BOOL pinned);
  BOOL PinWindow(HWND window, BOOL pinned) { return PinTab(FindTab(window), pinned); }
  BOOL IsWindowPinned(HWND window) const { return IsTabPinned(FindTab(window)); }
  // The pinned windows in pinning order (the strip's first tabs).
  std::vector<HWND> PinnedWindows() const;

  // Every tab goes (the windows stay open): the strip, with its window and options, is kept
  // for another group.
  void RemoveAllTabs();

  // The group key the group strip made this strip for; empty for the placeholder strip.
  void SetGroupKey(const std::string& key) { m_groupKey = key; }
  const std::string& GetGroupKey() const { return m_groupKey; }
  // "Files: " and the strip's group key; "Files" for the placeholder strip.
  std::string GetAccessibleName() const override;

 protected:
  BOOL OnActivateTab(int index) override;
  // Closes the tab's window through the IDE, which asks about a modified document.
  void OnTabMiddleClick(int index) override;
  // The same: a click on the tab's close box.
  void OnTabCloseBox(int index) override;
  // Menu commands (ids of menu 133, shell and Send To ranges); FALSE when not handled.
  BOOL OnTabCommand(UINT id) override;

  // Below a strip docked at the top, above one docked at the bottom (on the documents' side).
  void ShowTip(int index) override;
  std::string TipText(int index) const;
  // The strip's window handles in ascending order, for loops the IDE may re-enter.
  enum class Pinned { Include, Skip };
  std::vector<HWND> CopyWindows(Pinned pinned = Pinned::Include) const;
  // Runs step on each of those windows (all but skip) with the IDE link, while the add-in
  // stays connected: a step's question may let the add-in be unloaded, which ends the
  // link and the strips. The strip itself may be gone after any step.
  void ForEachWindow(const std::function<void(CIdeLink&, HWND)>& step, HWND skip = nullptr,
                     Pinned pinned = Pinned::Include);

  CIdeTabStrip* m_pGroupTab = nullptr;  // the owner's group strip, taken in Initialize
  std::string m_groupKey;

  // What the strip keeps of one tab. Its text, suffix, colour, read-only lock and pin are
  // the tab item's own.
  struct TabRecord {
    HWND window = nullptr;
    std::string folder;    // the document's folder
    std::string nameKey;   // what its name clashes by
    std::string fullName;  // the document's path, empty for none
    int keptPlace = -1;    // the place in the order of opening kept for the document
  };
  std::map<CFolderTabItem*, TabRecord> m_tabs;              // one record per tab
  std::map<HWND, CFolderTabItem*, HwndLess> m_windowToTab;  // the index by window

  // What a tab shows of its window's document, from one lookup (defaults without the IDE).
  CIdeLink::DocumentFacts DocumentOf(HWND window) const;
  void TakeBackClosed(CFolderTabItem* item, const std::string& fullName);
  // The state kept across starts for the tab's document: its colour and, among the tabs
  // with kept places, its place.
  void TakeBackKept(CFolderTabItem* item, TabRecord& tab);
  // After a drag: every tab whose place in the order of opening changed keeps the new one.
  void OnTabDropped(int to) override;
  void OnTabColorChosen(int index) override;
  // The owner's store of kept states, null without an owner.
  CTabStates* KeptStates() const;
  // The document's folder from its full name, else from the caption.
  static std::string FolderOf(const CWindowRecord& record, const std::string& fullName);
  // Gives the tabs that show the same name the suffixes that tell them apart, among the
  // tabs of the given name keys only: no other tab's suffix can have changed.
  void UpdateNameSuffixes(std::initializer_list<std::string> keys);
  // The group strip shows a pin on this strip's group tab while any tab here is pinned.
  void ShowGroupPin();
  // The tab's read-only lock.
  void MarkReadOnly(CFolderTabItem* item, BOOL readOnly);

  // ---- The File menu and its commands (FileCommands.cpp) ----
 public:
  // Puts text on the clipboard as CF_TEXT. FALSE when the clipboard cannot be opened,
  // emptied or given memory; the clipboard is closed again on every path.
  BOOL CopyToClipboard(const std::string& text);
  // The File popup (null before the first right click); GetMenuTab tells its tab.
  HMENU GetFileMenu() const { return PopupMenu(); }
  CFileShellMenu* GetShellMenu() const { return m_pShellMenu.get(); }

 protected:
  void OnFileCommand(UINT id);
  void OnShellCommand(UINT id);
  // The read-only mark (asked from the IDE now), the option marks and the shell commands
  // of the menu tab's document.
  void PrepareMenu() override;
  // Empties the "Shell Context Menu" submenu back to "Not Available" and fills it again
  // with the shell's commands for path.
  void RebuildShellMenu(const std::string& path);
  // Activates keep, then closes (minimises) every other window of the strip.
  void CloseOthers(HWND keep);
  void MinimizeOthers(HWND keep);
  void LocateInExplorer(HWND window);
  void SetAsCurrentDirectory(HWND window);
  // Docking and border commands: every file strip takes the new look in place.
  void ChangeLook(UINT id);
  // Applies an option to every group's file strip (this one when there is no group strip).
  template <typename F>
  void ForEachFileStrip(F apply);
  // Saves both strip kinds' options and, unless the command repainted what it changed,
  // repaints.
  void RunClosingSteps(bool repaint);

  std::unique_ptr<CFileShellMenu> m_pShellMenu;
  // ---- end of the File menu block ----
};
