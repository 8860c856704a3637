/*
 * Prefers the calling thread's active window as owner and falls back to HostMainWindow().
 */
#include "kit/MessageBox.h"

#include "kit/App.h"

namespace kit {
int MessageBox(const std::string& text, UINT type) {
  HWND owner = ::GetActiveWindow();
  if (!owner) owner = HostMainWindow();
  return ::MessageBoxA(owner, text.c_str(), "Tessaly", type);
}
}  // namespace kit
