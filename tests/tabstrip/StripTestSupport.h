#pragma once
// Helpers for the strip tests: a host window, strips rendered into memory bitmaps, PNG output.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/Handles.h"
#include "kit/Wnd.h"
#include "tabstrip/FolderTabCtrl.h"

namespace tabstrip_test {

// A top-level window to hold strips. Hidden unless asked: under Wine hiding or destroying
// a shown top-level window waits for the X server, which costs seconds per test.
class HostWindow : public CWnd {
 public:
  explicit HostWindow(bool visible = false, int width = 900, int height = 700);
  ~HostWindow() override { DestroyWindow(); }
};

// One shown host for the tests that need a visible window (update regions, activation),
// made once and left to the end of the process.
HostWindow& VisibleHost();

// A top-down 32-bit bitmap selected into its own memory DC.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill);
  Canvas(Canvas&&) = default;
  // Puts the DC's first bitmap back so that ours can be deleted.
  ~Canvas();
  HDC dc() const { return dc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF At(int x, int y) const;
  // Copies another canvas in at (x, y), each pixel scale x scale.
  void Blit(const Canvas& from, int x, int y, int scale = 1);
  bool WritePng(const std::string& path) const;

 private:
  int width_, height_;
  kit::unique_hdc dc_;
  kit::unique_hbitmap bitmap_;
  HGDIOBJ old_ = nullptr;
  unsigned char* bits_ = nullptr;
};

// The strip as the screen shows it: the class background, the tabs and edges
// (WM_PRINTCLIENT) and the buttons it shows at their places.
Canvas Render(const CFolderTabCtrl& strip);

// The text's width and height in a font, as DrawText with DT_CALCRECT gives them.
SIZE MeasureText(const std::string& text, HFONT font);

// A strip made for a test: child of the host, given size along the strip.
BOOL MakeStrip(CFolderTabCtrl& strip, HWND host, int length, BOOL vertical, BOOL flip,
               DWORD stripStyle = STRIP_SCROLLBUTTONS);

}  // namespace tabstrip_test
