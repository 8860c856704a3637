/*
 * Gives tests a running host, a view of it through its COM object model and a record of the events
 * it raises. The lookups go from the application to a collection and on to one window, and a
 * failed step yields an empty pointer, list or placeholder text instead of an error code. The
 * recorder passes itself to the application's connection point and keeps what arrives as
 * "event:name" strings in order of arrival. The fixture starts the host before a test and shuts it
 * down afterwards.
 */
#include "HostFixture.h"

#include <fstream>
#include <sstream>

#include "host/TextWindow.h"

namespace hosttest {

// Binary mode keeps "\r\n" as it is on disk. A file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Caption(IGenericWindow* w) {
  kit::Bstr caption;
  if (!w || FAILED(w->get_Caption(caption.put()))) return "<failed>";
  return kit::FromBstr(caption.get());
}

kit::ComPtr<IWindows> AppWindows(IApplication* app) {
  kit::ComPtr<IDispatch> d;
  if (FAILED(app->get_Windows(d.put()))) return {};
  return d.As<IWindows>(IID_IWindows);
}

kit::ComPtr<IDocuments> AppDocuments(IApplication* app) {
  kit::ComPtr<IDispatch> d;
  if (FAILED(app->get_Documents(d.put()))) return {};
  return d.As<IDocuments>(IID_IDocuments);
}

kit::ComPtr<IGenericWindow> WindowItem(IApplication* app, long index) {
  auto windows = AppWindows(app);
  if (!windows) return {};
  kit::Variant i(index);
  kit::ComPtr<IDispatch> d;
  if (FAILED(windows->Item(i.ref(), d.put()))) return {};
  return d.As<IGenericWindow>(IID_IGenericWindow);
}

std::vector<std::string> WindowCaptions(IApplication* app) {
  std::vector<std::string> out;
  auto windows = AppWindows(app);
  LONG count = 0;
  if (!windows || FAILED(windows->get_Count(&count))) return out;
  // Item counts from 1. A window that cannot be fetched still gets an entry, "<failed>".
  for (long i = 1; i <= count; ++i) out.push_back(Caption(WindowItem(app, i).get()));
  return out;
}

CEventRecorder::CEventRecorder() = default;
CEventRecorder::~CEventRecorder() {
  Disconnect();
}

bool CEventRecorder::Connect(IApplication* app) {
  kit::ComPtr<IConnectionPointContainer> cpc;
  if (FAILED(app->QueryInterface(IID_IConnectionPointContainer, cpc.put_void()))) return false;
  if (FAILED(cpc->FindConnectionPoint(IID_IApplicationEvents, cp_.put()))) return false;
  return SUCCEEDED(cp_->Advise(static_cast<IApplicationEvents*>(this), &cookie_));
}

void CEventRecorder::Disconnect() {
  // The cookie is valid only for this connection point, so unadvise before letting go of it; a
  // second call then does nothing.
  if (cp_) cp_->Unadvise(cookie_);
  cp_.reset();
}

int CEventRecorder::Count(const std::string& event) const {
  int n = 0;
  // "Open" matches "Open" and "Open:a.cpp" but not "Opened:a.cpp".
  for (const auto& e : events)
    if (e == event || e.rfind(event + ":", 0) == 0) ++n;
  return n;
}

STDMETHODIMP CEventRecorder::QueryInterface(REFIID iid, void** out) {
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IApplicationEvents) {
    *out = static_cast<IApplicationEvents*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CEventRecorder::GetTypeInfoCount(UINT* n) {
  *n = 0;
  return S_OK;
}

HRESULT CEventRecorder::AddWindow(const std::string& e, IDispatch* w) {
  kit::ComPtr<IGenericWindow> gw;
  if (w) w->QueryInterface(IID_IGenericWindow, gw.put_void());
  events.push_back(e + ":" + Caption(gw.get()));
  return S_OK;
}

HRESULT CEventRecorder::AddDoc(const std::string& e, IDispatch* d) {
  kit::ComPtr<IGenericDocument> doc;
  kit::Bstr name;
  if (d) d->QueryInterface(IID_IGenericDocument, doc.put_void());
  if (doc) doc->get_Name(name.put());
  events.push_back(e + ":" + kit::FromBstr(name.get()));
  return S_OK;
}

void HostTest::SetUp() {
  host::HostOptions options;
  options.loadPackages = false;
  options.loadAddIns = false;
  options.frameRect = RECT{0, 0, 900, 700};
  // If this fails, the test body is skipped but TearDown still runs.
  ASSERT_TRUE(host_.Start(options));
}

void HostTest::TearDown() {
  host_.Shutdown(FALSE);
}

void HostTest::TypeInto(host::CIdeWindow* w, const std::string& text) {
  // The cast is unchecked: w must be a text window.
  HWND edit = static_cast<host::CTextWindow*>(w)->Edit();
  // Sent, not posted, so each character has been handled on return. The cast keeps characters from
  // 0x80 up from turning into negative values.
  for (char c : text) ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

}  // namespace hosttest
