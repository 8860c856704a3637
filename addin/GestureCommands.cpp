// The tab gestures' commands: a closed window opened again.
#include "addin/AddInCommands.h"
#include "filetabs/ClosedWindows.h"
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

}  // namespace addincmd
