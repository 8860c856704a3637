#pragma once
// A picture of a window as it is on the screen (popup menus and tips over it included):
// PNG, or BMP when the file name ends in ".bmp".
#include <windows.h>

#include <string>

namespace host {

bool SaveWindowImage(HWND hwnd, const std::string& path);
// The whole screen: tips and menus beyond the window too.
bool SaveScreenImage(const std::string& path);

}  // namespace host
