/*
 * Builds the main frame with its menu, toolbar, status bar, workspace pane and MDI client, and
 * routes commands to the host and its add-ins. Creating the window triggers OnCreate, which makes
 * the children; each later WM_SIZE runs Layout, which shares out the client area. Menu items,
 * toolbar buttons and accelerators all arrive as WM_COMMAND and end in OnCommand, which picks the
 * receiver by id range. The add-ins menu and the tooltips are filled on demand from the add-in
 * manager. The child handles are null before creation and after destruction, and most methods test
 * for that.
 */
#include "host/MainFrame.h"

#include <commctrl.h>

#include "host/AddInManager.h"
#include "host/HostIds.h"
#include "host/IdeDocument.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/WorkspaceWnd.h"
#include "kit/Module.h"
#include "kit/Strings.h"

namespace host {
namespace {
const char kFrameClass[] = "IdeHost_MainFrame";
constexpr int kWorkspaceWidth = 200;
// A private message the frame posts to itself, so the toolbar is updated when the message loop
// comes round.
constexpr UINT kUpdateToolbarButtons = WM_APP + 0x140;
constexpr int kGap = 3;

std::string AskFolder(HWND owner);
std::string AskFile(HWND owner, bool save);
}  // namespace

CMainFrame::CMainFrame(CIdeHost& host) : host_(host) {}

CMainFrame::~CMainFrame() {
  // Done here rather than left to the base class, because the messages of destruction still need
  // this class's overrides and members.
  DestroyWindow();
}

HWND CMainFrame::Workspace() const {
  return workspace_ ? workspace_->m_hWnd : nullptr;
}

BOOL CMainFrame::Create(const RECT& rect) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFrameClass;
  if (!RegisterClassOnce(wc)) return FALSE;
  // OnCreate runs inside this call, so on success the child windows already exist; when it returns
  // -1 the creation fails and so does Create.
  if (!CreateEx(0, kFrameClass, "idehost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect, nullptr, 0))
    return FALSE;
  ACCEL keys[] = {
      {FCONTROL | FVIRTKEY, 'N', WORD(ID_FILE_NEW)},
      {FCONTROL | FVIRTKEY, 'O', WORD(ID_FILE_OPEN)},
      {FCONTROL | FVIRTKEY, 'S', WORD(ID_FILE_SAVE)},
      {FCONTROL | FVIRTKEY, VK_TAB, WORD(ID_WINDOW_NEXT)},
      {FCONTROL | FSHIFT | FVIRTKEY, VK_TAB, WORD(ID_WINDOW_PREV)},
  };
  accel_.reset(::CreateAcceleratorTableA(keys, sizeof(keys) / sizeof(keys[0])));
  return TRUE;
}

LRESULT CMainFrame::Default(UINT msg, WPARAM wp, LPARAM lp) {
  return ::DefFrameProcA(m_hWnd, mdiClient_, msg, wp, lp);
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate();
    case WM_SIZE:
      // Not passed on: the frame's default would size the MDI client over the whole client area.
      if (status_) ::SendMessageA(status_, WM_SIZE, 0, 0);
      if (toolbar_) ::SendMessageA(toolbar_, TB_AUTOSIZE, 0, 0);
      // Comes last because it measures the heights the two bars have just taken.
      Layout();
      return 0;
    case WM_COMMAND:
      // lp is 0 for menu items and accelerators and the control's handle for control
      // notifications; of the controls only the toolbar counts as a source of commands.
      if (lp == 0 || reinterpret_cast<HWND>(lp) == toolbar_) {
        const UINT id = LOWORD(wp);
        if ((id >= ID_FILE_NEW && id <= ID_HELP_ABOUT) || (id >= ID_ADDIN_FIRST && id <= ID_COMMAND_LAST)) {
          OnCommand(id);
          return 0;
        }
      }
      // DefFrameProc must see the remaining ids: it takes those from ID_MDI_FIRSTCHILD up as picks
      // from the window menu's list of children.
      return Default(msg, wp, lp);
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(reinterpret_cast<HMENU>(wp));
      return Default(msg, wp, lp);
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lp));
    case kUpdateToolbarButtons:
      UpdateToolbarButtons();
      return 0;
    case WM_CLOSE:
      host_.Shutdown(TRUE);  // asks about modified documents; Cancel keeps the frame
      // Not passed on, since the default would destroy the frame even after a Cancel.
      return 0;
    case WM_DESTROY:
      // The exit code is 1 when the log has counted errors, otherwise 0.
      if (host_.Options().quitOnClose) ::PostQuitMessage(host_.Log().ErrorCount() ? 1 : 0);
      return Default(msg, wp, lp);
    default:
      return Default(msg, wp, lp);
  }
}

