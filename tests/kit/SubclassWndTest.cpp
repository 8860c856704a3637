/*
 * Tests chains of hooks on one window: the hook added last sees a message first, passes it on
 * through the base WindowProc, and the window's own procedure comes last. Hooks and OwnProc write
 * to one shared log, so its order shows the path a message took. The later tests delete or replace
 * hooks, or destroy the window, while a message is still on its way down the chain.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "kit/SubclassWnd.h"

namespace {

constexpr UINT kProbe = WM_APP + 7;

// A plain window whose own procedure answers kProbe with 42 and records that it ran.
std::vector<std::string>* g_log = nullptr;

LRESULT CALLBACK OwnProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kProbe) {
    if (g_log) g_log->push_back("window");
    return 42;
  }
  return ::DefWindowProcA(h, m, w, l);
}

HWND MakeWindow() {
  // The class stays registered between tests, and registering the same name again would fail, so
  // only the first call does it.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "KitHookTestWindow";
    ::RegisterClassA(&wc);
    registered = true;
  }
  return ::CreateWindowExA(0, "KitHookTestWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           ::GetModuleHandleA(nullptr), nullptr);
}

class RecordingHook : public CSubclassWnd {
 public:
  RecordingHook(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // Both entries are written before the message is passed on, so the log lists hooks in the
    // order they were reached, not the order they returned.
    if (msg == kProbe) log_.push_back(name_);
    if (msg == WM_NCDESTROY) log_.push_back(name_ + ":ncdestroy");
    return CSubclassWnd::WindowProc(msg, wp, lp);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class SubclassWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    hwnd = MakeWindow();
    ASSERT_TRUE(hwnd);
  }
  void TearDown() override {
    // Hooks are locals of the test bodies and are gone by now. A test may have destroyed the
    // window itself, hence the check.
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    g_log = nullptr;
  }
  std::vector<std::string> log;
  HWND hwnd = nullptr;
};

TEST_F(SubclassWndTest, TwoHooksSeeTheMessageInChainOrderAndTheWindowStillAnswers) {
  RecordingHook a("a", log), b("b", log);
  a.HookWindow(hwnd);
  b.HookWindow(hwnd);
  EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 0), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "window"}));
}

TEST_F(SubclassWndTest, DetachingOneLeavesTheOtherWorking) {
  RecordingHook a("a", log), b("b", log), c("c", log);
  a.HookWindow(hwnd);
  b.HookWindow(hwnd);
  c.HookWindow(hwnd);
  // b is the middle link of c, b, a: taking it out must join c to a.
  b.HookWindow(nullptr);
  EXPECT_FALSE(b.IsHooked());
  EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 0), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "window"}));
}

TEST_F(SubclassWndTest, DestroyingTheWindowDetachesEveryHookAfterItSawNcDestroy) {
  RecordingHook a("a", log), b("b", log);
  a.HookWindow(hwnd);
  b.HookWindow(hwnd);
  ::DestroyWindow(hwnd);
  EXPECT_FALSE(a.IsHooked());
  EXPECT_FALSE(b.IsHooked());
  // Nobody unhooked by hand here; both entries show that detaching waits until WM_NCDESTROY has
  // gone through the whole chain.
  EXPECT_EQ(log, (std::vector<std::string>{"b:ncdestroy", "a:ncdestroy"}));
}

TEST_F(SubclassWndTest, AHookDestroyedFirstUnhooksWhileAnotherStays) {
  RecordingHook a("a", log);
  a.HookWindow(hwnd);
  {
    RecordingHook b("b", log);
    b.HookWindow(hwnd);
  }
  EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 0), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "window"}));
}

TEST_F(SubclassWndTest, LastHookGoneRestoresTheWindowsOwnProcedure) {
  auto before = ::GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
  {
    RecordingHook a("a", log);
    a.HookWindow(hwnd);
    EXPECT_NE(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC), before);
  }
  EXPECT_EQ(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC), before);
}

// A hook that deletes another hook of the same window while handling a message.
class DeletingHook : public CSubclassWnd {
 public:
  CSubclassWnd* victim = nullptr;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == kProbe && victim) {
      // The victim may be the next link, so the base call below must not follow a pointer to it
      // taken before the delete. Clearing victim keeps a second probe from deleting it twice.
      delete victim;
      victim = nullptr;
    }
    return CSubclassWnd::WindowProc(msg, wp, lp);
  }
};

TEST_F(SubclassWndTest, AHookDeletedByAnotherDuringAMessageIsSkipped) {
  auto* a = new RecordingHook("a", log);
  a->HookWindow(hwnd);
  // Hooked after a, so d gets the probe first and deletes a before its turn. The test itself must
  // not delete a.
  DeletingHook d;
  d.victim = a;
  d.HookWindow(hwnd);
  EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 0), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"window"}));
}

// Destroys its window while handling kProbe, as a strip re-created from its own command.
class DestroyingHook : public RecordingHook {
 public:
  using RecordingHook::RecordingHook;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // WM_NCDESTROY runs through the whole chain inside this call, while kProbe is still being
    // handled; the probe is logged only afterwards.
    if (msg == kProbe) ::DestroyWindow(m_hWnd);
    return RecordingHook::WindowProc(msg, wp, lp);
  }
};

TEST_F(SubclassWndTest, AWindowDestroyedInsideItsOwnMessageDetachesEveryHookWhenThatMessageReturns) {
  RecordingHook a("a", log);
  DestroyingHook b("b", log);
  a.HookWindow(hwnd);
  b.HookWindow(hwnd);
  ::SendMessageA(hwnd, kProbe, 0, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_FALSE(a.IsHooked());
  EXPECT_FALSE(b.IsHooked());
  // The log goes on after these two, since b records the probe once DestroyWindow has returned;
  // only the order of the first two is fixed.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "b:ncdestroy");
  EXPECT_EQ(log[1], "a:ncdestroy");
  // A new window may get the handle's slot: hooking it starts a chain of its own.
  hwnd = MakeWindow();
  a.HookWindow(hwnd);
  log.clear();
  EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 0), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "window"}));
}

// While handling kProbe: detaches itself, ends the hook after it and builds a new hook of the
// same window in that hook's memory, as the heap may hand a freed block to the next object.
class ReplacingHook : public CSubclassWnd {
 public:
  ReplacingHook(RecordingHook*& slotHook, void* slot, std::vector<std::string>& log)
      : slotHook_(slotHook), slot_(slot), log_(log) {}
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == kProbe && IsHooked()) {
      // Copied while still hooked, because the new hook needs the handle after this one has
      // detached.
      HWND hwnd = m_hWnd;
      HookWindow(nullptr);
      slotHook_->~RecordingHook();
      // The new hook gets the address of the old one. A stale link would thus reach a live object,
      // and the mistake would show as "c" in the log rather than as a crash.
      slotHook_ = new (slot_) RecordingHook("c", log_);
      slotHook_->HookWindow(hwnd);
    }
    // This hook is detached by now, yet the running message must still get from here to the
    // window's procedure, or the 42 would be lost.
    return CSubclassWnd::WindowProc(msg, wp, lp);
  }

 private:
  // A reference to the test's own pointer, so that the test ends the replacement and not the hook
  // that was there before.
  RecordingHook*& slotHook_;
  void* slot_;
  std::vector<std::string>& log_;
};

TEST_F(SubclassWndTest, AHookGoneWhileADetachedOnePassesAMessageOnIsNotReachedThroughItsOldLink) {
  alignas(RecordingHook) unsigned char slot[sizeof(RecordingHook)];
  RecordingHook* inSlot = new (slot) RecordingHook("a", log);
  inSlot->HookWindow(hwnd);
  ReplacingHook b(inSlot, slot, log);
  b.HookWindow(hwnd);
  // The new hook came after the message started: it sees the next one, not this one.
  EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 0), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"window"}));
  log.clear();
  EXPECT_EQ(::SendMessageA(hwnd, kProbe, 0, 0), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "window"}));
  // Placement new has no matching delete: the hook now in the slot, "c", is ended by hand, before
  // TearDown destroys the window.
  inSlot->~RecordingHook();
}

}  // namespace
