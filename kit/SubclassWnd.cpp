#include "kit/SubclassWnd.h"

#include <unordered_map>

// One chain per hooked window: the hooks in call order and the procedure they replaced.
// A hook detached while a message of its window is in progress stays linked, skipped by
// every later message, until the outermost message returns: a message it is still passing on
// goes on from it, and no hook's link ever points at a hook that has gone. Only a hook's
// destructor takes it out of a busy chain at once. A chain is never released while one of its
// messages is in progress.
struct SubclassChain {
  WNDPROC original = nullptr;
  CSubclassWnd* head = nullptr;
  int depth = 0;           // nested dispatches in progress
  bool destroyed = false;  // WM_NCDESTROY came, maybe inside another of the window's messages

  // Never destroyed: a hook that outlives the map at exit may still look for its chain.
  static std::unordered_map<HWND, SubclassChain>& All() {
    static auto* chains = new std::unordered_map<HWND, SubclassChain>;
    return *chains;
  }
  static SubclassChain* Find(HWND hwnd) {
    auto it = All().find(hwnd);
    return it == All().end() ? nullptr : &it->second;
  }
  static CSubclassWnd* Attached(CSubclassWnd* hook) {
    while (hook && !hook->m_hWnd) hook = hook->next_;
    return hook;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static void Remove(HWND hwnd, CSubclassWnd* hook);
  static void Settle(HWND hwnd);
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
    CSubclassWnd* first = Attached(c->head);
    result = first ? first->WindowProc(msg, wp, lp) : ::CallWindowProcA(c->original, hwnd, msg, wp, lp);
  } catch (...) {
    result = 0;  // nothing may unwind through a window procedure
  }
  // The chain stayed while its message was in progress; Settle may release it, so c is not
  // read after that.
  --c->depth;
  if (msg == WM_NCDESTROY) c->destroyed = true;
  if (c->depth == 0) Settle(hwnd);
  return result;
}

// Takes a hook out of the chain's list, mending the link of the hook before it.
void SubclassChain::Remove(HWND hwnd, CSubclassWnd* hook) {
  hook->linked_ = false;
  SubclassChain* c = Find(hwnd);
  if (!c) return;
  for (CSubclassWnd** p = &c->head; *p; p = &(*p)->next_) {
    if (*p == hook) {
      *p = hook->next_;
      break;
    }
  }
  hook->next_ = nullptr;
}

// Once no message of the window is in progress: the hooks of a destroyed window let go, the
// detached ones leave the list, and a chain left with no hook is released.
void SubclassChain::Settle(HWND hwnd) {
  SubclassChain* c = Find(hwnd);
  if (!c || c->depth != 0) return;
  for (CSubclassWnd** p = &c->head; *p;) {
    CSubclassWnd* hook = *p;
    if (c->destroyed) hook->m_hWnd = nullptr;
    if (hook->m_hWnd) {
      p = &hook->next_;
      continue;
    }
    *p = hook->next_;
    hook->next_ = nullptr;
    hook->linked_ = false;
  }
  if (!c->head) Release(hwnd);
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
  // Still linked while a message of its window is in progress: the hook before it must not
  // keep a link to this memory.
  if (linked_) SubclassChain::Remove(lastHwnd_, this);
}

BOOL CSubclassWnd::HookWindow(HWND hwnd) {
  if (m_hWnd) {
    HWND old = m_hWnd;
    m_hWnd = nullptr;
    SubclassChain::Settle(old);
  }
  if (!hwnd) return TRUE;
  if (linked_) SubclassChain::Remove(lastHwnd_, this);  // its link is about to be reused
  auto& chains = SubclassChain::All();
  auto [it, added] = chains.try_emplace(hwnd);
  if (added) {
    it->second.original = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassChain::Proc)));
  }
  next_ = it->second.head;
  it->second.head = this;
  linked_ = true;
  m_hWnd = hwnd;
  lastHwnd_ = hwnd;
  return TRUE;
}

// A hook detached while handling this message still passes it on, to the next hook that is
// attached.
LRESULT CSubclassWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (CSubclassWnd* next = SubclassChain::Attached(next_)) return next->WindowProc(msg, wp, lp);
  return SubclassChain::CallOriginal(lastHwnd_, msg, wp, lp);
}
