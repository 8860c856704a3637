#include "idelink/IdeLink.h"

#include <IdeObjectModel.h>

#include <algorithm>
#include <utility>

#include "kit/Strings.h"

namespace {

bool IsTrue(VARIANT_BOOL b) {
  return b == VARIANT_TRUE;
}

template <typename T>
kit::ComPtr<T> Query(IUnknown* object, REFIID iid) {
  kit::ComPtr<T> out;
  if (object) object->QueryInterface(iid, out.put_void());
  return out;
}

template <typename T>
kit::ComPtr<T> Adopt(IDispatch* object, REFIID iid) {
  auto owned = kit::ComPtr<IDispatch>::Attach(object);
  return Query<T>(owned.get(), iid);
}

// The windows of a document, or every window of the IDE.
template <typename Owner>
kit::ComPtr<IWindows> WindowsOf(Owner* owner) {
  IDispatch* windows = nullptr;
  if (!owner || FAILED(owner->get_Windows(&windows))) return nullptr;
  return Adopt<IWindows>(windows, IID_IWindows);
}

kit::ComPtr<IGenericWindow> WindowAt(IWindows* windows, long index) {
  kit::Variant v(index);
  IDispatch* item = nullptr;
  if (FAILED(windows->Item(*v.get(), &item))) return nullptr;
  return Adopt<IGenericWindow>(item, IID_IGenericWindow);
}

long CountOf(IWindows* windows) {
  long count = 0;
  if (FAILED(windows->get_Count(&count))) return 0;
  return count;
}

// Characters no file name can hold; the IDE shows such names for windows without a file.
bool IsFileName(const std::string& fullName) {
  return fullName.size() < MAX_PATH && fullName.find_first_of("*\"?/") == std::string::npos;
}

}  // namespace

CIdeLink::CIdeLink() = default;
CIdeLink::~CIdeLink() = default;

void CIdeLink::SetApplication(IApplication* app) {
  m_pApp = kit::ComPtr<IApplication>(app);
  m_known.clear();
}

CWindowRecord* CIdeLink::AddRecord(HWND hwnd) {
  m_records.push_back(std::make_unique<CWindowRecord>(hwnd));
  RecordEntry& entry = m_recordIndex[hwnd];
  if (entry.count++ == 0) entry.first = std::prev(m_records.end());
  return m_records.back().get();
}

CWindowRecord* CIdeLink::FindRecord(HWND hwnd) {
  auto it = m_recordIndex.find(hwnd);
  return it == m_recordIndex.end() ? nullptr : it->second.first->get();
}

void CIdeLink::RemoveRecord(HWND hwnd) {
  auto it = m_recordIndex.find(hwnd);
  if (it == m_recordIndex.end()) return;
  RecordEntry& entry = it->second;
  const auto next = m_records.erase(entry.first);
  if (--entry.count == 0) {
    m_recordIndex.erase(it);
    m_known.erase(hwnd);
    return;
  }
  // Records are appended, so the handle's next record lies after the one removed.
  entry.first = std::find_if(next, m_records.end(), [hwnd](const auto& r) { return r->m_hWnd == hwnd; });
}

void CIdeLink::RemoveAllRecords() {
  m_records.clear();
  m_recordIndex.clear();
  m_known.clear();
}

CIdeLink::KnownObjects* CIdeLink::Known(HWND hwnd) {
  if (!m_recordIndex.count(hwnd)) return nullptr;
  return &m_known[hwnd];
}

void CIdeLink::WindowActivate(HWND hwnd) {
  auto window = FindWindowObject(hwnd);
  if (!window) return;
  m_pApp->EnableModeless(VARIANT_FALSE);
  window->put_Active(VARIANT_TRUE);
  m_pApp->EnableModeless(VARIANT_TRUE);
}

void CIdeLink::WindowClose(HWND hwnd, int saveChanges) {
  auto window = FindWindowObject(hwnd);
  if (!window) return;
  kit::Bstr type;
  window->get_Type(type.put());
  if (type.get() && std::wstring_view(type.get(), type.length()) == L"Text") {
    kit::Variant save(static_cast<long>(saveChanges));
    window->Close(*save.get());
  } else {
    ::SendMessageA(hwnd, WM_CLOSE, 0, 0);
  }
}

