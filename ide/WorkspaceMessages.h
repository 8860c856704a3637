#pragma once
// Private messages idehost's workspace window answers, so a tab row can read its views
// without reaching into the host's memory.
#include <windows.h>

// wParam: capacity of the HWND array at lParam (may be 0 with a null lParam).
// Returns the number of view windows, in tab order; fills up to the capacity.
constexpr UINT WM_IDEHOST_GETVIEWS = WM_APP + 0x200;
// Returns the index of the active view in that list, or -1 when there is none.
constexpr UINT WM_IDEHOST_GETACTIVEVIEW = WM_APP + 0x201;
