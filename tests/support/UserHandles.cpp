#include "support/UserHandles.h"

#include <windows.h>

namespace testing_support {
namespace {

bool OwnWindow(HWND hwnd) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  return pid == ::GetCurrentProcessId();
}

}  // namespace

int UserHandleCount() {
  if (const DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)) return static_cast<int>(n);
  // Each entry answers at an even low word and the odd one after it: the even ones count it once.
  int count = 0;
  for (UINT_PTR low = 0x20; low < 0x10000; low += 2) {
    const HWND hwnd = reinterpret_cast<HWND>(low);
    if (::IsWindow(hwnd) ? OwnWindow(hwnd) : ::IsMenu(reinterpret_cast<HMENU>(low)) != FALSE) ++count;
  }
  return count;
}

}  // namespace testing_support
