/*
 * Turns the add-ins listed in the registry into connected COM objects and runs the commands they
 * add. Loading resolves a ProgID to a class, creates the object and connects it under a new
 * cookie. The add-in passes that cookie back, first to hand over its dispatch object and then to
 * add commands and buttons. The cookie ties the add-in list to the command list, so forgetting an
 * add-in clears its entries from both. Registry records of past loads and of shown buttons outlive
 * the process and decide the first-time flag and which buttons come back.
 */
#include "host/AddInManager.h"

#include <algorithm>

#include "host/HostIds.h"
#include "host/IdeHost.h"
#include "host/MainFrame.h"
#include "kit/Strings.h"

namespace host {
namespace {

std::string HResultText(HRESULT hr) {
  // Ten characters and the terminating zero are needed, as in 0x80040154, so 16 bytes are enough.
  char buffer[16];
  wsprintfA(buffer, "0x%08lX", static_cast<unsigned long>(hr));
  return buffer;
}

// Keeps empty pieces, so positions stay meaningful: "a\n\nb" gives "a", "" and "b". Even an empty
// string yields one empty piece.
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t nl = s.find('\n', start);
    out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

// The 16 x 16 image at index `offset` of a horizontal strip bitmap; null when there is none.
HBITMAP CutImage(HINSTANCE module, long bitmapId, long offset) {
  if (!module || bitmapId <= 0 || offset < 0) return nullptr;
  kit::unique_hbitmap strip(static_cast<HBITMAP>(
      ::LoadImageA(module, MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!strip) return nullptr;
  BITMAP bm{};
  ::GetObjectA(strip.get(), sizeof(bm), &bm);
  // The whole cell must lie inside the strip: offset 2 needs a width of at least 48 pixels.
  if (bm.bmWidth < (offset + 1) * 16 || bm.bmHeight < 16) return nullptr;
  HDC screen = ::GetDC(nullptr);
  kit::unique_hdc src(::CreateCompatibleDC(screen));
  kit::unique_hdc dst(::CreateCompatibleDC(screen));
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
  // monochrome image.
  HBITMAP image = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  if (!image) return nullptr;
  {
    // The block ends both selections before the image is returned and before the DCs and the strip
    // are destroyed; GDI does not delete a bitmap that is still selected into a DC.
    kit::SelectObjectGuard s(src.get(), strip.get());
    kit::SelectObjectGuard d(dst.get(), image);
    ::BitBlt(dst.get(), 0, 0, 16, 16, src.get(), offset * 16, 0, SRCCOPY);
  }
  return image;
}

struct RegValue {
  std::string name;
  std::string text;  // the data of a string value, else empty
};

// The values of an HKEY_CURRENT_USER key; none when it cannot be opened.
std::vector<RegValue> ValuesOf(const char* path) {
  std::vector<RegValue> out;
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return out;
  for (DWORD i = 0;; ++i) {
    char name[256] = {}, value[256] = {};
    // One byte of the value buffer is held back, so string data stored without a terminating zero
    // still ends in one.
    DWORD nameSize = sizeof(name), valueSize = sizeof(value) - 1, type = 0;
    const LONG rc = ::RegEnumValueA(key.get(), i, name, &nameSize, nullptr, &type,
                                    reinterpret_cast<BYTE*>(value), &valueSize);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    // A value too large for the buffers fails with ERROR_MORE_DATA; it is passed over and the
    // enumeration goes on with the next index.
    if (rc == ERROR_SUCCESS) out.push_back({name, type == REG_SZ ? value : ""});
  }
  return out;
}

}  // namespace

// The add-in objects are released in the body, while servers_ still holds the modules whose code
// those releases run.
CAddInManager::~CAddInManager() {
  // The host disconnects its add-ins before it goes; what is left is only released.
  addIns_.clear();
}

bool CAddInManager::LoadedBefore(const std::string& name) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kLoadedAddInsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  kit::unique_hkey owner(key);
  DWORD value = 0, size = sizeof(value), type = 0;
  // A missing value, another type or a number other than 1 all count as not loaded before.
  return ::RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
             ERROR_SUCCESS &&
         type == REG_DWORD && value == 1;
}

void CAddInManager::RecordLoaded(const std::string& name, bool loaded) {
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kLoadedAddInsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
    return;
  kit::unique_hkey owner(key);
  if (loaded) {
    const DWORD one = 1;
    ::RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
  } else {
    ::RegDeleteValueA(key, name.c_str());
  }
}

// True only if the button was recorded for this same add-in; a command of the same name recorded
// by another one does not match.
bool CAddInManager::ButtonRecorded(const std::string& command, const std::string& addIn) {
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kToolbarKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
  char value[256] = {};
  DWORD size = sizeof(value) - 1, type = 0;
  return ::RegQueryValueExA(key.get(), command.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value),
                            &size) == ERROR_SUCCESS &&
         type == REG_SZ && addIn == value;
}

void CAddInManager::RecordButton(const std::string& command, const std::string& addIn) {
  kit::unique_hkey key;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kToolbarKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS)
    return;
  ::RegSetValueExA(key.get(), command.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(addIn.c_str()),
                   static_cast<DWORD>(addIn.size() + 1));
}

