#pragma once
// The system's confirmations: a message box owned by the host's main frame (or the active
// window), captioned with the product name.
#include <windows.h>

#include <string>

namespace kit {
int MessageBox(const std::string& text, UINT type);
}
