#pragma once
// The module whose resources the system loads, and the extension-module stand-ins.
#include <windows.h>

namespace kit {

// The module that holds the dialogs, menus, bitmaps and strings. An executable that links
// the system's libraries directly (tests) uses its own module, which is the default.
HINSTANCE ResourceModule();
void SetResourceModule(HINSTANCE module);

// Stand-ins for the class library's extension-module bookkeeping. Initialising records the
// module as the resource module and always succeeds; the unload query always allows it.
BOOL InitExtensionModule(HINSTANCE module);
void TermExtensionModule();
HRESULT DllCanUnloadLibrary();

}  // namespace kit
