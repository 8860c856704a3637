#pragma once
// The Windows collection (IWindows): every IDE window, or those of one document.
#include <vector>

#include "host/DispatchImpl.h"

namespace host {

class CIdeWindow;

class CWindowsObj : public CDispatchImpl<IWindows> {
 public:
  // documentId 0: the application's collection.
  explicit CWindowsObj(long documentId = 0) : CDispatchImpl(IID_IWindows), doc_(documentId) {}

  STDMETHODIMP get_Count(LONG* count) override;
  STDMETHODIMP Item(VARIANT index, IDispatch** item) override;
  STDMETHODIMP get__NewEnum(IUnknown** enumerator) override;
  STDMETHODIMP CloseAll(VARIANT saveChanges) override;

 private:
  // The windows of the collection; null when its document is gone.
  const std::vector<CIdeWindow*>* Items(std::vector<CIdeWindow*>* docWindows) const;
  long doc_;
};

}  // namespace host
