/*
 * Implements the document object handed to clients as a thin layer over the host's CIdeDocument.
 * It keeps only the document's id and looks the document up again on each call, so it can outlive
 * the document it stands for. Methods with an out parameter check the pointer and clear the result
 * first. Apart from get_Application, they then ask the fault injector, and only after that look
 * for the document, answering E_FAIL when it is gone.
 */
#include "host/DocumentObj.h"

#include "host/FaultInjector.h"
#include "host/IdeDocument.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/WindowObj.h"
#include "host/WindowsObj.h"
#include "kit/Strings.h"

namespace host {

// Null when no host is current or the id finds no document. A non-null result also proves that a
// host exists, which is why Save, Close and the Active pair use CIdeHost::Current() without a
// check of their own.
CIdeDocument* CDocumentObj::Document() const {
  CIdeHost* host = CIdeHost::Current();
  return host ? host->DocumentById(id_) : nullptr;
}

STDMETHODIMP CDocumentObj::get_Name(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (CallFails("IGenericDocument", "Name")) return InjectedFailure();
  CIdeDocument* doc = Document();
  return doc ? ReturnString(doc->Name(), name) : E_FAIL;
}

STDMETHODIMP CDocumentObj::get_FullName(BSTR* fullName) {
  if (!fullName) return E_POINTER;
  *fullName = nullptr;
  if (CallFails("IGenericDocument", "FullName")) return InjectedFailure();
  CIdeDocument* doc = Document();
  return doc ? ReturnString(doc->Path(), fullName) : E_FAIL;
}

STDMETHODIMP CDocumentObj::get_ReadOnly(VARIANT_BOOL* readOnly) {
  if (!readOnly) return E_POINTER;
  *readOnly = VARIANT_FALSE;
  if (CallFails("IGenericDocument", "ReadOnly")) return InjectedFailure();
  CIdeDocument* doc = Document();
  if (!doc) return E_FAIL;
  *readOnly = doc->IsReadOnly() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CDocumentObj::put_ReadOnly(VARIANT_BOOL readOnly) {
  if (CallFails("IGenericDocument", "ReadOnly")) return InjectedFailure();
  CIdeDocument* doc = Document();
  if (!doc) return E_FAIL;
  // Any non-zero value counts as true, so 1 works as well as VARIANT_TRUE (-1). A refusal by the
  // document becomes E_FAIL.
  return doc->SetReadOnly(readOnly != VARIANT_FALSE) ? S_OK : E_FAIL;
}

STDMETHODIMP CDocumentObj::get_Saved(VARIANT_BOOL* saved) {
  if (!saved) return E_POINTER;
  *saved = VARIANT_FALSE;
  if (CallFails("IGenericDocument", "Saved")) return InjectedFailure();
  CIdeDocument* doc = Document();
  // Saved is the reverse of the document's modified flag, so an unmodified document gives
  // VARIANT_TRUE.
  if (!doc) return E_FAIL;
  *saved = doc->IsModified() ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP CDocumentObj::Save(VARIANT name, VARIANT) {
  if (CallFails("IGenericDocument", "Save")) return InjectedFailure();
  CIdeDocument* doc = Document();
  if (!doc) return E_FAIL;
  // Path stays empty when the name is left out or is not a string. An empty path, or one that
  // equals the document's own path character for character, saves in place; any other text goes to
  // SaveDocumentAs.
  std::string path;
  if (name.vt == VT_BSTR) path = kit::FromBstr(name.bstrVal);
  CIdeHost* host = CIdeHost::Current();
  const BOOL ok =
      path.empty() || path == doc->Path() ? host->SaveDocument(doc) : host->SaveDocumentAs(doc, path);
  return ok ? S_OK : E_FAIL;
}

STDMETHODIMP CDocumentObj::Close(VARIANT saveChanges) {
  if (CallFails("IGenericDocument", "Close")) return InjectedFailure();
  CIdeDocument* doc = Document();
  if (!doc) return E_FAIL;
  // A missing or non-numeric argument is passed on as 3. The result is S_OK whatever CloseDocument
  // does, so success here does not tell a client that the document has closed.
  CIdeHost::Current()->CloseDocument(doc, VariantToLong(saveChanges, 3));
  return S_OK;
}

STDMETHODIMP CDocumentObj::get_Windows(IDispatch** windows) {
  if (!windows) return E_POINTER;
  *windows = nullptr;
  if (CallFails("IGenericDocument", "Windows")) return InjectedFailure();
  if (!Document()) return E_FAIL;
  // The collection is built anew on each call and gets the id, not the document pointer.
  return ReturnObject(kit::ComPtr<IDispatch>(new CWindowsObj(id_)), windows);
}

STDMETHODIMP CDocumentObj::get_Active(VARIANT_BOOL* active) {
  if (!active) return E_POINTER;
  *active = VARIANT_FALSE;
  if (CallFails("IGenericDocument", "Active")) return InjectedFailure();
  CIdeDocument* doc = Document();
  if (!doc) return E_FAIL;
  // A document is active when the active window shows it; with no active window the answer stays
  // VARIANT_FALSE.
  CIdeWindow* w = CIdeHost::Current()->ActiveWindow();
  *active = w && w->Document() == doc ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CDocumentObj::put_Active(VARIANT_BOOL active) {
  if (CallFails("IGenericDocument", "Active")) return InjectedFailure();
  CIdeDocument* doc = Document();
  if (!doc) return E_FAIL;
  CIdeHost* host = CIdeHost::Current();
  auto windows = host->WindowsOf(doc);
  // Activates the first window the host lists for the document. Setting false, or having no
  // window, changes nothing and still returns S_OK.
  if (active == VARIANT_TRUE && !windows.empty()) host->Activate(windows.front());
  return S_OK;
}

STDMETHODIMP CDocumentObj::get_Type(BSTR* type) {
  if (!type) return E_POINTER;
  *type = nullptr;
  if (CallFails("IGenericDocument", "Type")) return InjectedFailure();
  return Document() ? ReturnString("Text", type) : E_FAIL;
}

STDMETHODIMP CDocumentObj::get_Application(IDispatch** application) {
  if (!application) return E_POINTER;
  *application = nullptr;
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  return ReturnObject(kit::ComPtr<IDispatch>(host->Application()), application);
}

}  // namespace host
