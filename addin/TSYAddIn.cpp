/*
 * Implements the add-in object that the IDE connects and disconnects. OnConnection keeps the
 * application and cookie, subscribes to events, adds the commands and starts the tracking and the
 * Ctrl+Tab hook; OnDisconnection stops these and unsubscribes. In between, commands arrive through
 * Invoke or the commands face, and events through two sink members that QueryInterface hands out
 * under this object's own reference count. A registry flag, shared by all connections of the user,
 * remembers whether the toolbar button was placed.
 */
#include "addin/TSYAddIn.h"

#include <ocidl.h>

#include "addin/ServerModule.h"
#include "addin/Switcher.h"
#include "dialogs/AboutBox.h"
#include "dialogs/SplashWnd.h"
#include "kit/App.h"
#include "kit/Guarded.h"
#include "kit/Handles.h"
#include "kit/MessageBox.h"
#include "kit/Strings.h"
#include "kit/Trace.h"
#include "tabstrip/WindowListPopup.h"
#include "tracking/Tracking.h"

namespace {

constexpr char kFlagKey[] = "Software\\Tessaly\\Flag";
constexpr wchar_t kCommandName[] = L"TSYCommand";
constexpr wchar_t kCommandString[] = L"TSYCommand\nTessaly\nTessaly\nTessaly";
constexpr long kNormalBitmap = 128;
constexpr long kLargeBitmap = 129;
constexpr long kImageButton = 1;
constexpr UINT kLastTimeMessage = 10;
constexpr DISPID kTSYCommandId = 1;

// The DISPIDs of the IDE's event interfaces (ide/IdeObjectModel.idl), for a host that fires
// them through IDispatch.
enum ApplicationEventId : DISPID {
  // The order fixes the values: counting on from 1, kWindowActivate is 8, kWorkspaceOpen 10 and
  // kNewWorkspace 12. An entry inserted or moved would shift those after it, and Invoke would act
  // on the wrong event.
  kBeforeBuildStart = 1,
  kBuildFinish,
  kBeforeApplicationShutDown,
  kDocumentOpen,
  kBeforeDocumentClose,
  kDocumentSave,
  kNewDocument,
  kWindowActivate,
  kWindowDeactivate,
  kWorkspaceOpen,
  kWorkspaceClose,
  kNewWorkspace,
};
enum DebuggerEventId : DISPID { kBreakpointHit = 1 };

using kit::Guarded;

// Null for a null source, for one without connection points and for one that does not offer iid;
// Advise and Unadvise then do nothing.
kit::ComPtr<IConnectionPoint> FindPoint(IUnknown* source, REFIID iid) {
  kit::ComPtr<IConnectionPointContainer> container;
  if (!source || FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.put_void())))
    return nullptr;
  kit::ComPtr<IConnectionPoint> point;
  container->FindConnectionPoint(iid, point.put());
  return point;
}

// The cookie stays 0 when there is no connection point to subscribe to.
DWORD Advise(IUnknown* source, REFIID iid, IUnknown* sink) {
  DWORD cookie = 0;
  if (auto point = FindPoint(source, iid)) point->Advise(sink, &cookie);
  return cookie;
}

void Unadvise(IUnknown* source, REFIID iid, DWORD cookie) {
  if (auto point = FindPoint(source, iid)) point->Unadvise(cookie);
}

kit::ComPtr<IDispatch> DebuggerOf(IApplication* app) {
  IDispatch* debugger = nullptr;
  if (!app || FAILED(app->get_Debugger(&debugger))) return nullptr;
  // The getter returns a reference that is already counted, so it is attached rather than counted
  // again.
  return kit::ComPtr<IDispatch>::Attach(debugger);
}

// Arguments of an Invoke come last first.
IDispatch* DispatchArg(const DISPPARAMS* params, UINT index) {
  if (!params || index >= params->cArgs) return nullptr;
  // With two arguments, index 0 reads rgvarg[1], the first one as written in the call. The pointer
  // returned is borrowed: no reference is added, so it holds only as long as the arguments do.
  const VARIANT& v = params->rgvarg[params->cArgs - 1 - index];
  if (v.vt == VT_DISPATCH) return v.pdispVal;
  if (v.vt == (VT_DISPATCH | VT_BYREF) && v.ppdispVal) return *v.ppdispVal;
  return nullptr;
}

}  // namespace

CTSYAddIn::CTSYAddIn() {
  // Each live object holds one lock, so CanUnloadNow answers S_FALSE until the last one is
  // destroyed.
  addin::LockModule();
}

CTSYAddIn::~CTSYAddIn() {
  addin::UnlockModule();
}

