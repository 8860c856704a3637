/*
 * Implements the debugger object: a state that is always 0, a way back to the application, and a
 * connection point for IDebuggerEvents. The object owns the connection point, which points back at
 * it without a reference, so Orphan has to cut that link before the object goes.
 */
#include "host/DebuggerObj.h"

#include "host/FaultInjector.h"
#include "host/IdeHost.h"
#include "host/WindowObj.h"

namespace host {

CDebuggerObj::CDebuggerObj()
    : CDispatchImpl(IID_IDebugger), events_(new CConnectionPoint(IID_IDebuggerEvents, this)) {}

CDebuggerObj::~CDebuggerObj() {
  Orphan();
}

// The back pointer is cleared before the reference is dropped, since a client may still hold the
// connection point. The null check lets the destructor call this again after an explicit call.
void CDebuggerObj::Orphan() {
  if (events_) events_->Orphan();
  events_.reset();
}

void* CDebuggerObj::QueryExtra(REFIID iid) {
  // The cast moves the pointer to the second base; a plain this turned into void* would give
  // callers the wrong vtable.
  return iid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
}

STDMETHODIMP CDebuggerObj::get_State(LONG* state) {
  if (!state) return E_POINTER;
  *state = 0;
  return CallFails("IDebugger", "State") ? InjectedFailure() : S_OK;
}

STDMETHODIMP CDebuggerObj::get_Application(IDispatch** application) {
  if (!application) return E_POINTER;
  *application = nullptr;
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  return ReturnObject(kit::ComPtr<IDispatch>(host->Application()), application);
}

STDMETHODIMP CDebuggerObj::EnumConnectionPoints(IEnumConnectionPoints** e) {
  if (e) *e = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CDebuggerObj::FindConnectionPoint(REFIID iid, IConnectionPoint** cp) {
  if (!cp) return E_POINTER;
  *cp = nullptr;
  if (CallFails("IConnectionPointContainer", "FindConnectionPoint")) return InjectedFailure();
  // After Orphan even the right interface id finds no connection.
  if (iid != IID_IDebuggerEvents || !events_) return CONNECT_E_NOCONNECTION;
  *cp = events_.get();
  (*cp)->AddRef();
  return S_OK;
}

}  // namespace host
