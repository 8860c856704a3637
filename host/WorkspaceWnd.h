#pragma once
// The workspace window: a pane beside the MDI area with four views ("FileView",
// "ClassView", "ResourceView", "Data View"), one shown at a time, and its own row of tabs
// along the bottom. Ctrl+Page Down / Ctrl+Page Up switch the view while it has the focus;
// WM_IDEHOST_GETVIEWS and WM_IDEHOST_GETACTIVEVIEW give the views and the active index.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Wnd.h"

namespace host {

class CIdeHost;
class CWorkspaceView;

constexpr char kWorkspaceClass[] = "IdeHost_Workspace";

class CWorkspaceWnd : public CWnd {
 public:
  explicit CWorkspaceWnd(CIdeHost& host);
  ~CWorkspaceWnd() override;

  BOOL Create(HWND parent, UINT id);
  // The view windows in tab order; -1 when there is no active view.
  const std::vector<HWND>& Views() const { return views_; }
  int ActiveIndex() const { return active_; }
  void SetActiveIndex(int index);
  // FileView lists the workspace folder's files.
  void SetFiles(const std::string& folder, const std::vector<std::string>& files);
  // Tab rectangles (client coordinates), one per view.
  RECT TabRect(int index) const;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Ctrl+Page Down / Ctrl+Page Up: TRUE when the key switched the view.
  BOOL OnViewKey(UINT vk);

 private:
  LRESULT OnCreate();
  void OnSize(int cx, int cy);
  void OnPaint();
  void OnLButtonDown(int x, int y);
  LRESULT OnGetViews(WPARAM capacity, LPARAM out) const;
  void OnParentNotify(WPARAM wp, LPARAM lp);

  CIdeHost& host_;
  std::vector<std::unique_ptr<CWorkspaceView>> viewObjects_;
  std::vector<HWND> views_;
  int active_ = -1;
};

}  // namespace host
