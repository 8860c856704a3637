#pragma once
// Real input for the harness: SendInput mouse clicks at main-frame client coordinates and
// keystrokes to the window with the focus.
#include <windows.h>

#include <functional>
#include <string>

namespace host {

enum class MouseAction { Click, RightClick, MiddleClick, DoubleClick, Hover };

// Moves the cursor to (x, y) of frame's client area and acts there.
void SendMouse(HWND frame, int x, int y, MouseAction action);
// Presses the left button at (x1, y1) of frame's client area, moves to (x2, y2) in steps
// and releases it there; hold, when given, runs before the release (the button held there).
void SendDrag(HWND frame, POINT from, POINT to, const std::function<void()>& hold = {});
// Turns the wheel at (x, y) of frame's client area by notches (positive: away from the user,
// or to the right for the horizontal wheel), one notch per input.
void SendWheel(HWND frame, int x, int y, int notches, bool horizontal);
// Clicks at a point of the screen.
void ClickScreen(POINT pt);
// Each character as a key press (Unicode input).
void SendText(const std::string& text);
// "ctrl+shift+pagedown", "f4", "a", "enter": modifiers down, the key, modifiers up.
// FALSE for a key name it does not know.
bool SendKeys(const std::string& keys);
// One key pressed (or let go, with up) and left so: "ctrl" held across later commands.
bool SendKey(const std::string& key, bool up);

}  // namespace host
