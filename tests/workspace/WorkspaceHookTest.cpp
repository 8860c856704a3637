/*
 * Follows the life of the tab strip that the hook puts inside a workspace window: created at the
 * first size, filled from the workspace's view list, rebuilt as views come and go, and destroyed
 * with the window. Tests attach a hook to a FakeWorkspace, call SendSize and add views. They pump
 * messages before checking new tabs, because a view's creation reaches the strip as a posted
 * message, while a view's destruction is handled on the spot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeWorkspace.h"
#include "kit/Strings.h"
#include "kit/SubclassWnd.h"
#include "package/WorkspaceHook.h"
#include "support/Sandbox.h"

namespace {

using testing_support::PumpMessages;

std::vector<std::string> TabTexts(const CWorkspaceTabCtrl& strip) {
  std::vector<std::string> texts;
  for (int i = 0; i < strip.GetItemCount(); ++i) texts.push_back(strip.GetItemText(i));
  return texts;
}

RECT ClientOf(HWND hwnd) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  return r;
}

// GetWindowRect answers in screen coordinates. Mapping from a null window means from the screen,
// and the count of 2 treats the rectangle as its two corner points.
RECT RectInParent(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Records the private messages reaching the strip, in order.
class StripRecorder : public CSubclassWnd {
 public:
  std::vector<UINT> seen;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // Relies on the private messages having consecutive numbers from VIEWCREATED to RESIZED. Each
    // is noted before it is passed on, so the list shows the order of arrival.
    if (msg >= WM_WORKSPACE_VIEWCREATED && msg <= WM_WORKSPACE_RESIZED) seen.push_back(msg);
    return CSubclassWnd::WindowProc(msg, wp, lp);
  }
};

// The other tests use a hook of their own, so the package's shared one has to stay unattached.
TEST(WorkspaceHook, ThePackagesHookIsAttachedToNoWindow) {
  EXPECT_FALSE(TheWorkspaceHook().IsHooked());
  EXPECT_EQ(TheWorkspaceHook().GetStrip().m_hWnd, nullptr);
}

TEST(WorkspaceHook, NothingIsCreatedBeforeTheFirstSize) {
  FakeWorkspace ws;
  ASSERT_TRUE(ws.Create(300, 200));
  CWorkspaceHook hook;
  hook.HookWindow(ws.m_hWnd);
  // Pumping first shows that attaching leaves no posted message behind that would create the
  // strip; it takes the size.
  PumpMessages();
  EXPECT_EQ(hook.GetStrip().m_hWnd, nullptr);
  SendSize(ws.m_hWnd);
  EXPECT_NE(hook.GetStrip().m_hWnd, nullptr);
}

TEST(WorkspaceHook, AnEmptyWorkspaceShowsThePageAndItsTabSelected) {
  FakeWorkspace ws;
  ASSERT_TRUE(ws.Create(300, 200));
  CWorkspaceHook hook;
  hook.HookWindow(ws.m_hWnd);
  SendSize(ws.m_hWnd);

  CWorkspaceTabCtrl& strip = hook.GetStrip();
  HWND s = strip.m_hWnd;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(kit::GetClassNameString(s), "TSY_WorkspaceTabCtrl");
  EXPECT_TRUE(::IsWindowVisible(s));
  // Without this style the strip's own creation would be reported to the workspace like that of a
  // view.
  EXPECT_TRUE(::GetWindowLongPtrA(s, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
  EXPECT_TRUE(SameRect(RectInParent(s), ClientOf(ws.m_hWnd)));
  EXPECT_EQ(strip.GetTimerId(), CWorkspaceTabCtrl::kTimerId);
  EXPECT_EQ(::ImageList_GetImageCount(strip.GetImageList()), 5);

  EXPECT_EQ(TabTexts(strip), std::vector<std::string>{"TSYView"});
  EXPECT_EQ(strip.GetItem(0)->m_image, 4);
  EXPECT_EQ(strip.GetCurSel(), 0);
  HWND page = strip.GetPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(kit::GetClassNameString(page), "TSY_View");
  EXPECT_EQ(kit::GetWindowTextString(page), "TSYView");
  EXPECT_TRUE(::IsWindowVisible(page));
  // The tab band is the bottom 24 pixels, so it starts at 176. The page ends two pixels above it,
  // at 200 - 26 = 174, and is 297 - 2 = 295 wide.
  EXPECT_TRUE(SameRect(RectInParent(page), RECT{2, 2, 300 - 3, 200 - 26}));
  // Neither window the package made inside the workspace was reported as a view.
  EXPECT_TRUE(ws.created.empty());
}

TEST(WorkspaceHook, ViewsCreatedAndDestroyedRebuildTheTabsInTheWorkspacesOrder) {
  FakeWorkspace ws;
  ASSERT_TRUE(ws.Create(600, 200));
  CWorkspaceHook hook;
  hook.HookWindow(ws.m_hWnd);
  SendSize(ws.m_hWnd);
  CWorkspaceTabCtrl& strip = hook.GetStrip();
  StripRecorder rec;
  rec.HookWindow(strip.m_hWnd);

  for (const char* c : {"FileView", "ClassView", "ResourceView", "Data View", "Output"}) ws.AddView(c);
  ws.Activate(2);
  EXPECT_TRUE(rec.seen.empty());  // posted: handled after the creation completes
  PumpMessages();
  EXPECT_EQ(TabTexts(strip), (std::vector<std::string>{"FileView", "ClassView", "ResourceView", "Data View",
                                                       "Output", "TSYView"}));
  std::vector<int> images;
  for (int i = 0; i < strip.GetItemCount(); ++i) images.push_back(strip.GetItem(i)->m_image);
  // Output has no picture of its own and gets -1; the page's tab comes last with image 4.
  EXPECT_EQ(images, (std::vector<int>{3, 0, 1, 2, -1, 4}));
  EXPECT_EQ(strip.GetCurSel(), 2);
  EXPECT_TRUE(::IsWindowVisible(ws.views[2]));
  EXPECT_FALSE(::IsWindowVisible(ws.views[0]));
  EXPECT_FALSE(::IsWindowVisible(strip.GetPage()));
  // Each creation posts a rebuild, and each rebuild posts a resize.
  std::vector<UINT> expected;
  // All five creation messages are queued before the pump starts, so the resizes they post line up
  // behind them: five of one, then five of the other, not alternating pairs.
  for (int i = 0; i < 5; ++i) expected.push_back(WM_WORKSPACE_VIEWCREATED);
  for (int i = 0; i < 5; ++i) expected.push_back(WM_WORKSPACE_RESIZED);
  EXPECT_EQ(rec.seen, expected);

  // A view going is reported synchronously, inside its destruction.
  rec.seen.clear();
  ::DestroyWindow(ws.views[4]);
  // The tabs are already rebuilt at this point, without a pump. The resize that the rebuild posts
  // is still in the queue, so only one message has been seen.
  EXPECT_EQ(rec.seen, std::vector<UINT>{WM_WORKSPACE_VIEWDESTROYED});
  EXPECT_EQ(TabTexts(strip),
            (std::vector<std::string>{"FileView", "ClassView", "ResourceView", "Data View", "TSYView"}));
  PumpMessages();

  // With the last view gone the page comes back alone.
  while (!ws.views.empty()) ::DestroyWindow(ws.views.back());
  // Destroying a view also takes it out of ws.views, which is what ends the loop above.
  PumpMessages();
  EXPECT_EQ(TabTexts(strip), std::vector<std::string>{"TSYView"});
  EXPECT_EQ(strip.GetCurSel(), 0);
  EXPECT_TRUE(::IsWindowVisible(strip.GetPage()));
}

TEST(WorkspaceHook, ResizingMovesTheStripAndThePage) {
  FakeWorkspace ws;
  ASSERT_TRUE(ws.Create(300, 200));
  CWorkspaceHook hook;
  hook.HookWindow(ws.m_hWnd);
  SendSize(ws.m_hWnd);
  ::SetWindowPos(ws.m_hWnd, nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
  CWorkspaceTabCtrl& strip = hook.GetStrip();
  EXPECT_TRUE(SameRect(RectInParent(strip.m_hWnd), RECT{0, 0, 400, 250}));
  // For 400 x 250 the page ends at 400 - 3 = 397 and 250 - 26 = 224. The band starts at 250 - 24 =
  // 226 and is inset by 5 pixels on each side.
  EXPECT_TRUE(SameRect(RectInParent(strip.GetPage()), RECT{2, 2, 397, 224}));
  EXPECT_TRUE(SameRect(strip.GetTabsRect(), RECT{5, 226, 395, 250}));
}

TEST(WorkspaceHook, DestroyingTheWorkspaceTearsTheStripDownAndAFreshAttachStartsAgain) {
  // Declared outside the block so that it outlives the workspace: the window goes away under an
  // attached hook, which has to let go of it by itself.
  CWorkspaceHook hook;
  HWND strip = nullptr, page = nullptr;
  {
    FakeWorkspace ws;
    ASSERT_TRUE(ws.Create(300, 200));
    hook.HookWindow(ws.m_hWnd);
    SendSize(ws.m_hWnd);
    ws.AddView("FileView");
    PumpMessages();
    strip = hook.GetStrip().m_hWnd;
    page = hook.GetStrip().GetPage();
    // FileView and the page.
    ASSERT_EQ(hook.GetStrip().GetItemCount(), 2);
  }
  EXPECT_FALSE(::IsWindow(strip));
  EXPECT_FALSE(::IsWindow(page));
  EXPECT_FALSE(hook.IsHooked());
  // The strip object belongs to the hook and is used again for the next window. Its handles, timer
  // id, last seen index and items must therefore be back at their starting values, or the second
  // attach would begin with leftovers of the first.
  CWorkspaceTabCtrl& s = hook.GetStrip();
  EXPECT_EQ(s.m_hWnd, nullptr);
  EXPECT_EQ(s.GetPage(), nullptr);
  EXPECT_EQ(s.GetTimerId(), 0u);
  EXPECT_EQ(s.GetLastSeenIndex(), -1);
  EXPECT_EQ(s.GetItemCount(), 0);

  FakeWorkspace again;
  ASSERT_TRUE(again.Create(300, 200));
  hook.HookWindow(again.m_hWnd);
  SendSize(again.m_hWnd);
  ASSERT_NE(s.m_hWnd, nullptr);
  EXPECT_EQ(::GetParent(s.m_hWnd), again.m_hWnd);
  // FileView belonged to the first workspace and must not turn up here.
  EXPECT_EQ(TabTexts(s), std::vector<std::string>{"TSYView"});
  EXPECT_TRUE(::IsWindowVisible(s.GetPage()));
}

TEST(WorkspaceHook, TheWorkspaceStillAnswersThroughTheHook) {
  FakeWorkspace ws;
  ASSERT_TRUE(ws.Create(300, 200));
  CWorkspaceHook hook;
  hook.HookWindow(ws.m_hWnd);
  SendSize(ws.m_hWnd);
  ws.AddView("FileView");
  ws.AddView("ClassView");
  ws.Activate(1);
  // No pump is needed: the strip asks the workspace for these, and does not read them from its
  // tabs, which still wait for the posted rebuild.
  EXPECT_EQ(hook.GetStrip().GetViews(), ws.views);
  EXPECT_EQ(hook.GetStrip().GetActiveIndex(), 1);
  EXPECT_EQ(hook.GetStrip().GetActiveView(), ws.views[1]);
}

}  // namespace
