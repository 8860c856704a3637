#include "tracking/MDIClientHook.h"

#include <algorithm>
#include <utility>

#include "dialogs/SuperButton.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "idelink/IdeLink.h"
#include "kit/Strings.h"
#include "tabstrip/FolderTabItem.h"
#include "tabstrip/StripMetrics.h"
#include "tabstrip/TabOptions.h"
#include "tracking/MDIViewHook.h"
#include "tracking/Tracking.h"

namespace {

// Caption, system-menu, sizing-frame, minimise-box and maximise-box bits: a frame window.
constexpr LONG kFrameStyles = 0x00CF0000;

DWORD StripStyle(BOOL border) {
  return STRIP_SCROLLBUTTONS | (border ? STRIP_BORDER : 0);
}

}  // namespace

CMDIClientHook::CMDIClientHook() = default;

CMDIClientHook::~CMDIClientHook() {
  m_hookOf.clear();
  m_viewHooks.clear();
  m_deferred.clear();
  DeleteStrips();
}

BOOL CMDIClientHook::Install(CIdeLink* link) {
  m_pLink = link;
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const HWND frame = ::GetParent(m_hWnd);
  const int strip = StripSize();

  // Each strip's options fill this hook's flags before its window is made; an option that
  // is not stored takes its default, not what an earlier connection of the process chose.
  m_fileLook = m_groupLook = {};
  m_knownSettings = {};
  m_pFileTab = std::make_unique<CFileTab>(this);
  m_pFileTab->LoadSettings();
  m_pFileTab->Create(WS_CHILD, RECT{0, 0, w - strip, strip}, frame, 0, StripStyle(m_fileLook.border), FALSE,
                     m_fileLook.flipped);
  m_pGroupTab = std::make_unique<CGroupTab>(this);
  m_pGroupTab->LoadSettings();
  m_pGroupTab->Create(WS_CHILD, RECT{0, 0, strip, h - strip}, frame, 0, StripStyle(m_groupLook.border), TRUE,
                      m_groupLook.flipped);
  m_pFileTab->Initialize();
  m_pGroupTab->Initialize();

  m_pSuperButton = std::make_unique<CSuperButton>(link ? link->GetApplication() : nullptr);
  m_pSuperButton->Create("", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, strip, strip}, frame, 0);

  m_bAdding = TRUE;
  m_bLaidOut = FALSE;
  m_bAreaKnown = FALSE;
  m_bOnTopKnown = FALSE;
  // Topmost first: the IDE's active window is added first.
  ScanWindows();
  m_hFirstWindow = m_scanned.empty() ? nullptr : m_scanned.front().hwnd;
  AddScanned();
  return TRUE;
}

void CMDIClientHook::Uninstall() {
  m_bAdding = FALSE;
  const std::vector<RECT> uncovered = TakeStripsOutOfView();
  if (m_pGroupTab) m_pGroupTab->RemoveAll();
  // Every tracked window has its hook here: going over them, rather than over the MDI
  // client's windows, asks no window for its text and finds each hook without a search.
  m_hookOf.clear();
  while (!m_viewHooks.empty()) {
    std::unique_ptr<CMDIViewHook> hook = std::move(m_viewHooks.front());
    m_viewHooks.pop_front();
    if (m_pLink) {
      CWindowRecord* record = m_pLink->FindRecord(hook->m_hTracked);
      if (m_pGroupTab) m_pGroupTab->Remove(record);
      m_pLink->RemoveRecord(hook->m_hTracked);
    }
  }
  m_deferred.clear();
  CancelPrime();
  DeleteStrips();
  RepaintFrame(uncovered);
  // The tabs removed above left their colours there: a reloaded add-in starts without them.
  ClearTabColorMemory();
  m_tabStates.Unload();
  m_pLink = nullptr;
}

// Each shown window would be hidden as it is destroyed, the frame working out what it
// uncovers every time: dropping their visible bit takes all of them out of view at once, and
// the places they held are repainted once at the end.
std::vector<RECT> CMDIClientHook::TakeStripsOutOfView() {
  std::vector<RECT> places;
  for (HWND hwnd : ShownStrips()) {
    places.push_back(InParent(hwnd));
    ::SetWindowLongPtrA(hwnd, GWL_STYLE, ::GetWindowLongPtrA(hwnd, GWL_STYLE) & ~WS_VISIBLE);
  }
  return places;
}

