/*
 * Creates add-in objects for COM and turns outside references to the factory into locks on the
 * module, so that the module stays loaded while a client holds the factory.
 */
#include "addin/ClassFactory.h"

#include <new>

#include "addin/ServerModule.h"
#include "addin/TSYAddIn.h"

STDMETHODIMP CTSYClassFactory::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
  *out = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CTSYClassFactory::AddRef() {
  LONG refs = ::InterlockedIncrement(&m_refs);
  // Tests the value this call returned, not m_refs, so that two threads cannot both take the step
  // from 1 to 2.
  if (refs == 2) addin::LockModule();
  return static_cast<ULONG>(refs);
}

STDMETHODIMP_(ULONG) CTSYClassFactory::Release() {
  LONG refs = ::InterlockedDecrement(&m_refs);
  if (refs == 1) addin::UnlockModule();
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

STDMETHODIMP CTSYClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* addIn = new (std::nothrow) CTSYAddIn();
  if (!addIn) return E_OUTOFMEMORY;
  // QueryInterface adds the first reference; when it refuses iid, nobody holds one to release.
  HRESULT hr = addIn->QueryInterface(iid, out);
  if (FAILED(hr)) delete addIn;  // its count is still 0
  return hr;
}

STDMETHODIMP CTSYClassFactory::LockServer(BOOL lock) {
  if (lock)
    addin::LockModule();
  else
    addin::UnlockModule();
  return S_OK;
}
