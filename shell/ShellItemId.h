#pragma once
// One shell item identifier list, owned and freed through the shell allocator.
#include <shlobj.h>
#include <windows.h>

#include <string>

class CShellItemId {
 public:
  CShellItemId() = default;
  virtual ~CShellItemId();
  CShellItemId(const CShellItemId&) = delete;
  CShellItemId& operator=(const CShellItemId&) = delete;

  // Frees the current list and parses path (ANSI) with folder's ParseDisplayName. The path
  // goes to the shell in a buffer of MAX_PATH wide characters: one that does not fit is
  // refused with E_INVALIDARG and nothing is parsed.
  HRESULT Parse(const std::string& path, IShellFolder* folder);
  // Makes this the absolute list of folder's child entry: the entry's parsing name parsed
  // against the desktop folder. Left empty when either step fails.
  void SetFromChild(IShellFolder* folder, LPCITEMIDLIST relative);
  // All elements but the last into parent (empty for a single element), the last into last.
  void Split(CShellItemId& parent, CShellItemId& last) const;
  // The interface iid of the item, asked of its parent folder bound from root (root itself
  // when the list has one element). The root is not released.
  HRESULT GetUIObject(REFIID iid, void** result, HWND owner, IShellFolder* root) const;

  // Shell allocator: Allocate frees the current list first and returns the new block.
  void Free();
  LPITEMIDLIST Allocate(size_t bytes);

  LPITEMIDLIST Get() const { return m_pidl; }
  bool IsEmpty() const { return m_pidl == nullptr; }
  // Takes over a list allocated with the shell allocator.
  void Attach(LPITEMIDLIST pidl);
  LPITEMIDLIST Detach();
  // Size in bytes without the 2-byte terminator; 0 when empty.
  size_t GetSize() const;

  LPITEMIDLIST m_pidl = nullptr;
};
