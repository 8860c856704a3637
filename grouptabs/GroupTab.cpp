#include "grouptabs/GroupTab.h"

#include <array>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "grouping/KindStore.h"
#include "idelink/IdeLink.h"
#include "idelink/WindowRecord.h"
#include "kit/Strings.h"
#include "kit/Trace.h"
#include "resources/MenuIds.h"
#include "tabstrip/NameSuffixes.h"

namespace {

// String table entries of the group tips.
const UINT IDS_FILE_EXT_TIP = 4;    // " File", after the group key
const UINT IDS_GROUP_INFO_TIP = 5;  // "%d Windows, %d Documents, %d Not Saved"

const CIdeTabStrip::Kind kGroupStrip = {
    .settingsKey = tabsettings::kGroupTabKey,
    .storesTextColor = true,
    .strip = StripKind::Group,
    .tipLast = TIP_GROUP_INFO,
    .popup = 0,
    .sideOffId = ID_GROUP_DOCK_LEFT,
    .borderOffId = ID_GROUP_NO_BORDER,
    .tipNoneId = ID_GROUP_TIP_NONE,
};

}  // namespace

CGroupTab::CGroupTab(CStripOwner* owner) : CIdeTabStrip(owner, kGroupStrip) {}

CGroupTab::~CGroupTab() {
  DestroyWindow();
  for (auto& [key, strip] : m_groups) strip->Terminate();
  m_groups.clear();
  for (auto& strip : m_spares) strip->Terminate();
  m_spares.clear();
}

HWND CGroupTab::FrameWindow() const {
  if (HWND frame = m_pHook ? m_pHook->FrameWindow() : nullptr) return frame;
  return GetParent();
}

CFileTab* CGroupTab::GetFileStrip(const std::string& key) const {
  auto it = m_groups.find(key);
  return it == m_groups.end() ? nullptr : it->second.get();
}

std::string CGroupTab::GetWindowGroup(HWND hwnd) const {
  auto it = m_windowToGroup.find(hwnd);
  return it == m_windowToGroup.end() ? std::string() : it->second;
}

// A new group's file strip: the stored file-strip options, on the placeholder's place,
// hidden until one of its windows is selected.
std::unique_ptr<CFileTab> CGroupTab::CreateFileStrip(const std::string& key) {
  auto strip = std::make_unique<CFileTab>(m_pHook);
  strip->SetGroupKey(key);
  strip->LoadSettings();
  HWND frame = FrameWindow();
  const RECT r = m_pHook ? m_pHook->FileRow() : RECT{};
  const StripLook look = m_pHook ? m_pHook->Look(StripKind::File) : StripLook{};
  const BOOL bordered = look.border != FALSE, atTop = look.flipped != FALSE;
  DWORD style = STRIP_SCROLLBUTTONS | (bordered ? STRIP_BORDER : 0);
  // A strip whose window failed still holds its group's windows (never shown).
  if (strip->Create(WS_CHILD, r, frame, 0, style, FALSE, atTop)) strip->Initialize();
  return strip;
}

std::unique_ptr<CFileTab> CGroupTab::TakeFileStrip(const std::string& key) {
  if (m_spares.empty()) return CreateFileStrip(key);
  std::unique_ptr<CFileTab> strip = std::move(m_spares.back());
  m_spares.pop_back();
  strip->SetGroupKey(key);
  return strip;
}

void CGroupTab::HideSpares() {
  const CFileTab* shown = nullptr;
  for (const auto& [key, strip] : m_groups)
    if (strip->HasVisibleStyle()) shown = strip.get();
  const RECT place = shown ? shown->GetWindowRect() : RECT{};
  for (auto& spare : m_spares) {
    if (!spare->HasVisibleStyle()) continue;
    if (shown)
      HideStrip(spare.get(), place);
    else
      spare->ShowWindow(SW_HIDE);
  }
}

