#pragma once
// The package DLL's own instance handle, recorded when the DLL is attached; its bitmaps are
// loaded from it. Null in a program that links the package's library directly.
#include <windows.h>

namespace package {
HINSTANCE PackageInstance();
void SetPackageInstance(HINSTANCE instance);
}  // namespace package
