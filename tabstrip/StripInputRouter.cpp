#include "tabstrip/StripInputRouter.h"

#include <cstring>

#include "tabstrip/FolderTabCtrl.h"

// After the kit headers: its macros would rename their members.
#include <windowsx.h>

namespace {

HHOOK g_hook = nullptr;
int g_users = 0;

// A strip of this thread: the window itself or the strip whose scroll button it is.
HWND OwnStrip(HWND hwnd) {
  for (int level = 0; hwnd && level < 2; ++level, hwnd = ::GetParent(hwnd)) {
    char name[32] = {};
    ::GetClassNameA(hwnd, name, sizeof(name));
    if (std::strcmp(name, CFolderTabCtrl::kClassName) == 0)
      return ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId() ? hwnd : nullptr;
  }
  return nullptr;
}

LRESULT CALLBACK GetMessageProc(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp == PM_REMOVE) {
    MSG* msg = reinterpret_cast<MSG*>(lp);
    if (HWND target = CStripInputRouter::RedirectTarget(*msg)) msg->hwnd = target;
  }
  return ::CallNextHookEx(g_hook, code, wp, lp);
}

}  // namespace

CStripInputRouter::CStripInputRouter() {
  if (g_users++ == 0)
    g_hook = ::SetWindowsHookExA(WH_GETMESSAGE, GetMessageProc, nullptr, ::GetCurrentThreadId());
}

CStripInputRouter::~CStripInputRouter() {
  if (--g_users == 0 && g_hook) {
    ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
}

HWND CStripInputRouter::RedirectTarget(const MSG& msg) {
  HWND target = nullptr;
  if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) {
    // The point is in screen coordinates; the strip under it takes the turn.
    target = OwnStrip(::WindowFromPoint(POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)}));
  } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    HWND capture = ::GetCapture();
    target = capture && OwnStrip(capture) == capture ? capture : nullptr;
  }
  return target == msg.hwnd ? nullptr : target;
}
