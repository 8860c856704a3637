/*
 * Presents the IDE's windows as an automation collection counted from 1, either for the whole
 * application or for one document. The reading methods go through Items, which looks up the host
 * and the document anew on each call, so they return E_FAIL once either is gone. CloseAll bypasses
 * Items and hands the closing to the host.
 */
#include "host/WindowsObj.h"

#include <string>

#include "host/EnumVariant.h"
#include "host/FaultInjector.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/WindowObj.h"

namespace host {

// All windows are the host's own list, not copied: Count and Item cost the same among
// thousands of windows as among a few.
const std::vector<CIdeWindow*>* CWindowsObj::Items(std::vector<CIdeWindow*>* docWindows) const {
  CIdeHost* host = CIdeHost::Current();
  if (!host) return nullptr;
  // Here the result is the host's live list and docWindows stays empty; for a document it is
  // docWindows itself, so callers must keep that vector alive while they read.
  if (doc_ == 0) return &host->OpenWindows();
  CIdeDocument* doc = host->DocumentById(doc_);
  if (!doc) return nullptr;
  *docWindows = host->WindowsOf(doc);
  return docWindows;
}

STDMETHODIMP CWindowsObj::get_Count(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  // The out value is set before this exit, so an injected failure still leaves a defined count.
  if (CallFails("IWindows", "Count")) return InjectedFailure();
  std::vector<CIdeWindow*> docWindows;
  const std::vector<CIdeWindow*>* found = Items(&docWindows);
  if (!found) return E_FAIL;
  const std::vector<CIdeWindow*>& items = *found;
  *count = static_cast<LONG>(items.size());
  return S_OK;
}

STDMETHODIMP CWindowsObj::Item(VARIANT index, IDispatch** item) {
  if (!item) return E_POINTER;
  *item = nullptr;
  if (CallFails("IWindows", "Item")) return InjectedFailure();
  std::vector<CIdeWindow*> docWindows;
  const std::vector<CIdeWindow*>* found = Items(&docWindows);
  if (!found) return E_FAIL;
  const std::vector<CIdeWindow*>& items = *found;
  const long i = VariantToLong(index, 0);
  // With three windows, 3 reads items[2], while 0 and 4 are refused; an empty list refuses every
  // index.
  if (i < 1 || i > static_cast<long>(items.size())) return E_INVALIDARG;
  return ReturnObject(items[i - 1]->Object(), item);
}

STDMETHODIMP CWindowsObj::get__NewEnum(IUnknown** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  if (CallFails("IWindows", "_NewEnum")) return InjectedFailure();
  std::vector<CIdeWindow*> docWindows;
  const std::vector<CIdeWindow*>* found = Items(&docWindows);
  if (!found) return E_FAIL;
  const std::vector<CIdeWindow*>& items = *found;
  std::vector<kit::ComPtr<IDispatch>> objects;
  // The enumerator gets its own list of references, so it does not walk the host's list, which may
  // change between fetches.
  for (CIdeWindow* w : items) objects.push_back(w->Object());
  auto* e = new CEnumVariant(std::move(objects));
  // This reference passes to the caller, who must release it.
  e->AddRef();
  *enumerator = e;
  return S_OK;
}

STDMETHODIMP CWindowsObj::CloseAll(VARIANT saveChanges) {
  if (CallFails("IWindows", "CloseAll")) return InjectedFailure();
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  const long mode = VariantToLong(saveChanges, 3);
  // Recorded before any window closes, for example as "CloseAll 3".
  if (doc_ == 0) host->RecordCall("CloseAll " + std::to_string(mode));
  if (doc_ == 0) {
    host->CloseAllWindows(mode);
  } else if (CIdeDocument* doc = host->DocumentById(doc_)) {
    host->CloseDocument(doc, mode);
  }
  return S_OK;
}

}  // namespace host
