/*
 * Runs the tab strip in the workspace window: one tab per IDE view, in the workspace's order, then
 * one for the package's page. The workspace decides what exists and what is active: GetViews and
 * GetActiveIndex ask it by message, RebuildTabs remakes the tabs, and a timer lets SyncWithIde
 * follow changes made elsewhere. A click goes the other way, through ClickItem and OnSelChanged,
 * which steps the IDE to the view by keystrokes. OnResized sets the widths, and Paint draws from
 * the rectangles LayoutItems left.
 */
#include "package/WorkspaceTabCtrl.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "ide/WorkspaceMessages.h"
#include "kit/Input.h"
#include "kit/Module.h"
#include "kit/Strings.h"
#include "package/PackageModule.h"

namespace {

// Bitmap pixels of this colour become transparent when LoadImages adds them.
constexpr COLORREF kMaskColour = RGB(192, 192, 192);
// The page sits inside the workspace window's client area, above the tab band.
constexpr int kPageLeft = 2, kPageTop = 2, kPageRight = 3, kPageBottom = 26;

kit::unique_hpen SysPen(int colour) {
  return kit::unique_hpen(::CreatePen(PS_SOLID, 1, ::GetSysColor(colour)));
}

}  // namespace

CWorkspaceTabCtrl::CWorkspaceTabCtrl() = default;

CWorkspaceTabCtrl::~CWorkspaceTabCtrl() {
  // Called here, while the strip is still whole, so that its own WM_DESTROY handling runs; it does
  // nothing if the workspace has already destroyed the window.
  DestroyWindow();
}

BOOL CWorkspaceTabCtrl::Create(HWND parent) {
  if (!RegisterWorkspaceClass(kClassName)) return FALSE;
  RECT client{};
  ::GetClientRect(parent, &client);
  if (!CreateEx(WS_EX_NOPARENTNOTIFY, kClassName, "", WS_CHILD | WS_VISIBLE, client, parent, 0)) return FALSE;
  LoadImages();
  m_timer = SetTimer(kTimerId, kTimerPeriod);
  return TRUE;
}

void CWorkspaceTabCtrl::LoadImages() {
  m_images.reset(::ImageList_Create(16, 16, ILC_MASK | ILC_COLOR4, kBitmapCount, kBitmapCount));
  if (!m_images) return;
  // The package's own module; a program that links the library directly has them itself.
  HINSTANCE module = package::PackageInstance() ? package::PackageInstance() : kit::ResourceModule();
  for (int id = kFirstBitmap; id < kFirstBitmap + kBitmapCount; ++id) {
    kit::unique_hbitmap bitmap(::LoadBitmapA(module, MAKEINTRESOURCEA(id)));
    if (bitmap) ::ImageList_AddMasked(m_images.get(), bitmap.get(), kMaskColour);
  }
}

LRESULT CWorkspaceTabCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      return OnPaint();
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_LBUTTONDOWN:
      return OnLButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    case WM_TIMER:
      OnTimer(wp);
      return CWnd::WindowProc(msg, wp, lp);
    case WM_DESTROY:
      OnDestroy();
      return CWnd::WindowProc(msg, wp, lp);
    case WM_WORKSPACE_VIEWCREATED:
      return OnViewCreated();
    case WM_WORKSPACE_VIEWDESTROYED:
      return OnViewDestroyed();
    case WM_WORKSPACE_RESIZED:
      return OnResized();
    case WM_GETOBJECT:
    case WM_NCDESTROY:
      if (LRESULT result = 0; m_access.OnMessage(msg, wp, lp, &result)) return result;
      return CWnd::WindowProc(msg, wp, lp);
    default:
      return CWnd::WindowProc(msg, wp, lp);
  }
}

int CWorkspaceTabCtrl::AddItem(int image, const std::string& text) {
  m_tabs.push_back(std::make_unique<CWorkspaceTabItem>(image, text));
  // Laid out before the event, so a listener that asks back finds the new tab in its place.
  LayoutItems();
  m_access.Notify(EVENT_OBJECT_CREATE, GetItemCount() - 1);
  return GetItemCount() - 1;
}

