#pragma once
// The one seam through which the system synthesises keyboard and mouse input. Tests
// replace the handler to record the exact records, or leave it to reach the real input.
#include <windows.h>

#include <functional>

namespace kit {

using InputHandler = std::function<UINT(UINT count, INPUT* inputs, int size)>;

// ::SendInput, or the handler installed for tests.
UINT SendInputRecords(UINT count, INPUT* inputs, int size);
// Installs a replacement (an empty function restores ::SendInput); returns the old one.
InputHandler SetInputHandler(InputHandler handler);

}  // namespace kit
