#include "filetabs/FileTab.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "filetabs/ClosedWindows.h"
#include "filetabs/StripOwner.h"
#include "filetabs/TabStates.h"
#include "idelink/IdeLink.h"
#include "idelink/WindowRecord.h"
#include "kit/Trace.h"
#include "resources/MenuIds.h"
#include "tabstrip/NameSuffixes.h"

namespace {

const CIdeTabStrip::Kind kFileStrip = {
    .settingsKey = tabsettings::kFileTabKey,
    .storesTextColor = false,
    .strip = StripKind::File,
    .tipLast = TIP_FULL_PATH,
    .popup = 1,
    .sideOffId = ID_FILE_DOCK_BOTTOM,
    .borderOffId = ID_FILE_NO_BORDER,
    .tipNoneId = ID_FILE_TIP_NONE,
    .storesCloseBox = true,
};

}  // namespace

CFileTab::CFileTab(CStripOwner* owner) : CIdeTabStrip(owner, kFileStrip) {
  EnableTabDrag(TRUE);
  EnableCloseBox(TRUE);  // until the stored option says otherwise
}

CFileTab::~CFileTab() {
  DestroyWindow();
}

void CFileTab::Add(CWindowRecord* record) {
  if (!record) return;
  if (m_windowToTab.count(record->m_hWnd)) {
    Modify(record);  // a window has one tab, however often it is added
    return;
  }
  const CIdeLink::DocumentFacts document = DocumentOf(record->m_hWnd);
  CFolderTabItem* item = GetTabAt(InsertTab(record->m_name));
  if (!item) return;
  const std::string key = namesuffix::NameKey(record->m_name);
  m_windowToTab[record->m_hWnd] = item;
  m_tabs[item] = {record->m_hWnd, FolderOf(*record, document.fullName), key, document.fullName};
  MarkReadOnly(item, document.readOnly);
  UpdateNameSuffixes({key});
  TakeBackKept(item, m_tabs[item]);
  TakeBackClosed(item, document.fullName);
}

void CFileTab::RemoveAllTabs() {
  ResetHover();
  m_windowToTab.clear();
  m_tabs.clear();
  DeleteAllTabs();
  m_groupKey.clear();
}

CTabStates* CFileTab::KeptStates() const {
  return m_pHook ? &m_pHook->TabStates() : nullptr;
}

void CFileTab::TakeBackKept(CFolderTabItem* item, TabRecord& tab) {
  CTabStates* states = KeptStates();
  const CTabStates::State* found = states ? states->Find(tab.fullName) : nullptr;
  if (!found) return;
  const CTabStates::State kept = *found;  // pinning below keeps the state again
  if (kept.color != CLR_INVALID && m_pHook->KeepTabColours()) item->SetTextColor(kept.color);
  if (kept.pinned) PinTab(IndexOfTab(item), TRUE);
  if (kept.place < 0) return;
  tab.keptPlace = kept.place;
  // Documents come back in any order: each goes before the first tab kept at a later
  // place, so the kept places come out in their order whichever opened first.
  const int own = GetOpeningPlace(item);
  for (int place = 0; place < GetTabCount(); ++place) {
    auto other = m_tabs.find(GetTabInOpeningOrder(place));
    if (other == m_tabs.end() || other->first == item || other->second.keptPlace <= kept.place) continue;
    SetOpeningPlace(IndexOfTab(item), place < own ? place : place - 1);
    return;
  }
}

void CFileTab::OnTabDropped(int) {
  CTabStates* states = KeptStates();
  if (!states) return;
  for (int place = 0; place < GetTabCount(); ++place) {
    auto it = m_tabs.find(GetTabInOpeningOrder(place));
    if (it == m_tabs.end() || it->second.fullName.empty() || it->second.keptPlace == place) continue;
    it->second.keptPlace = place;
    states->Change(it->second.fullName, [place](CTabStates::State& state) { state.place = place; });
  }
}

void CFileTab::OnTabColorChosen(int index) {
  CTabStates* states = KeptStates();
  CFolderTabItem* item = GetTabAt(index);
  auto it = m_tabs.find(item);
  if (!states || !m_pHook->KeepTabColours() || it == m_tabs.end()) return;
  const COLORREF color = item->GetTextColor();
  states->Change(it->second.fullName, [color](CTabStates::State& state) { state.color = color; });
}