void CWorkspaceTabCtrl::RemoveAllItems() {
  const int count = GetItemCount();
  // The tabs go before the events are sent, so a listener asking back finds none. m_selected keeps
  // its old value and may name no tab until the next SetCurSel; GetItem then gives null.
  m_tabs.clear();
  for (int i = count - 1; i >= 0; --i) m_access.Notify(EVENT_OBJECT_DESTROY, i);
}

CWorkspaceTabItem* CWorkspaceTabCtrl::GetItem(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return m_tabs[static_cast<size_t>(index)].get();
}

std::string CWorkspaceTabCtrl::GetItemText(int index) const {
  CWorkspaceTabItem* item = GetItem(index);
  return item ? item->m_text : std::string();
}

void CWorkspaceTabCtrl::InvalidateItem(int index, BOOL erase) {
  if (CWorkspaceTabItem* item = GetItem(index)) InvalidateRect(&item->m_rect, erase);
}

int CWorkspaceTabCtrl::SetCurSel(int index) {
  if (index < 0 || index >= GetItemCount()) return -1;
  if (index == m_selected) return index;
  if (m_selected < GetItemCount()) InvalidateItem(m_selected, TRUE);
  InvalidateItem(index, TRUE);
  m_selected = index;
  m_access.Notify(EVENT_OBJECT_SELECTION, index);
  return index;
}

int CWorkspaceTabCtrl::HitTest(int x, int y) const {
  POINT pt{x, y};
  if (!::PtInRect(&m_band, pt)) return -1;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (::PtInRect(&m_tabs[static_cast<size_t>(i)]->m_rect, pt)) return i;
  }
  return -1;
}

void CWorkspaceTabCtrl::SetTabsRect(const RECT& client) {
  m_band =
      RECT{client.left + kBandInset, client.bottom - kBandHeight, client.right - kBandInset, client.bottom};
}

