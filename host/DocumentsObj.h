/*
 * Declares a collection without any state of its own: it can be created freely for each request,
 * as its members find the documents through the current host.
 */
#pragma once
// The Documents collection (IDocuments), in order of opening.
#include "host/DispatchImpl.h"

namespace host {

class CDocumentsObj : public CDispatchImpl<IDocuments> {
 public:
  CDocumentsObj() : CDispatchImpl(IID_IDocuments) {}

  STDMETHODIMP get_Count(LONG* count) override;
  STDMETHODIMP Item(VARIANT index, IDispatch** item) override;
  STDMETHODIMP get__NewEnum(IUnknown** enumerator) override;
  STDMETHODIMP SaveAll(VARIANT prompt) override;
  STDMETHODIMP Open(BSTR fileName, VARIANT docType, VARIANT readOnly, IDispatch** document) override;
};

}  // namespace host
