/*
 * Declares the object clients get as IApplication, which is also the connection point container
 * for application events. IDispatch and reference counting come from CDispatchImpl, while the
 * IConnectionPointContainer side lets a client find the event source and advise a sink on it. Fire
 * then takes a snapshot of the advised sinks and hands each one to a caller-supplied function.
 */
#pragma once
// The root of the object model (IApplication), the source of the application events.
#include <ocidl.h>

#include "host/ConnectionPoint.h"
#include "host/DispatchImpl.h"

namespace host {

class CIdeHost;

class CApplicationObj : public CDispatchImpl<IApplication>, public IConnectionPointContainer {
 public:
  CApplicationObj();
  // The host is going: the events source stops and every later call fails.
  void Orphan();

  // Calls fn(IApplicationEvents*) for every advised sink.
  template <class Fn>
  void Fire(Fn fn) {
    // Without an event source there is nobody to tell, so firing does nothing. Otherwise the loop
    // runs over a copy that holds its own references, and a sink that disconnects during the event
    // stays alive until the loop ends.
    if (!events_) return;
    for (auto& sink : events_->Sinks<IApplicationEvents>()) fn(sink.get());
  }
  size_t SinkCount() const { return events_ ? events_->SinkCount() : 0; }

  // Both bases bring their own IUnknown methods, and CDispatchImpl's versions do not implement
  // those of IConnectionPointContainer. These three overrides serve both, so a reference taken
  // through either interface lands in the same count.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    return CDispatchImpl::QueryInterface(iid, out);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return CDispatchImpl::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return CDispatchImpl::Release(); }

  STDMETHODIMP get_Visible(VARIANT_BOOL* visible) override;
  STDMETHODIMP put_Visible(VARIANT_BOOL visible) override;
  STDMETHODIMP get_Documents(IDispatch** documents) override;
  STDMETHODIMP get_Windows(IDispatch** windows) override;
  STDMETHODIMP get_ActiveWindow(IDispatch** window) override;
  STDMETHODIMP get_ActiveDocument(IDispatch** document) override;
  STDMETHODIMP get_CurrentDirectory(BSTR* directory) override;
  STDMETHODIMP put_CurrentDirectory(BSTR directory) override;
  STDMETHODIMP get_Debugger(IDispatch** debugger) override;
  STDMETHODIMP Quit() override;
  STDMETHODIMP EnableModeless(VARIANT_BOOL enable) override;
  STDMETHODIMP SetAddInInfo(LONG_PTR hInstance, IDispatch* cmdDispatch, LONG bitmapNormal, LONG bitmapLarge,
                            LONG cookie) override;
  STDMETHODIMP AddCommand(BSTR cmdString, BSTR methodName, LONG imageOffset, LONG cookie,
                          VARIANT_BOOL* result) override;
  STDMETHODIMP AddCommandBarButton(LONG type, BSTR commandName, LONG cookie) override;
  STDMETHODIMP get_Name(BSTR* name) override;
  STDMETHODIMP AddKeyBinding(BSTR keystroke, BSTR commandName, BSTR editor) override;
  STDMETHODIMP get_FullName(BSTR* fullName) override;

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** e) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** cp) override;

 protected:
  // The pointer returned here is not yet counted; CDispatchImpl::QueryInterface calls AddRef after
  // it.
  void* QueryExtra(REFIID iid) override;

 private:
  // Private, so the object must live on the heap and ends through Release, not through a direct
  // delete.
  ~CApplicationObj() override;
  CIdeHost* Host() const;
  kit::ComPtr<CConnectionPoint> events_;
  bool orphaned_ = false;
};

}  // namespace host
