#include "package/TSYView.h"

#include "kit/Handles.h"

BOOL RegisterWorkspaceClass(const char* name) {
  // Registered for the host application and with DefWindowProc, so the class stays sound
  // after the package is unloaded; the kit routes the messages to the object on creation.
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = name;
  return CWnd::RegisterClassOnce(wc);
}

BOOL CTSYView::Create(const RECT& rect, HWND parent) {
  if (!RegisterWorkspaceClass(kClassName)) return FALSE;
  return CreateEx(WS_EX_NOPARENTNOTIFY, kClassName, "", WS_CHILD, rect, parent, 0);
}

LRESULT CTSYView::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      return OnPaint();
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    default:
      return CWnd::WindowProc(msg, wp, lp);
  }
}

LRESULT CTSYView::OnPaint() {
  kit::PaintDC dc(m_hWnd);
  Paint(dc.get());
  return 0;
}

void CTSYView::Paint(HDC dc) const {
  RECT client = GetClientRect();
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
  kit::unique_hpen red(::CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  kit::SelectObjectGuard pen(dc, red.get());
  kit::SelectObjectGuard brush(dc, ::GetStockObject(NULL_BRUSH));
  // The outline's right and bottom lines fall on W - 3 and H - 3.
  ::Rectangle(dc, 2, 2, client.right - 2, client.bottom - 2);
}
