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
  CIdeLink* link = hook.m_pLink;
  CClosedWindows& closed = hook.ClosedWindows();
  if (!link) return;
  const std::optional<CClosedWindows::Entry> entry = closed.TakeNewest(CClosedWindows::FileExists);
  if (!entry) return;
  closed.SetReopening(*entry);
  const BOOL opened = link->DocumentsOpen(entry->path);
  closed.EndReopening();
  if (!opened) closed.Remember(*entry);  // still to be reopened when the IDE can
}

}  // namespace addincmd
