#pragma once
// What the file strips and the group strip have alike as strips of the IDE's frame: the
// owning MDI-client hook, the hover tip, the stored options, the context menu from menu
// 133 with its item images, and the tab colour dialog. Each strip says what is its own
// through a Kind and the virtual hooks: its tip text and side, its popup's marks and
// commands, and what a click does.
#include <windows.h>

#include <memory>

#include "filetabs/StripOwner.h"
#include "filetabs/TabSettings.h"
#include "filetabs/TabTips.h"
#include "kit/CoolMenuManager.h"
#include "kit/Handles.h"
#include "tabstrip/FolderTabCtrl.h"

class CIdeLink;

class CIdeTabStrip : public CFolderTabCtrl {
 public:
  // What tells one kind of strip from the other in its options and its popup.
  struct Kind {
    const char* settingsKey;
    // The first stored option is the process-wide default tab text colour.
    bool storesTextColor;
    // Whose side (top or right when flipped) and border options the strip takes.
    StripKind strip;
    // Tip choices run from TIP_NONE to this one, which is also the default.
    int tipLast;
    // The strip's popup among the submenus of menu 133.
    int popup;
    // The unset side, no border and no tip items; the other choices follow each.
    UINT sideOffId, borderOffId, tipNoneId;
    // The last stored option is whether the tabs have close boxes.
    bool storesCloseBox = false;
  };

  // A side or border command's choice: which of the two options, and its new value.
  struct LookChoice {
    BOOL docking;
    BOOL value;
  };

  CIdeTabStrip(CStripOwner* owner, const Kind& kind);
  ~CIdeTabStrip() override;

  // The strip kind's registry key (options shared by every strip of the kind).
  void LoadSettings();
  void SaveSettings();

  // Once after Create: font, menu images, tip window, tip timer.
  virtual BOOL Initialize();
  // Stops the tip timer and destroys the tip window; the owner then destroys the strip.
  void Terminate();
  // Takes the chosen side or border at once, on the same window with the same tabs.
  void ApplyLook(const LookChoice& look);

  // Options of the strip itself (the base holds tab order and font).
  int GetSaveChanges() const { return m_nSaveChanges; }
  void SetSaveChanges(int mode) { m_nSaveChanges = mode; }
  int GetTipInfo() const { return m_nTipInfo; }
  void SetTipInfo(int info) { m_nTipInfo = info; }

  CStripOwner* GetOwner() const { return m_pHook; }
  HWND GetTipWindow() const { return m_hover.GetTipWindow(); }
  int GetHoverTab() const { return m_hover.GetHoverTab(); }
  // The tab the popup was last opened on.
  int GetMenuTab() const { return m_nMenuTab; }
  // The images the strip's popups show beside their items.
  const CCoolMenuManager& GetMenuImages() const { return m_menuManager; }

  static constexpr UINT_PTR kTipTimerId = CTabHoverTip::kTimerId;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  BOOL OnTabActivated(int prevIndex) override;
  // Opens the strip's popup on the tab; the chosen command comes back as WM_COMMAND.
  BOOL OnTabMenu(int index, int x, int y) override;
  // Marks the popup (and fills what it builds on each opening) before it shows; the
  // options both popups carry unless the strip has more.
  virtual void PrepareMenu() { MarkOptions(); }
  // Menu commands with WM_COMMAND's id; FALSE when not the strip's.
  virtual BOOL OnTabCommand(UINT id) = 0;
  // The tip timer found tab index hovered long enough.
  virtual void ShowTip(int index) = 0;
  void OnTabsMoved() override { m_hover.OnTabsMoved(); }
  // The user gave the tab at index a text colour of its own.
  virtual void OnTabColorChosen(int /*index*/) {}

  // The strip's popup, loaded on the first right click; FALSE when it cannot be.
  BOOL LoadPopupMenu();
  HMENU PopupMenu() const { return m_popupMenu; }
  // The default item and the marks of the options both popups carry.
  void MarkOptions() const;
  // The tab text colour command of both popups: the colour dialog for the menu's tab, which
  // takes the colour picked; one asked for as the default too becomes the default of every
  // strip, on the tabs that showed the old one.
  void ChooseTabTextColor();
  // The radio mark of the grouping mode in the Grouping submenu.
  void MarkGrouping(int mode) const;

 public:
  // The grouping mode both strips' Grouping submenus show and change: the group strip's.
  virtual int GetGrouping() const { return 0; }
  virtual void RequestGrouping(int /*mode*/) {}
  // The Options dialog, opened by the group strip once the message queue is reached.
  virtual void RequestOptions() {}
  // The group strip draws a pin on the group's tab while the group holds a pinned window.
  virtual void ShowGroupPin(const std::string& /*groupKey*/, BOOL /*pinned*/) {}

 protected:
  void ResetHover() { m_hover.Reset(); }
  // The owner's IDE link, or null.
  CIdeLink* Link() const;
  // The owner's side and border options of the strip's kind; both FALSE without an owner.
  StripLook Look() const;
  // Stores the choice of a side or border command (an id of the strip's) in the owner,
  // which must be there.
  LookChoice StoreLook(UINT id);

  const Kind m_kind;
  CStripOwner* m_pHook;  // the MDI-client hook that made the strip; null in some tests
  int m_nSaveChanges = SCM_PROMPT;
  int m_nTipInfo;
  CTabHoverTip m_hover{*this};
  CCoolMenuManager m_menuManager;
  kit::unique_hmenu m_menuResource;  // menu 133; the strip's popup is one of its submenus
  HMENU m_popupMenu = nullptr;
  int m_nMenuTab = -1;
  // Expires with the strip: commands that close windows check it before touching the strip.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);

  // Options a kind of strip keeps beside the common ones, under its key; known as in
  // tabsettings::Load and Save.
  virtual void TransferOwnSettings(bool /*load*/, tabsettings::KnownValues* /*known*/) {}

 private:
  enum class Transfer { Load, Save };
  void TransferSettings(Transfer transfer);
  // The colour dialog's part of ChooseTabTextColor: TRUE when the colour picked is to be
  // the default too.
  BOOL ChooseMenuTabColor(COLORREF* color);
};
