/*
 * Owns a shell identifier list and walks it as the packed sequence it is: items one after another,
 * each starting with its own byte size, closed by a zero size. Parse, SetFromChild, Allocate and
 * Attach all free the held list first, so a failure leaves the object empty rather than stale.
 * GetUIObject uses Split to separate the item from its parent folder, since the shell hands out an
 * item's interfaces through the folder that contains it.
 */
#include "shell/ShellItemId.h"

#include <cstring>

#include "shell/ShellObjects.h"

namespace {

constexpr size_t kTerminator = sizeof(USHORT);  // an identifier list ends with a zero cb

// cb counts the whole item including the cb field, so adding it lands on the next item or on the
// terminator.
const SHITEMID* NextItem(const SHITEMID* item) {
  return reinterpret_cast<const SHITEMID*>(reinterpret_cast<const BYTE*>(item) + item->cb);
}

// Allocates bytes plus the terminator in out and copies bytes from src.
void CopyWithTerminator(CShellItemId& out, const void* src, size_t bytes) {
  auto* p = reinterpret_cast<BYTE*>(out.Allocate(bytes + kTerminator));
  if (!p) return;
  std::memcpy(p, src, bytes);
  std::memset(p + bytes, 0, kTerminator);
}

}  // namespace

CShellItemId::~CShellItemId() {
  Free();
}

void CShellItemId::Free() {
  if (!m_pidl) return;
  if (IMalloc* m = shell::Allocator()) m->Free(m_pidl);
  m_pidl = nullptr;
}

LPITEMIDLIST CShellItemId::Allocate(size_t bytes) {
  Free();
  if (IMalloc* m = shell::Allocator()) m_pidl = static_cast<LPITEMIDLIST>(m->Alloc(bytes));
  return m_pidl;
}

void CShellItemId::Attach(LPITEMIDLIST pidl) {
  Free();
  m_pidl = pidl;
}

// The caller becomes the owner and must free the list with the shell allocator.
LPITEMIDLIST CShellItemId::Detach() {
  LPITEMIDLIST p = m_pidl;
  m_pidl = nullptr;
  return p;
}

size_t CShellItemId::GetSize() const {
  size_t size = 0;
  if (!m_pidl) return 0;
  // Items of 20 and 30 bytes give 50, though the block takes 52 with the terminator.
  for (const SHITEMID* item = &m_pidl->mkid; item->cb; item = NextItem(item)) size += item->cb;
  return size;
}

HRESULT CShellItemId::Parse(const std::string& path, IShellFolder* folder) {
  Free();
  if (!folder) return E_POINTER;
  wchar_t wide[MAX_PATH];
  // The terminator is converted too, so a path that fills the buffer does not fit.
  if (!::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path.c_str(), static_cast<int>(path.size()) + 1, wide,
                             MAX_PATH))
    return E_INVALIDARG;
  ULONG eaten = 0;
  LPITEMIDLIST pidl = nullptr;
  HRESULT hr = folder->ParseDisplayName(nullptr, nullptr, wide, &eaten, &pidl, nullptr);
  if (SUCCEEDED(hr)) m_pidl = pidl;
  return hr;
}

// The held list is freed before relative is read, so relative must not point into this object.
void CShellItemId::SetFromChild(IShellFolder* folder, LPCITEMIDLIST relative) {
  Free();
  if (!folder || !relative) return;
  STRRET name{};
  if (FAILED(folder->GetDisplayNameOf(relative, SHGDN_FORPARSING, &name))) return;
  std::string path = shell::StrRetToAnsi(name, relative);
  Parse(path, shell::DesktopFolder());
}

// Both outputs are freed first, so neither may be this object. For items of 20 and 30 bytes,
// lastItem stops at offset 20: parent receives 20 bytes and last 30, each plus a terminator. A
// list with no items leaves both empty.
void CShellItemId::Split(CShellItemId& parent, CShellItemId& last) const {
  parent.Free();
  last.Free();
  if (!m_pidl || !m_pidl->mkid.cb) return;
  const SHITEMID* lastItem = &m_pidl->mkid;
  for (const SHITEMID* item = lastItem; item->cb; item = NextItem(item)) lastItem = item;
  size_t parentBytes =
      static_cast<size_t>(reinterpret_cast<const BYTE*>(lastItem) - reinterpret_cast<const BYTE*>(m_pidl));
  if (parentBytes) CopyWithTerminator(parent, m_pidl, parentBytes);
  CopyWithTerminator(last, lastItem, lastItem->cb);
}

HRESULT CShellItemId::GetUIObject(REFIID iid, void** result, HWND owner, IShellFolder* root) const {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!root) return E_POINTER;
  CShellItemId parent, last;
  Split(parent, last);
  if (last.IsEmpty()) return E_INVALIDARG;
  // Keeps the parent folder alive until the call at the end; folder is only a borrowed pointer to
  // it or to root.
  kit::ComPtr<IShellFolder> bound;
  IShellFolder* folder = root;
  if (!parent.IsEmpty()) {
    HRESULT hr = root->BindToObject(parent.Get(), nullptr, IID_IShellFolder, bound.put_void());
    if (FAILED(hr)) return hr;
    if (!bound) return E_FAIL;
    folder = bound.get();
  }
  LPCITEMIDLIST item = last.Get();
  return folder->GetUIObjectOf(owner, 1, &item, iid, nullptr, result);
}
