/*
 * Computes a circle's area: radius 2 gives about 12.566.
 */
#include "Shapes.h"

double Circle::Area() const {
  return 3.14159265358979 * r_ * r_;
}
