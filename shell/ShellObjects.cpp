/*
 * Builds one set of shell interfaces in a function-local static when an accessor is first called,
 * and hands them out from there. The plain accessors lend pointers that the set still owns, while
 * the functions returning ComPtr give the caller a reference. A step that fails during
 * construction leaves its member null or empty and is not tried again.
 */
#include "shell/ShellObjects.h"

#include <algorithm>
#include <cstring>

#include "kit/Strings.h"
#include "shell/ShellItemId.h"

namespace shell {
namespace {

// Text from the shell is kept to what a MAX_PATH buffer holds, terminator included.
constexpr size_t kMaxText = MAX_PATH - 1;

struct Objects {
  kit::ComPtr<IShellFolder> desktop;
  IShellFolder* shellsDesktop = nullptr;  // the one the shell gave, told apart from a seam's
  kit::ComPtr<IMalloc> allocator;
  CShellItemId sendToLocation;
  kit::ComPtr<IShellFolder> sendTo;

  Objects() {
    ::SHGetMalloc(allocator.put());
    ::SHGetDesktopFolder(desktop.put());
    shellsDesktop = desktop.get();
    LPITEMIDLIST pidl = nullptr;
    // The list must go back through the allocator, so without one the location is not even asked
    // for.
    if (allocator && SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_SENDTO, &pidl)) && pidl) {
      sendToLocation.Attach(pidl);
      // Bound through a second reference to the desktop, which goes again right after.
      kit::ComPtr<IShellFolder> desktop2;
      if (SUCCEEDED(::SHGetDesktopFolder(desktop2.put())) && desktop2)
        desktop2->BindToObject(sendToLocation.Get(), nullptr, IID_IShellFolder, sendTo.put_void());
    }
  }
  ~Objects() {
    // The location is freed while the allocator is still held.
    sendTo.reset();
    sendToLocation.Free();
  }
};

Objects& TheObjects() {
  static Objects objects;
  return objects;
}

}  // namespace

IShellFolder* DesktopFolder() {
  return TheObjects().desktop.get();
}
kit::ComPtr<IShellFolder> DesktopFolderForThisThread() {
  Objects& objects = TheObjects();
  // Equal pointers mean no replacement is in place, so the thread gets its own folder; putting the
  // first folder back restores this.
  if (objects.desktop.get() != objects.shellsDesktop) return objects.desktop;
  kit::ComPtr<IShellFolder> own;
  ::SHGetDesktopFolder(own.put());
  return own;
}
IMalloc* Allocator() {
  return TheObjects().allocator.get();
}
const CShellItemId& SendToLocation() {
  return TheObjects().sendToLocation;
}
IShellFolder* SendToFolder() {
  return TheObjects().sendTo.get();
}

kit::ComPtr<IShellFolder> ReplaceDesktopFolder(kit::ComPtr<IShellFolder> folder) {
  // After the swap the parameter holds the former folder, whose reference passes to the caller.
  std::swap(TheObjects().desktop, folder);
  return folder;
}

kit::ComPtr<IShellFolder> ReplaceSendToFolder(kit::ComPtr<IShellFolder> folder) {
  std::swap(TheObjects().sendTo, folder);
  return folder;
}

std::string StrRetToAnsi(STRRET& name, LPCITEMIDLIST pidl) {
  std::string text;
  switch (name.uType) {
    case STRRET_WSTR:
      if (name.pOleStr) {
        text = kit::Narrow(name.pOleStr);
        if (IMalloc* m = Allocator()) m->Free(name.pOleStr);
        // Cleared so that a second call on this name neither reads nor frees the block again.
        name.pOleStr = nullptr;
      }
      break;
    case STRRET_OFFSET:
      if (pidl) {
        const char* s = reinterpret_cast<const char*>(pidl) + name.uOffset;
        text.assign(s, strnlen(s, kMaxText));
      }
      break;
    case STRRET_CSTR:
      text.assign(name.cStr, strnlen(name.cStr, std::min(kMaxText, sizeof(name.cStr))));
      break;
    default:
      break;
  }
  // Narrowing can yield two bytes per character: 200 such characters make 400 bytes, cut here to
  // 259.
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

}  // namespace shell
