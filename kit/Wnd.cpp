/*
 * Ties Win32 windows to C++ objects through a handle-to-object map and one shared window
 * procedure, RoutingProc, which looks up the object and calls its virtual WindowProc. CreateEx
 * makes the tie from a thread hook while the window is being created; CreateSubclassed and
 * SubclassWindow make it once the window exists. AttachRouting saves the procedure it replaces,
 * and DefWindowProc passes messages on to it. The tie ends in DetachRouting, or in RoutingProc
 * after WM_NCDESTROY.
 */
#include "kit/Wnd.h"

#include <cstdio>
#include <set>
#include <unordered_map>

#include "kit/Module.h"
#include "kit/Strings.h"

namespace {
// The module's objects by window handle. A window property would do as well, but under
// Wine reading one is a server round trip, and the lookup runs at every message.
std::unordered_map<HWND, CWnd*>& Objects() {
  static std::unordered_map<HWND, CWnd*> objects;
  return objects;
}
thread_local CWnd* t_creating = nullptr;
thread_local HHOOK t_creationHook = nullptr;
int g_lateDestroys = 0;
const char* g_lastLateType = "";
}  // namespace

CWnd::~CWnd() {
  if (!m_hWnd) return;
  // Copied first because DetachRouting clears both m_hWnd and owned_.
  const HWND hwnd = m_hWnd;
  const bool owned = owned_;
  if (owned) CheckWhole();
  DetachRouting();
  if (owned) ::DestroyWindow(hwnd);
}

int CWnd::LateDestroyCount() {
  return g_lateDestroys;
}

const char* CWnd::LastLateDestroyType() {
  return g_lastLateType;
}

void CWnd::ClearLateDestroys() {
  g_lateDestroys = 0;
  g_lastLateType = "";
}

// Inside a destructor typeid names the class being destroyed, so it differs from the type
// the messages saw exactly when a more derived part has gone already.
void CWnd::CheckWhole() const {
  // wholeType_ is null until the object has created a window of its own.
  if (!wholeType_ || typeid(*this) == *wholeType_) return;
  ++g_lateDestroys;
  g_lastLateType = wholeType_->name();
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  const auto& objects = Objects();
  auto it = objects.find(hwnd);
  return it == objects.end() ? nullptr : it->second;
}

void CWnd::MapHandle(HWND hwnd, CWnd* object) {
  Objects()[hwnd] = object;
}

void CWnd::UnmapHandle(HWND hwnd, const CWnd* object) {
  auto& objects = Objects();
  auto it = objects.find(hwnd);
  if (it != objects.end() && it->second == object) objects.erase(it);
}

BOOL CWnd::RegisterClassOnce(const WNDCLASSA& wc) {
  WNDCLASSA existing{};
  if (::GetClassInfoA(wc.hInstance, wc.lpszClassName, &existing)) return TRUE;
  return ::RegisterClassA(&wc) != 0;
}

std::string CWnd::RegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
  char name[96];
  // The name spells out the module and the attributes, so equal arguments give the same name and
  // share one class, while another cursor or style gives a new one.
  std::snprintf(name, sizeof(name), "Kit:%p:%x:%p:%p:%p", static_cast<void*>(kit::ResourceModule()), style,
                static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = name;
  RegisterClassOnce(wc);
  return name;
}

