// The add-in DLL's entry points: the module's attach and detach, and the four exports of
// an in-process COM server.
#include <windows.h>

#include "addin/ServerModule.h"
#include "kit/App.h"
#include "kit/Guarded.h"
#include "kit/Module.h"
#include "kit/Trace.h"

using kit::Guarded;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    kit::Trace("TSY.DLL: DLL_PROCESS_ATTACH\n");
    if (!kit::InitExtensionModule(instance)) return FALSE;
    addin::InitModule(instance);
    ::DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    kit::Trace("TSY.DLL: DLL_PROCESS_DETACH\n");
    kit::TermExtensionModule();
    addin::TermModule();
  }
  return TRUE;
}

STDAPI DllRegisterServer() {
  return Guarded([] { return addin::RegisterServer(); });
}

STDAPI DllUnregisterServer() {
  return Guarded([] { return addin::UnregisterServer(); });
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return Guarded([&] { return addin::GetClassObject(clsid, iid, out); });
}

STDAPI DllCanUnloadNow() {
  return addin::CanUnloadNow();
}

}  // extern "C"
