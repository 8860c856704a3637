#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "StripTestSupport.h"
#include "tabstrip/FolderTabCtrl.h"

using tabstrip_test::Canvas;
using tabstrip_test::HostWindow;

namespace {

// Where one strip's tabs landed in the picture, which shows each strip at twice its size.
struct Sample {
  Sample(BOOL v, BOOL f, int x, int y, const CFolderTabCtrl& strip) : vertical(v), flip(f), left(x), top(y) {
    for (int i = 0; i < strip.GetTabCount(); ++i) {
      RECT r{};
      strip.GetTabRect(&r, i);
      tabs.push_back(r);
    }
    firstVisible = strip.GetFirstVisible();
    first = vertical ? tabs[firstVisible].top : tabs[firstVisible].left;
    buttons = strip.GetButtonExtent();
  }
  // The picture's pixel for a point of the strip's client area.
  COLORREF At(const Canvas& picture, int x, int y) const { return picture.At(2 * (left + x), 2 * (top + y)); }
  // A point of tab i away from its slants and its text, `inset` pixels from the edge that
  // faces the documents (its long side).
  COLORREF Inner(const Canvas& picture, int i, int inset) const {
    const RECT& r = tabs[i];
    const int along = 9;
    if (vertical) return At(picture, flip ? r.left + inset : r.right - 1 - inset, r.top + along);
    return At(picture, r.left + along, flip ? r.bottom - 1 - inset : r.top + inset);
  }
  COLORREF Fill(const Canvas& picture, int i) const { return Inner(picture, i, 3); }
  COLORREF Edge(const Canvas& picture, int i) const { return Inner(picture, i, 0); }
  int Count(const Canvas& picture, int i, COLORREF colour) const {
    int n = 0;
    for (int y = tabs[i].top; y < tabs[i].bottom; ++y)
      for (int x = tabs[i].left; x < tabs[i].right; ++x) n += At(picture, x, y) == colour;
    return n;
  }
  BOOL vertical, flip;
  int left, top, firstVisible, first, buttons;
  std::vector<RECT> tabs;
};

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
  std::vector<Sample> samples;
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
    samples.push_back({side.vertical, side.flip, side.x, side.y, strip});
  }
  // Every strip at its place, scrolled by two tabs with tab 4 current, the documents between.
  EXPECT_EQ(picture.At(2 * (16 + across / 2), 2 * (16 + down / 2)), ::GetSysColor(COLOR_WINDOW));
  for (const Sample& sample : samples) {
    SCOPED_TRACE(::testing::Message() << "vertical " << sample.vertical << " flip " << sample.flip);
    EXPECT_EQ(sample.Fill(picture, 4), ::GetSysColor(COLOR_WINDOW)) << "the current tab";
    const int other = sample.firstVisible == 4 ? 5 : sample.firstVisible;
    EXPECT_EQ(sample.first, sample.buttons) << "the first visible tab starts after the buttons";
    EXPECT_EQ(sample.Fill(picture, other), ::GetSysColor(COLOR_BTNFACE)) << "another tab";
    EXPECT_EQ(sample.Edge(picture, other), RGB(0, 0, 0)) << "the inner edge beside the current tab";
    EXPECT_NE(sample.Edge(picture, 4), RGB(0, 0, 0)) << "the inner edge broken over it";
    if (!sample.vertical) {
      EXPECT_GT(sample.Count(picture, 5, RGB(192, 0, 0)), 0) << "a coloured text";
    }
  }
  const char* env = std::getenv("TSY_STRIP_PICTURE");
  const std::string path = env && *env ? env : "strips.png";
  EXPECT_TRUE(picture.WritePng(path)) << path;
  ClearTabColorMemory();
}

}  // namespace