std::vector<HWND> CMDIClientHook::ShownStrips() const {
  std::vector<CWnd*> windows{m_pSuperButton.get(), m_pGroupTab.get(), m_pFileTab.get()};
  if (m_pGroupTab)
    for (const auto& [key, strip] : m_pGroupTab->GetGroups()) windows.push_back(strip.get());
  std::vector<HWND> shown;
  for (CWnd* wnd : windows)
    if (wnd && wnd->GetSafeHwnd() && wnd->HasVisibleStyle()) shown.push_back(wnd->m_hWnd);
  return shown;
}

void CMDIClientHook::RepaintFrame(const std::vector<RECT>& places) {
  const HWND frame = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!frame) return;
  for (const RECT& r : places)
    ::RedrawWindow(frame, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CMDIClientHook::DeleteStrips() {
  if (m_pFileTab) {
    m_pFileTab->Terminate();
    m_pFileTab.reset();
  }
  if (m_pGroupTab) {
    m_pGroupTab->Terminate();
    m_pGroupTab.reset();
  }
  m_pSuperButton.reset();
}

// The IDE's windows are the MDI client's own children, met here in Z order. They are walked
// one by one: EnumChildWindows would also list what lies inside each of them, a server
// request per window under Wine, and nothing inside an IDE window is an IDE window.
void CMDIClientHook::ScanWindows() {
  for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
    if (!(::GetWindowLongA(hwnd, GWL_STYLE) & kFrameStyles)) continue;
    std::string caption = kit::GetWindowTextString(hwnd);
    if (!caption.empty()) m_scanned.push_back({hwnd, std::move(caption)});
  }
}

// Each tab asks for its window's document, which means finding the IDE's object of the
// window; alone, each search walks the IDE's windows, met in another order than the scan's,
// half of them on average. With every window tracked first, one pass over the IDE's windows
// tells each view hook its object, and the tabs' lookups start from it.
void CMDIClientHook::AddScanned() {
  const std::vector<Scanned> scanned = std::exchange(m_scanned, {});
  if (!m_pLink) return;
  FlushDeferred();
  for (const Scanned& window : scanned) TrackWindow(window.hwnd, window.caption);
  m_pLink->CollectWindowObjects();
  // Looked up again: a window the IDE's calls destroyed took its record with it.
  for (const Scanned& window : scanned)
    if (CWindowRecord* record = m_pLink->FindRecord(window.hwnd)) MakeTab(record);
}

void CMDIClientHook::AddWindow(HWND hwnd) {
  if (!m_pLink) return;
  FlushDeferred();
  MakeTab(TrackWindow(hwnd, kit::GetWindowTextString(hwnd)));
  m_pLink->ResyncIfLost();
}

CWindowRecord* CMDIClientHook::TrackWindow(HWND hwnd, const std::string& caption) {
  auto hook = std::make_unique<CMDIViewHook>(this);
  hook->Track(hwnd);
  m_viewHooks.push_back(std::move(hook));
  m_hookOf.emplace(hwnd, std::prev(m_viewHooks.end()));
  CWindowRecord* record = m_pLink->AddRecord(hwnd);
  record->SetCaption(caption);
  return record;
}

void CMDIClientHook::MakeTab(CWindowRecord* record) {
  if (m_pGroupTab) m_pGroupTab->Add(record);
  SyncPlaceholder();
}

void CMDIClientHook::RemoveWindow(HWND hwnd) {
  if (m_pLink) {
    CWindowRecord* record = m_pLink->FindRecord(hwnd);
    if (m_pGroupTab) m_pGroupTab->Remove(record);
    m_pLink->RemoveRecord(hwnd);
    SyncPlaceholder();
    if (m_bAdding) m_pLink->ResyncIfLost();
  }
  // A window that is only beginning to be destroyed still sends messages through its hook.
  const auto [first, last] = m_hookOf.equal_range(hwnd);
  for (auto entry = first; entry != last; ++entry) {
    m_deferred.push_back(std::move(*entry->second));
    m_viewHooks.erase(entry->second);
  }
  m_hookOf.erase(first, last);
}

