/*
 * Runs the real tab-colour dialog modally and looks at it from inside its own loop. RunDialog
 * starts a StepDriver and then blocks in DoModal, while small step makers wait for the dialog,
 * press its buttons and pick from the colour pop-up. Steps write what they see into locals of the
 * test, which are checked once the dialog has closed. A list of steps has to end by pressing OK or
 * Cancel, or the dialog stays open until the driver's time limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "DialogDriver.h"
#include "dialogs/TabColorDlg.h"
#include "kit/Handles.h"
#include "kit/Strings.h"
#include "resources/ColourDialogIds.h"

using namespace colourtest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kNextToRed = RGB(255, 153, 0);  // the palette cell right of red

// Looked up afresh on each use, by class and caption, so steps can be built before the dialog
// exists. The caption also keeps the system colour dialog, which has the same class, from
// matching.
HWND Dialog() {
  return FindThreadWindow("#32770", "Set the tab text color");
}
HWND Item(int id) {
  return ::GetDlgItem(Dialog(), id);
}

StepDriver::Step WaitForDialog() {
  return [] { return Dialog() != nullptr; };
}
// The command is posted, so the step has returned to the driver before the dialog begins to close.
StepDriver::Step Press(int id) {
  return [id] {
    ::PostMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    return true;
  };
}
StepDriver::Step TickSetAsDefault() {
  return [] {
    Click(Item(IDC_SET_DEFAULT));
    return true;
  };
}
// Opens the pop-up from the colour button and picks the cell to the right of the current one.
std::vector<StepDriver::Step> PickNextColour(CTabColorDlg& dlg, COLORREF* seen) {
  return {
      [] {
        Click(Item(IDC_COLOUR_BUTTON));
        return true;
      },
      [] {
        HWND popup = FindPopup();
        if (!popup) return false;
        // Both keys are queued in one go: Right moves from the current cell and Return accepts the
        // new one, so starting at red gives kNextToRed.
        Key(popup, VK_RIGHT);
        Key(popup, VK_RETURN);
        return true;
      },
      [&dlg, seen] {
        // The keys are handled some time after they were posted. The button's colour is read only
        // once the pop-up has closed, as before that it could still be the old one.
        if (FindPopup()) return false;
        *seen = dlg.m_colourButton.GetColour();
        return true;
      },
  };
}

INT_PTR RunDialog(CTabColorDlg& dlg, std::vector<StepDriver::Step> steps, bool* finished) {
  // Created before DoModal, which blocks; its ticker then works inside the dialog's loop.
  StepDriver driver(std::move(steps));
  INT_PTR r = dlg.DoModal();
  *finished = driver.finished() && !driver.timedOut();
  return r;
}

TEST(TabColorDlg, StartsWithTheDefaults) {
  CTabColorDlg dlg;
  EXPECT_EQ(dlg.m_strSample, "Text");
  EXPECT_EQ(dlg.m_colour, 0u);
  EXPECT_FALSE(dlg.m_bSetAsDefault);
  EXPECT_EQ(dlg.m_templateId, static_cast<UINT>(IDD_TABCOLOR));
}

TEST(TabColorDlg, OkWithoutTouchingGivesBackTheColourItWasGiven) {
  // Black is in the list because it equals the default of 0, and a colour of odd channel values
  // because it has to come back unrounded.
  for (COLORREF colour : {RGB(0, 0, 0), kRed, RGB(12, 34, 56)}) {
    CTabColorDlg dlg;
    dlg.m_colour = colour;
    bool finished = false;
    EXPECT_EQ(RunDialog(dlg, {WaitForDialog(), Press(IDOK)}, &finished), IDOK);
    EXPECT_TRUE(finished);
    EXPECT_EQ(dlg.m_colour, colour);
    EXPECT_FALSE(dlg.m_bSetAsDefault);
  }
}

TEST(TabColorDlg, OnlyOkTakesThePickedColourAndTheCheckBox) {
  struct Case {
    int button;
    COLORREF colour;
    // On Cancel both fields keep what they held before the dialog opened, although the steps
    // changed both controls.
    BOOL setAsDefault;
  } cases[] = {
      {IDOK, kNextToRed, TRUE},
      {IDCANCEL, kRed, FALSE},
  };
  for (const Case& c : cases) {
    CTabColorDlg dlg;
    dlg.m_colour = kRed;
    // The steps hold references to this variable and to the dialog, so both have to outlive
    // RunDialog.
    COLORREF seen = 0;
    std::vector<StepDriver::Step> steps{WaitForDialog()};
    for (auto& s : PickNextColour(dlg, &seen)) steps.push_back(s);
    steps.push_back(TickSetAsDefault());
    // The click on the check box was posted, so this step waits until the tick is really there
    // before the closing button is pressed.
    steps.push_back([] { return ::IsDlgButtonChecked(Dialog(), IDC_SET_DEFAULT) == BST_CHECKED; });
    steps.push_back(Press(c.button));
    bool finished = false;
    EXPECT_EQ(RunDialog(dlg, steps, &finished), c.button);
    EXPECT_TRUE(finished) << c.button;
    // Holds for Cancel as well: the button did take the new colour, and only the handing over to
    // m_colour depends on OK.
    EXPECT_EQ(seen, kNextToRed) << "the pop-up set the button's colour";
    EXPECT_EQ(dlg.m_colour, c.colour) << c.button;
    EXPECT_EQ(dlg.m_bSetAsDefault, c.setAsDefault) << c.button;
  }
}

// Modal to its owner, as the strips open it over the IDE's main frame: the owner is disabled
// while it is open, and it opens centred over the owner.
TEST(TabColorDlg, IsModalToItsOwnerAndOpensCentredOverIt) {
  const std::string cls = CWnd::RegisterWndClass(0);
  kit::unique_hwnd owner(::CreateWindowExA(0, cls.c_str(), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300,
                                           200, 640, 480, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(owner);
  CTabColorDlg dlg(owner.get());
  HWND ownerSeen = nullptr;
  bool ownerEnabled = true;
  RECT r{};
  bool finished = false;
  RunDialog(dlg,
            {WaitForDialog(),
             [&] {
               // Read while the dialog is open, since the owner is enabled again and the dialog's
               // window gone by the time RunDialog returns.
               ownerSeen = ::GetWindow(Dialog(), GW_OWNER);
               ownerEnabled = ::IsWindowEnabled(owner.get()) != FALSE;
               ::GetWindowRect(Dialog(), &r);
               return true;
             },
             Press(IDCANCEL)},
            &finished);
  EXPECT_TRUE(finished);
  EXPECT_EQ(ownerSeen, owner.get());
  EXPECT_FALSE(ownerEnabled);
  // The owner has to be usable again after the dialog, even when it was cancelled.
  EXPECT_TRUE(::IsWindowEnabled(owner.get()));
  // The owner's centre is at x = 300 + 320 = 620 and y = 200 + 240 = 440. One pixel of slack
  // allows for halving odd sizes.
  EXPECT_NEAR((r.left + r.right) / 2, 300 + 640 / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 200 + 480 / 2, 1);
}

TEST(TabColorDlg, TheButtonShowsTheSampleText) {
  struct Case {
    std::optional<std::string> sample;
    std::string caption;
  } cases[] = {
      {std::nullopt, "Text"},
      {std::string(), "Text"},
      {std::string("main.cpp"), "main.cpp"},
  };
  for (const Case& c : cases) {
    CTabColorDlg dlg;
    if (c.sample) dlg.m_strSample = *c.sample;
    std::string caption;
    bool finished = false;
    RunDialog(dlg,
              {WaitForDialog(),
               [&caption] {
                 caption = kit::GetWindowTextString(Item(IDC_COLOUR_BUTTON));
                 return true;
               },
               Press(IDCANCEL)},
              &finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(caption, c.caption);
  }
}

TEST(TabColorDlg, TheFileNameShowsInItsColourOnTheButtonFace) {
  COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // The face is filled evenly and can be matched exactly, while the text tests below use wide
  // bounds to catch smoothed edges.
  auto isFace = [face](BYTE r, BYTE g, BYTE b) { return RGB(r, g, b) == face; };
  auto isRed = [](BYTE r, BYTE g, BYTE b) { return r > 160 && g < 90 && b < 90; };
  auto isBlue = [](BYTE r, BYTE g, BYTE b) { return b > 160 && r < 90 && g < 90; };
  // Each colour is the other's counter-check: the wanted one has to appear and the other must be
  // wholly absent, which rules out a fixed caption colour.
  struct Case {
    COLORREF colour;
    std::function<bool(BYTE, BYTE, BYTE)> shown, absent;
  } cases[] = {
      {kRed, isRed, isBlue},
      {RGB(0, 0, 255), isBlue, isRed},
  };
  for (const Case& c : cases) {
    CTabColorDlg dlg;
    dlg.m_strSample = "WindowManager.cpp";
    dlg.m_colour = c.colour;
    // The counts start at -1, so a step that did not run, or a capture that failed, cannot pass
    // for "no such pixels".
    int shown = -1, absent = -1, faceCount = -1, total = 0;
    bool finished = false;
    RunDialog(dlg,
              {WaitForDialog(),
               [&] {
                 HWND button = Item(IDC_COLOUR_BUTTON);
                 shown = CountPixels(button, c.shown);
                 absent = CountPixels(button, c.absent);
                 faceCount = CountPixels(button, isFace, &total);
                 return true;
               },
               Press(IDCANCEL)},
              &finished);
    EXPECT_TRUE(finished);
    EXPECT_GT(shown, 20) << "the caption's pixels";
    EXPECT_EQ(absent, 0);
    // More than half the area has to be plain face, so a button filled with the chosen colour
    // would fail.
    EXPECT_GT(faceCount, total / 2) << "the face is the button-face colour";
  }
}

}  // namespace
