#pragma once
// Shell objects of the tests' own: a folder that wraps a real one and hands out a context
// menu and a drop target of ours, a context menu with a known layout, and a drop target that
// records what it is asked.
#include <shlobj.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kit/ComPtr.h"

namespace shelltest {

// Reference counting for one interface; the object deletes itself at zero.
template <typename I>
class ComObject : public I {
 public:
  virtual ~ComObject() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == __uuidof(I)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = --refs_;
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }

 private:
  LONG refs_ = 1;
};

// Records each call and the arguments the Send To drop passes.
class RecordingDropTarget : public ComObject<IDropTarget> {
 public:
  std::vector<std::string> calls;
  DWORD acceptEffect = DROPEFFECT_COPY;  // what DragEnter leaves in *effect
  HRESULT enterResult = S_OK;
  DWORD enterEffect = 0, enterKeys = 0;
  POINTL enterPoint{-1, -1};
  std::string droppedFile;  // CF_HDROP's first file of the dropped data

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD*) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
};

// QueryContextMenu lays out, from idCmdFirst (F):
//   "Open" F+0 | popup "Deep" [F+97] | popup "Nested" [popup] | popup "Kept" [F+3] |
//   popup "Blank" [] | popup "Send To" ["Mail recipient" F+28] | "Properties" F+5 |
//   popup "Late" [F+98]
class FakeContextMenu : public ComObject<IContextMenu> {
 public:
  UINT queryFirst = 0, queryLast = 0, queryIndex = 99, queryFlags = 0;
  HMENU sendToPopup = nullptr;  // the Send To submenu it made
  int invoked = 0;
  DWORD invokedOnThread = 0;
  CMINVOKECOMMANDINFO lastInvoke{};

  HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT index, UINT first, UINT last,
                                             UINT flags) override;
  HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) override;
  HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR, UINT, UINT*, LPSTR, UINT) override {
    return E_NOTIMPL;
  }
};

// What an intercepting folder (and every folder bound through it) hands out instead of the
// real shell's objects; null members leave the real ones.
struct Interceptions {
  kit::ComPtr<IContextMenu> contextMenu;
  kit::ComPtr<IDropTarget> dropTarget;
  std::vector<std::string> dropTargetsAskedFor;  // parsing names of the items
};

// Wraps a real folder: everything goes to it except the objects named in Interceptions.
class InterceptingFolder : public ComObject<IShellFolder> {
 public:
  InterceptingFolder(IShellFolder* inner, Interceptions* with) : inner_(inner), with_(with) {}

  HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*,
                                             ULONG*) override;
  HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList**) override;
  HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override;
  HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override;
  HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override;
  HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override;
  HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override;
  HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void**) override;
  HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET*) override;
  HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override;

 private:
  kit::ComPtr<IShellFolder> inner_;
  Interceptions* with_;
};

// Puts a folder in place of the process's desktop or Send To folder for the scope.
class ScopedDesktop {
 public:
  explicit ScopedDesktop(kit::ComPtr<IShellFolder> folder);
  ~ScopedDesktop();

 private:
  kit::ComPtr<IShellFolder> old_;
};
class ScopedSendTo {
 public:
  explicit ScopedSendTo(kit::ComPtr<IShellFolder> folder);
  ~ScopedSendTo();

 private:
  kit::ComPtr<IShellFolder> old_;
};

// The real shell folder of a file-system path (null when the shell gives none).
kit::ComPtr<IShellFolder> BindPath(const std::string& path);

// One menu item as the tests compare it.
struct Item {
  UINT id;  // (UINT)-1 for a popup
  std::string text;
  UINT state;
  HMENU popup;
};
std::vector<Item> Items(HMENU menu);
// A submenu holding only the grayed "Not Available" placeholder, as the file strip makes it.
HMENU NotAvailableMenu();

}  // namespace shelltest
