#pragma once
// The class factory of the add-in object.
#include <unknwn.h>
#include <windows.h>

class CTSYClassFactory : public IClassFactory {
 public:
  CTSYClassFactory() = default;
  virtual ~CTSYClassFactory() = default;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  // The module keeps one reference; every reference beyond it locks the module.
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  LONG m_refs = 0;
};
