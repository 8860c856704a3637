/*
 * Passes each message to the base class first, then turns the workspace's size, child and destroy
 * messages into work for the strip.
 */
#include "package/WorkspaceHook.h"

namespace {
// Built when the module is loaded; nothing attaches it to a window.
CWorkspaceHook g_workspaceHook;
}  // namespace

CWorkspaceHook& TheWorkspaceHook() {
  return g_workspaceHook;
}

CWorkspaceHook::~CWorkspaceHook() {
  HookWindow(nullptr);
}

LRESULT CWorkspaceHook::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Read before the base call, so Create gets the window the message came to.
  const HWND workspace = m_hWnd;
  const LRESULT result = CSubclassWnd::WindowProc(msg, wp, lp);
  switch (msg) {
    case WM_DESTROY:
      if (m_strip.m_hWnd) m_strip.DestroyWindow();
      break;
    case WM_SIZE:
      if (!m_strip.m_hWnd) m_strip.Create(workspace);
      if (m_strip.m_hWnd) m_strip.PostMessage(WM_WORKSPACE_RESIZED, wp, lp);
      break;
    case WM_PARENTNOTIFY:
      // A creation is posted and handled later; a destruction is sent, so the strip has rebuilt
      // its tabs before this returns.
      if (LOWORD(wp) == WM_CREATE && m_strip.m_hWnd)
        m_strip.PostMessage(WM_WORKSPACE_VIEWCREATED, static_cast<WPARAM>(lp), 0);
      else if (LOWORD(wp) == WM_DESTROY && m_strip.m_hWnd)
        m_strip.SendMessage(WM_WORKSPACE_VIEWDESTROYED, static_cast<WPARAM>(lp), 0);
      break;
    default:
      break;
  }
  return result;
}
