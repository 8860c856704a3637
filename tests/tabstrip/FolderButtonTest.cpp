/*
 * Checks a strip's scroll buttons from two sides. The drawing test hands a windowless button an
 * owner-draw request and reads the pixels back from a canvas. The others send mouse and timer
 * messages to the buttons of a real strip, then read its first visible tab and the button's timer
 * period and repeat count. SendMessage returns only when the message is handled and no message
 * loop runs here, so each result can be read on the next line.
 */
#include <gtest/gtest.h>

#include <string>

#include "StripTestSupport.h"
#include "tabstrip/FolderTabCtrl.h"

using tabstrip_test::Canvas;
using tabstrip_test::HostWindow;
using tabstrip_test::MakeStrip;

namespace {

const COLORREF kBlack = RGB(0, 0, 0);

// Draws a 16 x 16 button the way its owner-draw request asks.
Canvas DrawButton(CFolderButton& button, UINT id, UINT state) {
  // The fill is not black, so a pixel left unpainted cannot pass for the black arrow or frame.
  Canvas c(16, 16, RGB(1, 2, 3));
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = id;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hDC = c.dc();
  dis.rcItem = RECT{0, 0, 16, 16};
  button.DrawItem(dis);
  return c;
}

// The arrow's pixels: line k of 7 - 2k pixels, one further in and towards the tip.
void ExpectArrow(const Canvas& c, BOOL vertical, BOOL forward, int shift, COLORREF pen) {
  for (int k = 0; k < 4; ++k) {
    const int row = forward ? 6 + k : 9 - k;
    // Starts one pixel before the line and ends one past it, so a line drawn too long fails too.
    // With shift 1 this reads as far as 12, just short of the bevel pixel at 13.
    for (int i = -1; i <= 7 - 2 * k; ++i) {
      const int along = 4 + k + i;
      const int x = (vertical ? along : row) + shift, y = (vertical ? row : along) + shift;
      const bool on = i >= 0 && i < 7 - 2 * k;
      if (on)
        EXPECT_EQ(c.At(x, y), pen) << "line " << k << " at " << x << "," << y;
      else
        EXPECT_NE(c.At(x, y), pen) << "beside line " << k << " at " << x << "," << y;
    }
  }
}

TEST(FolderButtonDrawing, ArrowsFramesAndStates) {
  // Read at run time because these colours follow the user's system settings.
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW),
                 light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  for (BOOL vertical : {FALSE, TRUE})
    for (UINT id : {1u, 2u}) {
      SCOPED_TRACE(::testing::Message() << (vertical ? "vertical" : "horizontal") << " button " << id);
      CFolderButton button;
      button.SetVertical(vertical);
      const Canvas up = DrawButton(button, id, 0);
      ExpectArrow(up, vertical, id == 2, 0, kBlack);
      EXPECT_EQ(up.At(0, 0), kBlack);
      EXPECT_EQ(up.At(15, 15), kBlack);
      EXPECT_EQ(up.At(1, 1), light);
      EXPECT_EQ(up.At(14, 14), shadow);
      EXPECT_EQ(up.At(2, 2), light);
      EXPECT_EQ(up.At(13, 13), shadow);
      EXPECT_EQ(up.At(3, 3), face);

      const Canvas down = DrawButton(button, id, ODS_SELECTED);
      ExpectArrow(down, vertical, id == 2, 1, kBlack);
      // Pressed, the outer bevel swaps its colours, while inside it only the lower right pixel
      // changes, to the face colour.
      EXPECT_EQ(down.At(1, 1), shadow);
      EXPECT_EQ(down.At(14, 14), light);
      EXPECT_EQ(down.At(2, 2), light);
      EXPECT_EQ(down.At(13, 13), face);

      ExpectArrow(DrawButton(button, id, ODS_DISABLED), vertical, id == 2, 0, shadow);
    }
}

// A strip of 30 tabs whose button 2 is driven by messages; timer ticks are sent, not waited for.
class ButtonRepeat : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTabColorMemory();
    // A fatal failure here makes gtest skip the test body, so the tests can use both buttons
    // unchecked.
    ASSERT_TRUE(MakeStrip(strip, host, 300, FALSE, FALSE));
    // The tabs must overflow the strip or button 2 would be disabled. Each advances by its text
    // width plus 22 - 8 = 14, so 30 tabs pass 300 pixels even without their texts.
    for (int i = 0; i < 30; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
    forward = strip.GetScrollButton(2);
    back = strip.GetScrollButton(1);
    ASSERT_TRUE(forward && back);
  }
  void TearDown() override { ClearTabColorMemory(); }
  void Press(CFolderButton* b) { b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8)); }
  void Release(CFolderButton* b) { b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 8)); }
  void Tick(CFolderButton* b) { b->SendMessage(WM_TIMER, CFolderButton::kRepeatTimer, 0); }

  // Declared before the strip so that it is destroyed after it: the parent window outlives its
  // child.
  HostWindow host;
  CFolderTabCtrl strip;
  CFolderButton* forward = nullptr;
  CFolderButton* back = nullptr;
};

