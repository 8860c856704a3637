/*
 * Implements the collection of open documents. It holds no list of its own: each call reads the
 * host's current one, so counts and positions may change between calls. Calls pass through the
 * fault injector before they reach the host, and answer E_FAIL when no host is current.
 */
#include "host/DocumentsObj.h"

#include <string>

#include "host/EnumVariant.h"
#include "host/FaultInjector.h"
#include "host/IdeDocument.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/WindowObj.h"
#include "kit/Strings.h"

namespace host {

STDMETHODIMP CDocumentsObj::get_Count(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (CallFails("IDocuments", "Count")) return InjectedFailure();
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  *count = static_cast<LONG>(host->Documents().size());
  return S_OK;
}

STDMETHODIMP CDocumentsObj::Item(VARIANT index, IDispatch** item) {
  if (!item) return E_POINTER;
  *item = nullptr;
  if (CallFails("IDocuments", "Item")) return InjectedFailure();
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  // A string index is a lookup by name through FindDocument; anything else is read as a number.
  if (index.vt == VT_BSTR) {
    CIdeDocument* doc = host->FindDocument(kit::FromBstr(index.bstrVal));
    return doc ? ReturnObject(doc->Object(), item) : E_INVALIDARG;
  }
  const auto docs = host->Documents();
  // Positions start at 1: with three documents, 1 to 3 are valid and 3 reads docs[2]. An index
  // that is missing or not numeric becomes 0, which the range check rejects.
  const long i = VariantToLong(index, 0);
  if (i < 1 || i > static_cast<long>(docs.size())) return E_INVALIDARG;
  return ReturnObject(docs[i - 1]->Object(), item);
}

STDMETHODIMP CDocumentsObj::get__NewEnum(IUnknown** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  if (CallFails("IDocuments", "_NewEnum")) return InjectedFailure();
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  // The enumerator gets a copy that holds references, so documents opened or closed during a
  // client's loop do not disturb it.
  std::vector<kit::ComPtr<IDispatch>> objects;
  for (CIdeDocument* d : host->Documents()) objects.push_back(d->Object());
  auto* e = new CEnumVariant(std::move(objects));
  // A new enumerator starts with a count of 0; this makes the one reference the caller receives
  // and must release.
  e->AddRef();
  *enumerator = e;
  return S_OK;
}

STDMETHODIMP CDocumentsObj::SaveAll(VARIANT) {
  if (CallFails("IDocuments", "SaveAll")) return InjectedFailure();
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  host->RecordCall("SaveAll");
  return host->SaveAll() ? S_OK : E_FAIL;
}

STDMETHODIMP CDocumentsObj::Open(BSTR fileName, VARIANT, VARIANT readOnly, IDispatch** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  if (CallFails("IDocuments", "Open")) return InjectedFailure();
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  CIdeWindow* w = host->OpenFile(kit::FromBstr(fileName));
  if (!w || !w->Document()) return E_FAIL;
  // A missing or zero argument leaves the document's read-only state as it is; it does not make
  // the document writable.
  if (VariantToLong(readOnly, 0)) w->Document()->SetReadOnly(TRUE);
  return ReturnObject(w->Document()->Object(), document);
}

}  // namespace host
