// "Go to counterpart": from the active window's header to its source file and back, through
// the IDE, and a beep when there is none.
#include <windows.h>

#include <map>
#include <string>

#include "addin/AddInCommands.h"
#include "counterpart/Counterpart.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "idelink/IdeLink.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace addincmd {
namespace {

bool FileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void GoToCounterpart() {
  CMDIClientHook& hook = TheMDIClientHook();
  CIdeLink* link = hook.m_pLink;
  CGroupTab* groups = hook.m_pGroupTab.get();
  const HWND active = groups ? groups->GetActiveWindow() : nullptr;
  const std::string path = link && active ? link->DocumentFullName(active) : std::string();
  counterpart::Result found;
  std::map<std::string, HWND> windows;  // each open document and one of its windows
  if (!path.empty()) {
    counterpart::View view;
    for (const auto& [key, strip] : groups->GetGroups())
      for (int i = 0; i < strip->GetTabCount(); ++i) {
        const HWND window = strip->GetTabWindow(i);
        std::string document = link->DocumentFullName(window);
        if (!document.empty() && windows.emplace(document, window).second)
          view.openDocuments.push_back(std::move(document));
      }
    view.exists = FileExists;
    found = counterpart::Find(path, view);
  }
  if (found.how == counterpart::FOUND_OPEN) {
    link->WindowActivate(windows[found.path]);
    return;
  }
  if (found.how == counterpart::FOUND_ON_DISK && link->DocumentsOpen(found.path)) return;
  ::MessageBeep(MB_OK);
}

}  // namespace addincmd
