// Shapes: the geometry library's own header of the same name, for points and boxes.
#pragma once

struct Point {
  double x = 0, y = 0;
};

struct Box {
  Point min, max;
  double Width() const { return max.x - min.x; }
  double Height() const { return max.y - min.y; }
};
