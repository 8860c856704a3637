/*
 * Drives a colour-picker button with posted mouse and key messages and checks the colour it ends
 * up with. The fixture makes a visible host window with one button, and PickWith runs the blocking
 * Pick call while a StepDriver plays the user inside the pop-up's loop. Steps are built in advance
 * and look the pop-up up when they run, returning false until it is there. The remaining tests
 * need no pop-up: they count drawn pixels and check the button's window style.
 */
#include <colordlg.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "DialogDriver.h"
#include "kit/ColourPicker.h"
#include "kit/ColourPopup.h"
#include "kit/Handles.h"

using namespace colourtest;

namespace {

// A top-level window holding one push button taken over by the picker.
class PickerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string cls = CWnd::RegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    ASSERT_TRUE(parent_.CreateEx(0, cls.c_str(), "picker host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 RECT{100, 100, 400, 300}, nullptr, 0));
    HWND button = ::CreateWindowA("BUTTON", "Sample", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 200, 24,
                                  parent_.m_hWnd, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    // The checks in SetUp are fatal, so no test body runs with a picker that has no button.
    ASSERT_TRUE(picker_.SubclassButton(button));
    // The mode comes before the colour, because SetColour changes the text or the background
    // colour according to the mode in force.
    picker_.SetSelectionMode(CColourPicker::CP_MODE_TEXT);
    picker_.SetColour(RGB(255, 0, 0));
  }

  // Runs Pick while the steps act on the open pop-up; returns Pick's result.
  BOOL PickWith(std::vector<StepDriver::Step> steps) {
    // The driver has to exist before Pick, which does not return until the pop-up has closed; the
    // steps run from the driver's ticker in the meantime.
    StepDriver driver(std::move(steps));
    BOOL r = picker_.Pick();
    // A pick that ended before all steps were done, or was ended by the time limit, fails here
    // whatever Pick returned.
    EXPECT_TRUE(driver.finished());
    EXPECT_FALSE(driver.timedOut());
    return r;
  }

  CWnd parent_;
  CColourPicker picker_;
};

// Posts a mouse click at the centre of a pop-up item.
StepDriver::Step ClickItem(int item) {
  return [item] {
    HWND popup = FindPopup();
    if (!popup) return false;
    RECT r = CColourPopup::ItemRect(item);
    // Mouse messages carry client coordinates, and the centre keeps clear of the item's edges:
    // with left 10 and right 30 the click lands at x = 20.
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::PostMessageA(popup, WM_MOUSEMOVE, 0, at);
    ::PostMessageA(popup, WM_LBUTTONUP, 0, at);
    return true;
  };
}

StepDriver::Step PressKeys(std::vector<UINT> keys) {
  return [keys] {
    HWND popup = FindPopup();
    if (!popup) return false;
    // Posted keys are handled in the order given, after this step has returned.
    for (UINT k : keys) Key(popup, k);
    return true;
  };
}

TEST_F(PickerWindow, ThePopUpSetsTheColourItsUserPicks) {
  const int yellow = 26;
  // Ties the hard-coded index to its colour, so a reordered palette fails here and not as a
  // puzzling wrong pick below.
  ASSERT_EQ(CColourPopup::PaletteColour(yellow), RGB(255, 255, 0));
  struct Case {
    const char* what;
    StepDriver::Step step;
    BOOL picked;
    COLORREF colour;
  } cases[] = {
      {"palette click", ClickItem(yellow), TRUE, RGB(255, 255, 0)},
      {"automatic", ClickItem(CColourPopup::kAutomatic), TRUE, ::GetSysColor(COLOR_BTNTEXT)},
      {"keys", PressKeys({VK_DOWN, VK_LEFT, VK_RETURN}), TRUE, CColourPopup::PaletteColour(16 + 8 - 1)},
      {"escape", PressKeys({VK_RIGHT, VK_ESCAPE}), FALSE, RGB(255, 0, 0)},
      {"click outside",
       [] {
         HWND popup = FindPopup();
         // The point lies above and to the left of the pop-up's client area, so the press counts
         // as outside it and closes it without a pick.
         if (popup) ::PostMessageA(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-20, -20));
         return popup != nullptr;
       },
       FALSE, RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    // Starts each case from red again; otherwise a cancelled case would be compared with the
    // colour the case before it picked.
    picker_.SetColour(RGB(255, 0, 0));
    EXPECT_EQ(PickWith({c.step}), c.picked) << c.what;
    EXPECT_EQ(picker_.GetColour(), c.colour) << c.what;
    EXPECT_EQ(picker_.GetTextColour(), c.colour) << c.what << ": text-colour mode";
    EXPECT_EQ(FindPopup(), nullptr) << c.what;
  }
}

TEST_F(PickerWindow, MoreColoursOpensTheSystemColourDialog) {
  auto colourDialog = [](int button, bool setRgb) {
    return [button, setRgb] {
      // "#32770" is the window class of standard dialogs. The step is retried until the dialog is
      // up, since the click on the pop-up was only posted.
      HWND dlg = FindThreadWindow("#32770");
      if (!dlg) return false;
      if (setRgb) {
        ::SetDlgItemInt(dlg, COLOR_RED, 12, FALSE);
        ::SetDlgItemInt(dlg, COLOR_GREEN, 34, FALSE);
        ::SetDlgItemInt(dlg, COLOR_BLUE, 56, FALSE);
      }
      ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      return true;
    };
  };
  picker_.SetColour(RGB(255, 0, 0));
  // The numbers are typed in before Cancel too, so this shows that edited values are dropped, not
  // merely that nothing was entered.
  EXPECT_FALSE(PickWith({ClickItem(CColourPopup::kMore), colourDialog(IDCANCEL, true)}));
  EXPECT_EQ(picker_.GetColour(), RGB(255, 0, 0));
  EXPECT_TRUE(PickWith({ClickItem(CColourPopup::kMore), colourDialog(IDOK, true)}));
  EXPECT_EQ(picker_.GetColour(), RGB(12, 34, 56));
}

TEST_F(PickerWindow, EachModeDrawsItsColourWhereItBelongs) {
  auto similar = [](COLORREF want) {
    return [want](BYTE r, BYTE g, BYTE b) {
      // Smoothed text has blended edges, so each channel may be off by up to 39: for a green of
      // 160 the values 121 to 199 count.
      return std::abs(r - GetRValue(want)) < 40 && std::abs(g - GetGValue(want)) < 40 &&
             std::abs(b - GetBValue(want)) < 40;
    };
  };
  // Text mode: a green caption on a white face. Background mode: a green face.
  picker_.SetSelectionMode(CColourPicker::CP_MODE_TEXT);
  picker_.SetBkColour(RGB(255, 255, 255));
  picker_.SetColour(RGB(0, 160, 0));
  int total = 0;
  int green = CountPixels(picker_.m_hWnd, similar(RGB(0, 160, 0)), &total);
  // The two bounds tell a caption from a fill: some green has to be there, but less than a quarter
  // of the button. A failed capture counts as -1 and fails the lower bound.
  EXPECT_GT(green, 10);
  EXPECT_LT(green, total / 4);
  EXPECT_GT(CountPixels(picker_.m_hWnd, similar(RGB(255, 255, 255))), total / 2);

  picker_.SetSelectionMode(CColourPicker::CP_MODE_BK);
  picker_.SetColour(RGB(0, 160, 0));
  EXPECT_EQ(picker_.GetBkColour(), RGB(0, 160, 0));
  EXPECT_EQ(picker_.GetColour(), RGB(0, 160, 0));
  EXPECT_GT(CountPixels(picker_.m_hWnd, similar(RGB(0, 160, 0))), total / 2);
}

TEST_F(PickerWindow, TheButtonStaysOwnerDrawnWhenRestyled) {
  ::SendMessageA(picker_.m_hWnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // BM_SETSTYLE replaces the type bits of a button, and dialogs send it when the default button
  // changes. Were the new type let through, the picker would lose its owner drawing.
  EXPECT_EQ(::GetWindowLongPtrA(picker_.m_hWnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  CColourPicker second;
  EXPECT_FALSE(second.SubclassButton(picker_.m_hWnd)) << "one picker per button";
}

}  // namespace