void CIdeLink::WindowMinimize(HWND hwnd) {
  auto window = FindWindowObject(hwnd);
  if (!window) return;
  VARIANT_BOOL active = VARIANT_FALSE;
  // A minimised active window stays active; restore it first so the IDE moves on.
  if (SUCCEEDED(window->get_Active(&active)) && IsTrue(active)) window->put_WindowState(3);
  window->put_WindowState(2);
}

CIdeLink::DocumentFacts CIdeLink::DocumentFactsOf(HWND hwnd, unsigned facts) {
  DocumentFacts out;
  auto document = hwnd ? FindDocumentObject(hwnd) : nullptr;
  if (!document) return out;
  if (facts & FACT_FULL_NAME) {
    kit::Bstr name;
    if (SUCCEEDED(document->get_FullName(name.put()))) out.fullName = kit::FromBstr(name.get());
  }
  VARIANT_BOOL flag = VARIANT_TRUE;
  if ((facts & FACT_SAVED) && SUCCEEDED(document->get_Saved(&flag))) out.saved = IsTrue(flag);
  flag = VARIANT_FALSE;
  if ((facts & FACT_READ_ONLY) && SUCCEEDED(document->get_ReadOnly(&flag))) out.readOnly = IsTrue(flag);
  return out;
}

BOOL CIdeLink::DocumentIsReadOnly(HWND hwnd) {
  return DocumentFactsOf(hwnd, FACT_READ_ONLY).readOnly;
}

void CIdeLink::DocumentSetReadOnly(HWND hwnd, BOOL readOnly) {
  if (auto document = FindDocumentObject(hwnd))
    document->put_ReadOnly(readOnly ? VARIANT_TRUE : VARIANT_FALSE);
}

std::string CIdeLink::DocumentFullName(HWND hwnd) {
  return DocumentFactsOf(hwnd, FACT_FULL_NAME).fullName;
}

std::string CIdeLink::FileNamePart(const std::string& fullName) {
  if (!IsFileName(fullName)) return {};
  size_t slash = fullName.rfind('\\');
  return slash == std::string::npos ? fullName : fullName.substr(slash + 1);
}

std::string CIdeLink::DirectoryPart(const std::string& fullName) {
  if (!IsFileName(fullName)) return {};
  size_t slash = fullName.rfind('\\');
  return slash == std::string::npos ? std::string() : fullName.substr(0, slash + 1);
}

std::string CIdeLink::DocumentFileName(HWND hwnd) {
  return FileNamePart(DocumentFullName(hwnd));
}

std::string CIdeLink::DocumentDirectory(HWND hwnd) {
  return DirectoryPart(DocumentFullName(hwnd));
}

BOOL CIdeLink::DocumentIsSaved(HWND hwnd) {
  return DocumentFactsOf(hwnd, FACT_SAVED).saved;
}

void CIdeLink::DocumentSave(HWND hwnd) {
  auto document = FindDocumentObject(hwnd);
  if (!document) return;
  kit::Bstr fullName;
  document->get_FullName(fullName.put());
  kit::Variant name, prompt(0L);
  name.get()->vt = VT_BSTR;
  name.get()->bstrVal = fullName.release();
  document->Save(*name.get(), *prompt.get());
}

void CIdeLink::DocumentsSaveAll() {
  if (!m_pApp) return;
  IDispatch* raw = nullptr;
  if (FAILED(m_pApp->get_Documents(&raw))) return;
  if (auto documents = Adopt<IDocuments>(raw, IID_IDocuments)) {
    kit::Variant prompt(0L);
    documents->SaveAll(*prompt.get());
  }
}

