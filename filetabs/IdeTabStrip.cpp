#include "filetabs/IdeTabStrip.h"

#include <windowsx.h>

#include <array>
#include <span>
#include <string>

#include "dialogs/TabColorDlg.h"
#include "filetabs/FileTab.h"
#include "kit/App.h"
#include "kit/Module.h"
#include "resources/MenuIds.h"

namespace {

// Checks one item of a radio group by command id (the items may sit in a submenu).
void CheckRadio(HMENU menu, UINT first, UINT last, UINT checked) {
  ::CheckMenuRadioItem(menu, first, last, checked, MF_BYCOMMAND);
}

}  // namespace

CIdeTabStrip::CIdeTabStrip(CStripOwner* owner, const Kind& kind)
    : m_kind(kind), m_pHook(owner), m_nTipInfo(kind.tipLast) {}

CIdeTabStrip::~CIdeTabStrip() {
  m_popupMenu = nullptr;
  m_menuResource.reset();
  m_menuManager.Install(nullptr);
}

CIdeLink* CIdeTabStrip::Link() const {
  return m_pHook ? m_pHook->Link() : nullptr;
}

StripLook CIdeTabStrip::Look() const {
  return m_pHook ? m_pHook->Look(m_kind.strip) : StripLook{};
}

void CIdeTabStrip::LoadSettings() {
  TransferSettings(Transfer::Load);
}

void CIdeTabStrip::SaveSettings() {
  TransferSettings(Transfer::Save);
}

// One table serves both directions, so the stored order and the ranges cannot drift apart
// (writing ignores the ranges).
void CIdeTabStrip::TransferSettings(Transfer transfer) {
  COLORREF color = GetDefaultTabTextColor();
  int order = GetTabOrder();
  int font = GetTabFontOption();
  StripLook look = Look();
  BOOL closeBox = HasCloseBoxes();
  const int tipLast = m_kind.tipLast;
  const std::array options = {
      tabsettings::AnyValue("Tab Text Color", color),
      tabsettings::Ranged("Save Changes", m_nSaveChanges, SCM_SAVE, SCM_PROMPT, SCM_PROMPT),
      tabsettings::Ranged("Tab Order", order, TO_ORIGINAL, TO_MRU_RIGHTMOST, TO_ORIGINAL),
      tabsettings::AnyValue("Docking", look.flipped),
      tabsettings::AnyValue("Border", look.border),
      tabsettings::Ranged("Tab Font", font, TF_DEFAULT, TF_TIMES_NEW_ROMAN, TF_DEFAULT),
      tabsettings::Ranged("Tip Info", m_nTipInfo, TIP_NONE, tipLast, tipLast),
      tabsettings::Ranged("Close Box", closeBox, FALSE, TRUE, TRUE),
  };
  std::span<const tabsettings::Option> stored(options);
  if (!m_kind.storesCloseBox) stored = stored.first(stored.size() - 1);
  if (!m_kind.storesTextColor) stored = stored.subspan(1);
  tabsettings::KnownValues* known = m_pHook ? &m_pHook->KnownSettings() : nullptr;
  TransferOwnSettings(transfer == Transfer::Load, known);
  if (transfer == Transfer::Save) {
    tabsettings::Save(m_kind.settingsKey, stored, known);
    return;
  }
  tabsettings::Load(m_kind.settingsKey, stored, known);
  if (m_kind.storesTextColor) SetDefaultTabTextColor(color);
  SetTabOrder(order);
  SetTabFontOption(font);
  if (m_kind.storesCloseBox) EnableCloseBox(closeBox);
  if (m_pHook) m_pHook->Look(m_kind.strip) = look;
}

BOOL CIdeTabStrip::Initialize() {
  SetTabFont(GetTabFontOption());
  // A hidden strip is painted whole when it shows; invalidating it is a server request for
  // each of fifty groups' strips at a connection.
  if (HasVisibleStyle()) Invalidate(TRUE);
  m_menuManager.Install(m_hWnd);
  m_menuManager.LoadToolbar(IDR_TABMENU);
  m_hover.Start();
  return TRUE;
}

void CIdeTabStrip::Terminate() {
  m_hover.Stop();
}

CIdeTabStrip::LookChoice CIdeTabStrip::StoreLook(UINT id) {
  const UINT side = m_kind.sideOffId;
  const BOOL docking = id == side || id == side + 1;
  const BOOL value = id == side + 1 || id == m_kind.borderOffId + 1;
  StripLook& look = m_pHook->Look(m_kind.strip);
  (docking ? look.flipped : look.border) = value;
  return {docking, value};
}

void CIdeTabStrip::ApplyLook(const LookChoice& look) {
  DWORD style = GetStripStyle();
  BOOL flip = IsFlipped();
  if (look.docking)
    flip = look.value;
  else
    style = look.value ? (style | STRIP_BORDER) : (style & ~STRIP_BORDER);
  SetLook(style, flip);
}

