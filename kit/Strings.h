#pragma once
// The system's text is ANSI; these convert at the edges (the IDE's object model, the shell).
#include <windows.h>
// After windows.h: it needs its types.
#include <oleauto.h>

#include <string>
#include <string_view>

namespace kit {

std::wstring Widen(std::string_view ansi);
std::string Narrow(std::wstring_view wide);
// A BSTR from ANSI text; the caller owns it (or wrap it in kit::Bstr).
BSTR AllocBstr(std::string_view ansi);
// ANSI text of a BSTR (null reads as empty).
std::string FromBstr(BSTR b);
// Loads a string resource of the resource module; empty when it is missing.
std::string LoadResString(UINT id);
// GetWindowTextA into a std::string.
std::string GetWindowTextString(HWND hwnd);
// GetClassNameA into a std::string.
std::string GetClassNameString(HWND hwnd);

}  // namespace kit
