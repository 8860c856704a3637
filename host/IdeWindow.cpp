/*
 * Carries what an MDI child window needs whatever its content: creation, caption, activation,
 * window state, painting and teardown. WindowProc takes the messages, mostly lets DefWindowProc do
 * its part first, and then calls the virtual content hooks that a derived class overrides. The
 * host hears of activation, closing and destruction through host_. Teardown has a fixed order:
 * WM_DESTROY sets closing_, WM_NCDESTROY reports the handle, and PostNcDestroy ends the object.
 */
#include "host/IdeWindow.h"

#include "host/IdeDocument.h"
#include "host/IdeHost.h"
#include "host/UncoveredRepaint.h"
#include "host/WindowObj.h"
#include "kit/Handles.h"
#include "kit/Module.h"
#include "kit/Strings.h"

namespace host {
namespace {
const char kChildClass[] = "IdeHost_MDIChild";
}

CIdeWindow::CIdeWindow(CIdeHost& host) : host_(host), id_(NewObjectId()) {}

CIdeWindow::~CIdeWindow() = default;

BOOL CIdeWindow::Create(HWND mdiClient, const RECT& rect) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ::DefMDIChildProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kChildClass;
  if (!RegisterClassOnce(wc)) return FALSE;
  const std::string caption = ComputeCaption();
  return CreateEx(WS_EX_MDICHILD, kChildClass, caption.c_str(),
                  WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                  mdiClient, 0);
}

void CIdeWindow::UpdateCaption() {
  if (!m_hWnd) return;
  const std::string caption = ComputeCaption();
  // An unchanged caption is not set again, which spares the title bar a needless redraw.
  if (caption != GetWindowText()) SetWindowText(caption);
}

BOOL CIdeWindow::IsActive() const {
  if (!m_hWnd) return FALSE;
  HWND client = ::GetParent(m_hWnd);
  // The parent of an MDI child is the MDI client, which answers with its active child.
  return reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) == m_hWnd;
}

int CIdeWindow::WindowState() const {
  if (::IsZoomed(m_hWnd)) return 1;
  if (::IsIconic(m_hWnd)) return 2;
  return 3;
}

void CIdeWindow::SetWindowState(int state) {
  // Values other than 1 and 2 restore the window, not just 3.
  const WPARAM cmd = state == 1 ? SC_MAXIMIZE : state == 2 ? SC_MINIMIZE : SC_RESTORE;
  host_.HoldActivation(this, [&] { ::SendMessageA(m_hWnd, WM_SYSCOMMAND, cmd, 0); });
}

kit::ComPtr<IDispatch> CIdeWindow::Object() {
  // The object gets the id and not a pointer to this, since a caller's reference can outlive the
  // window.
  if (!object_) object_ = kit::ComPtr<IDispatch>(new CWindowObj(id_));
  return object_;
}

LRESULT CIdeWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      LRESULT r = DefWindowProc(msg, wp, lp);
      OnCreateContent();
      return r;
    }
    case WM_SIZE: {
      LRESULT r = DefWindowProc(msg, wp, lp);  // the MDI child keeps its state from it
      OnSizeContent(LOWORD(lp), HIWORD(lp));
      return r;
    }
    case WM_SETFOCUS: {
      LRESULT r = DefWindowProc(msg, wp, lp);  // activates an inactive child
      OnFocusContent();
      return r;
    }
    case WM_PAINT:
      return OnPaint();
    case WM_PRINTCLIENT: {  // a picture of the window (PrintWindow) shows what a paint shows
      const RECT rc = GetClientRect();
      OnPaintContent(reinterpret_cast<HDC>(wp), rc);
      return 0;
    }
    case WM_COMMAND:
      OnContentCommand(wp, lp);
      return 0;
    case WM_MDIACTIVATE:
      return OnMdiActivate(reinterpret_cast<HWND>(wp), reinterpret_cast<HWND>(lp));
    case WM_WINDOWPOSCHANGING:
      OnPosChanging(reinterpret_cast<WINDOWPOS*>(lp));
      return DefWindowProc(msg, wp, lp);
    case WM_WINDOWPOSCHANGED: {
      LRESULT r = DefWindowProc(msg, wp, lp);
      OnPosChanged();
      return r;
    }
    case WM_CLOSE:
      // The user's close (system menu, Ctrl+F4, the close box): asks about unsaved changes.
      host_.CloseWindow(this, 3);
      // Returning without DefWindowProc matters: the default would destroy the child whatever the
      // host decided.
      return 0;
    case WM_DESTROY:
      // Set before the host is called, so IsClosing() is already true in whatever these calls
      // reach.
      closing_ = true;
      host_.OnWindowClosing(this);
      // An empty list means that no window shows the document any more, so its close event fires
      // now, while this window still has its handle.
      if (CIdeDocument* doc = Document(); doc && host_.WindowsOf(doc).empty())
        host_.FireBeforeDocumentClose(doc);
      return DefWindowProc(msg, wp, lp);
    case WM_NCDESTROY:
      // Comes before the default processing, while m_hWnd still names the window.
      host_.OnWindowHandleGone(m_hWnd);
      return DefWindowProc(msg, wp, lp);
    default:
      return DefWindowProc(msg, wp, lp);
  }
}

LRESULT CIdeWindow::OnMdiActivate(HWND deactivated, HWND activated) {
  LRESULT r = DefWindowProc(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(deactivated),
                            reinterpret_cast<LPARAM>(activated));
  // Both children get this message, and each finds its role by comparing handles. Going from A to
  // B, A reports the deactivation and B the activation.
  if (activated == m_hWnd) {
    OnFocusContent();
    host_.FireWindowActivate(this);
  } else if (deactivated == m_hWnd) {
    host_.FireWindowDeactivate(this);
  }
  return r;
}

// A hide (a close hides the window first) repaints only the windows that show what it
// uncovers, not every sibling beneath it.
void CIdeWindow::OnPosChanging(WINDOWPOS* pos) {
  if (!(pos->flags & SWP_HIDEWINDOW) || (pos->flags & SWP_NOREDRAW) || !IsWindowVisible()) return;
  // The flag stops the system's own repaint. The region is taken here because after the hide the
  // window shows nothing to measure.
  pos->flags |= SWP_NOREDRAW;
  uncovered_ = ShownPartOf(m_hWnd);
}

void CIdeWindow::OnPosChanged() {
  if (!uncovered_) return;
  // Moving the region out empties the member, so the next position change that is no hide stops at
  // the check above.
  const kit::unique_hrgn region = std::move(uncovered_);
  InvalidateShown(::GetParent(m_hWnd), region.get());
}

LRESULT CIdeWindow::OnPaint() {
  kit::PaintDC dc(m_hWnd);
  RECT rc = GetClientRect();
  OnPaintContent(dc.get(), rc);
  return 0;
}

void CIdeWindow::PostNcDestroy() {
  // The cast holds because Object() puts nothing but a CWindowObj here. Orphan must come first, as
  // object_ goes with this window.
  if (object_) static_cast<CWindowObj*>(object_.get())->Orphan();
  host_.OnWindowDestroyed(this);  // deletes this: nothing may follow
}

}  // namespace host
