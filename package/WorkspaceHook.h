#pragma once
// The hook on the workspace window: creates the tab strip at the window's first WM_SIZE,
// keeps it sized, tells it about views created and destroyed, and destroys it with the
// window. The package attaches its one hook object to no window.
#include <windows.h>

#include "kit/SubclassWnd.h"
#include "package/WorkspaceTabCtrl.h"

class CWorkspaceHook : public CSubclassWnd {
 public:
  CWorkspaceHook() = default;
  ~CWorkspaceHook() override;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

  CWorkspaceTabCtrl& GetStrip() { return m_strip; }

 private:
  CWorkspaceTabCtrl m_strip;
};

// The package's hook object, constructed when the module is loaded.
CWorkspaceHook& TheWorkspaceHook();
