/*
 * Lets automation clients read and steer one IDE window through COM. The object keeps the window's
 * id rather than a pointer and looks it up again on each call, so it may outlive the window; calls
 * that need the window then return E_FAIL. Apart from get_Application, the methods share one
 * order: check and clear the out parameter if there is one, ask CallFails whether to return an
 * injected failure, then find the window. Setters and Close record the call with the host before
 * they act.
 */
#include "host/WindowObj.h"

#include <string>

#include "host/FaultInjector.h"
#include "host/IdeDocument.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "kit/Strings.h"

namespace host {

// The caller gets a reference of its own to release, as the ComPtr keeps the one it holds. A null
// object is no error: the result is S_OK with null in out.
HRESULT ReturnObject(const kit::ComPtr<IDispatch>& object, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = object.get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

// The new string belongs to the caller, who frees it.
HRESULT ReturnString(const std::string& ansi, BSTR* out) {
  if (!out) return E_POINTER;
  *out = kit::AllocBstr(ansi);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Null when there is no current host, when the id is 0, or when the host finds no window for it. A
// result other than null therefore also means that CIdeHost::Current() was there, which the
// methods below rely on.
CIdeWindow* CWindowObj::Window() const {
  CIdeHost* host = CIdeHost::Current();
  return host && id_ ? host->WindowById(id_) : nullptr;
}

STDMETHODIMP CWindowObj::get_Caption(BSTR* caption) {
  if (!caption) return E_POINTER;
  *caption = nullptr;
  if (CallFails("IGenericWindow", "Caption")) return InjectedFailure();
  CIdeWindow* w = Window();
  if (!w) return E_FAIL;
  // Read from the window itself: the child receives WM_GETTEXT inside this call.
  wchar_t buffer[1024] = {};
  ::GetWindowTextW(w->m_hWnd, buffer, 1024);
  *caption = ::SysAllocString(buffer);
  // A caption is cut at 1023 characters by the buffer. An empty one still gives an allocated
  // string, so null here means that memory ran out.
  return *caption ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CWindowObj::get_Type(BSTR* type) {
  if (!type) return E_POINTER;
  *type = nullptr;
  if (CallFails("IGenericWindow", "Type")) return InjectedFailure();
  CIdeWindow* w = Window();
  return w ? ReturnString(w->Type(), type) : E_FAIL;
}

STDMETHODIMP CWindowObj::get_Active(VARIANT_BOOL* active) {
  if (!active) return E_POINTER;
  *active = VARIANT_FALSE;
  if (CallFails("IGenericWindow", "Active")) return InjectedFailure();
  CIdeWindow* w = Window();
  if (!w) return E_FAIL;
  *active = w->IsActive() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CWindowObj::put_Active(VARIANT_BOOL active) {
  if (CallFails("IGenericWindow", "Active")) return InjectedFailure();
  CIdeWindow* w = Window();
  if (!w) return E_FAIL;
  // Only VARIANT_TRUE, which is -1, activates; another value, VARIANT_FALSE included, succeeds
  // without doing anything.
  if (active != VARIANT_TRUE) return S_OK;
  CIdeHost::Current()->RecordCall("Active " + w->GetWindowText());
  CIdeHost::Current()->Activate(w);
  return S_OK;
}

STDMETHODIMP CWindowObj::get_WindowState(LONG* state) {
  if (!state) return E_POINTER;
  *state = 0;
  if (CallFails("IGenericWindow", "WindowState")) return InjectedFailure();
  CIdeWindow* w = Window();
  if (!w) return E_FAIL;
  *state = w->WindowState();
  return S_OK;
}

STDMETHODIMP CWindowObj::put_WindowState(LONG state) {
  if (CallFails("IGenericWindow", "WindowState")) return InjectedFailure();
  CIdeWindow* w = Window();
  if (!w) return E_FAIL;
  // Tested after the window lookup, so a state of 9 gives E_INVALIDARG for a live window but
  // E_FAIL for one that is gone. A refused state is not recorded.
  if (state < 1 || state > 3) return E_INVALIDARG;
  CIdeHost::Current()->RecordCall("WindowState " + std::to_string(state) + " " + w->GetWindowText());
  w->SetWindowState(state);
  return S_OK;
}

STDMETHODIMP CWindowObj::Close(VARIANT saveChanges) {
  if (CallFails("IGenericWindow", "Close")) return InjectedFailure();
  CIdeWindow* w = Window();
  if (!w) return E_FAIL;
  const long mode = VariantToLong(saveChanges, 3);
  // The caption is read before CloseWindow, after which w may no longer be valid.
  CIdeHost::Current()->RecordCall("Close " + std::to_string(mode) + " " + w->GetWindowText());
  CIdeHost::Current()->CloseWindow(w, mode);
  // Says that the close was requested, not that the window has gone.
  return S_OK;
}

STDMETHODIMP CWindowObj::get_Parent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (CallFails("IGenericWindow", "Parent")) return InjectedFailure();
  CIdeWindow* w = Window();
  if (!w) return E_FAIL;
  // A window with a document has that document as its parent; one without, such as a resource
  // view, has the application.
  if (CIdeDocument* doc = w->Document()) return ReturnObject(doc->Object(), parent);
  return ReturnObject(kit::ComPtr<IDispatch>(CIdeHost::Current()->Application()), parent);
}

// Needs only the host, not the window, so it still answers after the window has closed.
STDMETHODIMP CWindowObj::get_Application(IDispatch** application) {
  if (!application) return E_POINTER;
  *application = nullptr;
  CIdeHost* host = CIdeHost::Current();
  if (!host) return E_FAIL;
  return ReturnObject(kit::ComPtr<IDispatch>(host->Application()), application);
}

}  // namespace host
