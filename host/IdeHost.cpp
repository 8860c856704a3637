/*
 * Runs the application around one main frame: Start builds the frame, then loads packages and
 * add-ins, and Shutdown unloads them before the frame goes. Windows and documents are owned by two
 * vectors, with lookup tables by id, handle and document that must change along with them. A
 * document is made before its first window and dropped with its last one, and a window reports its
 * end in three steps that take it out of the tables one after another. Closing can delete objects
 * and run event handlers, so the code that closes several windows carries ids instead of pointers.
 * Keys come in through a message hook, which tries add-in bindings before the frame's
 * accelerators.
 */
#include "host/IdeHost.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "host/AddInManager.h"
#include "host/ApplicationObj.h"
#include "host/DebuggerObj.h"
#include "host/FaultInjector.h"
#include "host/IdeDocument.h"
#include "host/MainFrame.h"
#include "host/PackageLoader.h"
#include "host/TextWindow.h"
#include "host/ViewWindow.h"
#include "host/WorkspaceWnd.h"
#include "kit/Handles.h"

namespace host {
namespace {

CIdeHost* g_current = nullptr;

LRESULT CALLBACK GetMessageHook(int code, WPARAM wp, LPARAM lp) {
  // A message merely peeked at with PM_NOREMOVE comes by again when it is removed; acting on
  // PM_REMOVE alone keeps one key press from running a command twice.
  if (code == HC_ACTION && wp == PM_REMOVE && g_current) {
    MSG* msg = reinterpret_cast<MSG*>(lp);
    // A key that was handled is turned into WM_NULL, because the hook cannot withhold the message
    // and the loop would otherwise still dispatch it.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && g_current->PreTranslateMessage(msg))
      msg->message = WM_NULL;
  }
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

// Resolves against the current directory, which OpenWorkspace sets to the workspace folder. When
// the buffer is too small the call returns the size it needs, so a result of MAX_PATH or more
// means the buffer holds no path and the input is returned as it came.
std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH] = {};
  const DWORD n = ::GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
  return n && n < MAX_PATH ? std::string(buffer) : path;
}

std::string ExeFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s = path;
  const auto slash = s.find_last_of('\\');
  return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

std::string AskSaveName(HWND owner, const std::string& name) {
  char path[MAX_PATH] = {};
  // The same buffer carries the proposed name into the dialog and the chosen path out of it. A
  // cancelled dialog gives an empty string, which SaveDocument takes as a failed save.
  lstrcpynA(path, name.c_str(), MAX_PATH);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  // The filter list ends with two NULs: the one written here and the literal's own terminator.
  ofn.lpstrFilter = "All files\0*.*\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT;
  return ::GetSaveFileNameA(&ofn) ? std::string(path) : std::string();
}

struct OwnedWindows {
  HWND frame;
  std::vector<HWND>* out;
};

BOOL CALLBACK DisableOwned(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<OwnedWindows*>(lp);
  // Records just the windows this call disables, so that EnableModeless(TRUE) does not enable one
  // that was already disabled for another reason.
  if (::GetWindow(w, GW_OWNER) == c->frame && ::IsWindowVisible(w) && ::IsWindowEnabled(w)) {
    ::EnableWindow(w, FALSE);
    c->out->push_back(w);
  }
  return TRUE;
}

}  // namespace

CIdeHost::CIdeHost()
    : addIns_(std::make_unique<CAddInManager>(*this)), packages_(std::make_unique<CPackageLoader>(log_)) {}

CIdeHost::~CIdeHost() {
  if (running_) Shutdown(FALSE);
  Faults().Clear();
  // A host whose Start was refused because another one is current must not clear that other host's
  // entry.
  if (g_current == this) g_current = nullptr;
}

CIdeHost* CIdeHost::Current() {
  return g_current;
}

