#pragma once
// Command and control ids of the host's main frame.
#include <windows.h>

namespace host {

enum : UINT {
  ID_FILE_NEW = 0xE100,
  ID_FILE_OPEN,
  ID_FILE_SAVE,
  ID_FILE_SAVEAS,
  ID_FILE_CLOSE,
  ID_FILE_OPENWORKSPACE,
  ID_FILE_EXIT,
  ID_WINDOW_NEW,
  ID_WINDOW_CASCADE,
  ID_WINDOW_TILE,
  ID_WINDOW_NEXT,
  ID_WINDOW_PREV,
  ID_HELP_ABOUT,
  // Tools > Add-ins: one item per AddIns entry, in key order.
  ID_ADDIN_FIRST = 0x7000,
  ID_ADDIN_LAST = 0x70FF,
  // Add-in commands, one id per AddCommand.
  ID_COMMAND_FIRST = 0x8000,
  ID_COMMAND_LAST = 0x8FFF,
  // MDI children's ids in the Window menu start here.
  ID_MDI_FIRSTCHILD = 0xFF00,
};

enum : UINT {
  IDC_TOOLBAR = 0xE800,
  IDC_STATUSBAR = 0xE801,
  IDC_MDICLIENT = 0xE900,
  IDC_WORKSPACE = 0xE802,
  IDC_EDIT = 1,
};

// The type library's resource id in the module that links the host library.
constexpr int IDR_IDE_TYPELIB = 111;

}  // namespace host