void CGroupTab::Add(CWindowRecord* record) {
  kit::Trace("CGroupTab::Add()\n");
  if (!record) return;
  if (m_windowToGroup.count(record->m_hWnd)) {
    Modify(record);  // already filed: at most its caption changed
    return;
  }
  // By folder the key is the folder's; only that mode asks the IDE for it.
  const bool byFolder = m_nGrouping == grouping::GM_FOLDER;
  const std::string folder = byFolder ? FolderOf(*record) : std::string();
  const std::string key = byFolder ? grouping::FolderKey(folder) : KeyOf(*record);
  m_windowToGroup.emplace(record->m_hWnd, key);
  CFileTab* strip = GetFileStrip(key);
  if (!strip) {
    std::unique_ptr<CFileTab> created = TakeFileStrip(key);
    strip = created.get();
    // By folder its accessible name gives the whole folder rather than the key's capitals.
    if (!folder.empty()) strip->SetGroupKey(folder);
    m_groups.emplace(key, std::move(created));
    RedrawFrom(InsertGroupTab(key, folder));
  }
  strip->Add(record);
  // A hidden strip is painted whole when it is shown.
  if (strip->HasVisibleStyle()) strip->Invalidate(TRUE);
}

void CGroupTab::DeleteGroup(const std::string& key) {
  auto it = m_groups.find(key);
  if (it == m_groups.end()) return;
  std::unique_ptr<CFileTab> strip = std::move(it->second);
  m_groups.erase(it);
  strip->Terminate();
  strip.reset();
  DeleteGroupTab(key);
}

int CGroupTab::InsertGroupTab(const std::string& key, const std::string& folder) {
  const bool byFolder = m_nGrouping == grouping::GM_FOLDER;
  // By folder the label is no identity (two folders may share it): the colour goes by key.
  const int index = byFolder ? InsertTab(grouping::FolderLabel(folder), key) : InsertTab(key);
  if (CFolderTabItem* item = GetTabAt(index)) m_tabKey[item] = key;
  if (!byFolder) return index;
  m_groupFolder[key] = folder;
  UpdateFolderSuffixes();
  return 0;  // other tabs' suffixes may have changed
}

void CGroupTab::DeleteGroupTab(const std::string& key) {
  const int index = TabOfKey(key);
  if (index < 0) return;
  m_tabKey.erase(GetTabAt(index));
  m_groupFolder.erase(key);
  DeleteTabAt(index);
  if (m_nGrouping == grouping::GM_FOLDER) {
    UpdateFolderSuffixes();
    RedrawFrom(0);
    return;
  }
  // Only the group tabs after its own move.
  RedrawFrom(index);
}

// Each folder's tab reads its last part; folders of one name get the trailing part of
// their parent folders that tells them apart, as file tabs of one name do.
void CGroupTab::UpdateFolderSuffixes() {
  std::vector<namesuffix::Entry> entries;
  entries.reserve(GetTabCount());
  for (int i = 0; i < GetTabCount(); ++i) {
    const auto folder = m_groupFolder.find(KeyOfTab(i));
    entries.push_back(
        {GetTabText(i), folder == m_groupFolder.end() ? "" : namesuffix::FolderOf(folder->second)});
  }
  const std::vector<std::string> suffixes = namesuffix::Compute(entries);
  std::vector<std::pair<int, std::string>> changes;
  for (int i = 0; i < GetTabCount(); ++i)
    if (GetTabAt(i)->GetSuffix() != suffixes[i]) changes.emplace_back(i, suffixes[i]);
  if (!changes.empty()) SetTabSuffixes(changes);
}

std::string CGroupTab::KeyOfTab(int index) const {
  const auto it = m_tabKey.find(GetTabAt(index));
  return it == m_tabKey.end() ? GetTabText(index) : it->second;
}

void CGroupTab::PinInItsGroup(HWND window) {
  if (CFileTab* strip = GetFileStrip(GetWindowGroup(window))) strip->PinWindow(window, TRUE);
}