BOOL CIdeHost::Start(const HostOptions& options) {
  // One host is current at a time. After a failed Start this host stays current, so it can try
  // again, while another has to wait until it is destroyed.
  if (running_ || (g_current && g_current != this)) return FALSE;
  g_current = this;
  options_ = options;
  if (!options_.logPath.empty()) log_.Open(options_.logPath);
  app_ = new CApplicationObj();
  // This reference belongs to the host and is given back by the Release in the failure path below
  // or in Shutdown.
  app_->AddRef();
  debugger_ = new CDebuggerObj();
  debugger_->AddRef();
  frame_ = std::make_unique<CMainFrame>(*this);
  if (!frame_->Create(options_.frameRect)) {
    log_.Error("the main frame cannot be created");
    frame_.reset();
    app_->Orphan();
    app_->Release();
    app_ = nullptr;
    debugger_->Orphan();
    debugger_->Release();
    debugger_ = nullptr;
    return FALSE;
  }
  frame_->Layout();
  if (options_.show) {
    frame_->ShowWindow(SW_SHOW);
    frame_->UpdateWindow();
  }
  msgHook_ = ::SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, nullptr, ::GetCurrentThreadId());
  // Set before packages and add-ins load, since OpenFile, NewDocument, OpenWorkspace and AddWindow
  // refuse to work while it is false, and an add-in may call them as it connects.
  running_ = true;
  if (options_.loadPackages)
    packages_->LoadAll(options_.ideFolder.empty() ? ExeFolder() + "\\IDE" : options_.ideFolder);
  if (options_.loadAddIns) addIns_->LoadAll();
  // The IDE's frame takes its place only after the add-ins have connected, so an add-in that
  // hooked the MDI client without nudging the frame (any start but its first) gets its room.
  frame_->Layout();
  return TRUE;
}

BOOL CIdeHost::Shutdown(BOOL ask) {
  if (!running_ || shuttingDown_) return FALSE;
  if (ask) {
    for (CIdeDocument* doc : Documents()) {
      if (!doc->IsModified()) continue;
      const int answer = AskSave(doc);
      if (answer == IDCANCEL) return FALSE;
      // A failed or cancelled save stops the exit just as Cancel does. Documents saved earlier in
      // the loop stay saved.
      if (answer == IDYES && !SaveDocument(doc)) return FALSE;
    }
  }
  // Set after the questions, so that a cancelled exit leaves the host fully usable. From here a
  // nested Shutdown returns FALSE, and FireWithObject holds back window activation and document
  // close events.
  shuttingDown_ = true;
  if (!workspace_.empty()) {
    // The list is taken from open_, so it must be recorded before the frame takes the windows
    // down.
    RecordWorkspaceDocuments();
    app_->Fire([](IApplicationEvents* s) { s->WorkspaceClose(); });
    workspace_.clear();
  }
  app_->Fire([](IApplicationEvents* s) { s->BeforeApplicationShutDown(); });
  // Add-ins and then packages leave while the frame, windows and documents still exist, so their
  // exit code can still reach them.
  addIns_->UnloadAll(FALSE);
  packages_->ExitAll();
  if (msgHook_) ::UnhookWindowsHookEx(msgHook_);
  msgHook_ = nullptr;
  frame_.reset();  // the MDI children go with it, and their documents after them
  // As the frame goes, its windows call back into OnWindowDestroyed, which searches these
  // collections; they are cleared afterwards, to drop whatever is left.
  windows_.clear();
  docs_.clear();
  open_.clear();
  openOf_.clear();
  windowIds_.clear();
  docIds_.clear();
  handles_.clear();
  // Outside clients may hold references past this point, so the object is orphaned before the host
  // lets go of its own.
  app_->Orphan();
  app_->Release();
  app_ = nullptr;
  debugger_->Orphan();
  debugger_->Release();
  debugger_ = nullptr;
  // An EnableModeless(FALSE) left without its TRUE would otherwise carry over into the next Start.
  modelessOff_ = 0;
  disabledByModeless_.clear();
  running_ = false;
  shuttingDown_ = false;
  return TRUE;
}

HWND CIdeHost::MainFrame() const {
  return frame_ ? frame_->m_hWnd : nullptr;
}
HWND CIdeHost::MDIClient() const {
  return frame_ ? frame_->MDIClient() : nullptr;
}
HWND CIdeHost::Workspace() const {
  return frame_ ? frame_->Workspace() : nullptr;
}
HWND CIdeHost::Toolbar() const {
  return frame_ ? frame_->Toolbar() : nullptr;
}
HWND CIdeHost::StatusBar() const {
  return frame_ ? frame_->StatusBar() : nullptr;
}
IApplication* CIdeHost::Application() const {
  return app_;
}

