#include "tracking/Tracking.h"

#include "kit/App.h"
#include "kit/Strings.h"
#include "tracking/MDIClientHook.h"

namespace {

// Every MDI client below the window is hooked in turn, each window met before its
// descendants as EnumChildWindows meets them; the last one keeps the hook. The walk does not
// go inside an MDI client: thousands of IDE windows and their parts lie there, each a server
// request to list under Wine, and none of them is the frame's MDI client.
void HookMdiClients(HWND parent, CMDIClientHook& hook) {
  for (HWND hwnd = ::GetWindow(parent, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
    if (kit::GetClassNameString(hwnd) == "MDIClient")
      hook.HookWindow(hwnd);
    else
      HookMdiClients(hwnd, hook);
  }
}

}  // namespace

CMDIClientHook& TheMDIClientHook() {
  static CMDIClientHook hook;
  return hook;
}

BOOL StartTracking(CIdeLink* link, BOOL bNudge) {
  HWND frame = kit::HostMainWindow();
  if (!frame) return FALSE;
  CMDIClientHook& hook = TheMDIClientHook();
  HookMdiClients(frame, hook);
  if (!hook.IsHooked()) return FALSE;
  hook.Install(link);
  if (bNudge) NudgeMainFrame();
  return TRUE;
}

void StopTracking(BOOL bNudge) {
  CMDIClientHook& hook = TheMDIClientHook();
  hook.Uninstall();
  // Unhooked last: Uninstall still needs the window handle to kill the timer and repaint the
  // frame.
  hook.HookWindow(nullptr);
  if (bNudge) NudgeMainFrame();
}

void RelayoutMainFrame() {
  HWND frame = kit::HostMainWindow();
  if (!frame || ::IsIconic(frame)) return;
  RECT c{};
  ::GetClientRect(frame, &c);
  const WPARAM kind = ::IsZoomed(frame) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  ::SendMessageA(frame, WM_SIZE, kind, MAKELPARAM(c.right, c.bottom));
}

void NudgeMainFrame() {
  HWND frame = kit::HostMainWindow();
  if (!frame) return;
  RECT r{};
  ::GetWindowRect(frame, &r);
  // A 1000 by 700 frame goes to 991 by 691 and back, its top-left corner fixed.
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Two real size changes make the frame lay out its MDI client again.
  ::SetWindowPos(frame, nullptr, r.left, r.top, w - 9, h - 9, SWP_NOZORDER | SWP_SHOWWINDOW);
  ::SetWindowPos(frame, nullptr, r.left, r.top, w, h, SWP_NOZORDER | SWP_SHOWWINDOW);
}
