/*
 * Writes the state of the host's user interface as lines of text, in memory or to a file. Text()
 * walks the frame's window tree, then adds the list popups, the IDE windows and the add-in
 * commands, in that order. The tree and popup parts ask the live windows by message, so the result
 * is a picture of the moment of the call. Without a main frame those two parts are left out, and
 * the others are still written.
 */
#include "host/WindowDump.h"

#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "host/AddInManager.h"
#include "host/HostLog.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "kit/Strings.h"

namespace host {
namespace {

// The row goes in wParam and the column in iSubItem. Text longer than 511 characters is cut, and
// the zeroed buffer gives an empty string when nothing is copied.
std::string ItemText(HWND list, int item, int column) {
  char text[512] = {};
  LVITEMA lv{};
  lv.iSubItem = column;
  lv.pszText = text;
  lv.cchTextMax = sizeof(text);
  ::SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&lv));
  return text;
}

// Whether the row shows a picture of the list's small image list before its name.
bool ItemHasImage(HWND list, int item) {
  if (!::SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)) return false;
  LVITEMA lv{};
  lv.mask = LVIF_IMAGE;
  lv.iItem = item;
  // Preset to a negative value, so that a row for which no image is filled in counts as having
  // none.
  lv.iImage = I_IMAGENONE;
  return ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lv)) && lv.iImage >= 0;
}

// Travels through EnumThreadWindows as its LPARAM: frame is what the callback compares owners
// with, found is what it collects.
struct Popups {
  HWND frame;
  std::vector<HWND> found;
};

// A shown popup of the frame that holds a list view: a list the user can type into.
BOOL CALLBACK FindListPopup(HWND w, LPARAM lp) {
  auto* p = reinterpret_cast<Popups*>(lp);
  if (::GetWindow(w, GW_OWNER) == p->frame && ::IsWindowVisible(w) &&
      ::FindWindowExA(w, nullptr, WC_LISTVIEWA, nullptr))
    p->found.push_back(w);
  // TRUE keeps the enumeration going, so several popups can be found.
  return TRUE;
}

// list "TITLE" "TYPED" COUNT SELECTED, then a row line per row on view.
void AppendListPopup(HWND popup, std::string& out) {
  HWND list = ::FindWindowExA(popup, nullptr, WC_LISTVIEWA, nullptr);
  HWND edit = ::FindWindowExA(popup, nullptr, "EDIT", nullptr);
  const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  // Starting from -1 searches from the first row, and -1 comes back when none is selected. The
  // line counts rows from 1, so row index 2 is written as 3 and no selection as 0.
  const int selected =
      static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  out += "list " + Quote(kit::GetWindowTextString(popup)) + " " +
         Quote(edit ? kit::GetWindowTextString(edit) : std::string()) + " " + std::to_string(count) + " " +
         std::to_string(selected + 1) + "\n";
  const int top = static_cast<int>(::SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
  const int page = static_cast<int>(::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  const HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
  // A list without a header control is taken to have just its one column.
  const int columns = header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  // Rows on view only: with top 20, page 10 and count 25 the loop writes rows 21 to 25.
  for (int i = top; i < count && i < top + page; ++i) {
    out += "row " + std::to_string(i + 1);
    // Three fields are written whatever the column count, with "" for a column the list lacks, so
    // the words after them keep their place.
    for (int c = 0; c < 3; ++c) out += " " + Quote(c < columns ? ItemText(list, i, c) : std::string());
    out += std::string(" ") + (i == selected ? "selected" : "unselected") +
           (ItemHasImage(list, i) ? " image" : "") + "\n";
  }
}

}  // namespace

std::string CWindowDump::Text() const {
  std::string out;
  HWND frame = host_.MainFrame();
  if (frame) DumpWindow(frame, 0, frame, out);
  Popups popups{frame, {}};
  // Enumerates windows of the calling thread only, so Text() has to run on the thread that made
  // the popups for them to be found.
  if (frame) ::EnumThreadWindows(::GetCurrentThreadId(), FindListPopup, reinterpret_cast<LPARAM>(&popups));
  for (HWND popup : popups.found) AppendListPopup(popup, out);
  int index = 1;
  for (CIdeWindow* w : host_.Windows()) {
    out += "ide-window " + std::to_string(index++) + " " + Quote(w->GetWindowText()) + " " + w->Type() + " " +
           (w->IsActive() ? "active" : "inactive") + "\n";
  }
  for (const auto& c : host_.AddIns().Commands()) {
    HWND toolbar = host_.Toolbar();
    // TB_COMMANDTOINDEX gives -1 for an id without a button; a missing toolbar also counts as no
    // button.
    const bool button = toolbar && ::SendMessageA(toolbar, TB_COMMANDTOINDEX, c.id, 0) >= 0;
    out += "command " + Quote(c.name) + " " + (button ? "button" : "no-button") + "\n";
  }
  return out;
}

void CWindowDump::DumpWindow(HWND hwnd, int depth, HWND frame, std::string& out) const {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
  // Only the four numbers and the visibility word go through this fixed buffer, and they fit with
  // room to spare. Class and text have no such bound and are appended as strings.
  char line[128];
  std::snprintf(line, sizeof(line), " %ld %ld %ld %ld %s\n", static_cast<long>(r.left),
                static_cast<long>(r.top), static_cast<long>(r.right - r.left),
                static_cast<long>(r.bottom - r.top), ::IsWindowVisible(hwnd) ? "visible" : "hidden");
  out += "window " + std::to_string(depth) + " " + kit::GetClassNameString(hwnd) + " " +
         Quote(kit::GetWindowTextString(hwnd)) + line;
  // Sources run in the order they were added and before the children, which keeps their lines
  // directly under the window they describe.
  for (const auto& source : sources_) source(hwnd, depth, out);
  // GW_CHILD and GW_HWNDNEXT follow the Z order, so the topmost sibling comes first.
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    DumpWindow(child, depth + 1, frame, out);
}

bool CWindowDump::WriteTo(const std::string& path) const {
  // Binary mode keeps each "\n" a single byte.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const std::string text = Text();
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write; its result counts
  // too, because buffered bytes may fail to be written only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace host
