#pragma once
// The add-in's IDE commands of CommandList.h: their registration with the IDE and their
// default keys, their dispatch by name and id, and the ITSYCommands face of the command
// dispatch object.
#include <IdeObjectModel.h>
#include <windows.h>

#include "TSY.h"
#include "kit/ComPtr.h"

namespace addincmd {

#define TSY_COMMAND(num, method, button, status, key, run) void run();
#include "addin/CommandList.h"
#undef TSY_COMMAND

// The Ctrl+Tab switcher's list of every window, the previous one chosen (going up: the
// least recent one).
void OpenSwitcher(bool up);

// AddCommand for every command; with firstTime each default key is offered to the IDE as
// well (which keeps a keystroke bound to another command as it is).
void AddCommands(IApplication* app, long cookie, bool firstTime);
// The DISPID of a command's method name (any case), or DISPID_UNKNOWN.
DISPID IdOfName(const wchar_t* name);
// Runs the command with that DISPID: DISP_E_MEMBERNOTFOUND for none, E_FAIL while the strips
// are not there; nothing unwinds out of it.
HRESULT Run(DISPID id);

}  // namespace addincmd

namespace addin {

// The entry of an interface in the type library embedded in this module (null where the
// module holds none, as in a program that links the add-in in).
kit::ComPtr<ITypeInfo> ModuleTypeInfo(REFIID iid);

// The commands' dual interface as a face of the add-in object: IUnknown is the owner's.
class CCommandFace : public ITSYCommands {
 public:
  explicit CCommandFace(IUnknown* owner) : m_owner(owner) {}
  CCommandFace(const CCommandFace&) = delete;
  CCommandFace& operator=(const CCommandFace&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return m_owner->QueryInterface(iid, out); }
  STDMETHODIMP_(ULONG) AddRef() override { return m_owner->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return m_owner->Release(); }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excep, UINT* argErr) override;

#define TSY_COMMAND(num, method, button, status, key, run) \
  STDMETHODIMP method() override {                         \
    return addincmd::Run(num);                             \
  }
#include "addin/CommandList.h"
#undef TSY_COMMAND

 private:
  IUnknown* m_owner;
  kit::ComPtr<ITypeInfo> m_typeInfo;
  bool m_typeInfoTried = false;
};

}  // namespace addin
