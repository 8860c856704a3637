#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/Strings.h"
#include "kit/Wnd.h"

namespace {

class RecordingWnd : public CWnd {
 public:
  ~RecordingWnd() override { DestroyWindow(); }
  std::vector<UINT> seen;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_NCCREATE:
      case WM_CREATE:
      case WM_TIMER:
        seen.push_back(msg);
        break;
      default:
        break;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
};

TEST(Wnd, RoutesMessagesFromCreationAndFindsTheObjectByHandle) {
  std::string cls = CWnd::RegisterWndClass(0);
  RecordingWnd w;
  ASSERT_TRUE(w.CreateEx(0, cls.c_str(), "x", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  EXPECT_EQ(CWnd::FromHandle(w.m_hWnd), &w);
  ASSERT_GE(w.seen.size(), 2u);
  EXPECT_EQ(w.seen[0], static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(w.seen[1], static_cast<UINT>(WM_CREATE));
  HWND h = w.m_hWnd;
  w.DestroyWindow();
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_FALSE(::IsWindow(h));
}

// The object is found by its handle exactly while it routes the window: not before it
// subclasses, not after it lets go or the window is destroyed, never for a foreign window.
TEST(Wnd, FindsTheObjectOnlyWhileItRoutesTheWindow) {
  std::string cls = CWnd::RegisterWndClass(0);
  auto plainWindow = [&] {
    return ::CreateWindowExA(0, cls.c_str(), "p", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  };
  HWND plain = plainWindow();
  EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
  CWnd sub;
  ASSERT_TRUE(sub.SubclassWindow(plain));
  EXPECT_EQ(CWnd::FromHandle(plain), &sub);
  CWnd second;
  EXPECT_FALSE(second.SubclassWindow(plain));  // one object per window
  EXPECT_EQ(sub.UnsubclassWindow(), plain);
  EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
  EXPECT_EQ(::GetWindowTextLengthA(plain), 1);  // the window's own procedure again
  ::DestroyWindow(plain);

  HWND destroyed = plainWindow();
  ASSERT_TRUE(sub.SubclassWindow(destroyed));
  ::DestroyWindow(destroyed);
  EXPECT_EQ(sub.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandle(destroyed), nullptr);

  CWnd owned;
  ASSERT_TRUE(owned.CreateEx(0, cls.c_str(), "x", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  HWND h = owned.m_hWnd;
  owned.DestroyWindow();
  EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

TEST(Wnd, TheObjectDestroysTheWindowItOwns) {
  std::string cls = CWnd::RegisterWndClass(0);
  HWND h = nullptr;
  {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, cls.c_str(), "x", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    h = w.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(h));
}

TEST(Wnd, SystemClassesAreRoutedToo) {
  RecordingWnd w;
  ASSERT_TRUE(w.CreateEx(0, "BUTTON", "b", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  EXPECT_EQ(w.GetWindowText(), "b");
  w.SetTimer(1, 10);
  MSG m;
  DWORD start = ::GetTickCount();
  while (w.seen.back() != WM_TIMER && ::GetTickCount() - start < 2000) {
    if (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
  }
  EXPECT_EQ(w.seen.back(), static_cast<UINT>(WM_TIMER));
}

// The class's own procedure takes the creation messages; from then on the object routes
// the window and owns it, as one made by CreateEx.
TEST(Wnd, AWindowMadeForSubclassingIsRoutedOnceItExists) {
  HWND h = nullptr;
  {
    RecordingWnd w;
    ASSERT_TRUE(w.CreateSubclassed(0, "BUTTON", "b", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    h = w.m_hWnd;
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(CWnd::FromHandle(h), &w);
    EXPECT_EQ(w.GetWindowText(), "b");
    w.SetTimer(1, 10);
    MSG m;
    const DWORD start = ::GetTickCount();
    while (w.seen.empty() && ::GetTickCount() - start < 2000) {
      if (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
    }
    EXPECT_EQ(w.seen, std::vector<UINT>{WM_TIMER});
    EXPECT_FALSE(w.CreateSubclassed(0, "BUTTON", "c", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  }
  EXPECT_FALSE(::IsWindow(h));
}

// A window class with a WM_DESTROY handler that destroys its window in its destructor, as
// every class that makes its window must; and one derived from it that forgets to.
class DestroyNoting : public CWnd {
 public:
  explicit DestroyNoting(std::vector<std::string>& log) : log_(log) {}
  ~DestroyNoting() override { DestroyWindow(); }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_DESTROY) log_.push_back(Name() + ":destroy");
    return CWnd::WindowProc(msg, wp, lp);
  }
  virtual std::string Name() const { return "base"; }

 protected:
  std::vector<std::string>& log_;
};

class ForgetfulDerived : public DestroyNoting {
 public:
  using DestroyNoting::DestroyNoting;
  std::string Name() const override { return "derived"; }
};

TEST(Wnd, AnOwnedWindowGoesWhileTheWholeObjectLivesOrTheLateDestructionIsCounted) {
  const std::string cls = CWnd::RegisterWndClass(0);
  std::vector<std::string> log;
  auto make = [&](DestroyNoting* w) {
    EXPECT_TRUE(w->CreateEx(0, cls.c_str(), "x", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    return w;
  };
  delete make(new DestroyNoting(log));
  EXPECT_EQ(log, std::vector<std::string>{"base:destroy"});
  EXPECT_EQ(CWnd::LateDestroyCount(), 0);

  // The derived part had gone when the base destroyed the window: its handlers never saw
  // the end, which the count reports (the test programs fail on it).
  log.clear();
  delete make(new ForgetfulDerived(log));
  EXPECT_EQ(log, std::vector<std::string>{"base:destroy"});
  EXPECT_EQ(CWnd::LateDestroyCount(), 1);
  EXPECT_NE(std::string(CWnd::LastLateDestroyType()).find("ForgetfulDerived"), std::string::npos);
  CWnd::ClearLateDestroys();
}

TEST(Strings, AnsiAndWideRoundTrip) {
  EXPECT_EQ(kit::Narrow(kit::Widen("main.cpp *")), "main.cpp *");
  EXPECT_EQ(kit::Widen(""), L"");
  BSTR b = kit::AllocBstr("C:\\src\\x.h");
  EXPECT_EQ(kit::FromBstr(b), "C:\\src\\x.h");
  ::SysFreeString(b);
  EXPECT_EQ(kit::FromBstr(nullptr), "");
}

}  // namespace
