/*
 * Hosts a stack of view windows of which one is visible, with a painted row of tabs below them.
 * Creation builds the views, and clicks on tabs and the view keys both end in SetActiveIndex,
 * which shows one view and hides the rest. Painting and hit testing share TabRect, so what is
 * drawn is what can be clicked. The handle list drives tabs, sizing and the query messages, and it
 * shrinks when a view window is destroyed.
 */
#include "host/WorkspaceWnd.h"

#include <windowsx.h>

#include <algorithm>

#include "host/IdeHost.h"
#include "host/WorkspaceView.h"
#include "ide/WorkspaceMessages.h"
#include "kit/Handles.h"
#include "kit/Module.h"

namespace host {
namespace {
constexpr int kTabHeight = 22;
constexpr int kMaxTabWidth = 86;
const char* const kViewNames[] = {"FileView", "ClassView", "ResourceView", "Data View"};
}  // namespace

CWorkspaceWnd::CWorkspaceWnd(CIdeHost& host) : host_(host) {}

CWorkspaceWnd::~CWorkspaceWnd() {
  DestroyWindow();  // the views go with it, before their objects
}

BOOL CWorkspaceWnd::Create(HWND parent, UINT id) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWorkspaceClass;
  if (!RegisterClassOnce(wc)) return FALSE;
  return CreateEx(0, kWorkspaceClass, "Workspace", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP,
                  RECT{0, 0, 200, 400}, parent, id);
}

LRESULT CWorkspaceWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate();
    case WM_SIZE:
      OnSize(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_KEYDOWN:
      if (OnViewKey(UINT(wp))) return 0;
      return DefWindowProc(msg, wp, lp);
    case WM_PARENTNOTIFY:
      OnParentNotify(wp, lp);
      return 0;
    case WM_IDEHOST_GETVIEWS:
      return OnGetViews(wp, lp);
    case WM_IDEHOST_GETACTIVEVIEW:
      return active_;
    default:
      return DefWindowProc(msg, wp, lp);
  }
}

LRESULT CWorkspaceWnd::OnCreate() {
  RECT rc = GetClientRect();
  // A view that cannot be created is skipped, so the handles and objects are added in step. Later
  // a destroyed view leaves views_ but its object stays in viewObjects_, so the two must not be
  // assumed to share indexes after that.
  for (const char* name : kViewNames) {
    auto view = std::make_unique<CWorkspaceView>(host_);
    if (!view->Create(m_hWnd, name, rc)) continue;
    views_.push_back(view->m_hWnd);
    viewObjects_.push_back(std::move(view));
  }
  if (!views_.empty()) viewObjects_[0]->SetLines({"(no workspace)"}, {});
  SetActiveIndex(views_.empty() ? -1 : 0);
  return 0;
}

RECT CWorkspaceWnd::TabRect(int index) const {
  RECT rc = GetClientRect();
  // At least 1, so the division below is defined with no views. With four views, a client width of
  // 300 gives tabs of (300 - 4) / 4 = 74 and puts tab 1 at x 76 to 150; a width of 400 would give
  // 99 and is capped at 86.
  const int count = std::max<int>(1, static_cast<int>(views_.size()));
  const int width = std::min<int>(kMaxTabWidth, (rc.right - 4) / count);
  const int left = 2 + index * width;
  return RECT{left, rc.bottom - kTabHeight, left + width, rc.bottom - 1};
}

void CWorkspaceWnd::OnSize(int cx, int cy) {
  // The views leave 24 pixels for the tab band, so a height of 400 gives them 376. The clamp keeps
  // a very low window from producing a negative height. Hidden views are sized too, so switching
  // needs no new layout.
  for (HWND v : views_) ::MoveWindow(v, 0, 0, cx, std::max(0, cy - kTabHeight - 2), TRUE);
  Invalidate();
}

void CWorkspaceWnd::SetActiveIndex(int index) {
  // -1 is accepted and hides every view; other values outside the list are ignored and leave the
  // current view alone.
  if (index < -1 || index >= static_cast<int>(views_.size())) return;
  active_ = index;
  for (int i = 0; i < static_cast<int>(views_.size()); ++i)
    ::ShowWindow(views_[i], i == active_ ? SW_SHOWNA : SW_HIDE);
  if (m_hWnd) {
    RECT rc = GetClientRect();
    // Just the tab band needs repainting here, with the same height as the band OnPaint fills.
    rc.top = rc.bottom - kTabHeight - 2;
    InvalidateRect(&rc);
  }
}

