// A test-only IDE package: records its entry points.
#include <windows.h>

#include "TestRecord.h"

extern "C" __declspec(dllexport) int WINAPI InitPackage(HINSTANCE) {
  AppendTestCall("InitPackage");
  return 1;
}

extern "C" __declspec(dllexport) int WINAPI ExitPackage(HINSTANCE) {
  AppendTestCall("ExitPackage");
  return 1;
}