LRESULT CALLBACK CWnd::CreationHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND && t_creating) {
    CWnd* self = t_creating;
    // Cleared before attaching, because the hook stays set until CreateWindowExA returns: a child
    // window made by a plain CreateWindowExA in a WM_CREATE handler must not be tied to this
    // object as well.
    t_creating = nullptr;
    self->AttachRouting(reinterpret_cast<HWND>(wp));
  }
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    HWND parent, UINT_PTR idOrMenu, LPVOID param) {
  if (m_hWnd) return FALSE;
  // Creation can nest: when a WM_CREATE handler calls CreateEx for a child object, the inner call
  // puts these back so that the outer one still finds its own hook to remove.
  CWnd* outerCreating = t_creating;
  HHOOK outerHook = t_creationHook;
  t_creating = this;
  t_creationHook = ::SetWindowsHookExA(WH_CBT, CreationHook, nullptr, ::GetCurrentThreadId());
  HWND hwnd = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(idOrMenu), kit::ResourceModule(), param);
  if (t_creationHook) ::UnhookWindowsHookEx(t_creationHook);
  t_creating = outerCreating;
  t_creationHook = outerHook;
  if (!hwnd) {
    // Creation may fail after the hook has attached the object. If WM_NCDESTROY has not cut the
    // tie, a dead handle left here would make a later CreateEx refuse.
    if (m_hWnd) DetachRouting();
    return FALSE;
  }
  owned_ = true;
  wholeType_ = &typeid(*this);
  return TRUE;
}

BOOL CWnd::CreateSubclassed(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                            HWND parent, UINT_PTR idOrMenu) {
  if (m_hWnd) return FALSE;
  HWND hwnd = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(idOrMenu), kit::ResourceModule(), nullptr);
  if (!hwnd) return FALSE;
  AttachRouting(hwnd);
  owned_ = true;
  wholeType_ = &typeid(*this);
  return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // The map holds one object per handle, so a window that an object already routes is refused.
  if (m_hWnd || !hwnd || FromHandle(hwnd)) return FALSE;
  AttachRouting(hwnd);
  owned_ = false;
  return TRUE;
}

HWND CWnd::UnsubclassWindow() {
  HWND h = m_hWnd;
  // An owned window loses its owner here: DetachRouting clears owned_, and the caller is left with
  // the handle.
  if (h) DetachRouting();
  return h;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  if (owned_) CheckWhole();
  return ::DestroyWindow(m_hWnd);
}

void CWnd::AttachRouting(HWND hwnd) {
  m_hWnd = hwnd;
  // Mapped before the procedure is swapped, so RoutingProc finds the object from the first message
  // it gets.
  MapHandle(hwnd, this);
  original_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::RoutingProc)));
}

void CWnd::DetachRouting() {
  HWND hwnd = m_hWnd;
  m_hWnd = nullptr;
  owned_ = false;
  UnmapHandle(hwnd, this);
  if (!::IsWindow(hwnd)) return;
  // If someone has subclassed the window since, writing the old procedure back would cut theirs
  // out. RoutingProc then stays in the chain and, finding no object, uses DefWindowProcA.
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == &CWnd::RoutingProc)
    ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
}

LRESULT CALLBACK CWnd::RoutingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  CWnd* self = FromHandle(hwnd);
  if (!self) return ::DefWindowProcA(hwnd, msg, wp, lp);
  LRESULT result = 0;
  try {
    result = self->WindowProc(msg, wp, lp);
  } catch (...) {
    result = 0;  // nothing may unwind through a window procedure
  }
  // The map is asked again because WindowProc may have detached or deleted the object, and
  // comparing the pointer does not read it. PostNcDestroy comes last, so an override may delete
  // the object.
  if (msg == WM_NCDESTROY && FromHandle(hwnd) == self) {
    UnmapHandle(hwnd, self);
    self->m_hWnd = nullptr;
    self->owned_ = false;
    self->PostNcDestroy();
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProc(msg, wp, lp);
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (original_) return ::CallWindowProcA(original_, m_hWnd, msg, wp, lp);
  return ::DefWindowProcA(m_hWnd, msg, wp, lp);
}

RECT CWnd::GetClientRect() const {
  RECT r{};
  ::GetClientRect(m_hWnd, &r);
  return r;
}

RECT CWnd::GetWindowRect() const {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  return r;
}

void CWnd::ClientToScreen(RECT* r) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(r), 2);
}

void CWnd::ScreenToClient(RECT* r) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(r), 2);
}

std::string CWnd::GetWindowText() const {
  return kit::GetWindowTextString(m_hWnd);
}