void CAddInManager::ForgetRecords(const std::string& addIn) {
  RecordLoaded(addIn, false);
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kToolbarKey, 0, KEY_READ | KEY_WRITE, key.put()) != ERROR_SUCCESS)
    return;
  // ValuesOf returns a finished copy, so deleting values here cannot shift the indexes of a
  // running enumeration.
  for (const auto& v : ValuesOf(kToolbarKey))
    if (v.text == addIn) ::RegDeleteValueA(key.get(), v.name.c_str());
}

void CAddInManager::ForgetUnregistered() const {
  // Disabled add-ins are listed here too, so switching one off keeps its records; only removing
  // its subkey drops them.
  const auto registered = Registered();
  const auto isRegistered = [&](const std::string& name) {
    return std::any_of(registered.begin(), registered.end(), [&](const auto& r) { return r.first == name; });
  };
  // Loads are recorded by the add-in's name, buttons with the add-in's name as their data.
  std::vector<std::string> gone;
  for (const auto& v : ValuesOf(kLoadedAddInsKey))
    if (!isRegistered(v.name)) gone.push_back(v.name);
  for (const auto& v : ValuesOf(kToolbarKey))
    if (!v.text.empty() && !isRegistered(v.text)) gone.push_back(v.text);
  // A name can occur several times, for instance once for its load and once for each button; the
  // repeats find nothing left to delete.
  for (const auto& addIn : gone) ForgetRecords(addIn);
}

std::vector<std::pair<std::string, bool>> CAddInManager::Registered() const {
  std::vector<std::pair<std::string, bool>> out;
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kAddInsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
  kit::unique_hkey owner(key);
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD len = sizeof(name);
    if (::RegEnumKeyExA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    char value[16] = {};
    LONG size = sizeof(value);
    const bool enabled =
        ::RegQueryValueA(key, name, value, &size) == ERROR_SUCCESS && std::string(value) == "1";
    out.emplace_back(name, enabled);
  }
  return out;
}

void CAddInManager::SetEnabled(const std::string& progId, bool enabled) {
  const std::string path = std::string(kAddInsKey) + "\\" + progId;
  HKEY key = nullptr;
  // Opens the subkey without creating it, so an unknown ProgID is ignored rather than registered.
  // The size 2 written below is the digit plus its terminating zero.
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  kit::unique_hkey owner(key);
  ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(enabled ? "1" : "0"), 2);
}

void CAddInManager::LoadAll() {
  // Stale records go first, so an add-in that was unregistered and later registered again is
  // connected as a first time if a start came in between.
  ForgetUnregistered();
  for (const auto& [name, enabled] : Registered())
    if (enabled && !IsLoaded(name)) Load(name);
}

