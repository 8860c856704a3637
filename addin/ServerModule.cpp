/*
 * Holds the module's COM lifetime and writes its registration. GetClassObject creates the factory
 * at the first valid request and keeps it for later ones, CanUnloadNow weighs the lock count, and
 * TermModule drops the factory at the end. Registration runs the script with the module's path and
 * GUIDs filled in, then registers the type library. InitModule has to come first in a DLL, as the
 * path and the script resource are both found through the instance handle.
 */
#include "addin/ServerModule.h"

#include <oleauto.h>

#include <new>
#include <string>

#include "TSY.h"
#include "addin/ClassFactory.h"
#include "addin/Registrar.h"
#include "kit/Module.h"
#include "kit/Strings.h"

namespace addin {
namespace {

HINSTANCE g_instance = nullptr;
LONG g_locks = 0;
CTSYClassFactory* g_factory = nullptr;  // the module's own reference

std::string GuidString(REFGUID guid) {
  wchar_t text[40] = {};
  ::StringFromGUID2(guid, text, 40);
  return kit::Narrow(text);
}

// The module's full path; empty when it does not fit.
std::wstring ModulePath() {
  wchar_t path[MAX_PATH] = {};
  DWORD n = ::GetModuleFileNameW(ModuleInstance(), path, MAX_PATH);
  // A result equal to the buffer size means the path was cut off, and a cut path must not reach
  // the registry.
  if (n == 0 || n >= MAX_PATH) return {};
  return std::wstring(path, n);
}

HRESULT RunScript(CRegistrar::Pass pass) {
  std::string script = CRegistrar::LoadScript(ModuleInstance(), kRegistryScriptId);
  if (script.empty()) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
  std::wstring module = ModulePath();
  if (module.empty()) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  CRegistrar registrar;
  registrar.AddReplacement("MODULE", kit::Narrow(module));
  registrar.AddReplacement("CLSID", GuidString(CLSID_TSY));
  registrar.AddReplacement("LIBID", GuidString(LIBID_TSYLib));
  return registrar.Run(script, pass);
}

// The embedded type library, else the .tlb file beside the module; registered with the
// path it was loaded from and that path's folder as its help folder.
HRESULT RegisterTypeLibrary() {
  std::wstring path = ModulePath();
  ITypeLib* raw = nullptr;
  HRESULT hr = ::LoadTypeLib(path.c_str(), &raw);
  if (FAILED(hr)) {
    size_t dot = path.rfind(L'.'), slash = path.rfind(L'\\');
    // Only a dot after the last backslash starts an extension: C:\v1.2\addin has none and becomes
    // C:\v1.2\addin.tlb, while C:\v1.2\addin.dll loses its .dll first.
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.erase(dot);
    path += L".tlb";
    hr = ::LoadTypeLib(path.c_str(), &raw);
    if (FAILED(hr)) return hr;
  }
  // Without a backslash rfind gives npos, adding 1 wraps to 0 and the folder is empty.
  std::wstring helpDir = path.substr(0, path.rfind(L'\\') + 1);
  hr = ::RegisterTypeLib(raw, path.data(), helpDir.data());
  raw->Release();
  return hr;
}

}  // namespace

void InitModule(HINSTANCE instance) {
  g_instance = instance;
}

void TermModule() {
  if (CTSYClassFactory* factory = g_factory) {
    // Cleared before the release, so the global never points at a factory that is going away.
    g_factory = nullptr;
    factory->Release();
  }
}

HINSTANCE ModuleInstance() {
  return g_instance ? g_instance : ::GetModuleHandleA(nullptr);
}

void LockModule() {
  ::InterlockedIncrement(&g_locks);
}
void UnlockModule() {
  ::InterlockedDecrement(&g_locks);
}
LONG GetLockCount() {
  return g_locks;
}

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_TSY)) return CLASS_E_CLASSNOTAVAILABLE;
  if (!g_factory) {
    g_factory = new (std::nothrow) CTSYClassFactory();
    if (!g_factory) return E_OUTOFMEMORY;
    // This reference is the module's own and does not lock it; the one QueryInterface adds for the
    // caller does.
    g_factory->AddRef();
  }
  return g_factory->QueryInterface(iid, out);
}

HRESULT CanUnloadNow() {
  return kit::DllCanUnloadLibrary() == S_OK && g_locks == 0 ? S_OK : S_FALSE;
}

HRESULT RegisterServer() {
  if (HRESULT hr = RunScript(CRegistrar::Pass::Register); FAILED(hr)) return hr;
  return RegisterTypeLibrary();
}

HRESULT UnregisterServer() {
  RunScript(CRegistrar::Pass::Unregister);
  return S_OK;
}

}  // namespace addin
