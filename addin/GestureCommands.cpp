// The tab gestures' commands: a closed window opened again, the active window's tab pinned.
#include "addin/AddInCommands.h"
#include "filetabs/ClosedWindows.h"
#include "grouptabs/GroupTab.h"
#include "idelink/IdeLink.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace addincmd {

// The newest closed document that still exists, through the IDE; its tab takes back its
// place and colour when it comes. Documents that went are dropped on the way.
void ReopenClosed() {
  CMDIClientHook& hook = TheMDIClientHook();
  if (CIdeLink* link = hook.m_pLink) hook.ClosedWindows().ReopenNewest(*link);
}

// The IDE's active window, whichever group the group strip shows.
void PinTab() {
  CGroupTab* groups = TheMDIClientHook().m_pGroupTab.get();
  const HWND window = groups ? groups->GetActiveWindow() : nullptr;
  CFileTab* strip = window ? groups->GetFileStrip(groups->GetWindowGroup(window)) : nullptr;
  if (strip) strip->PinWindow(window, !strip->IsWindowPinned(window));
}

}  // namespace addincmd