LRESULT CIdeTabStrip::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEMOVE: {
      // A tab drag follows the mouse first; while a tab is dragged or the list square held
      // no tip shows.
      const LRESULT result = CFolderTabCtrl::WindowProc(msg, wp, lp);
      if (IsDraggingTab() || IsRefusingDrag() || IsListButtonHeld())
        ResetHover();
      else
        m_hover.OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return result;
    }
    case WM_MOUSELEAVE:
      m_hover.OnMouseLeave();
      break;  // the strip's close boxes follow the pointer too
    case WM_TIMER:
      if (wp != kTipTimerId) break;
      m_hover.OnTimer(wp, m_nTipInfo != TIP_NONE, [this](int index) { ShowTip(index); });
      return 0;
    case WM_SHOWWINDOW:
      // A hidden strip's tabs are gone from view, and so is their tip.
      if (!wp) m_hover.Reset();
      break;
    case WM_WINDOWPOSCHANGED:
      // The strips are also hidden by their placing, which sends no WM_SHOWWINDOW.
      if (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_HIDEWINDOW) m_hover.Reset();
      break;
    case WM_COMMAND:
      // Menu commands come without a control handle; the strip's buttons send theirs on.
      if (lp == 0 && OnTabCommand(LOWORD(wp))) return 0;
      break;
    default:
      break;
  }
  return CFolderTabCtrl::WindowProc(msg, wp, lp);
}

BOOL CIdeTabStrip::OnTabActivated(int /*prevIndex*/) {
  if (GetTabOrder() == TO_MRU_RIGHTMOST) Invalidate(TRUE);
  return FALSE;
}

BOOL CIdeTabStrip::LoadPopupMenu() {
  if (m_popupMenu) return TRUE;
  m_menuResource.reset(::LoadMenuA(kit::ResourceModule(), MAKEINTRESOURCEA(IDR_TABMENU)));
  m_popupMenu = m_menuResource ? ::GetSubMenu(m_menuResource.get(), m_kind.popup) : nullptr;
  return m_popupMenu != nullptr;
}

BOOL CIdeTabStrip::OnTabMenu(int index, int x, int y) {
  ResetHover();
  m_nMenuTab = index;
  if (!LoadPopupMenu()) return FALSE;
  m_menuManager.Install(m_hWnd);
  PrepareMenu();
  POINT pt{x, y};
  ::ClientToScreen(m_hWnd, &pt);
  // The chosen command comes back afterwards as WM_COMMAND to the strip.
  ::TrackPopupMenu(m_popupMenu, 0, pt.x, pt.y, 0, m_hWnd, nullptr);
  return FALSE;
}

void CIdeTabStrip::MarkOptions() const {
  HMENU menu = m_popupMenu;
  ::SetMenuDefaultItem(menu, ID_TAB_SELECT, FALSE);
  const UINT closing = m_nSaveChanges == SCM_SAVE     ? ID_CLOSE_SAVE
                       : m_nSaveChanges == SCM_NOSAVE ? ID_CLOSE_NOSAVE
                                                      : ID_CLOSE_PROMPT;
  CheckRadio(menu, ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE, closing);
  CheckRadio(menu, ID_ORDER_ORIGINAL, ID_ORDER_MRU, ID_ORDER_ORIGINAL + GetTabOrder());
  const UINT side = m_kind.sideOffId;
  const UINT border = m_kind.borderOffId;
  const StripLook look = Look();
  CheckRadio(menu, side, side + 1, look.flipped ? side + 1 : side);
  CheckRadio(menu, border, border + 1, look.border ? border + 1 : border);
  CheckRadio(menu, ID_FONT_DEFAULT, ID_FONT_TIMES, ID_FONT_DEFAULT + GetTabFontOption());
  const UINT tip = m_kind.tipNoneId;
  CheckRadio(menu, tip, tip + m_kind.tipLast, tip + m_nTipInfo);
}

void CIdeTabStrip::ChooseTabTextColor() {
  COLORREF color = 0;
  if (!ChooseMenuTabColor(&color)) return;
  // Tabs are matched against the old default, so it changes last.
  if (CIdeTabStrip* groups = m_pHook ? m_pHook->GroupStrip() : nullptr) {
    groups->ReplaceDefaultColor(color);
    m_pHook->ForEachFileStrip([color](CFileTab& strip) { strip.ReplaceDefaultColor(color); },
                              CStripOwner::Placeholder::Skip);
  } else {
    ReplaceDefaultColor(color);
  }
  SetDefaultTabTextColor(color);
}

void CIdeTabStrip::MarkGrouping(int mode) const {
  CheckRadio(m_popupMenu, ID_GROUPING_EXTENSION, ID_GROUPING_FOLDER, ID_GROUPING_EXTENSION + mode);
}

BOOL CIdeTabStrip::ChooseMenuTabColor(COLORREF* color) {
  CFolderTabItem* item = GetTabAt(m_nMenuTab);
  if (!item) return FALSE;
  const std::string text = item->GetText();
  // Modal to the IDE: its main frame owns the dialog and is disabled while it is open.
  CTabColorDlg dlg(kit::HostMainWindow());
  if (!text.empty()) dlg.m_strSample = text;
  dlg.m_colour = item->GetTextColor();
  const std::weak_ptr<int> alive = m_alive;
  dlg.DoModal();
  // The IDE may still have unloaded the add-in or closed windows meanwhile (its own
  // timers, automation): this tab and even this strip may have gone.
  if (alive.expired()) return FALSE;
  const int index = IndexOfTab(item);
  if (index >= GetTabCount() || GetTabText(index) != text) return FALSE;
  item->SetTextColor(dlg.m_colour);
  OnTabColorChosen(index);
  *color = dlg.m_colour;
  return dlg.m_bSetAsDefault;
}