BOOL CWorkspaceWnd::OnViewKey(UINT vk) {
  if ((vk != VK_NEXT && vk != VK_PRIOR) || !(::GetKeyState(VK_CONTROL) & 0x8000) || views_.empty())
    return FALSE;
  const int n = static_cast<int>(views_.size());
  // With no active view the step starts from 0. The switch wraps round: with four views, Page Down
  // from 3 gives 4 % 4 = 0, and Page Up from 0 gives (0 + 3) % 4 = 3. Adding n - 1 instead of
  // subtracting 1 keeps the left side of % from going negative.
  const int from = active_ < 0 ? 0 : active_;
  SetActiveIndex(vk == VK_NEXT ? (from + 1) % n : (from + n - 1) % n);
  return TRUE;
}

void CWorkspaceWnd::OnPaint() {
  kit::PaintDC dc(m_hWnd);
  RECT rc = GetClientRect();
  RECT band{rc.left, rc.bottom - kTabHeight - 2, rc.right, rc.bottom};
  ::FillRect(dc.get(), &band, ::GetSysColorBrush(COLOR_BTNFACE));
  kit::SelectObjectGuard font(dc.get(), ::GetStockObject(ANSI_VAR_FONT));
  ::SetBkMode(dc.get(), TRANSPARENT);
  for (int i = 0; i < static_cast<int>(views_.size()); ++i) {
    RECT tab = TabRect(i);
    if (i == active_) {
      ::FillRect(dc.get(), &tab, ::GetSysColorBrush(COLOR_WINDOW));
      ::DrawEdge(dc.get(), &tab, EDGE_RAISED, BF_LEFT | BF_RIGHT | BF_BOTTOM);
    } else {
      ::DrawEdge(dc.get(), &tab, BDR_RAISEDINNER, BF_LEFT | BF_RIGHT | BF_BOTTOM);
    }
    // The tab label is the view window's own caption, cut to fit this buffer.
    char text[64] = {};
    ::GetWindowTextA(views_[i], text, sizeof(text));
    ::DrawTextA(dc.get(), text, -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
}

void CWorkspaceWnd::OnLButtonDown(int x, int y) {
  ::SetFocus(m_hWnd);
  const POINT pt{x, y};
  for (int i = 0; i < static_cast<int>(views_.size()); ++i) {
    RECT tab = TabRect(i);
    if (::PtInRect(&tab, pt)) {
      SetActiveIndex(i);
      return;
    }
  }
}

LRESULT CWorkspaceWnd::OnGetViews(WPARAM capacity, LPARAM out) const {
  auto* handles = reinterpret_cast<HWND*>(out);
  if (handles)
    for (size_t i = 0; i < views_.size() && i < capacity; ++i) handles[i] = views_[i];
  // Returns the full count even when fewer handles fit, so a caller can ask with a null array
  // first and then size its buffer.
  return static_cast<LRESULT>(views_.size());
}

void CWorkspaceWnd::OnParentNotify(WPARAM wp, LPARAM lp) {
  if (LOWORD(wp) != WM_DESTROY) return;
  // A view destroyed by someone else leaves the list; the active index stays valid.
  auto it = std::find(views_.begin(), views_.end(), reinterpret_cast<HWND>(lp));
  if (it == views_.end()) return;
  const int index = static_cast<int>(it - views_.begin());
  views_.erase(it);
  // Keeps active_ on the same view when an earlier one goes: with four views and active 2, losing
  // view 0 makes it 1. If the active view was last, the index moves to the new last one, and
  // losing the sole view gives -1.
  if (active_ >= static_cast<int>(views_.size()))
    active_ = static_cast<int>(views_.size()) - 1;
  else if (index < active_)
    --active_;
}

void CWorkspaceWnd::SetFiles(const std::string& folder, const std::vector<std::string>& files) {
  if (viewObjects_.empty()) return;
  // The heading row is paired with an empty path, which keeps both lists parallel and makes a
  // double click on it do nothing. Files show their name after the last backslash, while the full
  // string is kept for opening.
  std::vector<std::string> lines{"Workspace '" + folder + "'"};
  std::vector<std::string> paths{""};
  for (const auto& f : files) {
    const auto slash = f.find_last_of('\\');
    lines.push_back("    " + (slash == std::string::npos ? f : f.substr(slash + 1)));
    paths.push_back(f);
  }
  viewObjects_[0]->SetLines(std::move(lines), std::move(paths));
}

}  // namespace host