void CGroupTab::ShowGroupPin(const std::string& groupKey, BOOL pinned) {
  // By folder a strip names its group by the whole folder, whose capitals are the key.
  int index = TabOfKey(groupKey);
  if (index < 0 && m_nGrouping == grouping::GM_FOLDER) index = TabOfKey(grouping::FolderKey(groupKey));
  SetTabPinMark(index, pinned);
}

int CGroupTab::TabOfKey(const std::string& key) const {
  for (const auto& [item, itemKey] : m_tabKey)
    if (itemKey == key) return IndexOfTab(item);
  return -1;
}

std::string CGroupTab::GroupName(const std::string& key) const {
  const int index = TabOfKey(key);
  return index < 0 ? key : GetTabDisplayName(index);
}

std::string CGroupTab::FolderOf(const CWindowRecord& record) const {
  CIdeLink* link = Link();
  const std::string fullName = link ? link->DocumentFullName(record.m_hWnd) : std::string();
  return namesuffix::FolderOf(fullName.empty() ? record.m_caption : fullName);
}

std::string CGroupTab::KeyOf(const CWindowRecord& record) const {
  switch (m_nGrouping) {
    case grouping::GM_FILE_KIND:
      return grouping::KindKey(record.m_name, m_kinds);
    case grouping::GM_FOLDER:
      return grouping::FolderKey(FolderOf(record));
    default:
      return record.m_groupKey;
  }
}

void CGroupTab::SetGrouping(int mode, const grouping::FileKinds& kinds) {
  if (mode < grouping::GM_EXTENSION || mode > grouping::GM_FOLDER) return;
  const bool kindsChanged = kinds != m_kinds;
  if (kindsChanged) {
    m_kinds = kinds;
    grouping::SaveKinds(grouping::kGroupingKey, m_kinds);
  }
  if (mode == m_nGrouping && !(kindsChanged && mode == grouping::GM_FILE_KIND)) return;
  m_nGrouping = mode;
  Regroup();
}

void CGroupTab::RequestGrouping(int mode) {
  if (m_hWnd) ::PostMessageA(m_hWnd, kRegroup, static_cast<WPARAM>(mode), 0);
}

// Every window is filed again in the order it shows (group by group, tab by tab), so that
// windows that stay together keep their order, dragged or not; colours follow the tabs'
// texts through the colour memory, and pins are carried over. The file strips are kept,
// emptied, for the new groups.
void CGroupTab::Regroup() {
  CIdeLink* link = Link();
  std::vector<CWindowRecord*> records;
  std::vector<HWND> pinned;  // in each strip's order of pinning, strip by strip
  for (int g = 0; link && g < GetTabCount(); ++g) {
    CFileTab* strip = GetFileStrip(KeyOfTab(g));
    if (!strip) continue;
    for (int t = 0; t < strip->GetTabCount(); ++t)
      if (CWindowRecord* record = link->FindRecord(strip->GetTabWindow(t))) records.push_back(record);
    const std::vector<HWND> pins = strip->PinnedWindows();
    pinned.insert(pinned.end(), pins.begin(), pins.end());
  }
  const HWND active = m_hActive;
  for (auto& [key, strip] : std::exchange(m_groups, {})) {
    strip->RemoveAllTabs();
    m_spares.push_back(std::move(strip));
  }
  m_windowToGroup.clear();
  m_tabKey.clear();
  m_groupFolder.clear();
  while (GetTabCount() > 0) DeleteTabAt(GetTabCount() - 1);
  for (CWindowRecord* record : records) Add(record);
  // Pinned again in the order they were pinned, so that they lead their new strips as before.
  for (HWND window : pinned) PinInItsGroup(window);
  if (CWindowRecord* current = link ? link->FindRecord(active) : nullptr;
      current && m_windowToGroup.count(active)) {
    Select(current);
  } else if (!records.empty()) {
    // No window was active: a strip is shown all the same, without claiming an activation.
    Select(records.front());
    m_hActive = nullptr;
  }
  HideSpares();
  Invalidate(TRUE);
}