// A document opened again leaves the memory of closed ones; the one the reopen command
// opens gets back its tab's colour and its place in the order of opening, whatever the
// order shown.
void CFileTab::TakeBackClosed(CFolderTabItem* item, const std::string& fullName) {
  CClosedWindows* closed = m_pHook ? &m_pHook->ClosedWindows() : nullptr;
  if (!closed || fullName.empty()) return;
  if (const CClosedWindows::Entry* entry = closed->Reopening(fullName)) {
    if (entry->color != CLR_INVALID) item->SetTextColor(entry->color);
    if (entry->pinned) PinTab(IndexOfTab(item), TRUE);
    if (entry->place >= 0) SetOpeningPlace(IndexOfTab(item), std::min(entry->place, GetTabCount() - 1));
  }
  closed->Forget(fullName);
}

void CFileTab::RememberClosed(CWindowRecord* record) {
  CClosedWindows* closed = m_pHook ? &m_pHook->ClosedWindows() : nullptr;
  auto it = record ? m_windowToTab.find(record->m_hWnd) : m_windowToTab.end();
  if (!closed || it == m_windowToTab.end()) return;
  CFolderTabItem* item = it->second;
  const std::string fullName = m_tabs[item].fullName;
  if (fullName.empty()) return;
  // Another window of the document keeps it open (its windows share a group, so this strip).
  for (const auto& [other, tab] : m_tabs)
    if (other != item && tab.fullName == fullName) return;
  const int place = GetOpeningPlace(item);
  // The kept pin stays: the IDE closes every window of a workspace it closes while the
  // add-in is connected, and opening the workspace again must give the pins back.
  closed->Remember({fullName, place, item->GetTextColor(), item->IsPinned(), m_groupKey});
}

// A caption change may be a save under another name or folder, or a read-only change.
BOOL CFileTab::Modify(CWindowRecord* record) {
  if (!record) return FALSE;
  auto it = m_windowToTab.find(record->m_hWnd);
  if (it == m_windowToTab.end()) return FALSE;
  CFolderTabItem* item = it->second;
  TabRecord& tab = m_tabs[item];
  const bool renamed = item->GetText() != record->m_name;
  const int index = IndexOfTab(item);
  // In alphabetic order the same text may still move the tab among equal texts.
  const bool reordered = SetTabText(index, record->m_name) != index;
  const CIdeLink::DocumentFacts document = DocumentOf(record->m_hWnd);
  std::string folder = FolderOf(*record, document.fullName);
  const bool moved = tab.folder != folder;
  tab.folder = std::move(folder);
  tab.fullName = document.fullName;
  if (renamed || moved) {
    const std::string oldKey = std::exchange(tab.nameKey, namesuffix::NameKey(record->m_name));
    UpdateNameSuffixes({oldKey, tab.nameKey});
  }
  if (Link()) MarkReadOnly(item, document.readOnly);
  return renamed || reordered;
}

CIdeLink::DocumentFacts CFileTab::DocumentOf(HWND window) const {
  CIdeLink* link = Link();
  if (!link) return {};
  return link->DocumentFactsOf(window, CIdeLink::FACT_FULL_NAME | CIdeLink::FACT_READ_ONLY);
}

std::string CFileTab::FolderOf(const CWindowRecord& record, const std::string& fullName) {
  return namesuffix::FolderOf(fullName.empty() ? record.m_caption : fullName);
}

// A window's coming, going or renaming touches one or two keys, so a strip of hundreds of
// tabs solves a few clashes instead of all of them at every change.
void CFileTab::UpdateNameSuffixes(std::initializer_list<std::string> keys) {
  std::vector<int> indexes;
  for (const auto& [item, tab] : m_tabs)
    if (std::find(keys.begin(), keys.end(), tab.nameKey) != keys.end()) indexes.push_back(IndexOfTab(item));
  std::sort(indexes.begin(), indexes.end());
  std::vector<namesuffix::Entry> entries;
  entries.reserve(indexes.size());
  for (int i : indexes) {
    CFolderTabItem* item = GetTabAt(i);
    auto tab = m_tabs.find(item);
    entries.push_back({namesuffix::BaseName(item->GetText()), tab == m_tabs.end() ? "" : tab->second.folder});
  }
  const std::vector<std::string> suffixes = namesuffix::Compute(entries);
  std::vector<std::pair<int, std::string>> changes;
  for (size_t k = 0; k < indexes.size(); ++k)
    if (GetTabAt(indexes[k])->GetSuffix() != suffixes[k]) changes.emplace_back(indexes[k], suffixes[k]);
  SetTabSuffixes(changes);
}

void CFileTab::MarkReadOnly(CFolderTabItem* item, BOOL readOnly) {
  if (item) SetTabReadOnly(IndexOfTab(item), readOnly);
}

