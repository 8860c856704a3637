/*
 * Declares a light handle to a document: it holds an id instead of a pointer, so closing the
 * document cannot leave it dangling.
 */
#pragma once
// The automation object of one document (IGenericDocument), found by id on every call.
#include "host/DispatchImpl.h"

namespace host {

class CIdeDocument;

class CDocumentObj : public CDispatchImpl<IGenericDocument> {
 public:
  explicit CDocumentObj(long documentId) : CDispatchImpl(IID_IGenericDocument), id_(documentId) {}

  STDMETHODIMP get_Name(BSTR* name) override;
  STDMETHODIMP get_FullName(BSTR* fullName) override;
  STDMETHODIMP get_ReadOnly(VARIANT_BOOL* readOnly) override;
  STDMETHODIMP put_ReadOnly(VARIANT_BOOL readOnly) override;
  STDMETHODIMP get_Saved(VARIANT_BOOL* saved) override;
  STDMETHODIMP Save(VARIANT name, VARIANT prompt) override;
  STDMETHODIMP Close(VARIANT saveChanges) override;
  STDMETHODIMP get_Windows(IDispatch** windows) override;
  STDMETHODIMP get_Active(VARIANT_BOOL* active) override;
  STDMETHODIMP put_Active(VARIANT_BOOL active) override;
  STDMETHODIMP get_Type(BSTR* type) override;
  STDMETHODIMP get_Application(IDispatch** application) override;

 private:
  // Null once the document or the host is gone; every member that needs the document must check
  // this first.
  CIdeDocument* Document() const;
  // Fixed at construction; the object is never pointed at another document.
  long id_;
};

}  // namespace host