void CGroupTab::TransferOwnSettings(bool load, tabsettings::KnownValues* known) {
  BOOL unowned = FALSE;  // without an owner the option is read and stored all the same
  BOOL& keepColours = m_pHook ? m_pHook->KeepTabColours() : unowned;
  const std::array options = {
      tabsettings::Ranged(grouping::kModeValue, m_nGrouping, grouping::GM_EXTENSION, grouping::GM_FOLDER,
                          grouping::GM_EXTENSION),
      tabsettings::Ranged(grouping::kKeepColoursValue, keepColours, FALSE, TRUE, FALSE)};
  if (!load) {
    tabsettings::Save(grouping::kGroupingKey, options, known);
    return;
  }
  tabsettings::Load(grouping::kGroupingKey, options, known);
  m_kinds = grouping::LoadKinds(grouping::kGroupingKey);
}

void CGroupTab::PrepareMenu() {
  MarkOptions();
  MarkGrouping(m_nGrouping);
}

void CGroupTab::Remove(CWindowRecord* record) {
  kit::Trace("CGroupTab::Remove()\n");
  if (!record) return;
  auto it = m_windowToGroup.find(record->m_hWnd);
  if (it == m_windowToGroup.end()) return;
  const std::string key = it->second;
  if (CFileTab* strip = GetFileStrip(key)) {
    strip->RememberClosed(record);
    strip->Remove(record);
    // A hidden strip is painted whole when it is shown again.
    if (strip->HasVisibleStyle()) strip->Invalidate(TRUE);
    if (strip->GetTabCount() == 0) DeleteGroup(key);
  }
  m_windowToGroup.erase(record->m_hWnd);
  // Only the active window's going moves the user on, to the window now current in the strip
  // it left; any other window's leaves the IDE's activation and the strips as they are.
  if (record->m_hWnd == m_hActive) {
    m_hActive = nullptr;
    RequestActivation(key);
  }
}

void CGroupTab::RemoveAll() {
  // The group strip goes right after its groups: its tabs are neither laid out nor
  // repainted for each group that leaves.
  for (auto& [key, strip] : std::exchange(m_groups, {})) {
    strip->Terminate();
    strip.reset();
  }
  for (auto& strip : std::exchange(m_spares, {})) strip->Terminate();
  m_windowToGroup.clear();
  m_hActive = nullptr;
  m_request.pending = false;
}

// The IDE may activate a window of its own choice once its active window has gone (before
// or after telling us): the request waits for the message queue and gives way to that.
void CGroupTab::RequestActivation(const std::string& key) {
  m_request.key = key;
  m_request.activations = m_activations;
  if (m_request.pending && m_request.postedTo == m_hWnd) return;
  m_request.pending = m_hWnd && ::PostMessageA(m_hWnd, kActivateAfterRemoval, 0, 0);
  m_request.postedTo = m_hWnd;
}

void CGroupTab::OnActivateAfterRemoval() {
  if (!m_request.pending) return;
  m_request.pending = false;
  if (m_request.activations != m_activations) return;
  CFileTab* strip = GetFileStrip(m_request.key);
  HWND current = strip ? strip->GetCurrentWindow() : nullptr;
  if (current && Link()) Link()->WindowActivate(current);
}

LRESULT CGroupTab::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kActivateAfterRemoval) {
    OnActivateAfterRemoval();
    return 0;
  }
  if (msg == kShowOptions) {
    ShowOptions();
    return 0;
  }
  if (msg == kRegroup) {
    SetGrouping(static_cast<int>(wp), m_kinds);
    SaveSettings();
    return 0;
  }
  return CIdeTabStrip::WindowProc(msg, wp, lp);
}

