/*
 * Answers the automation calls made on the application object by passing them to the current
 * CIdeHost: its main frame, active window, debugger, add-in manager and key bindings. A typical
 * call refuses a null out pointer, clears the result, lets CallFails inject a fault, fetches the
 * host through Host() and only then does its work, so a failed call leaves no stale result and no
 * side effect. Clients may keep a reference after the host is done with the object; once Orphan()
 * has run, Host() gives null and the calls that need the host fail instead of reaching it.
 */
#include "host/ApplicationObj.h"

#include "host/AddInManager.h"
#include "host/DebuggerObj.h"
#include "host/DocumentsObj.h"
#include "host/FaultInjector.h"
#include "host/IdeDocument.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/WindowObj.h"
#include "host/WindowsObj.h"
#include "kit/Strings.h"

namespace host {

CApplicationObj::CApplicationObj()
    : CDispatchImpl(IID_IApplication), events_(new CConnectionPoint(IID_IApplicationEvents, this)) {}

CApplicationObj::~CApplicationObj() {
  Orphan();
}

// May run twice, since the destructor calls it again; the second time events_ is already null. The
// connection point is orphaned before it is released because a client may still hold the reference
// it got from FindConnectionPoint.
void CApplicationObj::Orphan() {
  orphaned_ = true;
  if (events_) events_->Orphan();
  events_.reset();
}

// Looked up at every call and not stored, so no pointer to a host is kept here. Callers must test
// for null.
CIdeHost* CApplicationObj::Host() const {
  return orphaned_ ? nullptr : CIdeHost::Current();
}

// The cast selects the right base subobject before the pointer becomes void*; a plain this could
// point at another interface's vtable.
void* CApplicationObj::QueryExtra(REFIID iid) {
  return iid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
}

STDMETHODIMP CApplicationObj::get_Visible(VARIANT_BOOL* visible) {
  if (!visible) return E_POINTER;
  *visible = VARIANT_FALSE;
  if (CallFails("IApplication", "Visible")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  *visible = ::IsWindowVisible(host->MainFrame()) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CApplicationObj::put_Visible(VARIANT_BOOL visible) {
  // Getter and setter give CallFails the same name, so it cannot tell a read of the property from
  // a write.
  if (CallFails("IApplication", "Visible")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  ::ShowWindow(host->MainFrame(), visible ? SW_SHOW : SW_HIDE);
  return S_OK;
}

STDMETHODIMP CApplicationObj::get_Documents(IDispatch** documents) {
  if (!documents) return E_POINTER;
  *documents = nullptr;
  if (CallFails("IApplication", "Documents") || !Host()) return InjectedFailure();
  // Each call makes a new collection object, so two results cannot be compared by pointer.
  return ReturnObject(kit::ComPtr<IDispatch>(new CDocumentsObj()), documents);
}

STDMETHODIMP CApplicationObj::get_Windows(IDispatch** windows) {
  if (!windows) return E_POINTER;
  *windows = nullptr;
  if (CallFails("IApplication", "Windows") || !Host()) return InjectedFailure();
  return ReturnObject(kit::ComPtr<IDispatch>(new CWindowsObj()), windows);
}

STDMETHODIMP CApplicationObj::get_ActiveWindow(IDispatch** window) {
  if (!window) return E_POINTER;
  *window = nullptr;
  if (CallFails("IApplication", "ActiveWindow")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  CIdeWindow* w = host->ActiveWindow();
  // No active window is not an error: the caller gets S_OK with a null object and must test the
  // pointer as well as the HRESULT.
  return w ? ReturnObject(w->Object(), window) : S_OK;
}

STDMETHODIMP CApplicationObj::get_ActiveDocument(IDispatch** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  if (CallFails("IApplication", "ActiveDocument")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  CIdeWindow* w = host->ActiveWindow();
  // Null with S_OK both when no window is active and when the active one has no document.
  return w && w->Document() ? ReturnObject(w->Document()->Object(), document) : S_OK;
}

STDMETHODIMP CApplicationObj::get_CurrentDirectory(BSTR* directory) {
  if (!directory) return E_POINTER;
  *directory = nullptr;
  if (CallFails("IApplication", "CurrentDirectory")) return InjectedFailure();
  wchar_t buffer[MAX_PATH * 2] = {};
  if (!::GetCurrentDirectoryW(MAX_PATH * 2, buffer)) return E_FAIL;
  *directory = ::SysAllocString(buffer);
  // SysAllocString gets a non-null buffer here, so null can only mean that the allocation failed.
  return *directory ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CApplicationObj::put_CurrentDirectory(BSTR directory) {
  if (CallFails("IApplication", "CurrentDirectory")) return InjectedFailure();
  // A null BSTR counts as an empty string in automation, so both forms are refused. The directory
  // set below is that of the whole process.
  if (!directory || !*directory) return E_INVALIDARG;
  return ::SetCurrentDirectoryW(directory) ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CApplicationObj::get_Debugger(IDispatch** debugger) {
  if (!debugger) return E_POINTER;
  *debugger = nullptr;
  if (CallFails("IApplication", "Debugger")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host || !host->DebuggerObject()) return E_FAIL;
  return ReturnObject(kit::ComPtr<IDispatch>(host->DebuggerObject()), debugger);
}

// The close is posted, not sent, so this call returns to its caller before the frame handles it.
// S_OK means only that the request was made.
STDMETHODIMP CApplicationObj::Quit() {
  if (CallFails("IApplication", "Quit")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  ::PostMessageA(host->MainFrame(), WM_CLOSE, 0, 0);
  return S_OK;
}

STDMETHODIMP CApplicationObj::EnableModeless(VARIANT_BOOL enable) {
  if (CallFails("IApplication", "EnableModeless")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and any nonzero value enables.
  host->EnableModeless(enable != VARIANT_FALSE);
  return S_OK;
}

STDMETHODIMP CApplicationObj::SetAddInInfo(LONG_PTR hInstance, IDispatch* cmdDispatch, LONG bitmapNormal,
                                           LONG bitmapLarge, LONG cookie) {
  if (CallFails("IApplication", "SetAddInInfo")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  return host->AddIns().SetAddInInfo(reinterpret_cast<HINSTANCE>(hInstance), cmdDispatch, bitmapNormal,
                                     bitmapLarge, cookie);
}

STDMETHODIMP CApplicationObj::AddCommand(BSTR cmdString, BSTR methodName, LONG imageOffset, LONG cookie,
                                         VARIANT_BOOL* result) {
  // The result is optional and cleared first, so a caller that looks only at it reads FALSE on
  // every failing path.
  if (result) *result = VARIANT_FALSE;
  if (CallFails("IApplication", "AddCommand")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  HRESULT hr =
      host->AddIns().AddCommand(kit::FromBstr(cmdString), kit::FromBstr(methodName), imageOffset, cookie);
  if (result) *result = SUCCEEDED(hr) ? VARIANT_TRUE : VARIANT_FALSE;
  return hr;
}

STDMETHODIMP CApplicationObj::AddCommandBarButton(LONG type, BSTR commandName, LONG cookie) {
  if (CallFails("IApplication", "AddCommandBarButton")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  return host->AddIns().AddCommandBarButton(type, kit::FromBstr(commandName), cookie);
}

STDMETHODIMP CApplicationObj::AddKeyBinding(BSTR keystroke, BSTR commandName, BSTR editor) {
  if (CallFails("IApplication", "AddKeyBinding")) return InjectedFailure();
  CIdeHost* host = Host();
  if (!host) return E_FAIL;
  return host->KeyBindings().Add(kit::FromBstr(keystroke), kit::FromBstr(commandName), kit::FromBstr(editor));
}

// Neither name property asks CallFails or Host() here, so both still answer after Orphan().
STDMETHODIMP CApplicationObj::get_Name(BSTR* name) {
  return ReturnString("idehost", name);
}

STDMETHODIMP CApplicationObj::get_FullName(BSTR* fullName) {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return ReturnString(path, fullName);
}

// Enumeration is not offered; a client has to ask for the event interface by its IID through
// FindConnectionPoint.
STDMETHODIMP CApplicationObj::EnumConnectionPoints(IEnumConnectionPoints** e) {
  if (e) *e = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CApplicationObj::FindConnectionPoint(REFIID iid, IConnectionPoint** cp) {
  if (!cp) return E_POINTER;
  *cp = nullptr;
  if (CallFails("IConnectionPointContainer", "FindConnectionPoint")) return InjectedFailure();
  // IApplicationEvents is the only event interface. After Orphan() events_ is null, and the client
  // gets the same answer as for an unknown interface. Otherwise the reference added below belongs
  // to the caller, who must release it.
  if (iid != IID_IApplicationEvents || !events_) return CONNECT_E_NOCONNECTION;
  *cp = events_.get();
  (*cp)->AddRef();
  return S_OK;
}

}  // namespace host
