// The package DLL's entry points: the module's attach and detach, and the two exports the
// IDE calls at start-up and exit.
#include <windows.h>

#include "kit/Module.h"
#include "package/AddInRegistration.h"
#include "package/PackageModule.h"

#ifdef TSY_HAS_WORKSPACE_HOOK
#include "package/WorkspaceHook.h"
namespace {
// Constructed with the module's static objects, before the attach step.
[[maybe_unused]] CWorkspaceHook& g_workspaceHook = TheWorkspaceHook();
}  // namespace
#endif

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    if (!kit::InitExtensionModule(instance)) return FALSE;
    package::SetPackageInstance(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    kit::TermExtensionModule();
  }
  return TRUE;
}

int WINAPI InitPackage(DWORD /*host*/) {
  try {
    if (auto hostPath = package::ReadHostPath()) package::RegisterOrForgetAddIn(*hostPath);
  } catch (...) {
    // Nothing may unwind into the host; the registration is simply not written.
  }
  return 1;
}

int WINAPI ExitPackage(DWORD /*host*/) {
  return 1;
}

}  // extern "C"