STDMETHODIMP CTSYAddIn::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // IUnknown and IDispatch both resolve to the ITSY base: COM tells objects apart by their
  // IUnknown pointer, so the same one must come back each time, whichever interface was asked.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_ITSY))
    *out = static_cast<ITSY*>(this);
  else if (IsEqualIID(iid, IID_ITSYCommands))
    *out = static_cast<ITSYCommands*>(&m_commands);
  else if (IsEqualIID(iid, IID_IDSAddIn))
    *out = static_cast<IDSAddIn*>(this);
  else if (IsEqualIID(iid, IID_IApplicationEvents))
    *out = static_cast<IApplicationEvents*>(&m_appEvents);
  else if (IsEqualIID(iid, IID_IDebuggerEvents))
    *out = static_cast<IDebuggerEvents*>(&m_debugEvents);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CTSYAddIn::AddRef() {
  return static_cast<ULONG>(++m_dwRef);
}

STDMETHODIMP_(ULONG) CTSYAddIn::Release() {
  // Kept in a local because m_dwRef is gone once the object is deleted.
  long refs = --m_dwRef;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

// ITSY's entry in the type library embedded in this module (null where the module holds
// none, as a program that links the add-in in), loaded on first use.
ITypeInfo* CTSYAddIn::TypeInfo() {
  if (m_pTypeInfo || m_bTypeInfoTried) return m_pTypeInfo.get();
  // Marks the attempt and not its success, so a failed load is not repeated at each call.
  m_bTypeInfoTried = TRUE;
  m_pTypeInfo = addin::ModuleTypeInfo(IID_ITSY);
  return m_pTypeInfo.get();
}

STDMETHODIMP CTSYAddIn::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = TypeInfo() ? 1 : 0;
  return S_OK;
}

STDMETHODIMP CTSYAddIn::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  ITypeInfo* typeInfo = index == 0 ? TypeInfo() : nullptr;
  if (!typeInfo) return DISP_E_BADINDEX;
  typeInfo->AddRef();
  *info = typeInfo;
  return S_OK;
}

STDMETHODIMP CTSYAddIn::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    // Only the first name can be a command; this object's own is compared first, then the table.
    // Any further name is unknown and makes the whole call fail, though ids[0] is still filled.
    ids[i] = i != 0 || !names[0]                        ? DISPID_UNKNOWN
             : ::lstrcmpiW(names[0], kCommandName) == 0 ? kTSYCommandId
                                                        : addincmd::IdOfName(names[0]);
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

STDMETHODIMP CTSYAddIn::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                               UINT*) {
  if (result) ::VariantInit(result);
  if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  // DISPID 1 is answered here; any other, such as 105 for the window list, goes to the table,
  // which refuses an id it does not hold.
  return id == kTSYCommandId ? TSYCommand() : addincmd::Run(id);
}

STDMETHODIMP CTSYAddIn::TSYCommand() {
  return Guarded([&] {
    if (!kit::CHostApp::Current()) return E_FAIL;
    RunAboutBox(m_pApp.get());
    return S_OK;
  });
}

CSplashWnd& CTSYAddIn::Splash() {
  // Built at the first call and shared by every add-in object in the process.
  static CSplashWnd splash;
  return splash;
}

