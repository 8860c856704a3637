#include "ShellFakes.h"

#include <shellapi.h>

#include "kit/Strings.h"
#include "shell/ShellObjects.h"

namespace shelltest {

HRESULT RecordingDropTarget::DragEnter(IDataObject*, DWORD keys, POINTL pt, DWORD* effect) {
  calls.push_back("DragEnter");
  enterKeys = keys;
  enterPoint = pt;
  // The effect is in/out: the caller's offer has to be saved before the next line overwrites it
  // with the answer.
  enterEffect = effect ? *effect : 0;
  if (effect) *effect = acceptEffect;
  return enterResult;
}

HRESULT RecordingDropTarget::DragOver(DWORD, POINTL, DWORD*) {
  calls.push_back("DragOver");
  return S_OK;
}

HRESULT RecordingDropTarget::DragLeave() {
  calls.push_back("DragLeave");
  return S_OK;
}

// Returns S_OK whether or not a file could be read; without CF_HDROP data droppedFile keeps its
// earlier value. *effect is left as the caller set it.
HRESULT RecordingDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD*) {
  calls.push_back("Drop");
  FORMATETC fmt{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // A successful GetData hands the medium to this method, which must release it once the name is
  // copied out.
  if (data && SUCCEEDED(data->GetData(&fmt, &medium))) {
    char file[MAX_PATH] = {};
    ::DragQueryFileA(static_cast<HDROP>(medium.hGlobal), 0, file, MAX_PATH);
    droppedFile = file;
    ::ReleaseStgMedium(&medium);
  }
  return S_OK;
}

// Items are appended at the end of the menu, so index is only recorded and anything already there
// stays in front.
HRESULT FakeContextMenu::QueryContextMenu(HMENU menu, UINT index, UINT first, UINT last, UINT flags) {
  queryIndex = index;
  queryFirst = first;
  queryLast = last;
  queryFlags = flags;
  // Attaches the popup before it is filled, which works because the handle stays valid. From then
  // on the parent menu owns it and destroys it along with itself.
  auto popup = [&](const char* text) {
    HMENU p = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(p), text);
    return p;
  };
  ::AppendMenuA(menu, MF_STRING, first + 0, "Open");
  ::AppendMenuA(popup("Deep"), MF_STRING, first + 97, "Deep item");
  // Its first entry is itself a popup, so reading a command id at position 0 gives (UINT)-1 rather
  // than a number in the range.
  HMENU nested = popup("Nested");
  ::AppendMenuA(nested, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), "Inner");
  ::AppendMenuA(popup("Kept"), MF_STRING, first + 3, "Kept item");
  popup("Blank");
  sendToPopup = popup("Send To");
  ::AppendMenuA(sendToPopup, MF_STRING, first + 28, "Mail recipient");
  ::AppendMenuA(menu, MF_STRING, first + 5, "Properties");
  ::AppendMenuA(popup("Late"), MF_STRING, first + 98, "Late item");
  // The code part is the largest offset used plus one, as IContextMenu requires: "Late item" sits
  // at 98, giving 99.
  return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 99);
}

HRESULT FakeContextMenu::InvokeCommand(CMINVOKECOMMANDINFO* info) {
  ++invoked;
  invokedOnThread = ::GetCurrentThreadId();
  if (info) lastInvoke = *info;
  return S_OK;
}

