/*
 * Builds a popup frame with a file strip and a group strip inside it and lets a test open, rename,
 * activate and close windows on them. The constructor ties the hook to the link, creates and
 * initializes both strips and lays them out; later calls change a record and tell the group strip.
 * Open and Close end with Layout, since the group count decides whether the placeholder shows.
 * Handles still in windows_ are taken down by the destructor.
 */
#include "filetabs/StripHarness.h"

namespace strip_harness {
namespace {

const char kClass[] = "TsyStripHarness";
const int kMdiWidth = 600;
const int kMdiHeight = 400;

void RegisterClassOnce() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = kClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  CWnd::RegisterClassOnce(wc);
}

}  // namespace

Harness::Harness(int left, int top, BOOL fileAtTop) {
  RegisterClassOnce();
  frame = ::CreateWindowExA(0, kClass, "frame", WS_POPUP, left, top, kMdiWidth + 16, kMdiHeight + 16, nullptr,
                            nullptr, ::GetModuleHandleA(nullptr), nullptr);
  // Shown without activation: destroying an active top-level window makes Wine wait for
  // the focus to move.
  ::ShowWindow(frame, SW_SHOWNOACTIVATE);
  hook.m_pLink = &link;
  // Set before the strips are created, because Create takes the flipped state as its last
  // argument.
  hook.Look(StripKind::File).flipped = fileAtTop;
  hook.m_pFileTab = std::make_unique<CFileTab>(&hook);
  placeholder = hook.m_pFileTab.get();
  placeholder->Create(WS_CHILD, RECT{0, 0, kMdiWidth - 16, 16}, frame, 0, STRIP_SCROLLBUTTONS, FALSE,
                      hook.Look(StripKind::File).flipped);
  hook.m_pGroupTab = std::make_unique<CGroupTab>(&hook);
  groups = hook.m_pGroupTab.get();
  groups->Create(WS_CHILD, RECT{0, 0, 16, kMdiHeight - 16}, frame, 0, STRIP_SCROLLBUTTONS, TRUE,
                 hook.Look(StripKind::Group).flipped);
  placeholder->Initialize();
  groups->Initialize();
  Layout();
}

Harness::~Harness() {
  // Each window leaves the group strip while the link still has its record, since Remove needs the
  // record that RemoveRecord takes out.
  for (HWND w : windows_) {
    if (CWindowRecord* r = link.FindRecord(w)) groups->Remove(r);
    link.RemoveRecord(w);
    ::DestroyWindow(w);
  }
  groups->Terminate();
  placeholder->Terminate();
  hook.m_pLink = nullptr;
  groups = nullptr;
  placeholder = nullptr;
  hook.m_pGroupTab.reset();
  hook.m_pFileTab.reset();
  ::DestroyWindow(frame);
}

// With neither strip flipped the area is 616 x 416: the placeholder lies at (16, 400), 600 wide
// and 16 high, and the group strip at (0, 0), 16 wide and 400 high. A flipped file row goes to y 0
// and pushes the group strip down to y 16.
void Harness::Layout() {
  WINDOWPOS pos{};
  pos.x = 0;
  pos.y = 0;
  pos.cx = kMdiWidth + 16;
  pos.cy = kMdiHeight + 16;
  pos.flags = SWP_NOZORDER;
  // As the hook places them: file row, group strip beside it.
  int rowTop = hook.Look(StripKind::File).flipped ? pos.y : pos.y + pos.cy - 16;
  int rowLeft = hook.Look(StripKind::Group).flipped ? pos.x : pos.x + 16;
  bool anyGroup = groups->GetGroupCount() > 0;
  placeholder->SetWindowPos(HWND_TOP, rowLeft, rowTop, pos.cx - 16, 16, anyGroup ? 0 : SWP_SHOWWINDOW);
  // Flags of 0 in the call above leave a visible window visible, so the placeholder must be hidden
  // explicitly once a group exists.
  if (anyGroup) placeholder->ShowWindow(SW_HIDE);
  groups->PositionFileStrips(pos);
  groups->SetWindowPos(HWND_TOP, hook.Look(StripKind::Group).flipped ? pos.x + pos.cx - 16 : pos.x,
                       hook.Look(StripKind::File).flipped ? pos.y + 16 : pos.y, 16, pos.cy - 16,
                       SWP_SHOWWINDOW);
}

CWindowRecord* Harness::Open(const std::string& caption) {
  HWND w = ::CreateWindowExA(0, kClass, caption.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
  windows_.push_back(w);
  CWindowRecord* record = link.AddRecord(w);
  record->SetCaption(caption);
  groups->Add(record);
  Layout();
  return record;
}

void Harness::Rename(CWindowRecord* record, const std::string& caption) {
  record->SetCaption(caption);
  groups->Modify(record);
}

void Harness::Close(CWindowRecord* record) {
  // The handle is copied first, because the record is not touched again after RemoveRecord.
  HWND w = record->m_hWnd;
  groups->Remove(record);
  link.RemoveRecord(w);
  std::erase(windows_, w);
  ::DestroyWindow(w);
  Layout();
}

void Harness::Activate(CWindowRecord* record) {
  groups->Select(record);
  groups->Modify(record);
}

std::vector<std::string> Harness::Texts(const CFolderTabCtrl& strip) {
  std::vector<std::string> texts;
  for (int i = 0; i < strip.GetTabCount(); ++i) texts.push_back(strip.GetTabText(i));
  return texts;
}

POINT TabCentre(const CFolderTabCtrl& strip, int index) {
  RECT r{};
  strip.GetTabRect(&r, index);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void HoverTab(CFolderTabCtrl& strip, int index) {
  POINT p = TabCentre(strip, index);
  strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
}

void Tick(CFolderTabCtrl& strip, int n) {
  for (int i = 0; i < n; ++i) strip.SendMessage(WM_TIMER, 1, 0);
}

BOOL TipShown(HWND tip) {
  return ::IsWindowVisible(tip);
}

}  // namespace strip_harness
