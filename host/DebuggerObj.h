#pragma once
// The debugger object (IDebugger): idehost never debugs, so its one event never fires, but
// add-ins connect to it as to the real one.
#include <ocidl.h>

#include "host/ConnectionPoint.h"
#include "host/DispatchImpl.h"

namespace host {

class CDebuggerObj : public CDispatchImpl<IDebugger>, public IConnectionPointContainer {
 public:
  CDebuggerObj();
  void Orphan();
  size_t SinkCount() const { return events_ ? events_->SinkCount() : 0; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    return CDispatchImpl::QueryInterface(iid, out);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return CDispatchImpl::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return CDispatchImpl::Release(); }

  STDMETHODIMP get_State(LONG* state) override;
  STDMETHODIMP get_Application(IDispatch** application) override;
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** e) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** cp) override;

 protected:
  void* QueryExtra(REFIID iid) override;

 private:
  ~CDebuggerObj() override;
  kit::ComPtr<CConnectionPoint> events_;
};

}  // namespace host