void CMainFrame::PostNcDestroy() {
  // The children went with the frame. With their handles cleared, later calls such as
  // SetStatusText or AddToolbarButton do nothing. The frame object itself stays, as the host owns
  // it.
  mdiClient_ = toolbar_ = status_ = nullptr;
}

LRESULT CMainFrame::OnCreate() {
  // Must precede the MDI client, which is given windowMenu_ to list its children in.
  BuildMenu();
  CreateToolbar();
  status_ = ::CreateWindowExA(0, STATUSCLASSNAMEA, "Ready", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0,
                              0, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR{IDC_STATUSBAR}),
                              kit::ResourceModule(), nullptr);
  workspace_ = std::make_unique<CWorkspaceWnd>(host_);
  workspace_->Create(m_hWnd, IDC_WORKSPACE);
  CLIENTCREATESTRUCT ccs{windowMenu_, ID_MDI_FIRSTCHILD};
  // The size of 100 by 100 is provisional; Layout replaces it at the next WM_SIZE.
  mdiClient_ = ::CreateWindowExA(
      WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL, 0, 0, 100, 100,
      m_hWnd, reinterpret_cast<HMENU>(UINT_PTR{IDC_MDICLIENT}), kit::ResourceModule(), &ccs);
  return mdiClient_ ? 0 : -1;
}

void CMainFrame::BuildMenu() {
  HMENU bar = ::CreateMenu();
  HMENU file = ::CreatePopupMenu();
  ::AppendMenuA(file, MF_STRING, ID_FILE_NEW, "&New\tCtrl+N");
  ::AppendMenuA(file, MF_STRING, ID_FILE_OPEN, "&Open...\tCtrl+O");
  ::AppendMenuA(file, MF_STRING, ID_FILE_SAVE, "&Save\tCtrl+S");
  ::AppendMenuA(file, MF_STRING, ID_FILE_SAVEAS, "Save &As...");
  ::AppendMenuA(file, MF_STRING, ID_FILE_CLOSE, "&Close");
  ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(file, MF_STRING, ID_FILE_OPENWORKSPACE, "Open &Folder as Workspace...");
  ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(file, MF_STRING, ID_FILE_EXIT, "E&xit");
  HMENU tools = ::CreatePopupMenu();
  // Left empty here; OnInitMenuPopup fills it each time it opens.
  addInsMenu_ = ::CreatePopupMenu();
  ::AppendMenuA(tools, MF_POPUP, reinterpret_cast<UINT_PTR>(addInsMenu_), "&Add-ins");
  windowMenu_ = ::CreatePopupMenu();
  ::AppendMenuA(windowMenu_, MF_STRING, ID_WINDOW_NEW, "&New Window");
  ::AppendMenuA(windowMenu_, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
  ::AppendMenuA(windowMenu_, MF_STRING, ID_WINDOW_TILE, "&Tile");
  HMENU help = ::CreatePopupMenu();
  ::AppendMenuA(help, MF_STRING, ID_HELP_ABOUT, "&About idehost...");
  ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools");
  ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu_), "&Window");
  ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  ::SetMenu(m_hWnd, bar);  // destroyed with the window
}