void CGroupTab::Modify(CWindowRecord* record) {
  kit::Trace("CGroupTab::Modify()\n");
  if (!record) return;
  auto it = m_windowToGroup.find(record->m_hWnd);
  if (it == m_windowToGroup.end()) return;
  const std::string oldKey = it->second;
  CFileTab* oldStrip = GetFileStrip(oldKey);
  if (oldKey == KeyOf(*record)) {
    // Every activation comes through here too, mostly with the caption unchanged.
    if (oldStrip && oldStrip->Modify(record)) oldStrip->Invalidate(TRUE);
    return;
  }
  // The window moves to another group (a save under another extension).
  bool wasSelectedGroup = GetTabCount() > 0 && KeyOfTab(GetCurTab()) == oldKey;
  bool wasCurrent = oldStrip && oldStrip->GetCurrentWindow() == record->m_hWnd;
  bool wasActive = wasSelectedGroup && wasCurrent;
  const bool wasPinned = oldStrip && oldStrip->IsWindowPinned(record->m_hWnd);
  if (oldStrip) {
    oldStrip->Remove(record);
    oldStrip->Invalidate(TRUE);
    // The window stays open (and active if it was): nobody else is activated.
    if (oldStrip->GetTabCount() == 0) DeleteGroup(oldKey);
  }
  m_windowToGroup.erase(record->m_hWnd);
  Add(record);
  // The pin is the window's: it goes with it into the new group.
  if (wasPinned) PinInItsGroup(record->m_hWnd);
  if (wasActive) {
    Select(record);
  } else if (CFileTab* strip = GetFileStrip(GetWindowGroup(record->m_hWnd));
             strip && strip->GetTabOrder() == TO_MRU_RIGHTMOST) {
    // The tab came in at the far end, where the most recently used one belongs: it goes
    // back there (the document's other windows move after the active one).
    strip->SetCurTab(strip->GetCurTab(), TRUE);
  }
}

void CGroupTab::Select(CWindowRecord* record) {
  kit::Trace("CGroupTab::Select()\n");
  if (!record) return;
  const std::string key = GetWindowGroup(record->m_hWnd);
  CFileTab* strip = GetFileStrip(key);
  if (!strip) return;
  PlaceOnFileRow(strip);
  const bool showing = !strip->HasVisibleStyle();
  // Only the strip shown so far needs hiding.
  const RECT place = strip->GetWindowRect();
  for (auto& [otherKey, other] : m_groups) {
    if (other.get() != strip && other->HasVisibleStyle()) HideStrip(other.get(), place);
  }
  if (showing) ShowStrip(strip);
  // Both strips repaint only the tabs whose state changed.
  strip->Select(record);
  // A strip just shown is painted whole here, its buttons with it, once its current tab is
  // set: one pass instead of a message each from the loop (every pumped message is a round
  // trip to the server and through the message hook).
  if (showing) strip->PaintNow();
  m_hActive = record->m_hWnd;
  ++m_activations;
  SetCurTab(TabOfKey(key), TRUE);
}

// A strip that the one shown next covers exactly is hidden without repainting the frame
// under it: the new strip paints all of it, and the frame's repaint was a third of a group
// change. It still gets WM_SHOWWINDOW, as ShowWindow would send (its tip goes with it).
void CGroupTab::HideStrip(CFileTab* other, const RECT& place) {
  const RECT r = other->GetWindowRect();
  const HWND focus = ::GetFocus();
  if (!::EqualRect(&r, &place) || focus == other->m_hWnd || ::IsChild(other->m_hWnd, focus)) {
    other->ShowWindow(SW_HIDE);
    return;
  }
  other->SendMessage(WM_SHOWWINDOW, FALSE, 0);
  // Nothing was invalidated, so the frame has nothing new to erase at once either.
  other->SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                          SWP_NOREDRAW | SWP_DEFERERASE);
}

// As ShowWindow shows a hidden child (WM_SHOWWINDOW, then the show with its invalidation),
// without the erase it makes at once: Select paints the strip, background and all, in one go.
void CGroupTab::ShowStrip(CFileTab* strip) {
  strip->SendMessage(WM_SHOWWINDOW, TRUE, 0);
  strip->SetWindowPos(
      nullptr, 0, 0, 0, 0,
      SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DEFERERASE);
}

