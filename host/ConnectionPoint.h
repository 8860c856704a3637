#pragma once
// One connection point of the object model (application events, debugger events): keeps
// each sink's event interface, obtained by QueryInterface at Advise, and fires through it.
#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <map>
#include <vector>

#include "kit/ComPtr.h"

namespace host {

class CConnectionPoint : public IConnectionPoint {
 public:
  // container: not referenced; it calls Orphan() before it goes.
  CConnectionPoint(REFIID iid, IConnectionPointContainer* container) : iid_(iid), container_(container) {}
  void Orphan() { container_ = nullptr; }

  // The event interfaces of the current sinks, copied so a sink may Unadvise while firing.
  template <class Sink>
  std::vector<kit::ComPtr<Sink>> Sinks() const {
    std::vector<kit::ComPtr<Sink>> out;
    for (const auto& [cookie, sink] : sinks_) out.emplace_back(static_cast<Sink*>(sink.get()));
    return out;
  }
  size_t SinkCount() const { return sinks_.size(); }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** e) override;

 private:
  virtual ~CConnectionPoint() = default;
  const IID& iid_;
  IConnectionPointContainer* container_;
  std::map<DWORD, kit::ComPtr<IUnknown>> sinks_;  // the sink's event interface
  DWORD nextCookie_ = 1;
  ULONG refs_ = 0;
};

}  // namespace host