void CMainFrame::CreateToolbar() {
  toolbar_ = ::CreateWindowExA(
      0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0,
      0, 0, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR{IDC_TOOLBAR}), kit::ResourceModule(), nullptr);
  if (!toolbar_) return;
  ::SendMessageA(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP std{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
  // TB_ADDBITMAP returns the index of the first image added, which is 0 on this still empty
  // toolbar. AddToolbarButton depends on that when it uses STD_PROPERTIES without adding base, so
  // the standard images must stay the first ones added.
  const int base =
      static_cast<int>(::SendMessageA(toolbar_, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&std)));
  TBBUTTON buttons[] = {
      {base + STD_FILENEW, int(ID_FILE_NEW), TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {base + STD_FILEOPEN, int(ID_FILE_OPEN), TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {base + STD_FILESAVE, int(ID_FILE_SAVE), TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},
  };
  ::SendMessageA(toolbar_, TB_ADDBUTTONSA, sizeof(buttons) / sizeof(buttons[0]),
                 reinterpret_cast<LPARAM>(buttons));
  ::SendMessageA(toolbar_, TB_AUTOSIZE, 0, 0);
}

BOOL CMainFrame::AddToolbarButton(UINT id, HBITMAP image) {
  if (!toolbar_) return FALSE;
  int index = STD_PROPERTIES;
  if (image) {
    // With a null instance the second field is read as a bitmap handle instead of a resource id.
    // When there is no image, or adding it fails, the button keeps the standard properties
    // picture.
    TBADDBITMAP bm{nullptr, reinterpret_cast<UINT_PTR>(image)};
    index = static_cast<int>(::SendMessageA(toolbar_, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bm)));
    if (index < 0) index = STD_PROPERTIES;
  }
  // A button added while modeless windows are off starts out disabled like the others, and
  // UpdateToolbarButtons enables it later.
  const BYTE state = host_.IsModelessEnabled() ? TBSTATE_ENABLED : 0;
  TBBUTTON button{index, int(id), state, BTNS_BUTTON, {}, 0, 0};
  if (!::SendMessageA(toolbar_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button))) return FALSE;
  Layout();
  return TRUE;
}

void CMainFrame::UpdateToolbarButtonsLater() {
  if (toolbarUpdatePending_ || !m_hWnd) return;
  // The flag folds several requests into one message. If posting fails it stays false, so the next
  // request tries again.
  toolbarUpdatePending_ = ::PostMessageA(m_hWnd, kUpdateToolbarButtons, 0, 0) != FALSE;
}

