#include "kit/SubclassWnd.h"

#include <unordered_map>

// One chain per hooked window: the hooks in call order and the procedure they replaced.
struct SubclassChain {
  WNDPROC original = nullptr;
  CSubclassWnd* head = nullptr;
  int depth = 0;           // nested dispatches in progress
  bool destroyed = false;  // WM_NCDESTROY came, maybe inside another of the window's messages

  static std::unordered_map<HWND, SubclassChain>& All() {
    static std::unordered_map<HWND, SubclassChain> chains;
    return chains;
  }
  static SubclassChain* Find(HWND hwnd) {
    auto it = All().find(hwnd);
    return it == All().end() ? nullptr : &it->second;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static void Unlink(HWND hwnd, CSubclassWnd* hook);
  static void Release(HWND hwnd);
  static LRESULT CallOriginal(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

LRESULT SubclassChain::CallOriginal(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (SubclassChain* c = Find(hwnd)) return ::CallWindowProcA(c->original, hwnd, msg, wp, lp);
  auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  if (!proc || proc == &SubclassChain::Proc) return ::DefWindowProcA(hwnd, msg, wp, lp);
  return ::CallWindowProcA(proc, hwnd, msg, wp, lp);
}

LRESULT CALLBACK SubclassChain::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SubclassChain* c = Find(hwnd);
  if (!c) return ::DefWindowProcA(hwnd, msg, wp, lp);
  ++c->depth;
  LRESULT result = 0;
  try {
    result = c->head ? c->head->WindowProc(msg, wp, lp) : ::CallWindowProcA(c->original, hwnd, msg, wp, lp);
  } catch (...) {
    result = 0;  // nothing may unwind through a window procedure
  }
  c = Find(hwnd);  // the map may have changed during the call
  if (c) {
    --c->depth;
    if (msg == WM_NCDESTROY) c->destroyed = true;
    // The hooks of a destroyed window let go once the outermost of its messages returns.
    if (c->destroyed && c->depth == 0) {
      while (c->head) c->head->HookWindow(nullptr);
      Release(hwnd);
    }
  }
  return result;
}

void SubclassChain::Unlink(HWND hwnd, CSubclassWnd* hook) {
  SubclassChain* c = Find(hwnd);
  if (!c) return;
  for (CSubclassWnd** p = &c->head; *p; p = &(*p)->next_) {
    if (*p == hook) {
      *p = hook->next_;  // hook->next_ stays, for a message it is still passing on
      break;
    }
  }
  if (!c->head && c->depth == 0) Release(hwnd);
}

// Puts the window's own procedure back when nobody subclassed over the chain meanwhile;
// otherwise the chain stays, empty, forwarding to the original procedure.
void SubclassChain::Release(HWND hwnd) {
  SubclassChain* c = Find(hwnd);
  if (!c || c->head) return;
  auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  if (current == &SubclassChain::Proc || !::IsWindow(hwnd)) {
    if (::IsWindow(hwnd)) ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(c->original));
    All().erase(hwnd);
  }
}

CSubclassWnd::~CSubclassWnd() {
  HookWindow(nullptr);
}

BOOL CSubclassWnd::HookWindow(HWND hwnd) {
  if (m_hWnd) {
    HWND old = m_hWnd;
    m_hWnd = nullptr;
    SubclassChain::Unlink(old, this);
  }
  if (!hwnd) return TRUE;
  auto& chains = SubclassChain::All();
  auto [it, added] = chains.try_emplace(hwnd);
  if (added) {
    it->second.original = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassChain::Proc)));
  }
  next_ = it->second.head;
  it->second.head = this;
  m_hWnd = hwnd;
  lastHwnd_ = hwnd;
  return TRUE;
}

LRESULT CSubclassWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_hWnd && next_) return next_->WindowProc(msg, wp, lp);
  if (!m_hWnd && next_ && next_->m_hWnd == lastHwnd_) return next_->WindowProc(msg, wp, lp);
  return SubclassChain::CallOriginal(lastHwnd_, msg, wp, lp);
}
