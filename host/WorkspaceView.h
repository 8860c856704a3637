#pragma once
// One view of the workspace window: a list of lines (FileView: the workspace's files; a
// double click opens one).
#include <windows.h>

#include <string>
#include <vector>

#include "kit/Wnd.h"

namespace host {

class CIdeHost;

class CWorkspaceView : public CWnd {
 public:
  explicit CWorkspaceView(CIdeHost& host) : host_(host) {}
  BOOL Create(HWND parent, const std::string& caption, const RECT& rect);
  // lines and, parallel to them, the file each opens on a double click (may be empty).
  void SetLines(std::vector<std::string> lines, std::vector<std::string> files);

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void OnPaint();
  void OnDoubleClick(int y);
  static constexpr int kLineHeight = 16;

  CIdeHost& host_;
  std::vector<std::string> lines_, files_;
};

}  // namespace host