// Reads the default value of an HKEY_CLASSES_ROOT key. An empty result stands for a missing key, a
// failed read and empty text alike.
static std::string RegDefault(const std::string& key) {
  char value[MAX_PATH] = {};
  LONG size = sizeof(value);
  if (::RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "";
  return value;
}

HRESULT CAddInManager::ClassOfProgId(const std::string& progId, CLSID* clsid) {
  HRESULT hr = ::CLSIDFromProgID(kit::Widen(progId).c_str(), clsid);
  if (SUCCEEDED(hr)) return hr;
  const std::string text = RegDefault(progId + "\\CLSID");
  // Without a CLSID entry the caller gets the error of the first lookup, which is the one Load
  // writes to the log.
  if (text.empty()) return hr;
  return ::CLSIDFromString(kit::Widen(text).c_str(), clsid);
}

using ServerEntry = HRESULT(WINAPI*)();
using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

// Gives null when the module lacks the export, so the result must be tested before it is called.
template <typename Fn>
static Fn ServerExport(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

HRESULT CAddInManager::CreateByClass(const CLSID& clsid, kit::ComPtr<IDSAddIn>* out) {
  HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDSAddIn, out->put_void());
  // Only an unregistered class leads to the manual route; any other failure comes from a class COM
  // did find, and is returned as it is.
  if (SUCCEEDED(hr) || hr != REGDB_E_CLASSNOTREG) return hr;
  wchar_t id[64] = {};
  ::StringFromGUID2(clsid, id, 64);
  const std::string path = RegDefault("CLSID\\" + kit::Narrow(id) + "\\InprocServer32");
  if (path.empty()) return hr;
  kit::unique_hmodule module(::LoadLibraryA(path.c_str()));
  if (!module) return HRESULT_FROM_WIN32(::GetLastError());
  auto get = ServerExport<GetClassObject>(module.get(), "DllGetClassObject");
  if (!get) return CO_E_ERRORINDLL;
  kit::ComPtr<IClassFactory> factory;
  hr = get(clsid, IID_IClassFactory, factory.put_void());
  if (SUCCEEDED(hr)) hr = factory->CreateInstance(nullptr, IID_IDSAddIn, out->put_void());
  // The factory is released before the servers are asked whether they can unload, since a live
  // reference to it may make its server refuse. The module joins servers_ first, so it stays
  // loaded while the new object is in use; if creation failed, the call below can drop it at once.
  factory.reset();
  servers_.push_back(std::move(module));
  FreeUnusedServers();
  return hr;
}

void CAddInManager::FreeUnusedServers() {
  std::erase_if(servers_, [](const kit::unique_hmodule& module) {
    auto canUnload = ServerExport<ServerEntry>(module.get(), "DllCanUnloadNow");
    // S_OK means the server has no objects in use; with S_FALSE it stays listed and is asked again
    // at the next call.
    return !canUnload || canUnload() == S_OK;
  });
}

BOOL CAddInManager::Load(const std::string& progId) {
  CLSID clsid{};
  HRESULT hr = ClassOfProgId(progId, &clsid);
  if (FAILED(hr)) {
    // Its COM registration is gone: the add-in was removed, and its buttons with it.
    host_.Log().Write("add-in " + progId + ": no such class (" + HResultText(hr) + "), skipped");
    // Clearing the records also means that an add-in registered again later connects with the
    // first-time flag set.
    ForgetRecords(progId);
    return FALSE;
  }
  kit::ComPtr<IDSAddIn> addIn;
  hr = CreateByClass(clsid, &addIn);
  if (FAILED(hr) || !addIn) {
    host_.Log().Write("add-in " + progId + ": cannot be created (" + HResultText(hr) + "), skipped");
    return FALSE;
  }
  // LoadedBefore is evaluated before the call, because a successful Connect writes that very
  // record.
  const long cookie = Connect(addIn.get(), progId, !LoadedBefore(progId));
  // Drops the local reference first; after a failed connection it would otherwise keep the object
  // alive and its server in use.
  addIn.reset();
  FreeUnusedServers();
  return cookie != 0;
}

long CAddInManager::Connect(IDSAddIn* addIn, const std::string& name, BOOL firstTime) {
  // A name can be connected once at a time. Cookies start at 1, which leaves 0 free to mean
  // failure.
  if (!addIn || IsLoaded(name)) return 0;
  AddIn entry;
  entry.name = name;
  entry.cookie = nextCookie_++;
  entry.object = kit::ComPtr<IDSAddIn>(addIn);
  const long cookie = entry.cookie;
  // Listed before OnConnection is called, so that the add-in can already use its cookie to set its
  // info and add commands during that call. The cookie is kept in a local because the entry has
  // been moved from, and list positions may change while the add-in runs.
  addIns_.push_back(std::move(entry));

  VARIANT_BOOL connected = VARIANT_FALSE;
  HRESULT hr =
      addIn->OnConnection(host_.Application(), firstTime ? VARIANT_TRUE : VARIANT_FALSE, cookie, &connected);
  if (FAILED(hr) || connected != VARIANT_TRUE) {
    host_.Log().Write("add-in " + name + ": OnConnection " +
                      (FAILED(hr) ? "failed (" + HResultText(hr) + ")" : std::string("reported FALSE")) +
                      ", skipped");
    // Also takes away commands and buttons the add-in managed to add before it failed. No load is
    // recorded, so the next attempt has the same first-time flag.
    Forget(cookie);
    return 0;
  }
  RecordLoaded(name, true);
  host_.Log().Write("add-in " + name + ": connected" + (firstTime ? " (first time)" : ""));
  return cookie;
}

BOOL CAddInManager::Unload(const std::string& name, BOOL lastTime) {
  AddIn* a = FindByName(name);
  if (!a) return FALSE;
  // Holds the object and copies the cookie, so nothing below depends on the list entry still being
  // in place after the add-in's own code has run.
  kit::ComPtr<IDSAddIn> object = a->object;
  const long cookie = a->cookie;
  object->OnDisconnection(lastTime ? VARIANT_TRUE : VARIANT_FALSE);
  host_.Log().Write("add-in " + name + ": disconnected" + (lastTime ? " (last time)" : ""));
  if (lastTime) ForgetRecords(name);
  // Order matters: this reference goes, then Forget removes the entry with its references, and
  // only then are the servers asked whether they can unload. The name may refer into the list
  // entry, as it does from UnloadAll, so it must not be used after Forget.
  object.reset();
  Forget(cookie);
  FreeUnusedServers();
  return TRUE;
}

// Disconnects in reverse order of connection; each Unload shortens the list, which ends the loop.
void CAddInManager::UnloadAll(BOOL lastTime) {
  while (!addIns_.empty()) Unload(addIns_.back().name, lastTime);
}

bool CAddInManager::IsLoaded(const std::string& name) const {
  return std::any_of(addIns_.begin(), addIns_.end(), [&](const AddIn& a) { return a.name == name; });
}

std::vector<std::string> CAddInManager::LoadedNames() const {
  std::vector<std::string> out;
  for (const auto& a : addIns_) out.push_back(a.name);
  return out;
}

// The pointer leads into the vector and holds only until an add-in is added or removed; keep the
// cookie across calls into an add-in.
CAddInManager::AddIn* CAddInManager::FindByCookie(long cookie) {
  for (auto& a : addIns_)
    if (a.cookie == cookie) return &a;
  return nullptr;
}

CAddInManager::AddIn* CAddInManager::FindByName(const std::string& name) {
  for (auto& a : addIns_)
    if (a.name == name) return &a;
  return nullptr;
}

void CAddInManager::Forget(long cookie) {
  // Commands go before their add-in, so none is left whose cookie finds no entry.
  for (auto it = commands_.begin(); it != commands_.end();) {
    if (it->cookie != cookie) {
      ++it;
      continue;
    }
    if (it->hasButton && host_.Frame()) host_.Frame()->RemoveToolbarButton(it->id);
    it = commands_.erase(it);
  }
  auto it = std::find_if(addIns_.begin(), addIns_.end(), [&](const AddIn& a) { return a.cookie == cookie; });
  if (it != addIns_.end()) {
    AddIn gone = std::move(*it);  // released after the list no longer holds it
    addIns_.erase(it);
  }
}

// Has to succeed before AddCommand accepts anything for this cookie. Calling it again replaces the
// dispatch object and bitmaps.
HRESULT CAddInManager::SetAddInInfo(HINSTANCE module, IDispatch* cmdDispatch, long bitmapNormal,
                                    long bitmapLarge, long cookie) {
  AddIn* a = FindByCookie(cookie);
  if (!a || !cmdDispatch) return E_INVALIDARG;
  a->module = module;
  a->cmdDispatch = kit::ComPtr<IDispatch>(cmdDispatch);
  a->bitmapNormal = bitmapNormal;
  a->bitmapLarge = bitmapLarge;
  a->infoSet = true;
  return S_OK;
}

HRESULT CAddInManager::AddCommand(const std::string& cmdString, const std::string& method, long imageOffset,
                                  long cookie) {
  AddIn* a = FindByCookie(cookie);
  if (!a || !a->infoSet) return E_INVALIDARG;
  // The lines are name, button text, status text and tip, in that order; only the name is
  // required.
  auto parts = SplitLines(cmdString);
  if (parts.empty() || parts[0].empty() || method.empty()) return E_INVALIDARG;
  if (FindCommand(parts[0])) return E_FAIL;  // names are unique
  // Missing lines become empty and extra ones are dropped: "Go\nRun" has the button text "Run" and
  // an empty status text and tip.
  parts.resize(4);
  // nextCommandId_ is an offset that is not lowered when commands go, so ids are not reused. Were
  // the range 100 to 109, offset 9 would still pass and give 109, and offset 10 would be refused.
  if (nextCommandId_ > ID_COMMAND_LAST - ID_COMMAND_FIRST) return E_OUTOFMEMORY;
  Command c;
  c.name = parts[0];
  c.buttonText = parts[1];
  c.statusText = parts[2];
  c.tip = parts[3];
  c.method = method;
  c.imageOffset = imageOffset;
  c.cookie = cookie;
  c.id = ID_COMMAND_FIRST + nextCommandId_++;
  commands_.push_back(std::move(c));
  // Works on the stored element, since hasButton must be set there. A button that cannot be shown
  // does not fail the command itself.
  if (ButtonRecorded(commands_.back().name, a->name)) ShowButton(*a, commands_.back());
  return S_OK;
}

BOOL CAddInManager::ShowButton(const AddIn& addIn, Command& command) {
  if (command.hasButton) return TRUE;
  if (!host_.Frame()) return FALSE;
  HBITMAP image = CutImage(addIn.module, addIn.bitmapNormal, command.imageOffset);
  // images_ takes ownership, so the bitmap outlives this call and the toolbar can go on using the
  // handle. A null image is still passed on, and the button is then attempted without one.
  if (image) images_.emplace_back(image);
  if (!host_.Frame()->AddToolbarButton(command.id, image)) return FALSE;
  command.hasButton = true;
  return TRUE;
}

HRESULT CAddInManager::AddCommandBarButton(long type, const std::string& commandName, long cookie) {
  AddIn* a = FindByCookie(cookie);
  if (!a || type != 1) return E_INVALIDARG;
  for (auto& c : commands_) {
    // The cookie must match as well, so an add-in can place buttons only for its own commands.
    if (c.name != commandName || c.cookie != cookie) continue;
    if (!ShowButton(*a, c)) return E_FAIL;
    // Recorded only once the button is shown. For a button already restored by AddCommand,
    // ShowButton succeeds at once and the same record is written again.
    RecordButton(c.name, a->name);
    return S_OK;
  }
  return E_INVALIDARG;
}

// The pointer is valid only until commands_ changes, so copy what is needed before calling into an
// add-in.
const CAddInManager::Command* CAddInManager::FindCommand(UINT id) const {
  for (const auto& c : commands_)
    if (c.id == id) return &c;
  return nullptr;
}

const CAddInManager::Command* CAddInManager::FindCommand(const std::string& name) const {
  for (const auto& c : commands_)
    if (c.name == name) return &c;
  return nullptr;
}

BOOL CAddInManager::InvokeCommand(UINT id) {
  const Command* c = FindCommand(id);
  if (!c) return FALSE;
  AddIn* a = FindByCookie(c->cookie);
  if (!a || !a->cmdDispatch) return FALSE;
  kit::ComPtr<IDispatch> target = a->cmdDispatch;  // the command may unload its add-in
  // Copied for the log line below, because c may no longer be valid once the command has run.
  const std::string name = c->name;
  std::wstring method = kit::Widen(c->method);
  LPOLESTR names[] = {method.data()};
  DISPID dispid = 0;
  HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid);
  if (SUCCEEDED(hr)) {
    // The method is called without arguments, and its result and exception details are not
    // requested; a failure is known by its HRESULT alone.
    DISPPARAMS none{};
    hr = target->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr,
                        nullptr);
  }
  if (FAILED(hr)) {
    host_.Log().Write("command " + name + ": " + HResultText(hr));
    return FALSE;
  }
  return TRUE;
}

}  // namespace host
