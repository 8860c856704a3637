#pragma once
// IUnknown and IDispatch for the object model's dual interfaces, the dispatch half served
// by the type library that is embedded in the module linking the host library.
#include <oaidl.h>
#include <windows.h>

#include "IdeObjectModel.h"

namespace host {

// The type information of one interface of the object model; null when the type library
// cannot be loaded. The library is loaded once and kept.
ITypeInfo* IdeTypeInfo(REFIID iid);

// True when an optional VARIANT argument was left out (VT_ERROR, VT_EMPTY).
bool IsMissing(const VARIANT& v);
// An optional VARIANT as a long (VT_I4, VT_I2, VT_BOOL, ...); fallback when missing or not numeric.
long VariantToLong(const VARIANT& v, long fallback);

template <class Itf>
class CDispatchImpl : public Itf {
 public:
  CDispatchImpl(const CDispatchImpl&) = delete;
  CDispatchImpl& operator=(const CDispatchImpl&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iid_) {
      *out = static_cast<Itf*>(this);
    } else {
      *out = QueryExtra(iid);
    }
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = IdeTypeInfo(iid_) ? 1 : 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ITypeInfo* ti = IdeTypeInfo(iid_);
    if (!ti) return TYPE_E_CANTLOADLIBRARY;
    ti->AddRef();
    *info = ti;
    return S_OK;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    ITypeInfo* ti = IdeTypeInfo(iid_);
    if (!ti) return TYPE_E_CANTLOADLIBRARY;
    return ::DispGetIDsOfNames(ti, names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excep, UINT* argErr) override {
    ITypeInfo* ti = IdeTypeInfo(iid_);
    if (!ti) return TYPE_E_CANTLOADLIBRARY;
    return ::DispInvoke(static_cast<Itf*>(this), ti, id, flags, params, result, excep, argErr);
  }

 protected:
  explicit CDispatchImpl(REFIID iid) : iid_(iid) {}
  virtual ~CDispatchImpl() = default;
  // Further interfaces of the object (not AddRef'ed here); null when not supported.
  virtual void* QueryExtra(REFIID) { return nullptr; }

 private:
  const IID& iid_;
  ULONG refs_ = 0;
};

}  // namespace host
