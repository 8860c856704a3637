/*
 * Has the strip and the page paint into an off-screen bitmap and compares single pixels with the
 * expected colours. The bitmap is first filled with a marker colour, which tells pixels the window
 * left alone from those it painted. A test calls Open first, since that creates the workspace,
 * attaches the hook and sends the size that brings up the strip; views added later need a pump
 * before the picture is taken. The button and window colours are read from the system rather than
 * written down.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeWorkspace.h"
#include "kit/Handles.h"
#include "package/WorkspaceHook.h"
#include "support/Sandbox.h"

namespace {

using testing_support::PumpMessages;

// Works as a marker only while no painted colour is equal to it.
constexpr COLORREF kUntouched = RGB(255, 0, 255);

// A 32-bit picture of a window's client area as the window paints it for printing.
class Picture {
 public:
  // With print set, PrintWindow has the system capture the client area; otherwise WM_PRINTCLIENT
  // goes straight to the window, which must answer it itself.
  Picture(HWND hwnd, bool print) {
    RECT r{};
    ::GetClientRect(hwnd, &r);
    w_ = r.right;
    h_ = r.bottom;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w_;
    // A negative height puts the top row first in memory, so At can index with y * w_ + x. Rows of
    // 32-bit pixels need no padding.
    bi.bmiHeader.biHeight = -h_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    kit::WindowDC screen(nullptr);
    dc_.reset(::CreateCompatibleDC(screen.get()));
    bitmap_.reset(
        ::CreateDIBSection(dc_.get(), &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0));
    // The guard puts the old bitmap back when the constructor ends. The pixels stay readable
    // through bits_ for as long as bitmap_ holds the section.
    kit::SelectObjectGuard select(dc_.get(), bitmap_.get());
    kit::unique_hbrush fill(::CreateSolidBrush(kUntouched));
    ::FillRect(dc_.get(), &r, fill.get());
    if (print)
      ::PrintWindow(hwnd, dc_.get(), PW_CLIENTONLY);
    else
      ::SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.get()), PRF_CLIENT);
    ::GdiFlush();
  }
  // The bitmap keeps blue in the lowest byte, a COLORREF red, so the channels are swapped:
  // 0x00FF0000 becomes RGB(255, 0, 0). GDI may batch its drawing, which is why the constructor
  // flushes before these bits are read.
  COLORREF At(int x, int y) const {
    DWORD p = bits_[y * w_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  bool AllUntouched() const {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (At(x, y) != kUntouched) return false;
    return true;
  }
  int w_ = 0, h_ = 0;

 private:
  kit::unique_hdc dc_;
  kit::unique_hbitmap bitmap_;
  DWORD* bits_ = nullptr;
};

// Makes failures readable. The digits run blue, green, red, so pure red prints as 0000ff.
std::string Hex(COLORREF c) {
  char b[16];
  std::snprintf(b, sizeof(b), "%06lx", static_cast<unsigned long>(c));
  return b;
}

class PaintTest : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    ASSERT_TRUE(ws.Create(width, height));
    hook.HookWindow(ws.m_hWnd);
    SendSize(ws.m_hWnd);
  }
  FakeWorkspace ws;
  // Declared after ws, so it is destroyed first, while the workspace window still exists.
  CWorkspaceHook hook;
};

TEST_F(PaintTest, AStripUnder24PixelsHighPaintsNothing) {
  // One pixel less than the 24 the tab band needs.
  Open(300, 23);
  Picture pic(hook.GetStrip().m_hWnd, false);
  EXPECT_TRUE(pic.AllUntouched());
}

TEST_F(PaintTest, TheFrameAndTheSelectedTabsJoinAreAtTheirPixels) {
  Open(600, 100);
  ws.AddView("FileView");
  ws.AddView("ClassView");
  // Activated before the pump, in time for the queued rebuild to select its tab.
  ws.Activate(1);
  PumpMessages();
  CWorkspaceTabCtrl& strip = hook.GetStrip();
  ASSERT_EQ(strip.GetCurSel(), 1);
  Picture pic(strip.m_hWnd, false);

  const COLORREF hl = ::GetSysColor(COLOR_BTNHIGHLIGHT), face = ::GetSysColor(COLOR_BTNFACE),
                 shadow = ::GetSysColor(COLOR_BTNSHADOW), black = RGB(0, 0, 0);
  // R is one past the last column and Y the band's first row, 76.
  const int R = 600, Y = 100 - 24;
  const RECT sel = strip.GetItem(1)->m_rect;
  const RECT band = strip.GetTabsRect();
  struct Case {
    int x, y;
    COLORREF colour;
  };
  // The frame is four pixels thick at the left and top and five at the right. The marker colour
  // just inside it shows that the strip leaves the view's area alone.
  const Case cases[] = {
      // left edge, outside in
      {0, 40, hl},
      {1, 40, face},
      {2, 40, shadow},
      {3, 40, black},
      {4, 40, kUntouched},
      // top edge
      {300, 0, hl},
      {300, 1, face},
      {300, 2, shadow},
      {300, 3, black},
      {300, 4, kUntouched},
      // right edge
      {R - 1, 40, black},
      {R - 2, 40, shadow},
      {R - 3, 40, face},
      {R - 4, 40, hl},
      {R - 5, 40, face},
      {R - 6, 40, kUntouched},
      {R - 1, 0, black},
      // above the band
      {300, Y - 4, kUntouched},
      {300, Y - 3, face},
      {300, Y - 2, hl},
      {300, Y - 1, face},
      {0, Y, hl},
      {2, Y, shadow},
      {0, Y + 1, black},
      {2, Y + 1, black},
      {R - 1, Y + 1, black},
      // the band's top line stops at the selected tab, which opens into the frame
      {band.left + 1, Y, shadow},
      {band.left + 1, Y + 1, black},
      {sel.left + 5, Y, face},
      {sel.left + 5, Y + 1, face},
      {sel.right - 1, Y, shadow},
      {sel.right, Y + 1, black},
      {band.right - 1, Y, shadow},
      {band.right - 1, Y + 1, black},
      // the band below its top rows
      {R - 3, Y + 10, face},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(pic.At(c.x, c.y)), Hex(c.colour)) << "at " << c.x << "," << c.y;
}

TEST_F(PaintTest, TabsDrawTheirIconsWithTheMaskTransparent) {
  Open(600, 100);
  ws.AddView("FileView");
  ws.AddView("Output");  // no icon: its icon place stays the tab's face
  PumpMessages();
  CWorkspaceTabCtrl& strip = hook.GetStrip();
  Picture pic(strip.m_hWnd, false);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // The page picture's top row is light grey, then black from its third pixel.
  const RECT file = strip.GetItem(0)->m_rect;
  // The icon starts 3 pixels right of the tab's corner and 5 below it. Its first pixel has the
  // mask colour, so the tab's face shows through; the black and white ones are drawn as they are.
  EXPECT_EQ(Hex(pic.At(file.left + 3, file.top + 5)), Hex(face));
  EXPECT_EQ(Hex(pic.At(file.left + 3 + 2, file.top + 5)), Hex(RGB(0, 0, 0)));
  EXPECT_EQ(Hex(pic.At(file.left + 3 + 4, file.top + 5 + 4)), Hex(RGB(255, 255, 255)));
  const RECT other = strip.GetItem(1)->m_rect;
  // A tab without an image still reserves the 16 x 16 square, at the same offset.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(Hex(pic.At(other.left + 3 + x, other.top + 5 + y)), Hex(face)) << x << "," << y;
}

TEST_F(PaintTest, ThePageIsOutlinedInRedTwoPixelsIn) {
  Open(300, 200);
  HWND page = hook.GetStrip().GetPage();
  ASSERT_TRUE(::IsWindowVisible(page));
  Picture pic(page, true);
  const int W = pic.w_, H = pic.h_;
  // The page runs from x = 2 to 300 - 3 = 297 in the workspace.
  ASSERT_EQ(W, 300 - 5);
  const COLORREF red = RGB(255, 0, 0), window = ::GetSysColor(COLOR_WINDOW);
  struct Case {
    int x, y;
    COLORREF colour;
  };
  // The outline lies at 2 and, counted from the far side, at W - 3 = 292. The window colour at 1
  // and at 3 shows that it is a single pixel thick.
  const Case cases[] = {
      {2, 2, red},
      {W - 3, 2, red},
      {2, H - 3, red},
      {W - 3, H - 3, red},
      {W / 2, 2, red},
      {2, H / 2, red},
      {W / 2, H - 3, red},
      {W - 3, H / 2, red},
      {1, 1, window},
      {0, H / 2, window},
      {3, 3, window},
      {W / 2, H / 2, window},
      {W - 2, H - 2, window},
      {W - 1, H / 2, window},
      {W / 2, H - 1, window},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(pic.At(c.x, c.y)), Hex(c.colour)) << "at " << c.x << "," << c.y;
}

}  // namespace