void CMDIClientHook::FlushDeferred() {
  m_deferred.clear();
}

// The placeholder shares the file row with the groups' strips and would cover them: it is
// hidden as soon as there is a group, and shown again where it was laid out once the last
// group has gone, without waiting for the MDI client's next move.
void CMDIClientHook::SyncPlaceholder() {
  // While uninstalling the placeholder only waits to be destroyed.
  if (!m_bAdding || !m_pFileTab || !m_pGroupTab || !m_pFileTab->m_hWnd) return;
  if (m_pGroupTab->GetGroupCount() > 0) {
    m_pFileTab->ShowWindow(SW_HIDE);
  } else if (m_bLaidOut) {
    // Hidden, it stayed where it was when the row only moved.
    const RECT row = FileRow();
    if (const RECT r = InParent(m_pFileTab->m_hWnd); !::EqualRect(&r, &row))
      m_pFileTab->SetWindowPos(nullptr, row.left, row.top, row.right - row.left, row.bottom - row.top,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    m_pFileTab->ShowWindow(SW_SHOWNA);
  }
}

RECT CMDIClientHook::FileRow() const {
  if (!m_bLaidOut || !m_hWnd) {
    RECT r{};
    if (!m_pFileTab || !m_pFileTab->m_hWnd) return r;
    ::GetWindowRect(m_pFileTab->m_hWnd, &r);
    ::MapWindowPoints(nullptr, ::GetParent(m_pFileTab->m_hWnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  const RECT mdi = InParent(m_hWnd);
  const int strip = StripSize();
  const int top = m_fileLook.flipped ? mdi.top - strip : mdi.bottom;
  return RECT{mdi.left, top, mdi.right, top + strip};
}

HWND CMDIClientHook::FrameWindow() const {
  return m_hWnd ? ::GetParent(m_hWnd) : nullptr;
}

CIdeTabStrip* CMDIClientHook::GroupStrip() const {
  return m_pGroupTab.get();
}

void CMDIClientHook::ForEachFileStrip(const std::function<void(CFileTab&)>& visit, Placeholder placeholder) {
  if (m_pGroupTab) {
    for (const auto& [key, strip] : m_pGroupTab->GetGroups()) visit(*strip);
    // Spares take every option too, so that a group made later looks as the others do.
    for (const auto& strip : m_pGroupTab->GetSpareStrips()) visit(*strip);
  }
  if (placeholder == Placeholder::Include && m_pFileTab) visit(*m_pFileTab);
}

void CMDIClientHook::LayoutStrips(WINDOWPOS* pos) {
  ShowStripsSteppedAside();
  const int strip = StripSize();
  const int x = pos->x, y = pos->y, cx = pos->cx, cy = pos->cy;
  const UINT shown = (pos->flags & ~SWP_NOZORDER) | SWP_SHOWWINDOW;
  const int fileLeft = m_groupLook.flipped ? x : x + strip;
  const int fileTop = m_fileLook.flipped ? y : y + cy - strip;
  const int sideLeft = m_groupLook.flipped ? x + cx - strip : x;
  m_bLaidOut = TRUE;
  RememberFrameArea(*pos);
  m_move = ProposedMove(*pos, strip);
  FindStripsOnTop();

  if (m_pFileTab) {
    if (m_pGroupTab && m_pGroupTab->GetGroupCount() > 0) {
      m_pFileTab->ShowWindow(SW_HIDE);
      // Hidden, it needs only a new size (so that it lays out as a shown strip would): it
      // takes the row's place when it shows again.
      const RECT r = m_pFileTab->GetWindowRect();
      if (r.right - r.left != cx - strip || r.bottom - r.top != strip)
        m_pFileTab->SetWindowPos(nullptr, fileLeft, fileTop, cx - strip, strip,
                                 (pos->flags & ~SWP_SHOWWINDOW) | SWP_NOZORDER);
    } else {
      PlaceShown(*m_pFileTab, RECT{fileLeft, fileTop, fileLeft + cx - strip, fileTop + strip}, shown);
    }
  }
  if (m_pGroupTab) {
    m_pGroupTab->PositionFileStrips(*pos);
    const int top = m_fileLook.flipped ? y + strip : y;
    PlaceShown(*m_pGroupTab, RECT{sideLeft, top, sideLeft + strip, top + cy - strip}, shown);
  }
  if (m_pSuperButton) {
    // Drawn afresh where it goes: the pixels a move carries along came out blank under Wine.
    const int top = m_fileLook.flipped ? y : y + cy - strip;
    PlaceShown(*m_pSuperButton, RECT{sideLeft, top, sideLeft + strip, top + strip}, shown | SWP_NOCOPYBITS);
  }
  if (m_move.repaintsWindows) PrimeNextMoveLater();
  m_move = {};
  if (!m_groupLook.flipped) pos->x += strip;
  if (m_fileLook.flipped) pos->y += strip;
  pos->cx -= strip;
  pos->cy -= strip;
}

// Only a place given whole is kept; a move or a size alone leaves the rest unknown.
void CMDIClientHook::RememberFrameArea(const WINDOWPOS& pos) {
  const UINT kept = pos.flags & (SWP_NOMOVE | SWP_NOSIZE);
  if (kept == (SWP_NOMOVE | SWP_NOSIZE)) return;
  m_bAreaKnown = kept == 0;
  m_frameArea = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
}

// The frame's own layout places every bar it has again (and repaints some); a docking
// change moves only the MDI client within the same place, which this hook then shares out.
void CMDIClientHook::LayOutAgain() {
  const HWND frame = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!m_bAreaKnown || !frame || ::IsIconic(frame)) {
    RelayoutMainFrame();
    return;
  }
  const RECT& a = m_frameArea;
  ::SetWindowPos(m_hWnd, nullptr, a.left, a.top, a.right - a.left, a.bottom - a.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  PaintUncovered(frame);
}

// What the moves uncovered of the frame and the strips is drawn now rather than from the
// message loop, a round trip less for each window to paint. The IDE's windows are left to
// the loop: their picture moved with the MDI client.
void CMDIClientHook::PaintUncovered(HWND frame) {
  ::RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
  for (HWND hwnd : ShownStrips()) ::RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

CMDIClientHook::MdiMove CMDIClientHook::ProposedMove(const WINDOWPOS& pos, int strip) const {
  MdiMove move;
  if (pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) return move;
  move.from = InParent(m_hWnd);
  const int left = m_groupLook.flipped ? pos.x : pos.x + strip;
  const int top = m_fileLook.flipped ? pos.y + strip : pos.y;
  move.to = RECT{left, top, left + pos.cx - strip, top + pos.cy - strip};
  // Only a shown MDI client's move at the same size carries every pixel of it along.
  const bool moves = CWnd::HasVisibleStyle(m_hWnd) && !::EqualRect(&move.to, &move.from);
  const bool sameSize = move.to.right - move.to.left == move.from.right - move.from.left &&
                        move.to.bottom - move.to.top == move.from.bottom - move.from.top;
  move.carriesPicture = moves && sameSize;
  move.repaintsWindows = moves && !sameSize;
  return move;
}

// Raising a strip costs about half a millisecond under Wine even when nothing changes, so a
// shown strip among the topmost few siblings above the MDI client is left where it is. Only
// a few are looked at: every hidden file strip may lie between them and the MDI client.
// Each look is a server request, so what was found is kept: only the MDI client's own Z
// order change puts it over a strip. Other siblings moving keep the two in order, strips are
// raised only by this layout, and a strip made since was made over every sibling.
void CMDIClientHook::FindStripsOnTop() {
  if (m_bOnTopKnown) return;
  constexpr size_t kLooked = 8;
  m_onTop.clear();
  for (HWND w = ::GetWindow(m_hWnd, GW_HWNDFIRST); w && w != m_hWnd && m_onTop.size() < kLooked;
       w = ::GetWindow(w, GW_HWNDNEXT))
    m_onTop.push_back(w);
  m_bOnTopKnown = TRUE;
}

RECT CMDIClientHook::InParent(HWND hwnd) const {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void CMDIClientHook::PlaceShown(CWnd& wnd, const RECT& to, UINT flags) {
  wnd.SetWindowPos(HWND_TOP, to.left, to.top, to.right - to.left, to.bottom - to.top,
                   ShownStripFlags(wnd.m_hWnd, to, flags));
}

// A strip whose new place lies over the MDI client's present one would keep that part of
// the MDI client from moving with it, and every IDE window under it would repaint (a second
// with a thousand windows): a shown strip moving there, or a hidden one shown there before
// the MDI client has moved away (the first layout after a connection). Either is placed
// hidden, without repainting, while the MDI client moves and shown right after; a shown
// strip's old place is covered by the MDI client's moved picture.
UINT CMDIClientHook::ShownStripFlags(HWND strip, const RECT& to, UINT flags) {
  const bool visible = CWnd::HasVisibleStyle(strip);
  // A strip left hidden is raised once it shows and is laid out again.
  if (!visible && !(flags & SWP_SHOWWINDOW)) return flags | SWP_NOZORDER;
  if (std::find(m_onTop.begin(), m_onTop.end(), strip) != m_onTop.end())
    flags |= SWP_NOZORDER;
  else
    m_onTop.push_back(strip);  // raised by the caller
  RECT over{}, inside{};
  if (!visible) {
    const bool moves = m_move.carriesPicture || m_move.repaintsWindows;
    if (!moves || !::IntersectRect(&over, &to, &m_move.from)) return flags;
    m_steppedAside.push_back(strip);
    return (flags & ~SWP_SHOWWINDOW) | SWP_NOREDRAW;
  }
  if (!m_move.carriesPicture) return flags;
  const RECT from = InParent(strip);
  if (!::IntersectRect(&over, &to, &m_move.from)) return flags;
  ::IntersectRect(&inside, &from, &m_move.to);
  if (!::EqualRect(&inside, &from)) return flags;
  const HWND focus = ::GetFocus();
  if (focus && (focus == strip || ::IsChild(strip, focus))) return flags;
  m_steppedAside.push_back(strip);
  return (flags & ~SWP_SHOWWINDOW) | SWP_HIDEWINDOW | SWP_NOREDRAW;
}

void CMDIClientHook::ShowStripsSteppedAside() {
  for (HWND hwnd : std::exchange(m_steppedAside, {})) {
    if (!::IsWindow(hwnd)) continue;
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown again, a strip is wholly to repaint: it draws its buttons with it now, where
    // each would paint on its own from the message loop, a round trip or three each.
    if (auto* strip = dynamic_cast<CFolderTabCtrl*>(CWnd::FromHandle(hwnd))) strip->PaintNow();
  }
}

// A timer's message comes only when no window is left to paint, so the windows the new place
// repaints have painted when it fires; another new place meanwhile starts it again.
void CMDIClientHook::PrimeNextMoveLater() {
  ::SetTimer(m_hWnd, PrimeTimerId(), USER_TIMER_MINIMUM, nullptr);
}

void CMDIClientHook::CancelPrime() {
  if (m_hWnd) ::KillTimer(m_hWnd, PrimeTimerId());
}

// The frame keeps its size and the strips their places: they are left out of the layout.
void CMDIClientHook::PrimeNextMove() {
  CancelPrime();
  if (!m_bAdding) return;
  m_bPriming = TRUE;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_bPriming = FALSE;
}

LRESULT CMDIClientHook::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == PrimeTimerId()) {
    PrimeNextMove();
    return 0;
  }
  // Before the MDI client takes its new place, so that place already leaves room.
  if (msg == WM_WINDOWPOSCHANGING && !m_bPriming) LayoutStrips(reinterpret_cast<WINDOWPOS*>(lp));
  LRESULT result = CSubclassWnd::WindowProc(msg, wp, lp);
  switch (msg) {
    case WM_WINDOWPOSCHANGED:
      if (!(reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_NOZORDER)) m_bOnTopKnown = FALSE;
      ShowStripsSteppedAside();
      break;
    case WM_DESTROY:
      FlushDeferred();
      break;
    case WM_PARENTNOTIFY:
      if (LOWORD(wp) == WM_CREATE) AddWindow(reinterpret_cast<HWND>(lp));
      if (LOWORD(wp) == WM_DESTROY) RemoveWindow(reinterpret_cast<HWND>(lp));
      break;
    default:
      break;
  }
  return result;
}