int CWorkspaceTabCtrl::MeasureText(HDC dc, const std::string& text) const {
  RECT r{};
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

void CWorkspaceTabCtrl::LayoutItems() {
  kit::WindowDC dc(m_hWnd);
  if (!dc) return;
  kit::SelectObjectGuard font(dc.get(), ::GetStockObject(ANSI_VAR_FONT));
  auto measure = [this, &dc](const std::string& s) { return MeasureText(dc.get(), s); };
  const int iconWidth = IconWidthOf(m_images.get());
  int x = m_band.left;
  m_totalWidth = 0;
  for (auto& tab : m_tabs) {
    x += tab->Layout(measure, iconWidth, x, m_band.top, m_maximumWidth);
    // Sums the natural widths, not what Layout returned, so OnResized can tell whether the tabs
    // would overflow the band.
    m_totalWidth += tab->m_naturalWidth;
  }
}

void CWorkspaceTabCtrl::BalanceWidths() {
  // Shares the room that short tabs leave among the wide ones by raising the width cap. With an
  // average of 100 and natural widths 60, 150 and 170, slack is 40 and wide is 2, so the cap
  // becomes (200 + 40) / 2 = 120 and the tabs take 60 + 120 + 120 = 300. It reads the widths of
  // one layout and needs another to apply the cap.
  int slack = 0, wide = 0;
  for (const auto& tab : m_tabs) {
    if (tab->m_naturalWidth < m_averageWidth)
      slack += m_averageWidth - tab->m_naturalWidth;
    else if (tab->m_naturalWidth > m_averageWidth)
      ++wide;
  }
  if (wide > 0) m_maximumWidth = (m_averageWidth * wide + slack) / wide;
}

int CWorkspaceTabCtrl::ImageIndexOf(const std::string& caption) {
  // The position is the tab's image number, so the order must match the bitmap ids LoadImages adds
  // in ascending order: "FileView" gives 3, an unknown caption -1.
  static const char* const kCaptions[] = {"ClassView", "ResourceView", "Data View", "FileView", kPageText};
  for (int i = 0; i < static_cast<int>(std::size(kCaptions)); ++i) {
    if (caption == kCaptions[i]) return i;
  }
  return -1;
}

std::vector<HWND> CWorkspaceTabCtrl::GetViews() const {
  HWND workspace = GetParent();
  if (!workspace) return {};
  auto count = static_cast<int>(::SendMessageA(workspace, WM_IDEHOST_GETVIEWS, 0, 0));
  if (count <= 0) return {};
  std::vector<HWND> views(static_cast<size_t>(count));
  // The list may change between the two calls: keep only what the second one filled.
  auto filled = static_cast<int>(
      ::SendMessageA(workspace, WM_IDEHOST_GETVIEWS, views.size(), reinterpret_cast<LPARAM>(views.data())));
  views.resize(static_cast<size_t>(std::clamp(filled, 0, count)));
  return views;
}

int CWorkspaceTabCtrl::GetActiveIndex() const {
  HWND workspace = GetParent();
  if (!workspace) return -1;
  return static_cast<int>(::SendMessageA(workspace, WM_IDEHOST_GETACTIVEVIEW, 0, 0));
}

HWND CWorkspaceTabCtrl::GetActiveView() const {
  int index = GetActiveIndex();
  std::vector<HWND> views = GetViews();
  if (index < 0 || index >= static_cast<int>(views.size())) return nullptr;
  return views[static_cast<size_t>(index)];
}

HWND CWorkspaceTabCtrl::GetSelectedView() const {
  if (ImageIndexOf(GetItemText(m_selected)) == ImageIndexOf(kPageText)) return m_page.m_hWnd;
  return GetActiveView();
}

void CWorkspaceTabCtrl::HideView(HWND view) {
  if (view) ::SetWindowPos(view, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
}

void CWorkspaceTabCtrl::ShowView(HWND view) {
  // A null view is allowed and hides the IDE views and the page alike.
  for (HWND other : GetViews()) {
    if (other != view) HideView(other);
  }
  if (m_page.m_hWnd != view) HideView(m_page.m_hWnd);
  if (view) ::SetWindowPos(view, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CWorkspaceTabCtrl::PositionView() {
  if (!m_page.m_hWnd) return;
  RECT client{};
  ::GetClientRect(GetParent(), &client);
  // In a client area of 200 by 300 the page covers (2, 2) to (197, 274).
  m_page.MoveWindow(RECT{client.left + kPageLeft, client.top + kPageTop, client.right - kPageRight,
                         client.bottom - kPageBottom});
}

void CWorkspaceTabCtrl::SwitchIdeView(int target) {
  const int current = GetActiveIndex();
  if (current == -1 || current == target) return;
  // The IDE is moved one view at a time with Ctrl+Page Down or Ctrl+Page Up: from view 1 to view 3
  // takes two Ctrl+Page Down. The four records press Ctrl and the page key, then release them in
  // the same order.
  const WORD page = current < target ? VK_NEXT : VK_PRIOR;
  const DWORD time = ::GetTickCount();
  INPUT keys[4] = {};
  const WORD vks[4] = {VK_CONTROL, page, VK_CONTROL, page};
  const DWORD flags[4] = {0, 0, KEYEVENTF_KEYUP, KEYEVENTF_KEYUP};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = vks[i];
    keys[i].ki.dwFlags = flags[i];
    keys[i].ki.time = time;
  }
  HWND workspace = GetParent();
  for (int n = std::abs(current - target); n > 0; --n) {
    ::SetFocus(workspace);
    kit::SendInputRecords(static_cast<UINT>(std::size(keys)), keys, sizeof(INPUT));
  }
}

void CWorkspaceTabCtrl::OnSelChanged(int oldIndex, int newIndex) {
  const bool fromPage = GetItemText(oldIndex) == kPageText;
  const bool toPage = GetItemText(newIndex) == kPageText;
  if (!toPage) {
    HideView(m_page.m_hWnd);
    SwitchIdeView(newIndex);  // tabs follow the workspace's view order, the page last
  } else {
    PositionView();
  }
  // Between two IDE views the workspace does its own showing and hiding; help is needed just when
  // the page comes or goes. GetSelectedView reads m_selected, so ClickItem must call SetCurSel
  // first.
  if (fromPage || toPage) ShowView(GetSelectedView());
}

void CWorkspaceTabCtrl::RebuildTabs() {
  RemoveAllItems();
  std::vector<HWND> views = GetViews();
  for (int i = 0; i < static_cast<int>(views.size()); ++i) {
    std::string caption = kit::GetWindowTextString(views[static_cast<size_t>(i)]);
    AddItem(ImageIndexOf(caption), caption);
    // Selected right after its tab is added, since SetCurSel refuses an index that has no tab yet.
    if (GetActiveIndex() == i) SetCurSel(i);
  }
  AddItem(ImageIndexOf(kPageText), kPageText);
  if (views.empty()) SetCurSel(0);
  // The new number of tabs changes the average width; the posted message redoes the widths after
  // the caller has finished.
  PostMessage(WM_WORKSPACE_RESIZED, 0, 0);
}

void CWorkspaceTabCtrl::SyncWithIde() {
  if (GetItemCount() <= 1) return;
  const int active = GetActiveIndex();
  // Compared with the last index seen, not with m_selected: while the user has the package's page
  // selected, the IDE's active view stays the same and the page must stay up. Once the IDE changes
  // view, that view replaces the page.
  if (active == m_lastSeen) return;
  m_lastSeen = active;
  ShowView(GetActiveView());
  SetCurSel(active);
}

LRESULT CWorkspaceTabCtrl::OnLButtonDown(int x, int y) {
  ClickItem(HitTest(x, y));
  return 0;
}

void CWorkspaceTabCtrl::ClickItem(int index) {
  if (index < 0 || index >= GetItemCount() || index == m_selected) return;
  const int old = m_selected;
  SetCurSel(index);
  OnSelChanged(old, index);
}

LRESULT CWorkspaceTabCtrl::OnTimer(WPARAM id) {
  if (m_timer != 0 && id == m_timer) SyncWithIde();
  return 0;
}

LRESULT CWorkspaceTabCtrl::OnDestroy() {
  // The page is a child of the workspace, not of the strip, so it would not go with the strip's
  // window.
  if (m_page.m_hWnd) m_page.DestroyWindow();
  if (m_timer) KillTimer(m_timer);
  m_timer = 0;
  // Forgotten so that a strip created again takes the first active view it sees as a change.
  m_lastSeen = -1;
  RemoveAllItems();
  return 0;
}

LRESULT CWorkspaceTabCtrl::OnViewCreated() {
  RebuildTabs();
  ShowView(GetActiveView());
  Invalidate(TRUE);
  return 0;
}

LRESULT CWorkspaceTabCtrl::OnViewDestroyed() {
  RebuildTabs();
  if (GetItemCount() == 1) {
    ShowView(m_page.m_hWnd);
    Invalidate(TRUE);
  }
  return 0;
}

LRESULT CWorkspaceTabCtrl::OnResized() {
  HWND workspace = GetParent();
  RECT client{};
  ::GetClientRect(workspace, &client);
  MoveWindow(client, TRUE);
  // A page that cannot be created is tried again at the next resize, without a second tab.
  if (!m_page.m_hWnd && m_page.Create(client, workspace)) {
    m_page.SetWindowText(kPageText);
    PositionView();
    AddItem(ImageIndexOf(kPageText), kPageText);
    SetCurSel(0);
    Invalidate(TRUE);
  }
  PositionView();
  SetTabsRect(GetClientRect());
  // Also keeps the division below from dividing by zero.
  if (m_tabs.empty()) return 0;
  const int bandWidth = m_band.right - m_band.left;
  m_averageWidth = bandWidth / GetItemCount();
  // The first pass lets a tab be as wide as the whole band. Just when the natural widths fill the
  // band is a tighter cap worked out and the layout repeated.
  m_maximumWidth = bandWidth;
  LayoutItems();
  if (m_totalWidth >= bandWidth) {
    BalanceWidths();
    LayoutItems();
  }
  if (GetItemCount() == 1) {
    ShowView(m_page.m_hWnd);
    SetCurSel(0);
    Invalidate(TRUE);
  }
  return 0;
}

LRESULT CWorkspaceTabCtrl::OnPaint() {
  kit::PaintDC dc(m_hWnd);
  Paint(dc.get());
  return 0;
}

void CWorkspaceTabCtrl::Paint(HDC dc) {
  const RECT client = GetClientRect();
  if (client.bottom - client.top < kBandHeight) return;
  // Taken from the current client area, because a paint may come before the posted resize has been
  // handled.
  SetTabsRect(client);
  const int L = client.left, T = client.top, R = client.right, B = client.bottom;
  const int Y = m_band.top;
  RECT band{L, Y + 1, R, B};
  ::FillRect(dc, &band, ::GetSysColorBrush(COLOR_BTNFACE));

  kit::unique_hpen highlight = SysPen(COLOR_BTNHIGHLIGHT), face = SysPen(COLOR_BTNFACE),
                   shadow = SysPen(COLOR_BTNSHADOW);
  kit::unique_hpen black(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
  DrawPolyline(dc, highlight.get(), {{L, Y}, {L, T}, {R - 1, T}});
  DrawPolyline(dc, highlight.get(), {{R - 4, T + 2}, {R - 4, Y - 2}, {L + 1, Y - 2}});
  DrawPolyline(dc, face.get(),
               {{L + 1, Y - 1}, {L + 1, T + 1}, {R - 3, T + 1}, {R - 3, Y - 1}, {L + 1, Y - 1}});
  DrawPolyline(dc, face.get(), {{L + 3, Y - 3}, {R - 5, Y - 3}, {R - 5, T + 2}});
  DrawPolyline(dc, shadow.get(), {{L + 2, Y - 3}, {L + 2, T + 2}, {R - 4, T + 2}});
  DrawPolyline(dc, shadow.get(), {{R - 2, T + 1}, {R - 2, Y}, {L, Y}});
  DrawPolyline(dc, black.get(), {{L + 3, Y - 4}, {L + 3, T + 3}, {R - 5, T + 3}});
  DrawPolyline(dc, black.get(), {{R - 1, T}, {R - 1, Y + 1}, {L - 1, Y + 1}});

  const CWorkspaceTabItem* selected = GetItem(m_selected);
  for (const auto& tab : m_tabs) {
    // The selected tab is left for last, so it lies over its neighbours where they touch.
    if (tab.get() != selected) tab->Draw(dc, m_images.get());
  }
  if (!selected) return;
  selected->Draw(dc, m_images.get());
  // Join the selected tab to the frame: the band's top line stops at its edges.
  const RECT& s = selected->m_rect;
  // With the band from 4 to 196 and the tab from 60 to 110, the shadow line runs from 109 to 196
  // and from 4 to 60, leaving a gap under the frame. A tab at the band's left edge needs no left
  // part.
  DrawPolyline(dc, shadow.get(), {{s.right - 1, Y}, {m_band.right, Y}});
  if (s.left > m_band.left) DrawPolyline(dc, shadow.get(), {{m_band.left, Y}, {s.left, Y}});
  DrawPolyline(dc, black.get(), {{s.right, Y + 1}, {m_band.right, Y + 1}});
  if (s.left > m_band.left) DrawPolyline(dc, black.get(), {{m_band.left, Y + 1}, {s.left, Y + 1}});
}
