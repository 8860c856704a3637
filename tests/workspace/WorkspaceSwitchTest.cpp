/*
 * Checks that a click on a tab moves the workspace by Ctrl+Page keys, one SendInput call for each
 * step from its active view, and that the strip catches up with switches made elsewhere. With
 * RecordedInput in place the keys are kept and not sent, so the workspace's index stays put;
 * RealInputTest lets them go through the system to an active frame. Tick sends the timer message
 * on which the strip looks at the workspace's index and, if that has moved, selects and shows the
 * matching view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeWorkspace.h"
#include "kit/Input.h"
#include "package/WorkspaceHook.h"
#include "support/Sandbox.h"

namespace {

using testing_support::PumpMessages;
using testing_support::PumpUntil;

// A workspace with four views under an attached hook; the strip holds their tabs and the page's.
class SwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ws.Create(500, 200, realInput_));
    hook.HookWindow(ws.m_hWnd);
    SendSize(ws.m_hWnd);
    for (const char* c : {"FileView", "ClassView", "ResourceView", "Data View"}) ws.AddView(c);
    PumpMessages();
    ASSERT_EQ(strip().GetItemCount(), 5);
  }
  CWorkspaceTabCtrl& strip() { return hook.GetStrip(); }
  void Click(int tab) {
    // Sent straight to the strip in its client coordinates, so the real mouse is not involved; 4
    // pixels in is inside the tab.
    const RECT& r = strip().GetItem(tab)->m_rect;
    strip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 4, r.top + 4));
  }
  void Tick() { strip().SendMessage(WM_TIMER, CWorkspaceTabCtrl::kTimerId); }
  // True only if the window is the single visible one among the views and the page; two visible at
  // once count as failure.
  bool Shows(HWND view) {
    if (!::IsWindowVisible(view)) return false;
    for (HWND v : ws.views)
      if (v != view && ::IsWindowVisible(v)) return false;
    return view == strip().GetPage() || !::IsWindowVisible(strip().GetPage());
  }
  // Ctrl+Page Down / Up from the keyboard, with the focus in the workspace.
  void PressCtrl(WORD page) {
    ::SetFocus(ws.m_hWnd);
    INPUT in[4] = {};
    // The page key is released before Ctrl here, while the strip's own sequence releases Ctrl
    // first.
    const WORD vks[4] = {VK_CONTROL, page, page, VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
      in[i].type = INPUT_KEYBOARD;
      in[i].ki.wVk = vks[i];
      in[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    ::SendInput(4, in, sizeof(INPUT));
  }

  bool realInput_ = false;
  FakeWorkspace ws;
  CWorkspaceHook hook;
};

// The same with the workspace's frame active, for keys that go through the system.
class RealInputTest : public SwitchTest {
 protected:
  // Set in the constructor because the inherited SetUp, which gtest runs afterwards, reads it when
  // creating the frame.
  RealInputTest() { realInput_ = true; }
};

// Records every SendInput call instead of sending it, with the focus at that moment.
class RecordedInput {
 public:
  struct Call {
    std::vector<INPUT> records;
    HWND focus;
  };
  RecordedInput() {
    // The handler keeps this object's address, so the object has to stay in place until its
    // destructor puts the old handler back.
    old_ = kit::SetInputHandler([this](UINT n, INPUT* in, int size) {
      EXPECT_EQ(size, static_cast<int>(sizeof(INPUT)));
      // The records are copied because the array belongs to the caller, and the focus is read now
      // because it may move later.
      calls.push_back({std::vector<INPUT>(in, in + n), ::GetFocus()});
      // Like SendInput, reports how many records were accepted, here all of them.
      return n;
    });
  }
  ~RecordedInput() { kit::SetInputHandler(old_); }
  std::vector<Call> calls;

 private:
  kit::InputHandler old_;
};

void ExpectCtrlPage(const RecordedInput::Call& call, WORD page, HWND workspace) {
  ASSERT_EQ(call.records.size(), 4u);
  // The workspace reacts to these keys only while it has the focus, so the strip must have handed
  // it over before sending.
  EXPECT_EQ(call.focus, workspace);
  const WORD vks[4] = {VK_CONTROL, page, VK_CONTROL, page};  // Ctrl released before the page key
  const DWORD flags[4] = {0, 0, KEYEVENTF_KEYUP, KEYEVENTF_KEYUP};
  for (int i = 0; i < 4; ++i) {
    const INPUT& in = call.records[static_cast<size_t>(i)];
    EXPECT_EQ(in.type, static_cast<DWORD>(INPUT_KEYBOARD));
    EXPECT_EQ(in.ki.wVk, vks[i]) << i;
    EXPECT_EQ(in.ki.dwFlags, flags[i]) << i;
    EXPECT_EQ(in.ki.wScan, 0);
    EXPECT_EQ(in.ki.dwExtraInfo, 0u);
    // The four records of a call share one time stamp.
    EXPECT_EQ(in.ki.time, call.records[0].ki.time);
  }
}

TEST_F(SwitchTest, ClickingATabSendsOneCtrlPageKeyPerStep) {
  struct Case {
    int active, tab;
    WORD page;
    size_t calls;
  };
  // The direction follows the indexes and does not use the wrap: from 0 to 3 it takes three Page
  // Downs, although one Page Up would also arrive there.
  const Case cases[] = {{0, 3, VK_NEXT, 3}, {2, 0, VK_PRIOR, 2}, {1, 2, VK_NEXT, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active * 10 + c.tab);
    ws.Activate(c.active);
    // Activate moves only the workspace; the strip selects that tab at its next tick, and the
    // click is then counted from there.
    Tick();
    ASSERT_EQ(strip().GetCurSel(), c.active);
    RecordedInput input;
    Click(c.tab);
    ASSERT_EQ(input.calls.size(), c.calls);
    for (const auto& call : input.calls) ExpectCtrlPage(call, c.page, ws.m_hWnd);
    // The selection moves with the click itself, as the recorded keys never reached the workspace.
    EXPECT_EQ(strip().GetCurSel(), c.tab);
  }
}

TEST_F(SwitchTest, ClickingTheSelectedTabOrNoTabSendsNothing) {
  RecordedInput input;
  ws.Activate(1);
  Tick();
  Click(1);
  const RECT& last = strip().GetItem(4)->m_rect;
  strip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(last.right + 10, last.top + 4));  // band, no tab
  strip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 20));  // above the band
  EXPECT_TRUE(input.calls.empty());
  EXPECT_EQ(strip().GetCurSel(), 1);
}

TEST_F(SwitchTest, ThePageShowsAtOnceAndLeavingItForTheActiveViewSendsNoKeys) {
  RecordedInput input;
  ws.Activate(2);
  Tick();
  // Tab 4 is the page, which belongs to the strip, so showing it takes no key.
  Click(4);
  EXPECT_EQ(strip().GetCurSel(), 4);
  EXPECT_TRUE(Shows(strip().GetPage()));
  Tick();  // the workspace's index did not move: the page stays
  EXPECT_TRUE(Shows(strip().GetPage()));
  // View 2 stayed active behind the page, so the distance is zero steps and only the visible
  // window changes.
  Click(2);
  EXPECT_TRUE(input.calls.empty());
  EXPECT_TRUE(Shows(ws.views[2]));
  EXPECT_EQ(strip().GetCurSel(), 2);
}

TEST_F(SwitchTest, NoActiveViewSendsNothing) {
  RecordedInput input;
  // Without an active view there is no index to count steps from.
  ws.active = -1;
  Click(3);
  EXPECT_TRUE(input.calls.empty());
}

TEST_F(RealInputTest, RealKeysSwitchTheWorkspace) {
  struct Case {
    int from, to;
  };
  // Three steps forward, then two back.
  for (const Case& c : {Case{0, 3}, Case{3, 1}}) {
    SCOPED_TRACE(c.to);
    ws.Activate(c.from);
    Tick();
    ws.keySwitches = 0;
    Click(c.to);
    EXPECT_TRUE(PumpUntil([&] { return ws.active == c.to; }));
    // Pumps on after the target is reached, so that a surplus key would still show in the count.
    PumpMessages(50);
    EXPECT_EQ(ws.keySwitches, std::abs(c.to - c.from));
    Tick();
    EXPECT_TRUE(Shows(ws.views[static_cast<size_t>(c.to)]));
    EXPECT_EQ(strip().GetCurSel(), c.to);
  }
}

TEST_F(RealInputTest, TheStripFollowsCtrlPageDownWithinOneTick) {
  ws.Activate(0);
  Tick();
  Click(4);  // the page is up
  ASSERT_TRUE(Shows(strip().GetPage()));
  // The workspace's active view is still 0 behind the page, so one Page Down leads to 1.
  PressCtrl(VK_NEXT);
  ASSERT_TRUE(PumpUntil([&] { return ws.active == 1; }));
  // Only the strip's own timer makes it look.
  strip().SendMessage(WM_TIMER, CWorkspaceTabCtrl::kTimerId + 1);
  EXPECT_EQ(strip().GetCurSel(), 4);
  Tick();
  EXPECT_EQ(strip().GetCurSel(), 1);
  EXPECT_TRUE(Shows(ws.views[1]));
  EXPECT_EQ(strip().GetLastSeenIndex(), 1);

  PressCtrl(VK_PRIOR);
  ASSERT_TRUE(PumpUntil([&] { return ws.active == 0; }));
  Tick();
  EXPECT_EQ(strip().GetCurSel(), 0);
  EXPECT_TRUE(Shows(ws.views[0]));
}

TEST_F(SwitchTest, TheRunningTimerFollowsTooWithin100ms) {
  // No Tick here: the strip's running timer has to deliver the message while PumpUntil pumps.
  ws.Activate(3);
  EXPECT_TRUE(PumpUntil([&] { return strip().GetCurSel() == 3; }));
  EXPECT_TRUE(Shows(ws.views[3]));
}

}  // namespace
