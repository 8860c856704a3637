#pragma once
// idehost's main frame: menu, toolbar, status bar, the workspace pane on the left and the
// MDI client ("MDIClient") filling the rest. Sizing moves the MDI client with MoveWindow, so
// a hook on the MDI client sees every layout as WM_WINDOWPOSCHANGING.
#include <windows.h>

#include <memory>
#include <string>

#include "kit/Handles.h"
#include "kit/Wnd.h"

namespace host {

class CIdeHost;
class CWorkspaceWnd;

class CMainFrame : public CWnd {
 public:
  explicit CMainFrame(CIdeHost& host);
  ~CMainFrame() override;

  BOOL Create(const RECT& rect);
  HWND MDIClient() const { return mdiClient_; }
  HWND Toolbar() const { return toolbar_; }
  HWND StatusBar() const { return status_; }
  HWND Workspace() const;
  CWorkspaceWnd* WorkspaceWnd() const { return workspace_.get(); }

  // An add-in command's button (image: 16 x 16, may be null); FALSE on failure.
  BOOL AddToolbarButton(UINT id, HBITMAP image);
  void RemoveToolbarButton(UINT id);
  // Posts one request to give every toolbar button the host's modeless state.
  void UpdateToolbarButtonsLater();
  // The keyboard accelerators and MDI keys; TRUE when msg was translated.
  BOOL TranslateAccelerators(MSG* msg);
  void SetStatusText(const std::string& text);
  void Layout();

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void PostNcDestroy() override;

 private:
  LRESULT OnCreate();
  void UpdateToolbarButtons();
  void OnCommand(UINT id);
  void OnInitMenuPopup(HMENU menu);
  LRESULT OnNotify(NMHDR* nm);
  void BuildMenu();
  void CreateToolbar();
  LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);

  CIdeHost& host_;
  HWND mdiClient_ = nullptr;  // children: destroyed with the frame
  HWND toolbar_ = nullptr;
  bool toolbarUpdatePending_ = false;
  HWND status_ = nullptr;
  std::unique_ptr<CWorkspaceWnd> workspace_;
  HMENU windowMenu_ = nullptr;  // owned by the frame's menu
  HMENU addInsMenu_ = nullptr;
  kit::UniqueHandle<HACCEL, ::DestroyAcceleratorTable> accel_;
};

}  // namespace host