void CFileTab::Remove(CWindowRecord* record) {
  if (!record) return;
  auto it = m_windowToTab.find(record->m_hWnd);
  if (it == m_windowToTab.end()) return;
  CFolderTabItem* item = it->second;
  m_windowToTab.erase(it);
  const bool pinned = item->IsPinned();
  std::string key;
  if (auto found = m_tabs.find(item); found != m_tabs.end()) {
    key = std::move(found->second.nameKey);
    m_tabs.erase(found);
  }
  DeleteTabAt(IndexOfTab(item));
  UpdateNameSuffixes({key});
  if (pinned && GetPinnedCount() == 0) ShowGroupPin();
}

void CFileTab::Select(CWindowRecord* record) {
  if (!record) return;
  auto it = m_windowToTab.find(record->m_hWnd);
  if (it == m_windowToTab.end()) return;
  SetCurTab(IndexOfTab(it->second), TRUE);
}

HWND CFileTab::GetCurrentWindow() const {
  if (GetTabCount() == 0) return nullptr;
  return GetTabWindow(GetCurTab());
}

int CFileTab::GetWindowCount() const {
  return GetTabCount();
}

int CFileTab::GetDocumentCount() const {
  return CountDocuments().documents;
}

int CFileTab::GetUnsavedCount() const {
  return CountDocuments().unsaved;
}

// Documents are told apart by full name (a window without one counts as the document "");
// each is judged saved or not on its first window in handle order. Without the IDE every
// window counts as one saved document.
CFileTab::DocumentCounts CFileTab::CountDocuments() const {
  CIdeLink* link = Link();
  std::set<std::string> seen;
  DocumentCounts counts;
  for (const auto& [hwnd, item] : m_windowToTab) {
    const CIdeLink::DocumentFacts state =
        link ? link->DocumentFactsOf(hwnd, CIdeLink::FACT_FULL_NAME | CIdeLink::FACT_SAVED)
             : CIdeLink::DocumentFacts{};
    if (seen.insert(state.fullName).second && !state.saved) ++counts.unsaved;
  }
  counts.documents = static_cast<int>(seen.size());
  return counts;
}

std::vector<HWND> CFileTab::CopyWindows(Pinned pinned) const {
  std::vector<HWND> windows;
  windows.reserve(m_windowToTab.size());
  for (const auto& [window, item] : m_windowToTab)
    if (pinned == Pinned::Include || !item->IsPinned()) windows.push_back(window);
  return windows;
}

// The IDE re-enters Remove (and may delete this strip) during each step, so the loop uses
// only the copied handles, the link taken before it and the hook, which outlives the strips.
void CFileTab::ForEachWindow(const std::function<void(CIdeLink&, HWND)>& step, HWND skip, Pinned pinned) {
  CStripOwner* owner = m_pHook;
  CIdeLink* link = Link();
  if (!link) return;
  for (HWND hwnd : CopyWindows(pinned)) {
    if (owner->Link() != link) return;
    if (hwnd != skip) step(*link, hwnd);
  }
}

void CFileTab::CloseAllWindows(int saveChanges) {
  ForEachWindow([saveChanges](CIdeLink& link, HWND hwnd) { link.WindowClose(hwnd, saveChanges); }, nullptr,
                Pinned::Skip);
}

void CFileTab::MinimizeAllWindows() {
  ForEachWindow([](CIdeLink& link, HWND hwnd) { link.WindowMinimize(hwnd); });
}

void CFileTab::SaveAllFiles() {
  ForEachWindow([](CIdeLink& link, HWND hwnd) { link.DocumentSave(hwnd); });
}

int CFileTab::FindTab(HWND hwnd) const {
  auto it = m_windowToTab.find(hwnd);
  return it == m_windowToTab.end() ? -1 : IndexOfTab(it->second);
}

HWND CFileTab::GetTabWindow(int index) const {
  auto it = m_tabs.find(GetTabAt(index));
  return it == m_tabs.end() ? nullptr : it->second.window;
}

CWindowListPopup::Row CFileTab::ListRow(int index, const std::string& group) const {
  CWindowListPopup::Row row;
  CFolderTabItem* item = GetTabAt(index);
  auto it = m_tabs.find(item);
  if (!item || it == m_tabs.end()) return row;
  row.window = it->second.window;
  row.name = item->GetText();
  row.hint = item->GetSuffix();
  row.folder = it->second.folder;
  row.group = group;
  row.readOnly = item->IsReadOnly();
  return row;
}

