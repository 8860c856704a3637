#pragma once
// Options shared by the folder tab strips and the menus that change them.
#include <windows.h>

enum TabOrder { TO_ORIGINAL = 0, TO_ALPHABETIC = 1, TO_MRU_RIGHTMOST = 2 };

// Strip style bits given to CFolderTabCtrl::Create.
constexpr DWORD STRIP_BORDER = 1;         // outline the outer edges of the strip
constexpr DWORD STRIP_SCROLLBUTTONS = 2;  // two arrow buttons at the start of the strip

enum TabFontOption { TF_DEFAULT = 0, TF_ARIAL, TF_COURIER_NEW, TF_TIMES_NEW_ROMAN };

// Geometry of every strip and tab, in pixels.
constexpr int TAB_STRIP_THICKNESS = 16;  // a strip and each of its tabs, across the strip
constexpr int TAB_SLANT = 8;             // each slanted side, along the strip (neighbours overlap by it)
constexpr int TAB_TEXT_MARGIN = 11;      // room at each end of a tab's text
