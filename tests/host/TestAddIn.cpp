// A test-only add-in: an in-process COM server whose object connects the way a real add-in
// does (application events, SetAddInInfo, a command, a toolbar button on the first time)
// and records what happens to it.
#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include "IdeObjectModel.h"
#include "TestRecord.h"

namespace {

// Kept from DllMain, because SetAddInInfo wants the handle of the DLL and not that of the program.
HINSTANCE g_module = nullptr;
// Counts live add-in objects and server locks together; DllCanUnloadNow allows unloading only at
// 0.
LONG g_locks = 0;

// The object the host calls to run the command, by name only: the name is turned into id 1, and
// invoking that id writes an entry to the record.
class CCommandDispatch final : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is copied first, because the member is gone once the object has deleted itself.
    const ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Accepts exactly one name, in any letter case; asking for argument names along with it fails.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (count != 1 || lstrcmpiW(names[0], L"TestCommand") != 0) return DISP_E_UNKNOWNNAME;
    ids[0] = 1;
    return S_OK;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id != 1) return DISP_E_MEMBERNOTFOUND;
    AppendTestCall("TestCommand");
    return S_OK;
  }

 private:
  // Starts at 0, so whoever creates the object must take a reference before passing it on.
  ULONG refs_ = 0;
};

// One object with two COM faces, the add-in interface and the event sink, sharing a single
// reference count. OnConnection takes hold of the application and subscribes to its events,
// OnDisconnection ends the subscription, and the destructor lets go of the application.
class CTestAddIn final : public IDSAddIn, public IApplicationEvents {
 public:
  CTestAddIn() { InterlockedIncrement(&g_locks); }
  ~CTestAddIn() {
    if (app_) app_->Release();
    InterlockedDecrement(&g_locks);
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    // The casts matter, since each base has its own function table. IUnknown is always answered
    // from the add-in side, because COM compares that pointer to tell objects apart, while
    // IDispatch leads to the event interface.
    if (iid == IID_IUnknown || iid == IID_IDSAddIn)
      *out = static_cast<IDSAddIn*>(this);
    else if (iid == IID_IApplicationEvents || iid == IID_IDispatch)
      *out = static_cast<IApplicationEvents*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }

  STDMETHODIMP OnConnection(IApplication* app, VARIANT_BOOL firstTime, LONG cookie,
                            VARIANT_BOOL* ok) override {
    *ok = VARIANT_FALSE;
    // Recorded before anything can fail, so a declined connection shows up in the record too.
    AppendTestCall(std::string("OnConnection ") + (firstTime == VARIANT_TRUE ? "1" : "0"));
    // When the value is not set, the default of 1 means connect.
    if (!ReadTestDword(kConnectValue, 1)) return S_OK;
    app_ = app;
    // Held until the destructor, since OnDisconnection still needs the application to unsubscribe.
    app_->AddRef();
    // Subscribes before SetAddInInfo, and the early return below leaves the subscription in place;
    // the failure case with no add-in info depends on that.
    Advise(true);
    auto* cmd = new CCommandDispatch();
    // Holds the object through the call. Starting from 0, a host that took and dropped a reference
    // while failing would otherwise delete it before the Release below.
    cmd->AddRef();
    HRESULT hr = app->SetAddInInfo(reinterpret_cast<LONG_PTR>(g_module), cmd, 1, 2, cookie);
    cmd->Release();
    if (FAILED(hr)) {
      AppendTestCall("SetAddInInfo failed");
      // Failure is reported through the flag, still FALSE from the top, and not through the result
      // code.
      return S_OK;
    }
    // Fields separated by line breaks; the first is the name under which the host lists the
    // command.
    BSTR cmdString = SysAllocString(L"TestCommand\nTest\nRuns the test command\nTest command");
    BSTR method = SysAllocString(L"TestCommand");
    VARIANT_BOOL added = VARIANT_FALSE;
    app->AddCommand(cmdString, method, 0, cookie, &added);
    // Added on the first connection only, because the host itself brings the button back at later
    // starts.
    if (firstTime == VARIANT_TRUE) app->AddCommandBarButton(1, method, cookie);
    SysFreeString(cmdString);
    SysFreeString(method);
    *ok = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHODIMP OnDisconnection(VARIANT_BOOL lastTime) override {
    AppendTestCall(std::string("OnDisconnection ") + (lastTime == VARIANT_TRUE ? "1" : "0"));
    // Gives back the reference the host holds through the subscription; while it lasts, the object
    // can't be destroyed.
    Advise(false);
    return S_OK;
  }

  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP BeforeBuildStart() override { return S_OK; }
  STDMETHODIMP BuildFinish(LONG, LONG) override { return S_OK; }
  STDMETHODIMP BeforeApplicationShutDown() override {
    // Lets the start-up tests check that this event comes before OnDisconnection.
    AppendTestCall("BeforeApplicationShutDown");
    return S_OK;
  }
  STDMETHODIMP DocumentOpen(IDispatch*) override { return S_OK; }
  STDMETHODIMP BeforeDocumentClose(IDispatch*) override { return S_OK; }
  STDMETHODIMP DocumentSave(IDispatch*) override { return S_OK; }
  STDMETHODIMP NewDocument(IDispatch*) override { return S_OK; }
  STDMETHODIMP WindowActivate(IDispatch*) override { return S_OK; }
  STDMETHODIMP WindowDeactivate(IDispatch*) override { return S_OK; }
  STDMETHODIMP WorkspaceOpen() override {
    AppendTestCall("WorkspaceOpen");
    return S_OK;
  }
  STDMETHODIMP WorkspaceClose() override { return S_OK; }
  STDMETHODIMP NewWorkspace() override { return S_OK; }

 private:
  // Looks up the connection point anew each time and releases it again, so only the cookie has to
  // last between subscribing and unsubscribing. Without an application, as after a declined
  // connection, it does nothing.
  void Advise(bool on) {
    IConnectionPointContainer* cpc = nullptr;
    if (!app_ || FAILED(app_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc))))
      return;
    IConnectionPoint* cp = nullptr;
    if (SUCCEEDED(cpc->FindConnectionPoint(IID_IApplicationEvents, &cp))) {
      if (on)
        cp->Advise(static_cast<IApplicationEvents*>(this), &eventsCookie_);
      else
        cp->Unadvise(eventsCookie_);
      cp->Release();
    }
    cpc->Release();
  }

  ULONG refs_ = 0;
  IApplication* app_ = nullptr;
  DWORD eventsCookie_ = 0;
};

// The single factory is a global object, so its counts are fixed and nothing deletes it.
class CFactory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* addIn = new CTestAddIn();
    // Holds the new object while the interface is looked up. On success the count goes 1, 2, 1 and
    // the caller owns the last reference; for an unsupported interface the Release below deletes
    // the object.
    addIn->AddRef();
    HRESULT hr = addIn->QueryInterface(iid, out);
    addIn->Release();
    return hr;
  }
  // Lets a client keep the DLL loaded while it holds no add-in object.
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      InterlockedIncrement(&g_locks);
    else
      InterlockedDecrement(&g_locks);
    return S_OK;
  }
};

CFactory g_factory;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  // The DLL serves this one class and turns down every other id.
  if (clsid != CLSID_HostTestAddIn) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() {
  return g_locks ? S_FALSE : S_OK;
}
