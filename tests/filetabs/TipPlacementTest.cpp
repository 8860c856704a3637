// Where a hover tip goes: across the strip from its tab, on the documents' side, else the
// other side where the screen has no room, and always on the screen.
#include <gtest/gtest.h>

#include "filetabs/TabTips.h"

namespace {

using tabtips::TipSide;

TEST(TipPlace, GoesAcrossTheStripAndStaysOnTheScreen) {
  const SIZE screen{800, 600};
  const SIZE tip{100, 20};
  // A file strip along the bottom of the documents and a group strip down their left side.
  const RECT fileStrip{50, 500, 750, 516}, fileTab{200, 500, 260, 516};
  const RECT groupStrip{30, 40, 46, 516}, groupTab{30, 100, 46, 150};
  const struct {
    const char* what;
    RECT tab, strip;
    TipSide side;
    RECT place;
  } cases[] = {
      {"above a bottom strip", fileTab, fileStrip, TipSide::Above, {200, 480, 300, 500}},
      {"below a top strip", fileTab, fileStrip, TipSide::Below, {200, 516, 300, 536}},
      {"right of a left strip, level with the tab",
       groupTab,
       groupStrip,
       TipSide::Right,
       {46, 100, 146, 120}},
      {"left of a right strip",
       {754, 100, 770, 150},
       {754, 40, 770, 516},
       TipSide::Left,
       {654, 100, 754, 120}},
      {"no room below: above",
       {200, 590, 260, 600},
       {50, 590, 750, 600},
       TipSide::Below,
       {200, 570, 300, 590}},
      {"no room above: below", {200, 0, 260, 16}, {50, 0, 750, 16}, TipSide::Above, {200, 16, 300, 36}},
      {"no room right: left",
       {740, 100, 756, 150},
       {740, 40, 756, 516},
       TipSide::Right,
       {640, 100, 740, 120}},
      {"no room left: right", {30, 100, 46, 150}, {30, 40, 46, 516}, TipSide::Left, {46, 100, 146, 120}},
      {"pulled in at the right edge", {760, 500, 790, 516}, fileStrip, TipSide::Above, {700, 480, 800, 500}},
      {"pulled in at the bottom edge", {30, 590, 46, 640}, groupStrip, TipSide::Right, {46, 580, 146, 600}},
      {"never above the screen's top", {30, -30, 46, 10}, groupStrip, TipSide::Right, {46, 0, 146, 20}},
  };
  for (const auto& c : cases) {
    const RECT r = tabtips::TipPlace(c.tab, c.strip, tip, c.side, screen);
    EXPECT_TRUE(::EqualRect(&r, &c.place))
        << c.what << ": " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    RECT overlap{};
    EXPECT_FALSE(::IntersectRect(&overlap, &r, &c.strip)) << c.what << ": covers its strip";
  }
}

}  // namespace
