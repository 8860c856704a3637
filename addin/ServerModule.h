#pragma once
// The in-process COM server's module state: its instance handle, the lock count that tells
// COM whether the module may unload, the one class factory, and self-registration.
#include <windows.h>

namespace addin {

void InitModule(HINSTANCE instance);
// Lets go of the class factory; the module is unloading.
void TermModule();
// The module's instance handle (the program's own when InitModule was never called).
HINSTANCE ModuleInstance();

// Counts live add-in objects, LockServer locks and outside references to the factory.
void LockModule();
void UnlockModule();
LONG GetLockCount();

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);
HRESULT CanUnloadNow();
// Writes the registration of script resource 130, then registers the type library.
HRESULT RegisterServer();
// Removes the script's keys; the type library stays registered.
HRESULT UnregisterServer();

// The registration script's resource id, and its own resource type.
constexpr UINT kRegistryScriptId = 130;

}  // namespace addin