RECT CIdeHost::NextChildRect() const {
  RECT rc{0, 0, 640, 480};
  if (MDIClient()) ::GetClientRect(MDIClient(), &rc);
  // Cascades in steps of 22 pixels and starts over after eight windows. With 10 windows and a
  // client area of 1000 by 800, the offset is 10 % 8 * 22 = 44 and the size 750 by 600, giving the
  // rectangle 44, 44, 794, 644.
  const int offset = static_cast<int>(windows_.size() % 8) * 22;
  const int w = std::max<int>(200, (rc.right - rc.left) * 3 / 4);
  const int h = std::max<int>(150, (rc.bottom - rc.top) * 3 / 4);
  return RECT{offset, offset, offset + w, offset + h};
}

CIdeWindow* CIdeHost::AddWindow(std::unique_ptr<CIdeWindow> window, const std::string&) {
  if (!running_ || !MDIClient()) return nullptr;
  CIdeWindow* w = window.get();
  const RECT rect = NextChildRect();
  // Read now, because the window object may be deleted while Create runs and the id is still
  // needed to clean up after a failure.
  const long id = w->Id();
  windows_.push_back(std::move(window));  // in the collection before its first activation
  windowIds_[id] = w;
  creating_.push_back(w);
  const BOOL created = w->Create(MDIClient(), rect);
  std::erase(creating_, w);  // w may be gone: compared only
  if (!created) {
    // The window may have been removed already by OnWindowDestroyed, so both the vector and the id
    // table are searched before anything is erased.
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& p) { return p.get() == w; });
    if (it != windows_.end()) windows_.erase(it);
    if (auto known = windowIds_.find(id); known != windowIds_.end() && known->second == w)
      windowIds_.erase(known);
    return nullptr;
  }
  handles_[w->m_hWnd] = w;
  // A window that began to close during its own creation has been through OnWindowClosing already;
  // listing it now would leave an entry that nothing takes out.
  if (!w->IsClosing()) {
    open_.push_back(w);
    if (CIdeDocument* doc = w->Document()) openOf_[doc].push_back(w);
  }
  return w;
}

// The document may be gone already (its only window was destroyed while being made).
void CIdeHost::DropDocument(CIdeDocument* doc) {
  // Searches from the newest end and compares pointers alone, so doc is not dereferenced until it
  // is known to exist.
  auto d = std::find_if(docs_.rbegin(), docs_.rend(), [&](const auto& p) { return p.get() == doc; });
  if (d == docs_.rend()) return;
  docIds_.erase(doc->Id());
  openOf_.erase(doc);
  // A reverse iterator refers to the element before its base, so std::next(d).base() is the
  // forward iterator to the same document. The erase deletes it, which is why the tables, which
  // need doc->Id(), are cleaned first.
  docs_.erase(std::next(d).base());
}

CIdeDocument* CIdeHost::AddDocument(const std::string& path) {
  // Gives Text1, Text2 and so on; the counter does not go back when an untitled document closes.
  const std::string untitled = path.empty() ? "Text" + std::to_string(++untitled_) : std::string();
  docs_.push_back(std::make_unique<CIdeDocument>(*this, path, untitled));
  docIds_[docs_.back()->Id()] = docs_.back().get();
  return docs_.back().get();
}

CIdeWindow* CIdeHost::OpenFile(const std::string& path) {
  if (!running_ || path.empty()) return nullptr;
  const std::string full = FullPath(path);
  // A file that is already open gets its first window activated, not a second document, so two
  // texts for one path do not compete.
  if (CIdeDocument* open = FindDocument(full)) {
    auto windows = WindowsOf(open);
    if (!windows.empty()) Activate(windows.front());
    return windows.empty() ? nullptr : windows.front();
  }
  CIdeDocument* doc = AddDocument(full);
  if (!doc->Load()) {
    log_.Write("open " + full + ": cannot be read");
    DropDocument(doc);
    return nullptr;
  }
  CIdeWindow* w = AddWindow(std::make_unique<CTextWindow>(*this, doc, 1), full);
  if (!w) {
    DropDocument(doc);
    return nullptr;
  }
  // Fired once the window is in the collection, so a handler can find the document's window.
  FireDocumentOpen(doc);
  return w;
}

