#pragma once
// Real input for the harness: SendInput mouse clicks at main-frame client coordinates and
// keystrokes to the window with the focus.
#include <windows.h>

#include <string>

namespace host {

enum class MouseAction { Click, RightClick, DoubleClick, Hover };

// Moves the cursor to (x, y) of frame's client area and acts there.
void SendMouse(HWND frame, int x, int y, MouseAction action);
// Clicks at a point of the screen.
void ClickScreen(POINT pt);
// Each character as a key press (Unicode input).
void SendText(const std::string& text);
// "ctrl+shift+pagedown", "f4", "a", "enter": modifiers down, the key, modifiers up.
// FALSE for a key name it does not know.
bool SendKeys(const std::string& keys);

}  // namespace host
