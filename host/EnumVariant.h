/*
 * Declares the enumerator behind the collections' For Each loops: it owns a fixed list of objects,
 * with a read position that starts at the first.
 */
#pragma once
// IEnumVARIANT over a snapshot of object-model items (the collections' _NewEnum).
#include <oaidl.h>
#include <windows.h>

#include <vector>

#include "kit/ComPtr.h"

namespace host {

class CEnumVariant : public IEnumVARIANT {
 public:
  explicit CEnumVariant(std::vector<kit::ComPtr<IDispatch>> items) : items_(std::move(items)) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP Next(ULONG count, VARIANT* out, ULONG* fetched) override;
  STDMETHODIMP Skip(ULONG count) override;
  STDMETHODIMP Reset() override;
  STDMETHODIMP Clone(IEnumVARIANT** out) override;

 private:
  virtual ~CEnumVariant() = default;
  std::vector<kit::ComPtr<IDispatch>> items_;
  size_t pos_ = 0;
  // Starts at 0, so the creator must call AddRef before handing the object out, as
  // CDocumentsObj::get__NewEnum does.
  ULONG refs_ = 0;
};

}  // namespace host
