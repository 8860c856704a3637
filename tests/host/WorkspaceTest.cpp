// The workspace window: its views, the private messages, the view keys, WorkspaceOpen.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "host/InputSender.h"
#include "host/ModalDriver.h"
#include "host/TextWindow.h"
#include "ide/WorkspaceMessages.h"

namespace hosttest {
namespace {

// The result is an index into the same order in which WM_IDEHOST_GETVIEWS lists the views, so 0
// stands for FileView.
int ActiveView(HWND ws) {
  return static_cast<int>(::SendMessageA(ws, WM_IDEHOST_GETACTIVEVIEW, 0, 0));
}

TEST_F(HostTest, WorkspaceAnswersItsViewsInTabOrder) {
  HWND ws = host_.Workspace();
  ASSERT_TRUE(ws);
  // With no room and no buffer the message only counts, so a caller can ask for the size first.
  EXPECT_EQ(::SendMessageA(ws, WM_IDEHOST_GETVIEWS, 0, 0), 4);
  HWND views[4] = {};
  // WPARAM is the room in the buffer counted in handles, not bytes.
  ASSERT_EQ(::SendMessageA(ws, WM_IDEHOST_GETVIEWS, 4, reinterpret_cast<LPARAM>(views)), 4);
  std::vector<std::string> texts;
  for (HWND v : views) {
    EXPECT_EQ(::GetParent(v), ws);
    texts.push_back(kit::GetWindowTextString(v));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"FileView", "ClassView", "ResourceView", "Data View"}));
  // A smaller buffer gets only what fits; the count stays the whole.
  HWND two[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(::SendMessageA(ws, WM_IDEHOST_GETVIEWS, 2, reinterpret_cast<LPARAM>(two)), 4);
  EXPECT_EQ(two[1], views[1]);
  // The array has one slot more than the message is told of; it must stay null, or the answer has
  // run past the buffer.
  EXPECT_EQ(two[2], nullptr);
  EXPECT_EQ(ActiveView(ws), 0);
  EXPECT_TRUE(::IsWindowVisible(views[0]));
  EXPECT_FALSE(::IsWindowVisible(views[1]));
}

TEST_F(HostTest, CtrlPageKeysSwitchViewsOnlyWhileTheWorkspaceHasTheFocus) {
  HWND ws = host_.Workspace();
  host::CIdeWindow* w = host_.OpenFile(File("a.cpp", ""));
  ASSERT_TRUE(w);
  ::SetForegroundWindow(host_.MainFrame());
  ::SetFocus(ws);
  ASSERT_TRUE(host::SendKeys("ctrl+pagedown"));
  // The keys take effect only as messages are pumped, so the test waits for the new view instead
  // of reading it at once.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return ActiveView(ws) == 1; }));
  ASSERT_TRUE(host::SendKeys("ctrl+pagedown"));
  EXPECT_TRUE(testing_support::PumpUntil([&] { return ActiveView(ws) == 2; }));
  ASSERT_TRUE(host::SendKeys("ctrl+pageup"));
  EXPECT_TRUE(testing_support::PumpUntil([&] { return ActiveView(ws) == 1; }));

  ::SetFocus(static_cast<host::CTextWindow*>(w)->Edit());
  ASSERT_TRUE(host::SendKeys("ctrl+pagedown"));
  // A key that should do nothing gives no change to wait for, so messages are pumped for a fixed
  // time before the view is checked. It is still 1 from the page-up above.
  testing_support::PumpMessages(150);
  EXPECT_EQ(ActiveView(ws), 1);
}

TEST_F(HostTest, OpeningAFolderIsAWorkspaceOpen) {
  CEventRecorder events;
  ASSERT_TRUE(events.Connect(app()));
  // A missing folder is refused without an event: the list checked below starts with the open that
  // follows.
  EXPECT_FALSE(host_.OpenWorkspace(temp_.path() + "\\missing"));
  ASSERT_TRUE(host_.OpenWorkspace(temp_.path()));
  // Opening the folder that is already open is not skipped; it counts as a close and a new open.
  ASSERT_TRUE(host_.OpenWorkspace(temp_.path()));
  EXPECT_EQ(events.events, (std::vector<std::string>{"WorkspaceOpen", "WorkspaceClose", "WorkspaceOpen"}));
  events.events.clear();
  ASSERT_TRUE(host_.Shutdown(FALSE));
  // Shutdown closes the workspace first and only then announces itself.
  EXPECT_EQ(events.events, (std::vector<std::string>{"WorkspaceClose", "BeforeApplicationShutDown"}));
}

// Another workspace opened closes the windows of the one before, as the IDE does: a modified
// document is asked about, and a cancel keeps the workspace and its windows.
TEST_F(HostTest, OpeningAnotherWorkspaceClosesTheWindowsOfTheOneBefore) {
  const std::string a = File("a.cpp", "a\r\n"), b = File("b.cpp", "b\r\n");
  ASSERT_TRUE(host_.OpenWorkspace(temp_.path()));
  host::CIdeWindow* wa = host_.OpenFile(a);
  ASSERT_TRUE(host_.OpenFile(b));
  TypeInto(wa, "1");
  host::CModalDriver driver(host_.Log());
  driver.Start();
  driver.QueueAnswer("cancel");
  EXPECT_FALSE(host_.OpenWorkspace(temp_.path()));
  // The cancel saves only the window it was asked about: b.cpp, which was not modified, has closed
  // all the same.
  EXPECT_EQ(WindowCaptions(app()), (std::vector<std::string>{a + " *"}));

  // Connected after the cancelled attempt, so only the second one is recorded.
  CEventRecorder events;
  ASSERT_TRUE(events.Connect(app()));
  driver.QueueAnswer("&No");
  ASSERT_TRUE(host_.OpenWorkspace(temp_.path()));
  EXPECT_TRUE(WindowCaptions(app()).empty());
  EXPECT_EQ(ReadFile(a), "a\r\n");
  // The caption still has its mark when the window is deactivated, as the text was dropped and not
  // saved. WorkspaceClose comes only after the document has gone.
  EXPECT_EQ(events.events,
            (std::vector<std::string>{"WindowDeactivate:" + a + " *", "BeforeDocumentClose:a.cpp",
                                      "WorkspaceClose", "WorkspaceOpen"}));
}

}  // namespace
}  // namespace hosttest