void CGroupTab::PositionFileStrips(const WINDOWPOS& pos) {
  const BOOL atRight = Look().flipped != FALSE;
  const BOOL atTop = m_pHook && m_pHook->Look(StripKind::File).flipped;
  const int thickness = CStripOwner::StripSize();
  int left = atRight ? pos.x : pos.x + thickness;
  int top = atTop ? pos.y : pos.y + pos.cy - thickness;
  UINT flags = pos.flags & ~(SWP_NOZORDER | SWP_SHOWWINDOW);
  // A hidden strip that only moves goes to the row when shown, which saves moving fifty
  // windows nobody sees. One whose size changes is sized now, so that it lays its tabs out
  // for each size in turn as a shown one does.
  auto position = [&](CFileTab& strip) {
    if (m_pHook && !strip.HasVisibleStyle()) {
      const RECT r = strip.GetWindowRect();
      if (r.right - r.left == pos.cx - thickness && r.bottom - r.top == thickness) return;
    }
    const RECT to{left, top, left + pos.cx - thickness, top + thickness};
    const UINT placed = m_pHook ? m_pHook->ShownStripFlags(strip.m_hWnd, to, flags) : flags;
    strip.SetWindowPos(HWND_TOP, left, top, pos.cx - thickness, thickness, placed);
  };
  for (auto& [key, strip] : m_groups) position(*strip);
  for (auto& strip : m_spares) position(*strip);
}

void CGroupTab::PlaceOnFileRow(CFileTab* strip) {
  if (!m_pHook || !strip->GetSafeHwnd()) return;
  const RECT row = m_pHook->FileRow();
  RECT r = strip->GetWindowRect();
  ::MapWindowPoints(nullptr, FrameWindow(), reinterpret_cast<POINT*>(&r), 2);
  if (::EqualRect(&r, &row)) return;
  strip->SetWindowPos(nullptr, row.left, row.top, row.right - row.left, row.bottom - row.top,
                      SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CGroupTab::OnActivateTab(int index) {
  ResetHover();
  CFileTab* strip = GetFileStrip(KeyOfTab(index));
  HWND current = strip ? strip->GetCurrentWindow() : nullptr;
  if (current && Link()) Link()->WindowActivate(current);
  return TRUE;  // the IDE's activation comes back through Select
}

std::string CGroupTab::GetAccessibleName() const {
  return "Groups";
}

std::string CGroupTab::TipText(int index) const {
  if (!GetTabAt(index)) return {};
  const std::string key = KeyOfTab(index);
  // By kind and by folder the tip names the group in full: the kind with its patterns, the
  // folder's whole path.
  std::string whole;
  if (m_nGrouping == grouping::GM_FOLDER) {
    const auto folder = m_groupFolder.find(key);
    whole = folder == m_groupFolder.end() || folder->second.empty() ? GetTabText(index) : folder->second;
  } else if (m_nGrouping == grouping::GM_FILE_KIND) {
    for (const grouping::FileKind& kind : m_kinds)
      if (kind.name == key) whole = kind.name + " (" + kind.patterns + ")";
  }
  switch (m_nTipInfo) {
    case TIP_FILE_EXT:
      return whole.empty() ? key + kit::LoadResString(IDS_FILE_EXT_TIP) : whole;
    case TIP_GROUP_INFO: {
      CFileTab* strip = GetFileStrip(key);
      std::string format = kit::LoadResString(IDS_GROUP_INFO_TIP);
      if (!strip || format.empty()) return {};
      const CFileTab::DocumentCounts counts = strip->CountDocuments();
      char text[256];
      std::snprintf(text, sizeof(text), format.c_str(), strip->GetWindowCount(), counts.documents,
                    counts.unsaved);
      return whole.empty() ? std::string(text) : whole + ": " + text;
    }
    default:
      return {};
  }
}

void CGroupTab::ShowTip(int index) {
  const BOOL atRight = m_pHook ? Look().flipped : IsFlipped();
  m_hover.ShowAt(index, TipText(index), atRight ? tabtips::TipSide::Left : tabtips::TipSide::Right);
}