HRESULT InterceptingFolder::ParseDisplayName(HWND h, IBindCtx* b, LPWSTR name, ULONG* eaten,
                                             PIDLIST_RELATIVE* pidl, ULONG* attrs) {
  return inner_->ParseDisplayName(h, b, name, eaten, pidl, attrs);
}
HRESULT InterceptingFolder::EnumObjects(HWND h, SHCONTF f, IEnumIDList** e) {
  return inner_->EnumObjects(h, f, e);
}
HRESULT InterceptingFolder::BindToObject(PCUIDLIST_RELATIVE pidl, IBindCtx* b, REFIID iid, void** out) {
  // Only a request for IShellFolder itself is wrapped; any other interface comes straight from the
  // real folder, with no interception beneath it.
  if (iid != IID_IShellFolder) return inner_->BindToObject(pidl, b, iid, out);
  kit::ComPtr<IShellFolder> bound;
  HRESULT hr = inner_->BindToObject(pidl, b, iid, bound.put_void());
  if (FAILED(hr)) return hr;
  *out = static_cast<IShellFolder*>(new InterceptingFolder(bound.get(), with_));
  return hr;
}
HRESULT InterceptingFolder::BindToStorage(PCUIDLIST_RELATIVE pidl, IBindCtx* b, REFIID iid, void** out) {
  return inner_->BindToStorage(pidl, b, iid, out);
}
HRESULT InterceptingFolder::CompareIDs(LPARAM l, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b) {
  return inner_->CompareIDs(l, a, b);
}
HRESULT InterceptingFolder::CreateViewObject(HWND h, REFIID iid, void** out) {
  return inner_->CreateViewObject(h, iid, out);
}
HRESULT InterceptingFolder::GetAttributesOf(UINT n, PCUITEMID_CHILD_ARRAY items, SFGAOF* attrs) {
  return inner_->GetAttributesOf(n, items, attrs);
}
HRESULT InterceptingFolder::GetUIObjectOf(HWND h, UINT n, PCUITEMID_CHILD_ARRAY items, REFIID iid, UINT* r,
                                          void** out) {
  if (iid == IID_IContextMenu && with_->contextMenu) {
    *out = with_->contextMenu.get();
    // The caller releases what it receives, so it needs a reference of its own beside the one
    // Interceptions holds.
    with_->contextMenu->AddRef();
    return S_OK;
  }
  if (iid == IID_IDropTarget && with_->dropTarget) {
    STRRET name{};
    // A name is recorded only for a single item; a request for several still gets the drop target
    // but leaves no entry.
    if (n == 1 && SUCCEEDED(inner_->GetDisplayNameOf(items[0], SHGDN_FORPARSING, &name)))
      with_->dropTargetsAskedFor.push_back(shell::StrRetToAnsi(name, items[0]));
    *out = with_->dropTarget.get();
    with_->dropTarget->AddRef();
    return S_OK;
  }
  return inner_->GetUIObjectOf(h, n, items, iid, r, out);
}
HRESULT InterceptingFolder::GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF f, STRRET* name) {
  return inner_->GetDisplayNameOf(pidl, f, name);
}
HRESULT InterceptingFolder::SetNameOf(HWND h, PCUITEMID_CHILD pidl, LPCWSTR name, SHGDNF f,
                                      PITEMID_CHILD* out) {
  return inner_->SetNameOf(h, pidl, name, f, out);
}

// The replace call returns the folder that was in place, and the destructor hands it back. Nested
// scopes must therefore end in reverse order, or an older folder is restored over a newer one.
ScopedDesktop::ScopedDesktop(kit::ComPtr<IShellFolder> folder) : old_(shell::ReplaceDesktopFolder(folder)) {}
ScopedDesktop::~ScopedDesktop() {
  shell::ReplaceDesktopFolder(old_);
}
ScopedSendTo::ScopedSendTo(kit::ComPtr<IShellFolder> folder) : old_(shell::ReplaceSendToFolder(folder)) {}
ScopedSendTo::~ScopedSendTo() {
  shell::ReplaceSendToFolder(old_);
}

// Starts from the system's desktop rather than the replaceable one, so the result is a real folder
// even while a ScopedDesktop is active.
kit::ComPtr<IShellFolder> BindPath(const std::string& path) {
  kit::ComPtr<IShellFolder> desktop, folder;
  if (FAILED(::SHGetDesktopFolder(desktop.put()))) return {};
  std::wstring wide = kit::Widen(path);
  LPITEMIDLIST pidl = nullptr;
  ULONG eaten = 0;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &pidl, nullptr))) return {};
  // A failed bind leaves folder null, which is what the caller then gets; the pidl is freed either
  // way.
  desktop->BindToObject(pidl, nullptr, IID_IShellFolder, folder.put_void());
  ::CoTaskMemFree(pidl);
  return folder;
}

// Reads by position, since popups and separators have no usable id. An invalid handle gives a
// count of -1 and so an empty list. The popup handles still belong to the menu and last no longer
// than it does.
std::vector<Item> Items(HMENU menu) {
  std::vector<Item> items;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[512] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
    // For a popup the high byte holds its item count, so test flags with & instead of comparing
    // the whole value.
    UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    items.push_back(Item{::GetMenuItemID(menu, i), text, state, ::GetSubMenu(menu, i)});
  }
  return items;
}

// The caller owns the returned menu and must destroy it.
HMENU NotAvailableMenu() {
  HMENU m = ::CreatePopupMenu();
  ::AppendMenuA(m, MF_STRING | MF_GRAYED, 32808, "Not Available");
  return m;
}

}  // namespace shelltest
