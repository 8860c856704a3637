/*
 * Hosts a child workspace window in a popup frame, with plain child windows as its views, and
 * answers the WM_IDEHOST_ queries from the list of views and the active index. Create has to run
 * before AddView, because the views are children of the workspace window. Parent notifications
 * keep the list and the index in step when a view is destroyed.
 */
#include "FakeWorkspace.h"

#include <algorithm>

#include "ide/WorkspaceMessages.h"
#include "support/Sandbox.h"

// Destroying the frame takes the workspace and view windows with it while their CWnd objects still
// exist; only then are the objects deleted.
FakeWorkspace::~FakeWorkspace() {
  if (frame.m_hWnd) frame.DestroyWindow();
  for (CWnd* v : owned) delete v;
}

bool FakeWorkspace::Create(int width, int height, bool activate) {
  std::string frameClass =
      CWnd::RegisterWndClass(0, ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)),
                             reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  if (!frame.CreateEx(0, frameClass.c_str(), "Workspace frame", WS_POPUP,
                      RECT{50, 50, 50 + width + 20, 50 + height + 20}, nullptr, 0))
    return false;
  std::string cls = CWnd::RegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (!CreateEx(0, cls.c_str(), "Workspace", WS_CHILD | WS_VISIBLE, RECT{10, 10, 10 + width, 10 + height},
                frame.m_hWnd, 1))
    return false;
  // Under Wine giving up the active window costs seconds: only tests of real input take it.
  if (activate) {
    ::ShowWindow(frame.m_hWnd, SW_SHOW);
    ::SetForegroundWindow(frame.m_hWnd);
  } else {
    ::ShowWindow(frame.m_hWnd, SW_SHOWNA);
  }
  return true;
}

HWND FakeWorkspace::AddView(const std::string& caption) {
  std::string cls = CWnd::RegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  RECT client = GetClientRect();
  auto* view = new CWnd;
  owned.push_back(view);
  // Created without WS_VISIBLE, so a view stays hidden until Activate shows it. The first view
  // gets child ID 100.
  view->CreateEx(0, cls.c_str(), caption.c_str(), WS_CHILD, RECT{2, 2, client.right - 3, client.bottom - 26},
                 m_hWnd, 100 + views.size());
  views.push_back(view->m_hWnd);
  if (active == -1) Activate(0);
  return view->m_hWnd;
}

void FakeWorkspace::Activate(int index) {
  active = index;
  for (size_t i = 0; i < views.size(); ++i)
    ::ShowWindow(views[i], static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
}

LRESULT FakeWorkspace::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_IDEHOST_GETVIEWS: {
      auto* out = reinterpret_cast<HWND*>(lp);
      // wp is the capacity of the array and a null lp asks only for the count. The result is the
      // full count even when fewer fit: 5 views with wp 3 copy 3 and return 5.
      for (size_t i = 0; out && i < views.size() && i < wp; ++i) out[i] = views[i];
      return static_cast<LRESULT>(views.size());
    }
    case WM_IDEHOST_GETACTIVEVIEW:
      return active;
    case WM_PARENTNOTIFY: {
      HWND child = reinterpret_cast<HWND>(lp);
      if (LOWORD(wp) == WM_CREATE) created.push_back(child);
      if (LOWORD(wp) == WM_DESTROY) {
        destroyed.push_back(child);
        auto it = std::find(views.begin(), views.end(), child);
        if (it != views.end()) {
          int index = static_cast<int>(it - views.begin());
          views.erase(it);
          // Removing a view before the active one shifts the index so it still means the same
          // view: active 2 becomes 1 when view 0 goes.
          if (views.empty())
            active = -1;
          else if (active >= index && active > 0)
            --active;
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
      if ((wp == VK_NEXT || wp == VK_PRIOR) && (::GetKeyState(VK_CONTROL) & 0x8000) && !views.empty()) {
        int n = static_cast<int>(views.size());
        ++keySwitches;
        // Adding n - 1 steps back without going negative: with 3 views, Ctrl+Page Up from 0 gives
        // (0 + 2) % 3 = 2.
        Activate((active + (wp == VK_NEXT ? 1 : n - 1)) % n);
        return 0;
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(msg, wp, lp);
}

// Repeats WM_SIZE with the current client size, so layout code runs without a real resize, then
// pumps messages before returning.
void SendSize(HWND hwnd) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  ::SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
  testing_support::PumpMessages();
}
