#pragma once
// The harness's view of accessible tab strips: a window that answers WM_GETOBJECT for its
// client area with a page tab list gets, in the dump, the list's line and one line per tab
// right after its own:
//   tab-list "NAME" COUNT
//   tab INDEX "NAME" LEFT TOP WIDTH HEIGHT selected|unselected shown|offscreen
//   button INDEX "NAME" LEFT TOP WIDTH HEIGHT shown|offscreen
// INDEX is the child id (1 for the first tab in display order; a push button the strip
// draws after its tabs, such as its list of every tab, comes after them); the rectangle is
// in the main frame's client coordinates; a tab scrolled out of view or anything of a
// hidden strip is offscreen. COUNT is the number of tabs. `do-default STRIP INDEX` performs a tab's default
// action through the same object; STRIP is the strip's window class or its accessible name ("Files: *.CPP").
#include <oleacc.h>
#include <windows.h>

#include <string>

#include "kit/ComPtr.h"

namespace host {

// The page tab list hwnd itself answers with for OBJID_CLIENT, or null.
kit::ComPtr<IAccessible> TabListOf(HWND hwnd);
// Appends the list and tab lines of hwnd (nothing when it is no tab list); rectangles
// relative to frame's client area.
void AppendTabLines(HWND hwnd, HWND frame, std::string& out);
// The tab list among frame's descendants whose class or accessible name is strip: the
// first visible one, else the first; null when none.
HWND FindTabList(HWND frame, const std::string& strip);
// Performs the default action of the tab whose child id the text index gives. Empty on
// success, else what went wrong.
std::string DoTabDefaultAction(HWND frame, const std::string& strip, const std::string& index);

}  // namespace host
