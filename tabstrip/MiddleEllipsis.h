#pragma once
// Shortening a text to a width by cutting out its middle: the start and the end (with the
// extension, where there is room) stay, joined by "...".
#include <windows.h>

#include <string>

namespace middleellipsis {

inline constexpr char kEllipsis[] = "...";

// The text when it fits maxWidth in the DC's current font, else the shortened text that
// fits (at worst the ellipsis alone). width receives the result's width when not null.
std::string Fit(HDC dc, const std::string& text, int maxWidth, int* width = nullptr);

// The text's width in the DC's current font.
int Width(HDC dc, const std::string& text);

}  // namespace middleellipsis