TEST_F(ButtonRepeat, AQuickClickScrollsOneTabOnRelease) {
  Press(forward);
  EXPECT_EQ(strip.GetFirstVisible(), 0);
  Release(forward);
  EXPECT_EQ(strip.GetFirstVisible(), 1);
  EXPECT_FALSE(forward->KillTimer(CFolderButton::kRepeatTimer));  // no timer left running
}

TEST_F(ButtonRepeat, ADoubleClickScrollsTwoTabs) {
  Press(forward);
  Release(forward);
  // Windows sends this message in place of the second button-down, so it has to act as a press.
  forward->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8, 8));
  Release(forward);
  EXPECT_EQ(strip.GetFirstVisible(), 2);
}

TEST_F(ButtonRepeat, HoldingStepsOnEveryTickAndOnceMoreOnRelease) {
  Press(forward);
  EXPECT_EQ(forward->GetTimerPeriod(), 300u);
  for (int i = 1; i <= 5; ++i) {
    Tick(forward);
    EXPECT_EQ(forward->GetTimerPeriod(), 150u);
    EXPECT_EQ(forward->GetRepeatCount(), i);
    EXPECT_EQ(strip.GetFirstVisible(), i);
  }
  // The click adds its own step to those of the timer: 5 ticks + 1 = 6.
  Release(forward);
  EXPECT_EQ(strip.GetFirstVisible(), 6);
  EXPECT_EQ(forward->GetTimerPeriod(), 0u);
  // Back the same way; a press again starts counting afresh.
  Press(back);
  EXPECT_EQ(back->GetRepeatCount(), 0);
  Tick(back);
  Tick(back);
  Release(back);
  // From 6, two ticks and the click on release go back three.
  EXPECT_EQ(strip.GetFirstVisible(), 3);
}

TEST_F(ButtonRepeat, ADisabledButtonStopsRepeating) {
  Press(forward);
  int ticks = 0;
  // The strip disables the button once the last tab fits; the limit of 100 keeps a failure from
  // looping forever.
  while (forward->IsWindowEnabled() && ticks < 100) {
    Tick(forward);
    ++ticks;
  }
  ASSERT_FALSE(forward->IsWindowEnabled());
  const int reached = strip.GetFirstVisible();
  EXPECT_EQ(reached, ticks);
  Tick(forward);
  EXPECT_EQ(strip.GetFirstVisible(), reached);
  EXPECT_EQ(forward->GetRepeatCount(), ticks);
  EXPECT_FALSE(forward->KillTimer(CFolderButton::kRepeatTimer));  // the tick killed it
  EXPECT_EQ(forward->GetTimerPeriod(), 0u);
  // At the start, button 1 is disabled and its ticks do nothing either.
  Release(forward);
  while (strip.GetFirstVisible() > 0) strip.ScrollBack();
  EXPECT_FALSE(back->IsWindowEnabled());
  Tick(back);
  EXPECT_EQ(strip.GetFirstVisible(), 0);
}

// What the strip hears from a held button: WM_COMMAND with the id and no handle from the
// timer, the button's handle from the click.
class CommandLog : public CFolderTabCtrl {
 public:
  // The window must go while this class's override is still in place; left to the base destructor,
  // it would count as a late destroy and fail the run.
  ~CommandLog() override { DestroyWindow(); }
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_COMMAND) commands.emplace_back(wp, lp);
    return CFolderTabCtrl::WindowProc(msg, wp, lp);
  }
};

TEST(ButtonCommands, TimerStepsAndClicksReachTheStripAsCommands) {
  HostWindow host;
  CommandLog s;
  ASSERT_TRUE(MakeStrip(s, host, 100, TRUE, FALSE));
  for (int i = 0; i < 10; ++i) s.InsertTab("tab" + std::to_string(i));
  CFolderButton* b = s.GetScrollButton(2);
  ASSERT_TRUE(b);
  b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
  b->SendMessage(WM_TIMER, 1, 0);
  b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 8));
  ASSERT_EQ(s.commands.size(), 2u);
  // BN_CLICKED is 0, so both commands carry 2 in wParam and only lParam tells a tick from a click.
  EXPECT_EQ(s.commands[0], std::make_pair(WPARAM{2}, LPARAM{0}));
  EXPECT_EQ(s.commands[1],
            std::make_pair(WPARAM{MAKEWPARAM(2, BN_CLICKED)}, reinterpret_cast<LPARAM>(b->m_hWnd)));
  EXPECT_EQ(s.GetFirstVisible(), 2);
  // Released off the button: no click, no step.
  b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
  // The point (40, 40) lies outside the 16 x 16 button.
  b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
  EXPECT_EQ(s.GetFirstVisible(), 2);
}

}  // namespace