// Only a button whose state differs is changed: an unchanged one is not repainted.
void CMainFrame::UpdateToolbarButtons() {
  // Cleared first, so a request made from here on posts a new message.
  toolbarUpdatePending_ = false;
  if (!toolbar_) return;
  const BOOL enabled = host_.IsModelessEnabled();
  const int n = static_cast<int>(::SendMessageA(toolbar_, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    ::SendMessageA(toolbar_, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
    // Both sides are negated to compare plain truth values. An enabled button with enabled FALSE
    // gives false != true and is changed; a disabled one gives true != true and is left alone.
    // Separators have command 0 and are skipped.
    if (b.idCommand && !(b.fsState & TBSTATE_ENABLED) != !enabled)
      ::SendMessageA(toolbar_, TB_ENABLEBUTTON, b.idCommand, enabled);
  }
}

void CMainFrame::RemoveToolbarButton(UINT id) {
  if (!toolbar_) return;
  const LRESULT index = ::SendMessageA(toolbar_, TB_COMMANDTOINDEX, id, 0);
  // The index is -1 when no button has this id, and then nothing is removed.
  if (index >= 0) ::SendMessageA(toolbar_, TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
}

BOOL CMainFrame::TranslateAccelerators(MSG* msg) {
  // A disabled frame, as under a modal dialog, takes no shortcuts.
  if (!m_hWnd || !::IsWindowEnabled(m_hWnd)) return FALSE;
  // The MDI client's own keys, such as Ctrl+F4, are tried before the accelerator table. TRUE means
  // the message is used up and must not be dispatched again.
  if (mdiClient_ && ::TranslateMDISysAccel(mdiClient_, msg)) return TRUE;
  return accel_ && ::TranslateAcceleratorA(m_hWnd, accel_.get(), msg);
}

void CMainFrame::SetStatusText(const std::string& text) {
  if (status_) ::SendMessageA(status_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Gives the workspace a fixed width and the MDI client the rest. In a client area of 1000 by 700
// with a toolbar 28 high and a status bar 22 high, both panes are 650 high; the workspace takes
// 200 and the MDI client starts at 203 with a width of 797. Hidden bars take no room, and sizes
// stop at 0 in a tiny frame.
void CMainFrame::Layout() {
  if (!m_hWnd || !mdiClient_) return;
  RECT rc = GetClientRect();
  if (toolbar_ && ::IsWindowVisible(toolbar_)) {
    RECT tb{};
    ::GetWindowRect(toolbar_, &tb);
    rc.top += tb.bottom - tb.top;
  }
  if (status_ && ::IsWindowVisible(status_)) {
    RECT sb{};
    ::GetWindowRect(status_, &sb);
    rc.bottom -= sb.bottom - sb.top;
  }
  const int height = rc.bottom > rc.top ? rc.bottom - rc.top : 0;
  int left = rc.left;
  if (HWND ws = Workspace()) {
    ::MoveWindow(ws, rc.left, rc.top, kWorkspaceWidth, height, TRUE);
    left += kWorkspaceWidth + kGap;
  }
  const int width = rc.right > left ? rc.right - left : 0;
  ::MoveWindow(mdiClient_, left, rc.top, width, height, TRUE);
}

void CMainFrame::OnCommand(UINT id) {
  if (id >= ID_COMMAND_FIRST && id <= ID_COMMAND_LAST) {
    host_.AddIns().InvokeCommand(id);
    return;
  }
  if (id >= ID_ADDIN_FIRST && id <= ID_ADDIN_LAST) {
    // This is a copy, so name stays valid while add-ins are loaded and unloaded. The index relies
    // on the order OnInitMenuPopup used: the third item has id ID_ADDIN_FIRST + 2 and means
    // registered[2]. The list may have become shorter since the menu was built, hence the range
    // check.
    const auto registered = host_.AddIns().Registered();
    const size_t index = id - ID_ADDIN_FIRST;
    if (index >= registered.size()) return;
    const std::string& name = registered[index].first;
    // The item works as a toggle. A loaded add-in is unloaded and marked as disabled, and any
    // other is marked as enabled and loaded.
    if (host_.AddIns().IsLoaded(name)) {
      host_.AddIns().Unload(name, TRUE);
      CAddInManager::SetEnabled(name, false);
    } else {
      CAddInManager::SetEnabled(name, true);
      host_.AddIns().Load(name);
    }
    return;
  }
  // Null when no window is active; the save and close commands then do nothing.
  CIdeWindow* active = host_.ActiveWindow();
  switch (id) {
    case ID_FILE_NEW:
      host_.NewDocument();
      break;
    case ID_FILE_OPEN:
      if (std::string path = AskFile(m_hWnd, false); !path.empty()) host_.OpenFile(path);
      break;
    case ID_FILE_SAVE:
      if (active && active->Document()) host_.SaveDocument(active->Document());
      break;
    case ID_FILE_SAVEAS:
      if (active && active->Document())
        if (std::string path = AskFile(m_hWnd, true); !path.empty())
          host_.SaveDocumentAs(active->Document(), path);
      break;
    case ID_FILE_CLOSE:
      // The 3 asks about unsaved changes, as the window's own close box does.
      if (active) host_.CloseWindow(active, 3);
      break;
    case ID_FILE_OPENWORKSPACE:
      if (std::string folder = AskFolder(m_hWnd); !folder.empty()) host_.OpenWorkspace(folder);
      break;
    // Posted rather than sent, so this handler has returned before WM_CLOSE starts the shutdown.
    case ID_FILE_EXIT:
      ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
      break;
    case ID_WINDOW_NEW:
      host_.NewWindow(active);
      break;
    case ID_WINDOW_CASCADE:
      ::SendMessageA(mdiClient_, WM_MDICASCADE, 0, 0);
      break;
    case ID_WINDOW_TILE:
      ::SendMessageA(mdiClient_, WM_MDITILE, MDITILE_VERTICAL, 0);
      break;
    // A wp of 0 starts from the active child, and a nonzero lp goes backwards.
    case ID_WINDOW_NEXT:
    case ID_WINDOW_PREV:
      ::SendMessageA(mdiClient_, WM_MDINEXT, 0, id == ID_WINDOW_PREV);
      break;
    case ID_HELP_ABOUT:
      ::MessageBoxA(m_hWnd, "idehost: a small MDI IDE that loads packages and add-ins.", "About idehost",
                    MB_OK | MB_ICONINFORMATION);
      break;
    default:
      break;
  }
}

void CMainFrame::OnInitMenuPopup(HMENU menu) {
  // The message comes for every popup that opens, but only this one is rebuilt, so its items and
  // check marks are current each time.
  if (menu != addInsMenu_) return;
  while (::GetMenuItemCount(addInsMenu_) > 0) ::DeleteMenu(addInsMenu_, 0, MF_BYPOSITION);
  const auto registered = host_.AddIns().Registered();
  UINT id = ID_ADDIN_FIRST;
  for (const auto& [name, enabled] : registered) {
    // Add-ins beyond the id range get no item, which keeps their ids from running into those of
    // other commands.
    if (id > ID_ADDIN_LAST) break;
    // The check mark shows whether the add-in is loaded now, not whether it is marked as enabled.
    const UINT flags = MF_STRING | (host_.AddIns().IsLoaded(name) ? MF_CHECKED : MF_UNCHECKED);
    ::AppendMenuA(addInsMenu_, flags, id++, name.c_str());
  }
  if (registered.empty()) ::AppendMenuA(addInsMenu_, MF_STRING | MF_GRAYED, 0, "(no add-ins)");
}

LRESULT CMainFrame::OnNotify(NMHDR* nm) {
  if (nm && nm->code == TTN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(nm);
    // For a toolbar tooltip idFrom is the button's command id. An add-in command shows its tip, or
    // its name when the tip is empty, cut to fit szText with its terminator. Asking for the tip
    // also puts the command's status text in the status bar.
    if (const auto* c = host_.AddIns().FindCommand(static_cast<UINT>(nm->idFrom))) {
      lstrcpynA(info->szText, (c->tip.empty() ? c->name : c->tip).c_str(), sizeof(info->szText));
      info->lpszText = info->szText;
      if (!c->statusText.empty()) SetStatusText(c->statusText);
    }
    return 0;
  }
  return Default(WM_NOTIFY, nm ? nm->idFrom : 0, reinterpret_cast<LPARAM>(nm));
}

namespace {

std::string AskFile(HWND owner, bool save) {
  // The buffer must start out empty, because the dialog reads it as the initial file name.
  char path[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  // Pairs of label and pattern separated by null characters; the literal's own terminator supplies
  // the second null that ends the list.
  ofn.lpstrFilter = "All files\0*.*\0Sources\0*.cpp;*.c;*.h;*.rc\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = OFN_EXPLORER | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL ok = save ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
  // A cancelled dialog and a failed one both give an empty string, which callers take as nothing
  // chosen.
  return ok ? std::string(path) : std::string();
}

std::string AskFolder(HWND owner) {
  // The open dialog picks any file of the folder: its folder becomes the workspace.
  std::string file = AskFile(owner, false);
  // "C:\src\app\main.cpp" gives "C:\src\app". After a cancel there is no backslash to find, and
  // the result is empty too.
  const auto slash = file.find_last_of('\\');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

}  // namespace host
