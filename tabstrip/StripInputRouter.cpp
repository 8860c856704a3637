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

BOOL OwnCapture() {
  const HWND capture = ::GetCapture();
  return capture && OwnStrip(capture);
}

LRESULT CALLBACK GetMessageProc(int code, WPARAM wp, LPARAM lp);

void Hook() {
  if (!g_hook && g_users > 0)
    g_hook = ::SetWindowsHookExA(WH_GETMESSAGE, GetMessageProc, nullptr, ::GetCurrentThreadId());
}

void Unhook() {
  if (g_hook) ::UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

// Asks for WM_MOUSELEAVE when the pointer leaves the window. The thread tracks one window at
// a time: the strip's tip may have asked for the same one already.
void TrackLeave(HWND hwnd) {
  TRACKMOUSEEVENT now{sizeof(now), TME_QUERY, nullptr, 0};
  if (::TrackMouseEvent(&now) && (now.dwFlags & TME_LEAVE) && now.hwndTrack == hwnd) return;
  TRACKMOUSEEVENT leave{sizeof(leave), TME_LEAVE, hwnd, 0};
  ::TrackMouseEvent(&leave);
}

void PointerOver(HWND under) {
  Hook();
  TrackLeave(under);
}

// A leave or a lost capture: where the pointer is now says whether the hook stays.
void Recheck() {
  if (OwnCapture()) return;
  POINT at{};
  const HWND under = ::GetCursorPos(&at) ? ::WindowFromPoint(at) : nullptr;
  if (under && OwnStrip(under))
    PointerOver(under);
  else
    Unhook();
}

LRESULT CALLBACK GetMessageProc(int code, WPARAM wp, LPARAM lp) {
  bool recheck = false, elsewhere = false;
  if (code == HC_ACTION && wp == PM_REMOVE) {
    MSG* msg = reinterpret_cast<MSG*>(lp);
    if (HWND target = CStripInputRouter::RedirectTarget(*msg))
      msg->hwnd = target;
    else if (msg->message == WM_MOUSELEAVE || msg->message == WM_NCMOUSELEAVE)
      recheck = true;
    else if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE)
      elsewhere = !OwnStrip(msg->hwnd);  // the pointer came onto another window of the thread
  }
  // The next hook first: this one may go now.
  const LRESULT result = ::CallNextHookEx(g_hook, code, wp, lp);
  if (recheck)
    Recheck();
  else if (elsewhere && !OwnCapture())
    Unhook();
  return result;
}

}  // namespace

CStripInputRouter::CStripInputRouter() {
  ++g_users;
}

CStripInputRouter::~CStripInputRouter() {
  if (--g_users == 0) Unhook();
}

void CStripInputRouter::OnStripMessage(HWND strip, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_hook) {
    if (msg == WM_CAPTURECHANGED) Recheck();
    return;
  }
  if (msg == WM_SETCURSOR) {
    // Sent at every move to the window under the pointer; a button passes it to its strip.
    if (const HWND under = reinterpret_cast<HWND>(wp); OwnStrip(under)) PointerOver(under);
  } else if (msg == WM_WINDOWPOSCHANGED) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
    // Shown, moved, sized or raised: it may be under the pointer now.
    const bool placed =
        (~pos->flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER)) || (pos->flags & SWP_SHOWWINDOW);
    // Where the pointer was at the thread's last message: where it rests, without the server
    // call that asking for it costs under Wine; a pointer that moves since brings WM_SETCURSOR.
    const DWORD last = ::GetMessagePos();
    const POINT at{GET_X_LPARAM(last), GET_Y_LPARAM(last)};
    RECT box{};
    if (!placed || !::IsWindowVisible(strip) || !::GetWindowRect(strip, &box) || !::PtInRect(&box, at))
      return;
    if (const HWND under = ::WindowFromPoint(at); OwnStrip(under)) PointerOver(under);
  }
}

void CStripInputRouter::OnCaptureTaken() {
  Hook();
}

BOOL CStripInputRouter::IsHooked() {
  return g_hook != nullptr;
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
