/*
 * Expands CommandList.h into one table and serves registration with the IDE, name lookup and
 * dispatch from it. A late-bound call takes two steps: GetIDsOfNames turns the name into a DISPID
 * and Invoke hands that to Run, while the methods of the dual interface call Run directly. Run is
 * thus the one gate where a missing link or an exception becomes an HRESULT.
 */
#include "addin/AddInCommands.h"

#include <string>

#include "addin/ServerModule.h"
#include "kit/Strings.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace addincmd {
namespace {

struct Command {
  DISPID id;
  const wchar_t* method;
  const char* button;
  const char* status;
  const char* key;
  void (*run)();
};

#define TSY_WIDE(text) L##text
// #method turns the name into a narrow literal before TSY_WIDE pastes the L on, so TSYNextTab ends
// up as L"TSYNextTab".
const Command kCommands[] = {
#define TSY_COMMAND(num, method, button, status, key, run) \
  {num, TSY_WIDE(#method), button, status, key, &run},
#include "addin/CommandList.h"
#undef TSY_COMMAND
};
#undef TSY_WIDE

const Command* Find(DISPID id) {
  for (const Command& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace

void AddCommands(IApplication* app, long cookie, bool firstTime) {
  if (!app) return;
  for (const Command& c : kCommands) {
    // "NAME\nBUTTON TEXT\nSTATUS TEXT\nTOOL TIP"
    const std::string name = kit::Narrow(c.method);
    kit::Bstr text(kit::Widen(name + "\n" + c.button + "\n" + c.status + "\n" + c.status).c_str());
    kit::Bstr method(c.method);
    VARIANT_BOOL added = VARIANT_FALSE;
    // A key is offered only if the call succeeded, this is the first connection and the row has a
    // key; TSYTabList, with its empty key, stops here. One refused command does not keep the rest
    // from being added.
    if (FAILED(app->AddCommand(text.get(), method.get(), 0, cookie, &added)) || !firstTime || !*c.key)
      continue;
    kit::Bstr key(kit::Widen(c.key).c_str()), editor(L"Main");
    app->AddKeyBinding(key.get(), method.get(), editor.get());
  }
}

DISPID IdOfName(const wchar_t* name) {
  if (!name) return DISPID_UNKNOWN;
  for (const Command& c : kCommands)
    if (::lstrcmpiW(name, c.method) == 0) return c.id;
  return DISPID_UNKNOWN;
}

HRESULT Run(DISPID id) {
  const Command* c = Find(id);
  if (!c) return DISP_E_MEMBERNOTFOUND;
  try {
    if (!TheMDIClientHook().m_pLink) return E_FAIL;
    c->run();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace addincmd

namespace addin {

kit::ComPtr<ITypeInfo> ModuleTypeInfo(REFIID iid) {
  wchar_t path[MAX_PATH] = {};
  if (!::GetModuleFileNameW(ModuleInstance(), path, MAX_PATH)) return nullptr;
  kit::ComPtr<ITypeLib> library;
  // REGKIND_NONE loads the library without registering it.
  if (FAILED(::LoadTypeLibEx(path, REGKIND_NONE, library.put()))) return nullptr;
  kit::ComPtr<ITypeInfo> info;
  library->GetTypeInfoOfGuid(iid, info.put());
  return info;
}

STDMETHODIMP CCommandFace::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  ITypeInfo* info = nullptr;
  *count = SUCCEEDED(GetTypeInfo(0, 0, &info)) ? 1 : 0;
  if (info) info->Release();
  return S_OK;
}

STDMETHODIMP CCommandFace::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (!m_typeInfoTried) {
    // Set before the load, so a module without the library is tried once and not at each call.
    m_typeInfoTried = true;
    m_typeInfo = ModuleTypeInfo(IID_ITSYCommands);
  }
  if (index != 0 || !m_typeInfo) return DISP_E_BADINDEX;
  m_typeInfo->AddRef();
  *info = m_typeInfo.get();
  return S_OK;
}

STDMETHODIMP CCommandFace::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Only names[0] can be a method; further names would be parameters, and the commands have none.
  // Asking for two names therefore fills ids[0] but still returns DISP_E_UNKNOWNNAME.
  for (UINT i = 0; i < count; ++i) ids[i] = i == 0 ? addincmd::IdOfName(names[0]) : DISPID_UNKNOWN;
  return count == 1 && ids[0] != DISPID_UNKNOWN ? S_OK : DISP_E_UNKNOWNNAME;
}

STDMETHODIMP CCommandFace::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                  EXCEPINFO*, UINT*) {
  if (result) ::VariantInit(result);
  if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  return addincmd::Run(id);
}

}  // namespace addin