BOOL CIdeLink::DocumentsOpen(const std::string& path) {
  if (!m_pApp) return FALSE;
  IDispatch* raw = nullptr;
  if (FAILED(m_pApp->get_Documents(&raw))) return FALSE;
  auto documents = Adopt<IDocuments>(raw, IID_IDocuments);
  if (!documents) return FALSE;
  kit::Bstr name = kit::Bstr::Attach(kit::AllocBstr(path));
  kit::Variant docType, readOnly;  // left out: the IDE's defaults
  IDispatch* opened = nullptr;
  const HRESULT hr = documents->Open(name.get(), *docType.get(), *readOnly.get(), &opened);
  if (opened) opened->Release();
  return SUCCEEDED(hr) && opened;
}

void CIdeLink::WindowsCloseAll() {
  if (auto windows = WindowsOf(m_pApp.get())) {
    kit::Variant ask(static_cast<long>(IDE_SAVE_PROMPT));
    windows->CloseAll(*ask.get());
  }
}

void CIdeLink::ApplicationSetCurrentDirectory(const std::string& path) {
  if (!m_pApp) return;
  auto directory = kit::Bstr::Attach(kit::AllocBstr(path));
  m_pApp->put_CurrentDirectory(directory.get());
}

// Any call that fails leaves the activation missed, to be tried again at the next event.
void CIdeLink::ApplicationSyncActiveWindow() {
  m_activeLost = true;
  auto windows = m_pApp ? WindowsOf(m_pApp.get()) : nullptr;
  long count = 0;
  if (!windows || FAILED(windows->get_Count(&count))) return;
  for (long i = 1; i <= count; ++i) {
    auto window = WindowAt(windows.get(), i);
    VARIANT_BOOL active = VARIANT_FALSE;
    if (!window || FAILED(window->get_Active(&active))) return;
    if (IsTrue(active)) {
      m_activeLost = !WindowProbe(window.get(), ProbeMode::Activate);
      return;
    }
  }
  m_activeLost = false;
}

void CIdeLink::ResyncIfLost() {
  if (m_activeLost) ApplicationSyncActiveWindow();
}

bool CIdeLink::WindowProbe(IDispatch* object, ProbeMode mode) {
  auto window = Query<IGenericWindow>(object, IID_IGenericWindow);
  if (!window) return false;
  m_probeMode = mode;
  kit::Bstr caption;
  const HRESULT hr = window->get_Caption(caption.put());
  // The view hook answers within the call; a probe no hook answered must not stay armed,
  // or the next caption query of some other window would be taken for it.
  m_probeMode = ProbeMode::None;
  return SUCCEEDED(hr);
}

bool CIdeLink::MatchesWindow(IGenericWindow* window, HWND hwnd, const std::wstring& text) {
  kit::Bstr caption;
  if (FAILED(window->get_Caption(caption.put()))) return false;
  if (std::wstring_view(caption.get() ? caption.get() : L"", caption.length()) != text) return false;
  m_hProbe = hwnd;
  m_bFound = FALSE;
  WindowProbe(window, ProbeMode::Identify);
  return m_bFound;
}

bool CIdeLink::DocumentHasWindow(IGenericDocument* document, HWND hwnd, const std::wstring& text) {
  auto windows = document ? WindowsOf(document) : nullptr;
  if (!windows) return false;
  for (long i = 1, count = CountOf(windows.get()); i <= count; ++i) {
    auto window = WindowAt(windows.get(), i);
    if (window && MatchesWindow(window.get(), hwnd, text)) {
      if (KnownObjects* known = Known(hwnd)) known->window = window;
      return true;
    }
  }
  return false;
}

// A window object stands for one MDI child, so the one the probe confirms is the one the
// search would find; it is the IDE that is asked each time, never the memory alone.
kit::ComPtr<IGenericWindow> CIdeLink::FindWindowObject(HWND hwnd) {
  auto windows = hwnd ? WindowsOf(m_pApp.get()) : nullptr;
  if (!windows) return nullptr;
  const std::wstring text = kit::Widen(kit::GetWindowTextString(hwnd));
  kit::ComPtr<IGenericWindow> found;
  if (KnownObjects* known = Known(hwnd)) {
    kit::ComPtr<IGenericWindow> last = known->window;
    if (last && MatchesWindow(last.get(), hwnd, text)) found = last;
  }
  // From the newest window back: the window just opened, looked up when its tab is made,
  // is met first. Only one window object answers the probe, so the direction does not
  // change which is found.
  for (long i = found ? 0 : CountOf(windows.get()); i >= 1 && !found; --i) {
    auto window = WindowAt(windows.get(), i);
    if (window && MatchesWindow(window.get(), hwnd, text)) found = window;
  }
  m_hProbe = nullptr;
  m_bFound = FALSE;
  // Looked up again: the IDE's calls may have taken the record away.
  if (KnownObjects* known = Known(hwnd)) known->window = found;
  return found;
}