void CFileTab::ShowTabList() {
  if (GetTabCount() == 0) return;
  std::vector<CWindowListPopup::Row> rows;
  rows.reserve(GetTabCount());
  for (int i = 0; i < GetTabCount(); ++i) rows.push_back(ListRow(i));
  if (m_pHook && !m_groupKey.empty())
    for (CWindowListPopup::Row& row : m_pHook->ClosedWindows().Rows(m_groupKey))
      rows.push_back(std::move(row));
  RECT square{};
  if (!GetListButtonRect(&square)) square = GetClientRect();
  ClientToScreen(&square);
  // The strip may go before the choice comes: it is asked for again by its window.
  // A closed document is opened through the owner, which outlives the strips.
  const HWND self = m_hWnd;
  CStripOwner* owner = m_pHook;
  CWindowListPopup::Open(::GetAncestor(m_hWnd, GA_ROOT), POINT{square.left, square.bottom},
                         GetAccessibleName(), std::move(rows), std::max(GetCurTab(), 0),
                         [self, owner](const CWindowListPopup::Row& row) {
                           if (!row.window) {
                             if (CIdeLink* link = owner ? owner->Link() : nullptr)
                               owner->ClosedWindows().Reopen(*link, row.closedPath);
                             return;
                           }
                           auto* strip = dynamic_cast<CFileTab*>(CWnd::FromHandle(self));
                           if (strip && ::IsWindow(self)) strip->ClickTab(strip->FindTab(row.window));
                         });
}

BOOL CFileTab::PinTab(int index, BOOL pinned) {
  if (!GetTabAt(index)) return FALSE;
  const BOOL had = GetPinnedCount() > 0;
  CFolderTabItem* item = GetTabAt(index);
  SetTabPinned(index, pinned);
  if (!had != !(GetPinnedCount() > 0)) ShowGroupPin();
  auto it = m_tabs.find(item);
  if (CTabStates* states = KeptStates(); states && it != m_tabs.end())
    states->Change(it->second.fullName,
                   [pinned](CTabStates::State& state) { state.pinned = pinned ? TRUE : FALSE; });
  return TRUE;
}

std::vector<HWND> CFileTab::PinnedWindows() const {
  std::vector<HWND> windows;
  for (int i = 0; i < GetPinnedCount(); ++i) windows.push_back(GetTabWindow(i));
  return windows;
}

void CFileTab::ShowGroupPin() {
  if (m_pGroupTab && !m_groupKey.empty()) m_pGroupTab->ShowGroupPin(m_groupKey, GetPinnedCount() > 0);
}

BOOL CFileTab::GetTabReadOnly(int index) const {
  const CFolderTabItem* item = GetTabAt(index);
  return item ? item->IsReadOnly() : FALSE;
}

BOOL CFileTab::Initialize() {
  m_pGroupTab = m_pHook ? m_pHook->GroupStrip() : nullptr;
  return CIdeTabStrip::Initialize();
}

BOOL CFileTab::OnActivateTab(int index) {
  ResetHover();
  if (CIdeLink* link = Link()) link->WindowActivate(GetTabWindow(index));
  return TRUE;  // the IDE's activation comes back through Select
}

// As the middle click: the IDE asks about a modified document.
void CFileTab::OnTabCloseBox(int index) {
  OnTabMiddleClick(index);
}

// Whatever the strip's action on closing, the IDE asks as its own close does: a middle
// click must not drop or save an edit by itself. The strip may be gone afterwards.
void CFileTab::OnTabMiddleClick(int index) {
  ResetHover();
  const HWND window = GetTabWindow(index);
  if (CIdeLink* link = Link(); link && window) link->WindowClose(window, SCM_PROMPT);
}

std::string CFileTab::GetAccessibleName() const {
  return m_groupKey.empty() ? "Files" : "Files: " + m_groupKey;
}

std::string CFileTab::TipText(int index) const {
  CIdeLink* link = Link();
  HWND hwnd = GetTabWindow(index);
  if (!link || !hwnd) return {};
  switch (m_nTipInfo) {
    case TIP_WINDOW_NAME: {
      CWindowRecord* record = link->FindRecord(hwnd);
      return record ? record->m_caption : std::string();
    }
    case TIP_FULL_PATH:
      return link->DocumentFullName(hwnd);
    default:
      return {};
  }
}

void CFileTab::ShowTip(int index) {
  BOOL atTop = m_pHook ? Look().flipped : IsFlipped();
  m_hover.ShowAt(index, TipText(index), atTop ? tabtips::TipSide::Below : tabtips::TipSide::Above);
}
