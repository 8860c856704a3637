// Holds a Wine session's desktop open while the tests run: the first window of a session
// starts the desktop process, which would otherwise inherit that test's output pipe and
// outlive it, and end again between tests that run one at a time.
//   desktop_keeper.exe READY_FILE   writes READY_FILE once its window exists, then waits
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  HWND window = ::CreateWindowExA(0, "STATIC", "desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
  if (!window) return 1;
  if (argc > 1) {
    if (FILE* ready = std::fopen(argv[1], "w")) std::fclose(ready);
  }
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
  return 0;
}
