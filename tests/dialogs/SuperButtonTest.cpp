/*
 * Checks the corner button against two letter pictures, pixel by pixel, both by calling DrawItem
 * on a memory DC and by capturing the real window with PrintWindow. Expected turns a picture into
 * colours and Diff names the first mismatch, with an empty string meaning equal. System colours
 * are read at run time, so the pictures hold under whatever colour scheme is active. The
 * ButtonHost tests send mouse messages straight to the window and follow the press, the capture
 * and the about box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestUtil.h"
#include "dialogs/SuperButton.h"
#include "kit/Handles.h"

namespace {

using dialogs_test::OnAboutBox;
using dialogs_test::Render;

// The 16 x 16 button, one letter a pixel: K black, H button highlight, S button shadow,
// F button face, G the glyph's pen (black, or the shadow colour when disabled).
const char* const kUp[16] = {
    "KKKKKKKKKKKKKKKK",  //
    "KHHHHHHHHHHHHHSK",  //
    "KHHHHHHHHHHHHSSK",  //
    "KHHFFFFFFFFFFSSK",  //
    "KHHFFFGGGGGGFSSK",  //
    "KHHFFFFGGGGGFSSK",  //
    "KHHFFFFFGGGGFSSK",  //
    "KHHFFFFFFGGGFSSK",  //
    "KHHFGGGGFFGGFSSK",  //
    "KHHFFGGGFFFGFSSK",  //
    "KHHFFFGGFFFFFSSK",  //
    "KHHFFFFGFFFFFSSK",  //
    "KHHFFFFFFFFFFSSK",  //
    "KHSSSSSSSSSSSSSK",  //
    "KSSSSSSSSSSSSSSK",  //
    "KKKKKKKKKKKKKKKK",  //
};

// Pressed: the outer edge inverted, the inner one's bottom-right in the face colour, and
// the glyph one pixel lower and to the right.
const char* const kPressed[16] = {
    "KKKKKKKKKKKKKKKK",  //
    "KSSSSSSSSSSSSSHK",  //
    "KSHHHHHHHHHHHFHK",  //
    "KSHFFFFFFFFFFFHK",  //
    "KSHFFFFFFFFFFFHK",  //
    "KSHFFFFGGGGGGFHK",  //
    "KSHFFFFFGGGGGFHK",  //
    "KSHFFFFFFGGGGFHK",  //
    "KSHFFFFFFFGGGFHK",  //
    "KSHFFGGGGFFGGFHK",  //
    "KSHFFFGGGFFFGFHK",  //
    "KSHFFFFGGFFFFFHK",  //
    "KSHFFFFFGFFFFFHK",  //
    "KSFFFFFFFFFFFFHK",  //
    "KHHHHHHHHHHHHHHK",  //
    "KKKKKKKKKKKKKKKK",  //
};

// Lays the picture out row by row from the top, the order in which Render returns pixels. A letter
// other than K, H, S or F becomes the glyph colour, so a typing slip in a picture shows up as a
// wrong pixel and not as an error.
std::vector<COLORREF> Expected(const char* const (&art)[16], COLORREF glyph) {
  std::vector<COLORREF> out;
  for (const char* row : art) {
    for (const char* c = row; *c; ++c) {
      switch (*c) {
        case 'K':
          out.push_back(RGB(0, 0, 0));
          break;
        case 'H':
          out.push_back(::GetSysColor(COLOR_BTNHIGHLIGHT));
          break;
        case 'S':
          out.push_back(::GetSysColor(COLOR_BTNSHADOW));
          break;
        case 'F':
          out.push_back(::GetSysColor(COLOR_BTNFACE));
          break;
        default:
          out.push_back(glyph);
          break;
      }
    }
  }
  return out;
}

// The first differing pixel, for a readable failure.
std::string Diff(const std::vector<COLORREF>& got, const std::vector<COLORREF>& want) {
  // Compared first because the loop below indexes want by got's length. A Render that could not
  // make its bitmap gives "size 0 != 256".
  if (got.size() != want.size())
    return "size " + std::to_string(got.size()) + " != " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) {
      char buf[96];
      // The coordinates assume rows of 16 pixels: i = 35 prints as (3, 2). Colours print as
      // COLORREF values, blue first, so pure red reads 0000ff.
      std::snprintf(buf, sizeof(buf), "pixel (%u, %u): got %06lx, want %06lx", static_cast<unsigned>(i % 16),
                    static_cast<unsigned>(i / 16), static_cast<unsigned long>(got[i]),
                    static_cast<unsigned long>(want[i]));
      return buf;
    }
  }
  return "";
}

// Disabling changes the glyph's colour and not the picture, so two pictures cover the four states.
struct DrawCase {
  const char* name;
  UINT state;
  const char* const (&art)[16];
  bool shadowGlyph;
};

const DrawCase kDrawCases[] = {
    {"up", 0, kUp, false},
    {"disabled", ODS_DISABLED, kUp, true},
    {"pressed", ODS_SELECTED, kPressed, false},
    {"pressed and disabled", ODS_SELECTED | ODS_DISABLED, kPressed, true},
};

COLORREF GlyphColour(const DrawCase& c) {
  return c.shadowGlyph ? ::GetSysColor(COLOR_BTNSHADOW) : RGB(0, 0, 0);
}

TEST(SuperButton, DrawsEveryPixelOfEachState) {
  for (const DrawCase& c : kDrawCases) {
    SCOPED_TRACE(c.name);
    auto got = Render(16, 16, [&](HDC dc) { CSuperButton::DrawItem(dc, RECT{0, 0, 16, 16}, c.state); });
    EXPECT_EQ(Diff(got, Expected(c.art, GlyphColour(c))), "");
  }
}

TEST(SuperButton, DrawsRelativeToTheRectangleItIsGivenAndLeavesTheDcAsItWas) {
  // Drawn at (4, 3) inside a larger surface: nothing outside the rectangle changes.
  std::vector<COLORREF> got = Render(24, 22, [](HDC dc) {
    // Whatever pen DrawItem selects for itself, this one must be back in the DC when it returns.
    HGDIOBJ pen = ::GetCurrentObject(dc, OBJ_PEN);
    CSuperButton::DrawItem(dc, RECT{4, 3, 20, 19}, 0);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen);
  });
  const std::vector<COLORREF> want = Expected(kUp, RGB(0, 0, 0));
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= 4 && x < 20 && y >= 3 && y < 19;
      // The picture is indexed relative to the rectangle: surface pixel (5, 4) is want[1 * 16 +
      // 1], a highlight pixel. Outside it, the magenta that Render filled in must survive.
      const COLORREF expect = inside ? want[static_cast<size_t>((y - 3) * 16 + (x - 4))] : RGB(255, 0, 255);
      // The surface is 24 pixels wide, hence the different row length. The assertion stops at the
      // first wrong pixel, where an EXPECT could report up to 528.
      ASSERT_EQ(got[static_cast<size_t>(y * 24 + x)], expect) << "at " << x << ", " << y;
    }
  }
}

// A stand-in for the IDE main frame the button lives in.
class ButtonHost : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "SuperButtonTest_Parent";
    ::RegisterClassA(&wc);
    parent_.reset(::CreateWindowExA(0, wc.lpszClassName, "parent", WS_POPUP | WS_VISIBLE, 100, 100, 80, 80,
                                    nullptr, nullptr, wc.hInstance, nullptr));
    // A fatal failure in SetUp keeps the test body from running against a window that does not
    // exist.
    ASSERT_TRUE(button_.Create(nullptr, WS_CHILD | BS_OWNERDRAW, RECT{10, 10, 26, 26}, parent_.get(), 0));
    button_.ShowWindow(SW_SHOW);
  }
  // Calls the window procedure directly, so the real cursor position plays no part and the handler
  // has finished on return. The client coordinates may lie outside the 16 x 16 button.
  void Mouse(UINT msg, int x, int y, WPARAM flags = 0) {
    ::SendMessageA(button_.m_hWnd, msg, flags, MAKELPARAM(x, y));
  }
  // Declared before button_, so the button is destroyed while its parent still exists.
  kit::unique_hwnd parent_;
  CSuperButton button_{nullptr};
};

TEST_F(ButtonHost, PaintsItsOwnStateThroughTheWindow) {
  EXPECT_EQ(Diff(dialogs_test::PrintWindowPixels(button_.m_hWnd), Expected(kUp, RGB(0, 0, 0))), "");

  Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  EXPECT_TRUE(button_.IsPressed());
  EXPECT_EQ(::GetCapture(), button_.m_hWnd);
  EXPECT_EQ(Diff(dialogs_test::PrintWindowPixels(button_.m_hWnd), Expected(kPressed, RGB(0, 0, 0))), "");

  // Dragged off it draws up again, and back on pressed.
  Mouse(WM_MOUSEMOVE, 30, 5, MK_LBUTTON);
  EXPECT_FALSE(button_.IsPressed());
  Mouse(WM_MOUSEMOVE, 8, 8, MK_LBUTTON);
  EXPECT_TRUE(button_.IsPressed());
  ::ReleaseCapture();
  // Losing the capture ends the press by itself. No button-up is sent in this test, because it
  // would open an about box that nothing here closes.
  EXPECT_FALSE(button_.IsPressed());

  button_.EnableWindow(FALSE);
  // An exact match, so a selected flag left over from the press above would fail too.
  EXPECT_EQ(button_.GetItemState(), static_cast<UINT>(ODS_DISABLED));
  EXPECT_EQ(
      Diff(dialogs_test::PrintWindowPixels(button_.m_hWnd), Expected(kUp, ::GetSysColor(COLOR_BTNSHADOW))),
      "");
}

TEST_F(ButtonHost, EveryButtonUpOpensTheAboutBoxAndADoubleClickIsASecondPress) {
  struct Seen {
    bool pressedWhileOpen;
    bool capturedWhileOpen;
  };
  std::vector<Seen> seen;
  OnAboutBox on([&](HWND box) {
    // Sampled while the modal loop runs and before the box is told to close, since the state
    // afterwards would not show how the box was opened.
    seen.push_back({button_.IsPressed() != FALSE, ::GetCapture() == button_.m_hWnd});
    ::SendMessageA(box, WM_COMMAND, IDOK, 0);
  });

  Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 5, 5);
  ASSERT_EQ(on.seen(), 1);

  // Windows sends this message in place of the second button-down to classes that take double
  // clicks, so a button ignoring it would miss every other quick press.
  Mouse(WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
  EXPECT_TRUE(button_.IsPressed());
  EXPECT_EQ(::GetCapture(), button_.m_hWnd);
  Mouse(WM_LBUTTONUP, 5, 5);
  EXPECT_EQ(on.seen(), 2);

  // Released outside the button: the box opens all the same.
  Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, 40, 40, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 40, 40);
  EXPECT_EQ(on.seen(), 3);

  // The assertion on the first box guarantees an entry here, so the loop cannot pass by being
  // empty.
  for (const Seen& s : seen) {
    EXPECT_FALSE(s.pressedWhileOpen);  // the mouse was let go before the modal loop
    EXPECT_FALSE(s.capturedWhileOpen);
  }
  EXPECT_FALSE(button_.IsPressed());
  EXPECT_NE(::GetCapture(), button_.m_hWnd);
}

}  // namespace