DWORD CTSYAddIn::ReadInstalledFlag() {
  kit::unique_hkey key;
  if (::RegCreateKeyA(HKEY_CURRENT_USER, kFlagKey, key.put()) != ERROR_SUCCESS) return 0;
  DWORD value = 0, type = 0, size = sizeof(value);
  // Type and size are checked so that a string or a value of another length does not pass for the
  // flag. Every failure reads as 0, the same as a button not yet placed.
  if (::RegQueryValueExA(key.get(), "Installed", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    return 0;
  return value;
}

void CTSYAddIn::WriteInstalledFlag(DWORD value) {
  kit::unique_hkey key;
  if (::RegCreateKeyA(HKEY_CURRENT_USER, kFlagKey, key.put()) != ERROR_SUCCESS) return;
  ::RegSetValueExA(key.get(), "Installed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof(value));
}

void CTSYAddIn::AddToolbarButton() {
  kit::Bstr name(kCommandName);
  m_pApp->AddCommandBarButton(kImageButton, name.get(), m_dwCookie);
  // The flag keeps CheckToolbarButton from adding a second button when a workspace opens.
  WriteInstalledFlag(1);
}

STDMETHODIMP CTSYAddIn::OnConnection(IApplication* app, VARIANT_BOOL bFirstTime, long dwCookie,
                                     VARIANT_BOOL* onConnection) {
  kit::Trace("OnConnection()\n");
  // The refusal is written first and replaced only by the last step of a successful connection, so
  // a null application, a failed SetAddInInfo or an exception on the way leaves it standing.
  if (onConnection) *onConnection = VARIANT_FALSE;
  if (!app) return S_OK;
  return Guarded([&] {
    m_dwCookie = dwCookie;
    m_pApp = kit::ComPtr<IApplication>(app);
    m_link.SetApplication(app);
    m_dwAppEvents = m_dwDebugEvents = 0;

    HRESULT hr = app->SetAddInInfo(reinterpret_cast<LONG_PTR>(addin::ModuleInstance()),
                                   static_cast<ITSY*>(this), kNormalBitmap, kLargeBitmap, m_dwCookie);
    // A refused connection subscribes to nothing, so no later event can act for it.
    if (FAILED(hr)) return S_OK;
    // Set before the remaining steps, so that OnDisconnection stops what they started even if one
    // of them throws.
    m_bConnected = TRUE;

    // The connection point queries this pointer for its event interface, and QueryInterface
    // answers with the matching sink member.
    IUnknown* sink = static_cast<ITSY*>(this);
    m_dwAppEvents = Advise(app, IID_IApplicationEvents, sink);
    if (auto debugger = DebuggerOf(app)) m_dwDebugEvents = Advise(debugger.get(), IID_IDebuggerEvents, sink);

    CSplashWnd& splash = Splash();
    splash.Create();
    splash.ShowWindow(SW_SHOW);
    splash.UpdateWindow();

    kit::Bstr command(kCommandString), method(kCommandName);
    VARIANT_BOOL added = VARIANT_FALSE;
    // Has to come before AddToolbarButton, whose button refers to the command by name.
    app->AddCommand(command.get(), method.get(), 0, m_dwCookie, &added);

    const BOOL firstTime = bFirstTime == VARIANT_TRUE;
    addincmd::AddCommands(app, m_dwCookie, firstTime);
    if (firstTime) AddToolbarButton();
    StartTracking(&m_link, firstTime);
    // Follows StartTracking because the hook compares the active window with the parent of the
    // tracked MDI client.
    switcher::Start();
    if (firstTime) m_link.ApplicationSyncActiveWindow();
    if (onConnection) *onConnection = VARIANT_TRUE;
    return S_OK;
  });
}

STDMETHODIMP CTSYAddIn::OnDisconnection(VARIANT_BOOL bLastTime) {
  kit::Trace("OnDisconnection()\n");
  return Guarded([&] {
    const BOOL lastTime = bLastTime == VARIANT_TRUE;
    if (m_bConnected) {
      // Nothing is saved without the user's word: the IDE asks about each modified document
      // as it closes the windows.
      if (lastTime && m_link.GetRecordCount() > 0) {
        kit::MessageBox(kit::LoadResString(kLastTimeMessage), MB_OK);
        m_link.WindowsCloseAll();
      }
      // The hook goes before the list: while it is in place, another Ctrl+Tab could open a new
      // list after CloseAny.
      switcher::Stop();
      CWindowListPopup::CloseAny();  // its rows name windows of the strips going now
      StopTracking(lastTime);
    }
    // A refused connection gets here too. Its cookies are still 0, and the outcome of Unadvise is
    // not looked at.
    Unadvise(m_pApp.get(), IID_IApplicationEvents, m_dwAppEvents);
    if (auto debugger = DebuggerOf(m_pApp.get()))
      Unadvise(debugger.get(), IID_IDebuggerEvents, m_dwDebugEvents);
    return S_OK;
  });
}

HRESULT CTSYAddIn::CheckToolbarButton() {
  // Places the button if the flag is missing or 0, for instance because its registry value was
  // deleted. It runs at each workspace opening and does nothing once the flag is set.
  if (m_pApp && ReadInstalledFlag() == 0) AddToolbarButton();
  return S_OK;
}

// Application events: only WindowActivate and WorkspaceOpen act; the others are answered
// S_OK and do nothing (the header says so).
STDMETHODIMP CTSYAddIn::CApplicationEvents::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                                   VARIANT* result, EXCEPINFO*, UINT*) {
  if (result) ::VariantInit(result);
  switch (id) {
    case kWindowActivate:
      // The argument is null when the host passes none or one that is not an object, and it goes
      // on to the link as it is.
      return WindowActivate(DispatchArg(params, 0));
    case kWorkspaceOpen:
      return WorkspaceOpen();
    default:
      // Ids 1 to 12 are known events and succeed; 0 or 13 is no member.
      return id >= kBeforeBuildStart && id <= kNewWorkspace ? S_OK : DISP_E_MEMBERNOTFOUND;
  }
}

STDMETHODIMP CTSYAddIn::CApplicationEvents::WindowActivate(IDispatch* window) {
  return Guarded([&] {
    m_owner->m_link.OnWindowActivate(window);
    return S_OK;
  });
}

STDMETHODIMP CTSYAddIn::CApplicationEvents::WorkspaceOpen() {
  return Guarded([&] { return m_owner->CheckToolbarButton(); });
}

STDMETHODIMP CTSYAddIn::CDebuggerEvents::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result,
                                                EXCEPINFO*, UINT*) {
  if (result) ::VariantInit(result);
  // A breakpoint hit is accepted without any action; any other id is no member.
  return id == kBreakpointHit ? S_OK : DISP_E_MEMBERNOTFOUND;
}