CIdeWindow* CIdeHost::NewDocument() {
  if (!running_) return nullptr;
  CIdeDocument* doc = AddDocument("");
  CIdeWindow* w = AddWindow(std::make_unique<CTextWindow>(*this, doc, 1), doc->Title());
  if (!w) {
    DropDocument(doc);
    return nullptr;
  }
  FireNewDocument(doc);
  return w;
}

CIdeWindow* CIdeHost::NewWindow(CIdeWindow* of) {
  if (!of) of = ActiveWindow();
  CIdeDocument* doc = of ? of->Document() : nullptr;
  if (!doc) return nullptr;
  return AddWindow(std::make_unique<CTextWindow>(*this, doc, doc->FreeWindowNumber()), doc->Title());
}

CIdeWindow* CIdeHost::OpenView(const std::string& caption) {
  if (caption.empty()) return nullptr;
  return AddWindow(std::make_unique<CViewWindow>(*this, caption), caption);
}

BOOL CIdeHost::OpenWorkspace(const std::string& folder) {
  if (!running_) return FALSE;
  const std::string full = FullPath(folder);
  const DWORD attrs = ::GetFileAttributesA(full.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  if (!workspace_.empty()) {
    // Must come before the windows close, since the list is made from the open ones.
    RecordWorkspaceDocuments();
    // As the IDE does, the workspace closes with its windows, asking about each modified
    // document; a question cancelled keeps the workspace open.
    if (!CloseAllWindows(3)) return FALSE;
    // workspace_ still names the old folder while this event runs; WorkspaceOpen below is fired
    // with the new one in place.
    app_->Fire([](IApplicationEvents* s) { s->WorkspaceClose(); });
  }
  workspace_ = full;
  std::vector<std::string> files;
  WIN32_FIND_DATAA fd{};
  HANDLE find = ::FindFirstFileA((full + "\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(full + "\\" + fd.cFileName);
    } while (::FindNextFileA(find, &fd));
    ::FindClose(find);
  }
  // FindNextFile promises no order, so the names are sorted for a stable list.
  std::sort(files.begin(), files.end());
  if (frame_->WorkspaceWnd()) frame_->WorkspaceWnd()->SetFiles(full, files);
  ::SetCurrentDirectoryA(full.c_str());
  ::SetWindowTextA(MainFrame(), ("idehost - " + full).c_str());
  app_->Fire([](IApplicationEvents* s) { s->WorkspaceOpen(); });
  // Reopens after WorkspaceOpen, and skips a document that a handler of that event has already
  // opened.
  if (options_.keepsWorkspaceDocuments)
    for (const std::string& path : RecordedDocuments(full))
      if (!FindDocument(path)) OpenFile(path);
  return TRUE;
}

namespace {

constexpr char kWorkspaceValue[] = "Workspace";
constexpr char kDocumentsValue[] = "Workspace Documents";

}  // namespace

void CIdeHost::RecordWorkspaceDocuments() const {
  if (!options_.keepsWorkspaceDocuments || workspace_.empty()) return;
  std::string list;  // REG_MULTI_SZ: each path ended by a NUL, one more NUL at the end
  std::vector<const CIdeDocument*> listed;
  for (const CIdeWindow* window : open_) {
    const CIdeDocument* doc = window->Document();
    // Untitled documents have no path to reopen, and a document shown in several windows is listed
    // once, at the place of its first window.
    if (!doc || doc->Path().empty() || std::find(listed.begin(), listed.end(), doc) != listed.end()) continue;
    listed.push_back(doc);
    list += doc->Path();
    list += '\0';
  }
  // Two documents a and b give "a\0b\0\0".
  list += '\0';
  kit::unique_hkey key;
  if (::RegCreateKeyA(HKEY_CURRENT_USER, kHostKey, key.put()) != ERROR_SUCCESS) return;
  ::RegSetValueExA(key.get(), kWorkspaceValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(workspace_.c_str()),
                   static_cast<DWORD>(workspace_.size() + 1));
  ::RegSetValueExA(key.get(), kDocumentsValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                   static_cast<DWORD>(list.size()));
}

std::vector<std::string> CIdeHost::RecordedDocuments(const std::string& folder) {
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kHostKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return {};
  char recorded[MAX_PATH] = {};
  // One byte is held back from the query: registry strings may be stored without a terminator, and
  // the zeroed last byte then ends the string.
  DWORD size = sizeof(recorded) - 1, type = 0;
  if (::RegQueryValueExA(key.get(), kWorkspaceValue, nullptr, &type, reinterpret_cast<BYTE*>(recorded),
                         &size) != ERROR_SUCCESS ||
      type != REG_SZ || ::lstrcmpiA(recorded, folder.c_str()) != 0)
    return {};
  size = 0;
  if (::RegQueryValueExA(key.get(), kDocumentsValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_MULTI_SZ)
    return {};
  // The two extra zero bytes stand in for the string's NUL and the list's NUL when the stored
  // value lacks them, so the loop below stops inside the buffer.
  std::vector<char> data(size + 2);
  if (::RegQueryValueExA(key.get(), kDocumentsValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
    return {};
  std::vector<std::string> paths;
  for (const char* p = data.data(); *p; p += std::strlen(p) + 1) {
    // Files that have gone since, or whose name now belongs to a folder, are left out.
    const DWORD attrs = ::GetFileAttributesA(p);
    if (attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY)) paths.emplace_back(p);
  }
  return paths;
}

BOOL CIdeHost::Activate(CIdeWindow* window) {
  if (!window || !window->m_hWnd || window->IsClosing()) return FALSE;
  ::SendMessageA(MDIClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window->m_hWnd), 0);
  return TRUE;
}

CIdeWindow* CIdeHost::ActiveWindow() const {
  if (!MDIClient()) return nullptr;
  return FindWindow(reinterpret_cast<HWND>(::SendMessageA(MDIClient(), WM_MDIGETACTIVE, 0, 0)));
}

const std::vector<CIdeWindow*>& CIdeHost::OpenWindows() const {
  // While a window is being made the result is built in withCreating_, so that a reference can be
  // returned; the next call during that time overwrites it.
  if (creating_.empty()) return open_;
  // The windows being made come last in the collection, from the moment they have a handle.
  withCreating_ = open_;
  for (CIdeWindow* w : creating_)
    if (w->m_hWnd && !w->IsClosing()) withCreating_.push_back(w);
  return withCreating_;
}

std::vector<CIdeDocument*> CIdeHost::Documents() const {
  std::vector<CIdeDocument*> out;
  for (const auto& d : docs_) out.push_back(d.get());
  return out;
}

std::vector<CIdeWindow*> CIdeHost::WindowsOf(const CIdeDocument* doc) const {
  std::vector<CIdeWindow*> out;
  if (auto it = openOf_.find(doc); it != openOf_.end()) out = it->second;
  // Counting a window still inside Create, once it has a handle, keeps OnWindowDestroyed from
  // dropping the document when its other window closes meanwhile.
  for (CIdeWindow* w : creating_)
    if (w->m_hWnd && !w->IsClosing() && w->Document() == doc) out.push_back(w);
  return out;
}

CIdeWindow* CIdeHost::FindWindow(const std::string& caption) const {
  for (CIdeWindow* w : Windows())
    if (w->GetWindowText() == caption) return w;
  return nullptr;
}

CIdeWindow* CIdeHost::FindWindow(HWND hwnd) const {
  if (!hwnd) return nullptr;
  if (auto it = handles_.find(hwnd); it != handles_.end()) return it->second;
  // handles_ gets its entry after Create returns, so messages that arrive during creation find
  // their window here.
  for (CIdeWindow* w : creating_)
    if (w->m_hWnd == hwnd) return w;
  return nullptr;
}

CIdeWindow* CIdeHost::WindowById(long id) const {
  auto it = windowIds_.find(id);
  // The id is entered before Create, so an id can be known while its window has no handle yet;
  // such a window counts as not found.
  return it != windowIds_.end() && it->second->m_hWnd ? it->second : nullptr;
}

CIdeDocument* CIdeHost::DocumentById(long id) const {
  auto it = docIds_.find(id);
  return it != docIds_.end() ? it->second : nullptr;
}

CIdeDocument* CIdeHost::FindDocument(const std::string& path) const {
  for (const auto& d : docs_)
    if (!d->Path().empty() && ::lstrcmpiA(d->Path().c_str(), path.c_str()) == 0) return d.get();
  return nullptr;
}

int CIdeHost::DecideSave(CIdeDocument* doc, int saveChanges) {
  if (saveChanges == 1) return IDYES;
  // Values other than 1 and 2, not just 3, lead to the question.
  if (saveChanges == 2) return IDNO;
  return AskSave(doc);
}

int CIdeHost::AskSave(const CIdeDocument* doc) {
  const std::string text = "Save changes to " + doc->Title() + "?";
  return ::MessageBoxA(MainFrame(), text.c_str(), "idehost", MB_YESNOCANCEL | MB_ICONQUESTION);
}

// The window object is deleted on the way, through OnWindowDestroyed, so callers must not use the
// pointer afterwards. A null window is ignored, which lets callers pass the result of WindowById
// directly.
void CIdeHost::DestroyIdeWindow(CIdeWindow* window) {
  if (!window || !window->m_hWnd || window->IsClosing()) return;
  const HWND hwnd = window->m_hWnd;
  HoldActivation(window,
                 [&] { ::SendMessageA(MDIClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0); });
}

void CIdeHost::HoldActivation(CIdeWindow* window, const std::function<void()>& f) {
  // With activation of the next window on, or when window is not the active one, there is nothing
  // to hold back.
  if (activatesNext_ || !window->IsActive()) {
    f();
    return;
  }
  // Only the style bit: EnableWindow would send messages and move the focus.
  std::vector<HWND> held;
  for (HWND w = ::GetWindow(MDIClient(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    const LONG style = ::GetWindowLongA(w, GWL_STYLE);
    // Children that were disabled before are not put in held, so they stay disabled afterwards.
    if (w == window->m_hWnd || (style & WS_DISABLED)) continue;
    ::SetWindowLongA(w, GWL_STYLE, style | WS_DISABLED);
    held.push_back(w);
  }
  f();
  // f may have destroyed window or some of the children, so window is not touched any more and
  // each handle is checked. The style is read again because f may have changed its other bits.
  for (HWND w : held)
    if (::IsWindow(w)) ::SetWindowLongA(w, GWL_STYLE, ::GetWindowLongA(w, GWL_STYLE) & ~WS_DISABLED);
}

BOOL CIdeHost::CloseWindow(CIdeWindow* window, int saveChanges) {
  if (!window || !window->m_hWnd || window->IsClosing()) return FALSE;
  CIdeDocument* doc = window->Document();
  // While another window shows the document its changes are not lost, so of two windows the first
  // closes without a question and the second asks.
  if (doc && doc->IsModified() && WindowsOf(doc).size() == 1) {
    const int answer = DecideSave(doc, saveChanges);
    if (answer == IDCANCEL) return FALSE;
    if (answer == IDYES && !SaveDocument(doc)) return FALSE;
  }
  DestroyIdeWindow(window);
  return TRUE;
}

BOOL CIdeHost::CloseDocument(CIdeDocument* doc, int saveChanges) {
  if (!doc) return FALSE;
  if (doc->IsModified()) {
    const int answer = DecideSave(doc, saveChanges);
    if (answer == IDCANCEL) return FALSE;
    if (answer == IDYES && !SaveDocument(doc)) return FALSE;
  }
  // Destroying one window can make others go too, so ids are collected first; WindowById returns
  // null for one that has gone, and DestroyIdeWindow skips it.
  std::vector<long> ids;
  for (CIdeWindow* w : WindowsOf(doc)) ids.push_back(w->Id());
  for (long id : ids) DestroyIdeWindow(WindowById(id));  // the last one deletes doc
  return TRUE;
}

BOOL CIdeHost::CloseAllWindows(int saveChanges) {
  BOOL all = TRUE;
  std::vector<long> docIds;
  for (const auto& d : docs_) docIds.push_back(d->Id());
  // CloseDocument stands before the && so that it runs even after an earlier one failed: with
  // three documents and Cancel on the second, the first and third still close and the result is
  // FALSE.
  for (long id : docIds)
    if (CIdeDocument* doc = DocumentById(id)) all = CloseDocument(doc, saveChanges) && all;
  std::vector<long> rest;
  for (CIdeWindow* w : Windows())
    if (!w->Document()) rest.push_back(w->Id());
  for (long id : rest) DestroyIdeWindow(WindowById(id));
  return all;
}

BOOL CIdeHost::SaveAll() {
  BOOL all = TRUE;
  for (CIdeDocument* doc : Documents())
    if (doc->IsModified()) all = SaveDocument(doc) && all;
  return all;
}

BOOL CIdeHost::SaveDocument(CIdeDocument* doc) {
  if (!doc) return FALSE;
  if (doc->Path().empty()) {
    const std::string path = AskSaveName(MainFrame(), doc->Name());
    // SaveDocumentAs fires the save event itself, so an untitled document gets one event, not two.
    return path.empty() ? FALSE : SaveDocumentAs(doc, path);
  }
  if (!doc->WriteTo("")) {
    log_.Write("save " + doc->Path() + ": cannot be written");
    SetStatusText("Cannot save " + doc->Path());
    return FALSE;
  }
  FireDocumentSave(doc);
  return TRUE;
}

BOOL CIdeHost::SaveDocumentAs(CIdeDocument* doc, const std::string& path) {
  if (!doc || path.empty()) return FALSE;
  const std::string full = FullPath(path);
  if (!doc->WriteTo(full)) {
    log_.Write("save " + full + ": cannot be written");
    SetStatusText("Cannot save " + full);
    return FALSE;
  }
  FireDocumentSave(doc);
  return TRUE;
}

void CIdeHost::EnableModeless(BOOL enable) {
  if (!enable) {
    // The count goes up before the frame is checked, so nested calls stay paired. The first call
    // takes it from 0 to 1 and disables; a second takes it to 2 and returns here.
    if (modelessOff_++ > 0 || !frame_) return;
    if (HWND tb = Toolbar()) ::EnableWindow(tb, FALSE);
    frame_->UpdateToolbarButtonsLater();
    // The frame's other modeless windows: its owned, enabled top-level windows.
    OwnedWindows ctx{MainFrame(), &disabledByModeless_};
    ::EnumThreadWindows(::GetCurrentThreadId(), DisableOwned, reinterpret_cast<LPARAM>(&ctx));
    return;
  }
  // A TRUE without an earlier FALSE is ignored and the count does not go below zero. From 2 it
  // drops to 1 and returns; from 1 it drops to 0 and the windows are enabled again.
  if (modelessOff_ == 0 || --modelessOff_ > 0 || !frame_) return;
  if (HWND tb = Toolbar()) ::EnableWindow(tb, TRUE);
  frame_->UpdateToolbarButtonsLater();
  for (HWND w : disabledByModeless_)
    if (::IsWindow(w)) ::EnableWindow(w, TRUE);
  disabledByModeless_.clear();
}

void CIdeHost::FailCall(const std::string& call, int afterN, HRESULT code) {
  Faults().Fail(call, afterN, code);
}
void CIdeHost::ClearFaults() {
  Faults().Clear();
}

template <typename Item>
void CIdeHost::FireWithObject(ObjectEvent event, Item* item, bool duringShutDown) {
  if (!app_ || (shuttingDown_ && !duringShutDown)) return;
  // Held in a ComPtr for the whole call, because a handler may close the window or document the
  // object stands for.
  kit::ComPtr<IDispatch> obj = item->Object();
  app_->Fire([&](IApplicationEvents* s) { (s->*event)(obj.get()); });
}

void CIdeHost::FireWindowActivate(CIdeWindow* window) {
  FireWithObject(&IApplicationEvents::WindowActivate, window, /*duringShutDown=*/false);
}

void CIdeHost::FireWindowDeactivate(CIdeWindow* window) {
  FireWithObject(&IApplicationEvents::WindowDeactivate, window, /*duringShutDown=*/false);
}

void CIdeHost::FireDocumentOpen(CIdeDocument* doc) {
  FireWithObject(&IApplicationEvents::DocumentOpen, doc, /*duringShutDown=*/true);
}

void CIdeHost::FireNewDocument(CIdeDocument* doc) {
  FireWithObject(&IApplicationEvents::NewDocument, doc, /*duringShutDown=*/true);
}

void CIdeHost::FireDocumentSave(CIdeDocument* doc) {
  FireWithObject(&IApplicationEvents::DocumentSave, doc, /*duringShutDown=*/true);
}

void CIdeHost::FireBeforeDocumentClose(CIdeDocument* doc) {
  FireWithObject(&IApplicationEvents::BeforeDocumentClose, doc, /*duringShutDown=*/false);
}

// First of the three steps: the window leaves the open lists, so the object model stops listing
// it, while windows_, windowIds_ and handles_ still know it until it is destroyed.
void CIdeHost::OnWindowClosing(CIdeWindow* window) {
  edits_.Forget(window);
  std::erase(open_, window);
  CIdeDocument* doc = window->Document();
  if (auto it = doc ? openOf_.find(doc) : openOf_.end(); it != openOf_.end()) {
    std::erase(it->second, window);
    if (it->second.empty()) openOf_.erase(it);
  }
}

void CIdeHost::OnWindowHandleGone(HWND hwnd) {
  // The system can give the same handle value to a later window, so a stale entry would lead to
  // the wrong object.
  handles_.erase(hwnd);
}

void CIdeHost::OnWindowDestroyed(CIdeWindow* window) {
  auto it =
      std::find_if(windows_.rbegin(), windows_.rend(), [&](const auto& p) { return p.get() == window; });
  if (it == windows_.rend()) return;
  // Moved into a local, so the window is already out of the collection when it is deleted at the
  // end of this function, and its id and document can still be read until then.
  std::unique_ptr<CIdeWindow> gone = std::move(*it);
  windows_.erase(std::next(it).base());
  if (auto known = windowIds_.find(gone->Id()); known != windowIds_.end() && known->second == window)
    windowIds_.erase(known);
  if (CIdeDocument* doc = gone->Document(); doc && WindowsOf(doc).empty()) DropDocument(doc);
}

void CIdeHost::SetStatusText(const std::string& text) {
  if (frame_) frame_->SetStatusText(text);
}

BOOL CIdeHost::PreTranslateMessage(MSG* msg) {
  HWND frame = MainFrame();
  // Messages for windows outside the frame, such as dialogs and floating tool windows, keep their
  // keys.
  if (!frame || !msg->hwnd || (msg->hwnd != frame && !::IsChild(frame, msg->hwnd))) return FALSE;
  GUITHREADINFO gui{};
  gui.cbSize = sizeof(gui);
  // An open menu needs its keys for navigation, so bindings and accelerators stand back.
  if (::GetGUIThreadInfo(::GetCurrentThreadId(), &gui) && (gui.flags & GUI_INMENUMODE)) return FALSE;
  if (RunKeyBinding(*msg)) return TRUE;
  return frame_->TranslateAccelerators(msg);
}

BOOL CIdeHost::RunKeyBinding(const MSG& msg) {
  // A key pressed with Alt held arrives as WM_SYSKEYDOWN, so both messages are needed for Alt
  // bindings.
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return FALSE;
  Keystroke key;
  key.vk = static_cast<UINT>(msg.wParam);
  key.ctrl = ::GetKeyState(VK_CONTROL) < 0;
  key.alt = ::GetKeyState(VK_MENU) < 0;
  key.shift = ::GetKeyState(VK_SHIFT) < 0;
  // Typing without Ctrl or Alt costs no registry look-up.
  const bool typing =
      (key.vk >= '0' && key.vk <= '9') || (key.vk >= 'A' && key.vk <= 'Z') || key.vk == VK_SPACE;
  // Shift+A leaves here as typing, while Ctrl+A, F5 and Enter go on to the look-up.
  if (!key.ctrl && !key.alt && typing) return FALSE;
  CIdeWindow* active = ActiveWindow();
  // With a document window active, a "Text" binding wins over a "Main" binding of the same key.
  std::string command = active && active->Document() ? keys_.Find(key, "Text") : std::string();
  if (command.empty()) command = keys_.Find(key, "Main");
  const CAddInManager::Command* c = command.empty() ? nullptr : addIns_->FindCommand(command);
  // A key bound to a command that no add-in provides is not swallowed, and goes on to the frame's
  // accelerators.
  if (!c) return FALSE;
  addIns_->InvokeCommand(c->id);
  return TRUE;
}

}  // namespace host
