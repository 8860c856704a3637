#pragma once
// Starting and stopping the window tracking inside the IDE's main frame.
#include <windows.h>

class CIdeLink;
class CMDIClientHook;

// Hooks the main frame's MDI client, creates the strips and tracks the open MDI children;
// with bNudge the frame is laid out again afterwards. FALSE when there is no MDI client.
BOOL StartTracking(CIdeLink* link, BOOL bNudge);
// Removes every tracked window, destroys the strips and unhooks the MDI client; with
// bNudge the frame is laid out again afterwards so the MDI client takes the space back.
void StopTracking(BOOL bNudge);
// Resizes the main frame by 9 pixels and back, so the MDI client is laid out again.
void NudgeMainFrame();
// The main frame lays its MDI client out again at its present size (which places the
// strips), without the two size changes of NudgeMainFrame: the frame and the IDE's windows
// keep their sizes. Nothing while the frame is minimised.
void RelayoutMainFrame();
// The one MDI client hook of the process.
CMDIClientHook& TheMDIClientHook();
