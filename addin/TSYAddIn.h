#pragma once
// The add-in object the IDE creates through COM: its connection to and disconnection from
// the IDE, the IDE's event sinks, the add-in's one command, and the IDE link every other
// part of the add-in uses.
#include <IdeObjectModel.h>
#include <windows.h>

#include "TSY.h"
#include "addin/AddInCommands.h"
#include "idelink/IdeLink.h"

class CSplashWnd;

class CTSYAddIn : public ITSY, public IDSAddIn {
 public:
  CTSYAddIn();
  virtual ~CTSYAddIn();
  CTSYAddIn(const CTSYAddIn&) = delete;
  CTSYAddIn& operator=(const CTSYAddIn&) = delete;

  // IUnknown: single-threaded count starting at 0; the object deletes itself at 0.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch of the ITSY face (the command dispatch object the IDE invokes by name), which
  // knows the names of ITSYCommands too.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excep, UINT* argErr) override;

  // ITSY
  STDMETHODIMP TSYCommand() override;

  // IDSAddIn
  STDMETHODIMP OnConnection(IApplication* app, VARIANT_BOOL bFirstTime, long dwCookie,
                            VARIANT_BOOL* onConnection) override;
  STDMETHODIMP OnDisconnection(VARIANT_BOOL bLastTime) override;

  // The toolbar-button check the IDE's WorkspaceOpen event runs.
  HRESULT CheckToolbarButton();

  CIdeLink& GetLink() { return m_link; }
  BOOL IsConnected() const { return m_bConnected; }

  // The splash shown at every connection (one for the process).
  static CSplashWnd& Splash();

  // The registry flag that records the toolbar button: "Software\Tessaly\Flag", "Installed".
  static DWORD ReadInstalledFlag();
  static void WriteInstalledFlag(DWORD value);

 private:
  // The event interfaces are faces of their own, each with its own IDispatch: IUnknown is
  // the add-in's, there is no type information, and the events are invoked by id, not name.
  template <typename Events>
  class CEventSink : public Events {
   public:
    explicit CEventSink(CTSYAddIn* owner) : m_owner(owner) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return m_owner->QueryInterface(iid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_owner->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_owner->Release(); }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
      if (!count) return E_POINTER;
      *count = 0;
      return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
      if (info) *info = nullptr;
      return DISP_E_BADINDEX;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }

   protected:
    CTSYAddIn* m_owner;
  };

  class CApplicationEvents : public CEventSink<IApplicationEvents> {
   public:
    using CEventSink::CEventSink;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override;
    // The strips follow the IDE's activation; a workspace opening puts the toolbar button
    // back when the IDE lost it. The add-in does nothing at the other events.
    STDMETHODIMP WindowActivate(IDispatch* window) override;
    STDMETHODIMP WorkspaceOpen() override;
    STDMETHODIMP BeforeBuildStart() override { return S_OK; }
    STDMETHODIMP BuildFinish(long, long) override { return S_OK; }
    STDMETHODIMP BeforeApplicationShutDown() override { return S_OK; }
    STDMETHODIMP DocumentOpen(IDispatch*) override { return S_OK; }
    STDMETHODIMP BeforeDocumentClose(IDispatch*) override { return S_OK; }
    STDMETHODIMP DocumentSave(IDispatch*) override { return S_OK; }
    STDMETHODIMP NewDocument(IDispatch*) override { return S_OK; }
    STDMETHODIMP WindowDeactivate(IDispatch*) override { return S_OK; }
    STDMETHODIMP WorkspaceClose() override { return S_OK; }
    STDMETHODIMP NewWorkspace() override { return S_OK; }
  };

  class CDebuggerEvents : public CEventSink<IDebuggerEvents> {
   public:
    using CEventSink::CEventSink;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override;
    STDMETHODIMP BreakpointHit(IDispatch*) override { return S_OK; }
  };

  void AddToolbarButton();
  ITypeInfo* TypeInfo();

  long m_dwRef = 0;
  kit::ComPtr<IApplication> m_pApp;
  long m_dwCookie = 0;
  DWORD m_dwAppEvents = 0;
  DWORD m_dwDebugEvents = 0;
  CIdeLink m_link;
  BOOL m_bConnected = FALSE;
  kit::ComPtr<ITypeInfo> m_pTypeInfo;
  BOOL m_bTypeInfoTried = FALSE;
  CApplicationEvents m_appEvents{this};
  CDebuggerEvents m_debugEvents{this};
  addin::CCommandFace m_commands{static_cast<ITSY*>(this)};
};
