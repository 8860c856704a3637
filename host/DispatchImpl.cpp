/*
 * Finds the type library embedded in the module, caches type information by interface, and
 * converts optional VARIANT arguments. CDispatchImpl builds its IDispatch half on IdeTypeInfo.
 */
#include "host/DispatchImpl.h"

#include <string>

#include "host/HostIds.h"
#include "kit/ComPtr.h"

namespace host {
namespace {

// Looks the module up by the address of this very function, so it finds a DLL as well as an
// executable, and adds no reference to release.
HMODULE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

ITypeLib* LoadIdeTypeLib() {
  wchar_t path[MAX_PATH + 16] = {};
  if (!::GetModuleFileNameW(ThisModule(), path, MAX_PATH)) return nullptr;
  // LoadTypeLibEx accepts a resource number after the file path: id 7 in C:\a.dll becomes
  // C:\a.dll\7.
  std::wstring resource = std::wstring(path) + L"\\" + std::to_wstring(IDR_IDE_TYPELIB);
  ITypeLib* lib = nullptr;
  if (FAILED(::LoadTypeLibEx(resource.c_str(), REGKIND_NONE, &lib))) return nullptr;
  return lib;  // kept for the life of the process
}

}  // namespace

ITypeInfo* IdeTypeInfo(REFIID iid) {
  // Runs once; a failed load is remembered too and not retried.
  static ITypeLib* lib = LoadIdeTypeLib();
  if (!lib) return nullptr;
  // A handful of interfaces: a linear cache is enough.
  struct Entry {
    IID iid;
    ITypeInfo* info;
  };
  static Entry cache[16];
  static int used = 0;
  for (int i = 0; i < used; ++i)
    if (cache[i].iid == iid) return cache[i].info;
  ITypeInfo* info = nullptr;
  if (FAILED(lib->GetTypeInfoOfGuid(iid, &info))) return nullptr;
  if (used < 16) cache[used++] = {iid, info};
  return info;
}

bool IsMissing(const VARIANT& v) {
  return v.vt == VT_ERROR || v.vt == VT_EMPTY;
}

// VARIANT_TRUE becomes -1, and the text "12" becomes 12.
long VariantToLong(const VARIANT& v, long fallback) {
  if (IsMissing(v)) return fallback;
  VARIANT copy;
  ::VariantInit(&copy);
  const VARIANT* src = &v;
  if (FAILED(::VariantChangeType(&copy, const_cast<VARIANT*>(src), 0, VT_I4))) return fallback;
  return copy.lVal;
}

}  // namespace host
