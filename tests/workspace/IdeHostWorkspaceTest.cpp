/*
 * Runs the host in-process, hooks its workspace window and drives the tab strip with clicks and
 * keys that go through the system. SetUp has a fixed order: start the host, attach the hook,
 * resize the frame, then create a child window, so that strip and tabs exist before a test body
 * runs. Tests wait for the host's active view to move, then send the strip its timer message and
 * compare selection and visible windows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/IdeHost.h"
#include "host/InputSender.h"
#include "ide/WorkspaceMessages.h"
#include "kit/Input.h"
#include "kit/Strings.h"
#include "package/WorkspaceHook.h"
#include "support/Sandbox.h"

namespace {

using testing_support::PumpMessages;
using testing_support::PumpUntil;

// idehost running in-process with the hook on its workspace window.
class IdeHostWorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::HostOptions options;
    options.loadPackages = false;
    options.loadAddIns = false;
    options.frameRect = RECT{0, 0, 900, 700};
    ASSERT_TRUE(host_.Start(options));
    ws_ = host_.Workspace();
    ASSERT_TRUE(ws_);
    ::SetForegroundWindow(host_.MainFrame());
    hook_.HookWindow(ws_);
    // The strip comes with the next size; the tabs with the next view created.
    ::SetWindowPos(host_.MainFrame(), nullptr, 0, 0, 900, 720, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    ASSERT_TRUE(strip().m_hWnd);
    RECT rc{};
    ::GetClientRect(ws_, &rc);
    // The host's views existed before the hook, so nothing has announced them to the strip.
    // Creating this child makes Windows notify the parent, which triggers the rebuild; the probe
    // itself gets no tab.
    ASSERT_TRUE(probe_.CreateEx(0, "STATIC", "", WS_CHILD, RECT{0, 0, 1, 1}, ws_, 77));
    PumpMessages();
  }
  void TearDown() override {
    // The probe goes first, while its parent window is still up.
    probe_.DestroyWindow();
    host_.Shutdown(FALSE);
  }
  CWorkspaceTabCtrl& strip() { return hook_.GetStrip(); }
  int Active() const { return static_cast<int>(::SendMessageA(ws_, WM_IDEHOST_GETACTIVEVIEW, 0, 0)); }
  HWND View(int i) const {
    // Room for eight handles, so i must stay below 8; slots the host does not fill stay null.
    HWND views[8] = {};
    ::SendMessageA(ws_, WM_IDEHOST_GETVIEWS, 8, reinterpret_cast<LPARAM>(views));
    return views[i];
  }
  void Tick() { strip().SendMessage(WM_TIMER, CWorkspaceTabCtrl::kTimerId); }
  // A real mouse click in the middle of a tab.
  void ClickTab(int i) {
    // The tab's rectangle is in the strip's client coordinates, while the click needs screen ones.
    RECT r = strip().GetItem(i)->m_rect;
    POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(strip().m_hWnd, &pt);
    host::ClickScreen(pt);
  }

  testing_support::RegistrySandbox sandbox_;
  // Members are destroyed in reverse order, so the hook goes before the host and the registry
  // sandbox outlives both.
  host::CIdeHost host_;
  CWorkspaceHook hook_;
  CWnd probe_;
  HWND ws_ = nullptr;
};

TEST_F(IdeHostWorkspaceTest, TheStripShowsTheHostsViewsWithTheirIconsAndThePageLast) {
  std::vector<std::string> texts;
  std::vector<int> images;
  for (int i = 0; i < strip().GetItemCount(); ++i) {
    texts.push_back(strip().GetItemText(i));
    images.push_back(strip().GetItem(i)->m_image);
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"FileView", "ClassView", "ResourceView", "Data View", "TSYView"}));
  // The image follows the caption, not the position: FileView is the first tab but has image 3.
  EXPECT_EQ(images, (std::vector<int>{3, 0, 1, 2, 4}));
  EXPECT_EQ(strip().GetCurSel(), 0);
  EXPECT_TRUE(::IsWindowVisible(View(0)));
  EXPECT_FALSE(::IsWindowVisible(strip().GetPage()));
}

TEST_F(IdeHostWorkspaceTest, ClickingATabSwitchesTheHostByItsOwnKeys) {
  std::vector<std::vector<INPUT>> sent;
  kit::InputHandler real = kit::SetInputHandler([&](UINT n, INPUT* in, int size) {
    sent.emplace_back(in, in + n);
    return ::SendInput(n, in, size);  // and on to the system
  });
  ClickTab(3);
  ASSERT_TRUE(PumpUntil([&] { return strip().GetCurSel() == 3; }));
  EXPECT_TRUE(PumpUntil([&] { return Active() == 3; }));
  kit::SetInputHandler(real);
  // From view 0 to view 3 is three steps, each a call of its own with four records; record 1 is
  // the page key going down.
  ASSERT_EQ(sent.size(), 3u);
  for (const auto& call : sent) {
    ASSERT_EQ(call.size(), 4u);
    EXPECT_EQ(call[1].ki.wVk, VK_NEXT);
  }
  Tick();
  EXPECT_TRUE(::IsWindowVisible(View(3)));
  EXPECT_FALSE(::IsWindowVisible(View(0)));

  ClickTab(0);
  EXPECT_TRUE(PumpUntil([&] { return Active() == 0; }));
  Tick();
  EXPECT_EQ(strip().GetCurSel(), 0);
  EXPECT_TRUE(::IsWindowVisible(View(0)));
}

TEST_F(IdeHostWorkspaceTest, TheStripFollowsTheHostsCtrlPageKeysWithinOneTick) {
  // Tab 4 is the package's page, which the host does not know as a view. Its active index stays 0,
  // so one Ctrl+Page Down leads to 1.
  ClickTab(4);
  ASSERT_TRUE(PumpUntil([&] { return strip().GetCurSel() == 4; }));
  ASSERT_TRUE(::IsWindowVisible(strip().GetPage()));
  ::SetFocus(ws_);
  ASSERT_TRUE(host::SendKeys("ctrl+pagedown"));
  ASSERT_TRUE(PumpUntil([&] { return Active() == 1; }));
  Tick();
  EXPECT_EQ(strip().GetCurSel(), 1);
  EXPECT_TRUE(::IsWindowVisible(View(1)));
  EXPECT_FALSE(::IsWindowVisible(strip().GetPage()));
}

}  // namespace
