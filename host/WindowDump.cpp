/*
 * Builds a text snapshot of the host and can write it to a file. Text starts the recursive
 * DumpWindow at the main frame, then adds the IDE windows and the commands as the host lists them.
 * All lines go into one string, which the line sources also append to during the walk, in the
 * order they were added.
 */
#include "host/WindowDump.h"

#include <commctrl.h>

#include <cstdio>

#include "host/AddInManager.h"
#include "host/HostLog.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "kit/Strings.h"

namespace host {

std::string CWindowDump::Text() const {
  std::string out;
  HWND frame = host_.MainFrame();
  // The frame is both the root and the origin of the coordinates, so its own left and top are
  // usually negative, by its border and caption. Without a frame the other two sections are still
  // written.
  if (frame) DumpWindow(frame, 0, frame, out);
  int index = 1;
  for (CIdeWindow* w : host_.Windows()) {
    out += "ide-window " + std::to_string(index++) + " " + Quote(w->GetWindowText()) + " " + w->Type() + " " +
           (w->IsActive() ? "active" : "inactive") + "\n";
  }
  for (const auto& c : host_.AddIns().Commands()) {
    HWND toolbar = host_.Toolbar();
    // TB_COMMANDTOINDEX answers -1 for an id without a button; a missing toolbar counts as no
    // button too.
    const bool button = toolbar && ::SendMessageA(toolbar, TB_COMMANDTOINDEX, c.id, 0) >= 0;
    out += "command " + Quote(c.name) + " " + (button ? "button" : "no-button") + "\n";
  }
  return out;
}

void CWindowDump::DumpWindow(HWND hwnd, int depth, HWND frame, std::string& out) const {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
  // Only the four numbers and the visibility word go through this fixed buffer; class and text can
  // be long and are appended to the string directly.
  char line[128];
  std::snprintf(line, sizeof(line), " %ld %ld %ld %ld %s\n", static_cast<long>(r.left),
                static_cast<long>(r.top), static_cast<long>(r.right - r.left),
                static_cast<long>(r.bottom - r.top), ::IsWindowVisible(hwnd) ? "visible" : "hidden");
  out += "window " + std::to_string(depth) + " " + kit::GetClassNameString(hwnd) + " " +
         Quote(kit::GetWindowTextString(hwnd)) + line;
  for (const auto& source : sources_) source(hwnd, depth, out);
  // Siblings come in z-order, topmost first, so raising a window changes the order of the lines.
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    DumpWindow(child, depth + 1, frame, out);
}

bool CWindowDump::WriteTo(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const std::string text = Text();
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the expression so that the file is closed even after a short write, and
  // a failure to flush also makes the result false.
  return std::fclose(f) == 0 && ok;
}

}  // namespace host
