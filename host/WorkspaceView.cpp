/*
 * Shows a list of text rows and opens the file behind a row on a double click. SetLines stores the
 * rows with a parallel list of paths, painting lays the rows out at a fixed height, and the double
 * click reverses that arithmetic to find the path. Key presses are offered to the parent workspace
 * window before default handling.
 */
#include "host/WorkspaceView.h"

#include <windowsx.h>

#include "host/IdeHost.h"
#include "host/WorkspaceWnd.h"
#include "kit/Handles.h"
#include "kit/Module.h"

namespace host {
namespace {
const char kViewClass[] = "IdeHost_WorkspaceView";
}

BOOL CWorkspaceView::Create(HWND parent, const std::string& caption, const RECT& rect) {
  WNDCLASSA wc{};
  // CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK; without it OnDoubleClick would not be reached.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kViewClass;
  if (!RegisterClassOnce(wc)) return FALSE;
  // Created without WS_VISIBLE, so it stays hidden until the workspace window shows it.
  return CreateEx(WS_EX_CLIENTEDGE, kViewClass, caption.c_str(), WS_CHILD | WS_CLIPSIBLINGS, rect, parent, 0);
}

void CWorkspaceView::SetLines(std::vector<std::string> lines, std::vector<std::string> files) {
  lines_ = std::move(lines);
  files_ = std::move(files);
  if (m_hWnd) Invalidate();
}

LRESULT CWorkspaceView::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_LBUTTONDOWN:
      ::SetFocus(m_hWnd);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(GET_Y_LPARAM(lp));
      return 0;
    case WM_KEYDOWN:
      // The view keys belong to the workspace window, whichever of its windows has the focus.
      if (auto* ws = dynamic_cast<CWorkspaceWnd*>(CWnd::FromHandle(GetParent()));
          ws && ws->OnViewKey(UINT(wp)))
        return 0;
      return DefWindowProc(msg, wp, lp);
    default:
      return DefWindowProc(msg, wp, lp);
  }
}

void CWorkspaceView::OnPaint() {
  kit::PaintDC dc(m_hWnd);
  RECT rc = GetClientRect();
  ::FillRect(dc.get(), &rc, ::GetSysColorBrush(COLOR_WINDOW));
  kit::SelectObjectGuard font(dc.get(), ::GetStockObject(ANSI_VAR_FONT));
  ::SetBkMode(dc.get(), TRANSPARENT);
  ::SetTextColor(dc.get(), ::GetSysColor(COLOR_WINDOWTEXT));
  int y = 2;
  for (const auto& line : lines_) {
    RECT r{4, y, rc.right - 2, y + kLineHeight};
    ::DrawTextA(dc.get(), line.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    y += kLineHeight;
  }
}

void CWorkspaceView::OnDoubleClick(int y) {
  // Undoes the layout of OnPaint: y 40 gives (40 - 2) / 16 = 2, the third row. The y < 2 test is
  // needed because y 1 would round towards zero and pick row 0. Rows past the end of files_, or
  // with an empty path, open nothing.
  const int index = (y - 2) / kLineHeight;
  if (y < 2 || index >= static_cast<int>(files_.size()) || files_[index].empty()) return;
  host_.OpenFile(files_[index]);
}

}  // namespace host
