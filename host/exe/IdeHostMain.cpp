// idehost.exe: starts the IDE stand-in, runs a script when given one, then the message loop.
#include <ole2.h>
#include <windows.h>

#include "host/HarnessMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ::OleInitialize(nullptr);
  const int rc = host::RunIdeHost(__argc, __argv);
  ::OleUninitialize();
  return rc;
}
