#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "StripTestSupport.h"
#include "tabstrip/FolderTabCtrl.h"

using tabstrip_test::Canvas;
using tabstrip_test::HostWindow;

namespace {

// Four strips around a document area, as the README shows them: files above and below,
// groups left and right, each scrolled by two tabs with one current. Written to
// $TSY_STRIP_PICTURE, or strips.png in the working folder.
TEST(StripPicture, WritesAllFourSidesScrolledWithACurrentTab) {
  ClearTabColorMemory();
  HostWindow host;
  const char* files[] = {"ReadMe.txt",  "StdAfx.h", "StdAfx.cpp", "App.h",  "App.cpp",  "MainFrm.h",
                         "MainFrm.cpp", "Doc.h",    "Doc.cpp",    "View.h", "View.cpp", "Resource.h",
                         "App.rc",      "App.def",  "Tools.cpp",  "Tools.h"};
  const char* groups[] = {"*.TXT", "*.H", "*.CPP", "*.RC", "*.DEF", "*.IDL", "*.RC2", "*"};
  const int across = 360, down = 200;
  struct Side {
    BOOL vertical, flip;
    int x, y;
    DWORD style;
  };
  const Side sides[] = {{FALSE, TRUE, 16, 0, STRIP_SCROLLBUTTONS},
                        {FALSE, FALSE, 16, 16 + down, STRIP_SCROLLBUTTONS | STRIP_BORDER},
                        {TRUE, FALSE, 0, 16, STRIP_SCROLLBUTTONS},
                        {TRUE, TRUE, 16 + across, 16, STRIP_SCROLLBUTTONS | STRIP_BORDER}};
  Canvas picture(2 * (32 + across), 2 * (32 + down), ::GetSysColor(COLOR_BTNFACE));
  Canvas documents(across, down, ::GetSysColor(COLOR_WINDOW));
  picture.Blit(documents, 32, 32, 2);
  for (const Side& side : sides) {
    CFolderTabCtrl strip;
    const RECT r = side.vertical ? RECT{0, 0, 16, down} : RECT{0, 0, across, 16};
    ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, r, host, 1, side.style, side.vertical, side.flip));
    if (side.vertical) {
      for (const char* g : groups) strip.InsertTab(g);
      strip.GetTabAt(1)->SetTextColor(RGB(0, 0, 160));
    } else {
      for (const char* f : files) strip.InsertTab(f);
      strip.GetTabAt(5)->SetTextColor(RGB(192, 0, 0));
    }
    strip.SetCurTab(4, FALSE);
    strip.ScrollForward();
    strip.ScrollForward();
    picture.Blit(tabstrip_test::Render(strip), 2 * side.x, 2 * side.y, 2);
  }
  const char* env = std::getenv("TSY_STRIP_PICTURE");
  const std::string path = env && *env ? env : "strips.png";
  EXPECT_TRUE(picture.WritePng(path)) << path;
  ClearTabColorMemory();
}

}  // namespace
