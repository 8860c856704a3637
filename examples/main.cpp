/*
 * Builds two shapes, gathers a line of name and area from each through the Shape interface, and
 * shows the text in a message box.
 */
#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Shapes.h"
#include "resource.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::vector<std::unique_ptr<Shape>> shapes;
  shapes.push_back(std::make_unique<Circle>(1.5));
  shapes.push_back(std::make_unique<Rect>(2.0, 3.0));
  char text[256] = "";
  for (const auto& s : shapes) {
    char line[64];
    // Circle(1.5) gives "circle: 7.07"; output is cut at 63 characters.
    std::snprintf(line, sizeof(line), "%s: %.2f\n", s->Name(), s->Area());
    lstrcatA(text, line);
  }
  char title[64];
  LoadStringA(instance, IDS_TITLE, title, sizeof(title));
  MessageBoxA(nullptr, text, title, MB_OK);
  return 0;
}
