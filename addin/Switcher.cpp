#include "addin/Switcher.h"

#include "addin/AddInCommands.h"
#include "filetabs/TabSettings.h"
#include "tabstrip/WindowListPopup.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace switcher {
namespace {

HHOOK g_hook = nullptr;

// A Tab pressed with Ctrl and without Alt, in the IDE's frame, while no list is open.
bool OpensSwitcher(WPARAM vk, LPARAM info) {
  if (vk != VK_TAB || (info & 0x80000000) || ::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0)
    return false;
  if (CWindowListPopup::Current()) return false;
  HWND mdi = TheMDIClientHook().m_hWnd;
  return mdi && ::GetActiveWindow() == ::GetParent(mdi) && IsEnabled();
}

LRESULT CALLBACK KeyHook(int code, WPARAM vk, LPARAM info) {
  if (code == HC_ACTION && OpensSwitcher(vk, info)) {
    addincmd::OpenSwitcher(::GetKeyState(VK_SHIFT) < 0);
    return 1;  // the IDE never sees this Tab
  }
  return ::CallNextHookEx(g_hook, code, vk, info);
}

}  // namespace

bool IsEnabled() {
  return tabsettings::CtrlTabSwitcherOn();
}

void Start() {
  if (g_hook) return;
  g_hook = ::SetWindowsHookExA(WH_KEYBOARD, KeyHook, nullptr, ::GetCurrentThreadId());
}

void Stop() {
  if (!g_hook) return;
  ::UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

bool IsStarted() {
  return g_hook != nullptr;
}

}  // namespace switcher
