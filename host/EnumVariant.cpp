/*
 * Walks a fixed list of object pointers for automation clients, keeping its position between
 * calls.
 */
#include "host/EnumVariant.h"

namespace host {

STDMETHODIMP CEnumVariant::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IEnumVARIANT) return E_NOINTERFACE;
  *out = static_cast<IEnumVARIANT*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CEnumVariant::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

// With three items, Next(2) gives two and S_OK, and a second Next(2) gives one and S_FALSE.
STDMETHODIMP CEnumVariant::Next(ULONG count, VARIANT* out, ULONG* fetched) {
  if (!out) return E_POINTER;
  ULONG n = 0;
  for (; n < count && pos_ < items_.size(); ++n, ++pos_) {
    ::VariantInit(&out[n]);
    out[n].vt = VT_DISPATCH;
    out[n].pdispVal = items_[pos_].get();
    // Each returned VARIANT carries its own reference, which the caller releases by clearing it.
    if (out[n].pdispVal) out[n].pdispVal->AddRef();
  }
  if (fetched) *fetched = n;
  return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumVariant::Skip(ULONG count) {
  pos_ += count;
  if (pos_ > items_.size()) {
    // Stops at the end, so a later Next() returns no items.
    pos_ = items_.size();
    return S_FALSE;
  }
  return S_OK;
}

STDMETHODIMP CEnumVariant::Reset() {
  pos_ = 0;
  return S_OK;
}

STDMETHODIMP CEnumVariant::Clone(IEnumVARIANT** out) {
  if (!out) return E_POINTER;
  auto* copy = new CEnumVariant(items_);
  // The copy starts at the same position and then moves independently.
  copy->pos_ = pos_;
  copy->AddRef();
  *out = copy;
  return S_OK;
}

}  // namespace host