// A window belongs to one document while it lives, and what is known of a window goes with
// its record: once found, the document is the window's until then, and later lookups (every
// window of a group for its tip, the tab of each caption change) ask the IDE nothing.
kit::ComPtr<IGenericDocument> CIdeLink::FindDocumentObject(HWND hwnd) {
  if (!hwnd || !m_pApp) return nullptr;
  if (const KnownObjects* known = Known(hwnd); known && known->document) return known->document;
  IDispatch* raw = nullptr;
  if (FAILED(m_pApp->get_Documents(&raw))) return nullptr;
  auto documents = Adopt<IDocuments>(raw, IID_IDocuments);
  if (!documents) return nullptr;
  const std::wstring text = kit::Widen(kit::GetWindowTextString(hwnd));
  kit::ComPtr<IGenericDocument> found;
  if (Known(hwnd)) {
    // The parent of the window's object, tested as the search tests every document.
    IDispatch* parent = nullptr;
    kit::ComPtr<IGenericDocument> candidate;
    if (auto window = FindWindowObject(hwnd); window && SUCCEEDED(window->get_Parent(&parent)))
      candidate = Adopt<IGenericDocument>(parent, IID_IGenericDocument);
    if (candidate && DocumentHasWindow(candidate.get(), hwnd, text)) found = candidate;
  }
  if (!found) {
    kit::ComPtr<IUnknown> enumUnknown;
    auto items = SUCCEEDED(documents->get__NewEnum(enumUnknown.put()))
                     ? Query<IEnumVARIANT>(enumUnknown.get(), IID_IEnumVARIANT)
                     : nullptr;
    kit::Variant item;
    ULONG fetched = 0;
    while (items && !found && items->Next(1, item.put(), &fetched) == S_OK && fetched == 1) {
      auto document = Query<IGenericDocument>(item.get()->vt == VT_DISPATCH ? item.get()->pdispVal : nullptr,
                                              IID_IGenericDocument);
      if (document && DocumentHasWindow(document.get(), hwnd, text)) found = document;
    }
  }
  m_hProbe = nullptr;
  m_bFound = FALSE;
  if (KnownObjects* entry = Known(hwnd)) entry->document = found;
  return found;
}

void CIdeLink::CollectWindowObjects() {
  auto windows = WindowsOf(m_pApp.get());
  if (!windows) return;
  for (long i = 1, count = CountOf(windows.get()); i <= count; ++i) {
    m_collecting = WindowAt(windows.get(), i);
    if (m_collecting) WindowProbe(m_collecting.get(), ProbeMode::Collect);
  }
  m_collecting = nullptr;
}

bool CIdeLink::AnswerProbe(HWND hwnd) {
  const ProbeMode mode = std::exchange(m_probeMode, ProbeMode::None);
  switch (mode) {
    case ProbeMode::Identify:
      if (hwnd && hwnd == m_hProbe) m_bFound = TRUE;
      return false;
    case ProbeMode::Collect:
      CollectProbed(hwnd);
      return false;
    case ProbeMode::Activate:
      // Disarmed first: selecting the tab reads captions again.
      return true;
    case ProbeMode::None:
      break;
  }
  return false;
}

// Only a candidate: each lookup still checks it by caption and probe.
void CIdeLink::CollectProbed(HWND hwnd) {
  KnownObjects* known = m_collecting ? Known(hwnd) : nullptr;
  if (known && !known->window) known->window = m_collecting;
}

void CIdeLink::OnWindowActivate(IDispatch* window) {
  m_activeLost = !WindowProbe(window, ProbeMode::Activate);
}
