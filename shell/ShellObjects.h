#pragma once
// The shell objects the process keeps: the desktop folder every path is parsed against, the
// shell allocator, and the user's Send To location and folder. They are obtained on first use
// (not while the module loads, when the loader lock forbids calling into the shell) and
// released when the module unloads.
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "kit/ComPtr.h"

class CShellItemId;

namespace shell {

IShellFolder* DesktopFolder();  // null when the shell gives none
// The desktop folder for a thread other than the one that first asked: the shell's own,
// got afresh in that thread's apartment, or the one a seam put in place.
kit::ComPtr<IShellFolder> DesktopFolderForThisThread();
IMalloc* Allocator();  // null when the shell gives none
// The Send To location (empty when unknown) and the folder bound from it (null when
// either step failed).
const CShellItemId& SendToLocation();
IShellFolder* SendToFolder();

// Seams for tests and embedders: put another desktop or Send To folder in place (null puts
// nothing: the Send To folder is then none). Each returns what was there before.
kit::ComPtr<IShellFolder> ReplaceDesktopFolder(kit::ComPtr<IShellFolder> folder);
kit::ComPtr<IShellFolder> ReplaceSendToFolder(kit::ComPtr<IShellFolder> folder);

// ANSI text of at most MAX_PATH bytes (the terminator included) from a display name; a wide
// form is freed with the shell allocator. pidl is the entry the name belongs to (offset form).
std::string StrRetToAnsi(STRRET& name, LPCITEMIDLIST pidl);

}  // namespace shell
