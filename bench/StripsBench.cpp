// The strips on the real path with many IDE windows: idehost's host started in-process, N
// files opened, activated, clicked, edited, saved under another extension, hovered,
// painted, closed one by one and all at once, once with the host alone and once with the
// add-in connected as the IDE connects it. Where the host has nothing of the strips the same
// messages go to the MDI client, and a tab click is the host activating the same window.
// The machine's speed drifts by a fifth within minutes under Wine, so the two sides are not
// two runs one after the other: one host does every operation in stretches, with the add-in
// connected for one stretch and disconnected for the next, in the order A B B A A B B A, so
// a drift falls on both sides alike. Opening and closing all N windows go A B B A as well.
// Each disconnection with the N windows open is a sample; so is each connection.
// The table shows median and 95th percentile per operation of both sides and their
// difference; opening and closing all windows show their totals and ratio too.
// Usage: strips_bench [-r repeats] [-g groups] [-o original|alpha|mru] [-c] [-k] [-s] [-p] [-q] [N ...]
// Defaults: N = 100 300 1000, one run each, 5 groups, the file strips in original order;
// -c times only the opening and the closing (the closes one by one and close all) and the
// disconnection, for a quicker look at them; -k only the connections and disconnections
// with the N windows open. -p checks that both sides' closes repainted the
// same windows (hooks in for each close, on both sides) and names the windows where not.
// -q is the quick look at the growth: one host opens the windows up to each N in turn
// (ascending), and at each N takes a few samples of every operation on both sides, each
// side's turn doing every operation (A B B A), with no host-alone bulk opening or closing;
// a table per N as it is reached, and at the end the added median and p95 of each
// operation by N. The connection is timed whole and in its parts: the add-in's own
// (OnConnection) and the frame's first layout beside the strips, against the host alone
// resizing its MDI client by the strips' size. -s adds connections that give every open
// document its kept state (place, pin, colour, "Keep Tab Colours" on) beside the plain ones.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/AddInCommands.h"
#include "addin/TSYAddIn.h"
#include "bench/BenchClock.h"
#include "dialogs/SplashWnd.h"
#include "filetabs/FileTab.h"
#include "filetabs/TabSettings.h"
#include "filetabs/TabStates.h"
#include "grouping/KindStore.h"
#include "grouptabs/GroupTab.h"
#include "host/AddInManager.h"
#include "host/IdeDocument.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/TextWindow.h"
#include "kit/ComPtr.h"
#include "kit/Handles.h"
#include "resources/MenuIds.h"
#include "tabstrip/FolderTabItem.h"
#include "tabstrip/StripMetrics.h"
#include "tabstrip/TabOptions.h"
#include "tabstrip/WindowListPopup.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace {

constexpr char kAddInName[] = "TSY.TSY.1";
constexpr int kPaints = 200;
constexpr int kLooks = 8;
constexpr int kRegroups = 6;
constexpr int kTabClicks = 200;
constexpr int kGroupClicks = 200;
constexpr int kSavesAs = 100;
constexpr int kTips = 50;
constexpr int kTipRounds = 2;
constexpr int kSingleCloses = 50;
constexpr int kDisconnections = 5;
// Stretches per side and operation; A B B A A B B A for four.
constexpr int kStretches = 4;
constexpr int kWindowLists = 40;
// -q: samples per side of each clicked, typed or painted operation at each N, and the rest.
constexpr int kQuickSamples = 20;
constexpr int kQuickOpens = 10;
constexpr int kQuickLooks = 4;
constexpr int kQuickRegroups = 3;
constexpr int kQuickSaves = 10;
constexpr int kQuickCloses = 6;
constexpr int kQuickDisconnections = 2;

// Where an MDI child lies: the child above it and its rectangle in the MDI client.
struct StackPlace {
  HWND above = nullptr;
  RECT rect{};
};

StackPlace PlaceOf(HWND child) {
  StackPlace place{::GetWindow(child, GW_HWNDPREV), {}};
  ::GetWindowRect(child, &place.rect);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&place.rect), 2);
  return place;
}

// Without redrawing: every window above its old depth that the child, opened on top, now
// no longer covers would repaint, hundreds of them. Only the child draws itself again.
void PutBack(HWND child, const StackPlace& place) {
  const RECT& r = place.rect;
  ::SetWindowPos(child, place.above ? place.above : HWND_TOP, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_NOACTIVATE | SWP_NOREDRAW);
  ::RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

struct Config {
  int groups = 5;
  int fileOrder = TO_ORIGINAL;
  bool closingOnly = false;
  bool closePaints = false;
  bool connectionsOnly = false;
  bool quick = false;
  bool markdown = false;    // the table as docs/performance.md keeps it
  bool keptStates = false;  // -s: every other connection gives the windows their kept states
  std::vector<std::string> extensions;
};
Config g_config;

// The first five groups are the usual ones; more get made-up extensions.
std::vector<std::string> Extensions(int groups) {
  const char* const common[] = {"cpp", "h", "rc", "idl", "txt"};
  std::vector<std::string> out;
  for (int g = 0; g < groups; ++g) {
    char made[16];
    std::snprintf(made, sizeof(made), "x%02d", g);
    out.push_back(g < 5 ? common[g] : made);
  }
  return out;
}

using bench::Now;

// What the IDE's message loop does between the user's actions: paints and posted messages.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// Pumps until no message has come for quietMs (a timer due meanwhile included); returns
// when the last one was done.
double PumpUntilQuiet(DWORD quietMs) {
  for (;;) {
    Pump();
    const double last = Now();
    if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, quietMs, QS_ALLINPUT) == WAIT_TIMEOUT) return last;
  }
}

// The current user's keys on a fresh key for the run, so stored options are the defaults.
class RegistrySandbox {
 public:
  RegistrySandbox() {
    char name[64];
    std::snprintf(name, sizeof(name), "Software\\TsyBenchSandbox\\%lu", ::GetCurrentProcessId());
    root_ = name;
    ::RegCreateKeyA(HKEY_CURRENT_USER, root_.c_str(), key_.put());
    ::RegOverridePredefKey(HKEY_CURRENT_USER, key_.get());
  }
  ~RegistrySandbox() {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    key_.reset();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, root_.c_str());
  }
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

 private:
  std::string root_;
  kit::unique_hkey key_;
};

class TempFiles {
 public:
  TempFiles() {
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    char name[MAX_PATH];
    std::snprintf(name, sizeof(name), "%stsy-bench-%lu", base, ::GetCurrentProcessId());
    folder_ = name;
    ::CreateDirectoryA(folder_.c_str(), nullptr);
  }
  ~TempFiles() {
    for (const auto& path : files_) ::DeleteFileA(path.c_str());
    for (const auto& path : extra_) ::DeleteFileA(path.c_str());
    ::RemoveDirectoryA(folder_.c_str());
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;
  // File i of the run, round the extensions; the numbers in the names are scrambled, so
  // in alphabetic order each new tab goes somewhere in the middle.
  const std::string& Path(int i) {
    while (static_cast<int>(files_.size()) <= i) {
      const int n = static_cast<int>(files_.size());
      files_.push_back(Name(n, n % g_config.groups));
      std::ofstream(files_.back(), std::ios::binary) << "// file " << n << "\r\n";
    }
    return files_[i];
  }
  // File i saved under the next group's extension (written by the host's Save As).
  std::string OtherGroupPath(int i) {
    std::string path = Name(i, (i + 1) % g_config.groups);
    if (std::find(extra_.begin(), extra_.end(), path) == extra_.end()) extra_.push_back(path);
    return path;
  }

 private:
  std::string Name(int n, int group) const {
    char name[64];
    std::snprintf(name, sizeof(name), "\\Source%05d-%d.%s", (n * 7919) % 10007, n,
                  g_config.extensions[group].c_str());
    return folder_ + name;
  }

  std::string folder_;
  std::vector<std::string> files_;
  std::vector<std::string> extra_;
};

enum Op {
  OPEN,
  ACTIVATE,
  CLICK,
  GROUP_CLICK,
  CAPTION,
  SAVE_AS,
  HOVER,
  BOX_HOVER,
  PIN,
  FILE_TIP,
  GROUP_TIP,
  PAINT,
  WHEEL,
  LOOK,
  REGROUP,
  CLOSE_ONE,
  BOX_CLICK,
  DISCONNECT,
  CONNECT,
  CONNECT_ADDIN,
  FIRST_LAYOUT,
  CONNECT_KEPT,
  LIST_OPEN_ALL,
  LIST_OPEN_STRIP,
  LIST_MOVE,
  LIST_KEY,
  LIST_CHOOSE,
  OPS
};

const char* const kOpNames[OPS] = {
    "open a file",
    "IDE activates a window",
    "click a file tab",
    "click a group tab",
    "caption change (edit marks it)",
    "Save As into another group",
    "mouse move over the file strip",
    "pointer onto another tab (its box shows)",
    "pin or unpin a file tab",
    "file tab tip (full path)",
    "group tab tip (its counts)",
    "paint the group + file strip",
    "wheel notch over the file strip",
    "docking or border change",
    "grouping mode change (all windows)",
    "close the active window",
    "click a close box (closes its window)",
    "disconnection (N windows open)",
    "connection (N open, not 1st time)",
    "  of it the add-in's OnConnection",
    "  the frame's first layout",
    "connection, kept states back (-s)",
    "Ctrl+Tab: the list of all windows opens",
    "the shown strip's list opens",
    "list: the choice moves one row",
    "list: a key typed filters",
    "list: Ctrl released activates the choice",
};

// The MDI children that a close repainted, by caption (a window opened again has another
// handle): a paint message retrieved from the queue or sent by an update, for any window
// inside the child.
class PaintRecorder {
 public:
  PaintRecorder()
      : queued_(::SetWindowsHookExA(WH_GETMESSAGE, Queued, nullptr, ::GetCurrentThreadId())),
        sent_(::SetWindowsHookExA(WH_CALLWNDPROC, Sent, nullptr, ::GetCurrentThreadId())) {
    painted_.clear();
  }
  ~PaintRecorder() {
    if (queued_) ::UnhookWindowsHookEx(queued_);
    if (sent_) ::UnhookWindowsHookEx(sent_);
  }
  PaintRecorder(const PaintRecorder&) = delete;
  PaintRecorder& operator=(const PaintRecorder&) = delete;

  std::vector<std::string> Painted() const {
    std::vector<std::string> names;
    for (HWND child : painted_) names.push_back(CaptionOf(child));
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  static std::string CaptionOf(HWND hwnd) {
    char text[MAX_PATH] = {};
    ::GetWindowTextA(hwnd, text, MAX_PATH);
    const char* slash = std::strrchr(text, '\\');
    return slash ? slash + 1 : text;
  }
  static void Note(HWND hwnd) {
    for (HWND h = hwnd; h; h = ::GetParent(h)) {
      const HWND parent = ::GetParent(h);
      char name[16] = {};
      if (parent && ::GetClassNameA(parent, name, sizeof(name)) && ::lstrcmpiA(name, "MDICLIENT") == 0) {
        if (std::find(painted_.begin(), painted_.end(), h) == painted_.end()) painted_.push_back(h);
        return;
      }
    }
  }
  static LRESULT CALLBACK Queued(int code, WPARAM wp, LPARAM lp) {
    const auto* msg = reinterpret_cast<const MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE && msg->message == WM_PAINT) Note(msg->hwnd);
    return ::CallNextHookEx(nullptr, code, wp, lp);
  }
  static LRESULT CALLBACK Sent(int code, WPARAM wp, LPARAM lp) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && call->message == WM_PAINT) Note(call->hwnd);
    return ::CallNextHookEx(nullptr, code, wp, lp);
  }

  static inline std::vector<HWND> painted_;
  HHOOK queued_, sent_;
};

// One side's timings: every operation's single times, and the bulk totals.
struct Run {
  std::vector<std::vector<double>> samples = std::vector<std::vector<double>>(OPS);
  std::vector<double> openAll;
  std::vector<double> closeAll;
  std::vector<std::vector<std::string>> closePaints;  // with -p: per close, what it repainted
};

class Pass {
 public:
  Pass(int count, TempFiles& files, Run& alone, Run& strips)
      : count_(count), files_(files), alone_(&alone), strips_(&strips) {}

  void Execute();
  // -q: grows through the counts (ascending), filling the runs of each.
  // reached(c) is called once counts[c] is done.
  void Grow(const std::vector<int>& counts, std::vector<Run>& alone, std::vector<Run>& strips,
            const std::function<void(size_t)>& reached);

 private:
  bool Connected() const { return addIn_.get() != nullptr; }
  Run& Current() const { return Connected() ? *strips_ : *alone_; }
  template <typename F>
  void Time(Op op, F body) {
    const double start = Now();
    body();
    Pump();
    Current().samples[op].push_back(Now() - start);
  }
  // Does `perSide` steps of an operation on each side, in stretches: stretch(from, to)
  // does steps [from, to) on the side connected when it is called.
  template <typename F>
  void Alternate(int perSide, F stretch) {
    const bool first = Connected();
    for (int k = 0; k < 2 * kStretches; ++k) {
      // X Y Y X X Y Y X: the k-th stretch is each side's (k / 2)-th.
      Use(((k + 1) / 2) % 2 == 0 ? first : !first);
      const int j = k / 2;
      stretch(j * perSide / kStretches, (j + 1) * perSide / kStretches);
    }
  }
  // Connects or disconnects the add-in, timing it when the N windows are open.
  void Use(bool withAddIn);
  bool AllOpen() const { return static_cast<int>(host_->Windows().size()) >= count_; }
  // A stride through the windows, so most activations change group as well as tab.
  int Stride(int i) const { return static_cast<int>((static_cast<long long>(i) * 7919) % count_); }
  int OwnStep(int i) const;

  // Does the k-th of the four turns A B B A of the side connected at k = 0.
  template <typename F>
  void Turns(F turn) {
    const bool first = Connected();
    for (int k = 0; k < 4; ++k) {
      Use(((k + 1) / 2) % 2 == 0 ? first : !first);
      turn(k);
    }
  }
  // -q at one count: the windows opened up to it, then every operation in turns.
  void QuickStep();

  void Start();
  // All windows closed and the host shut down.
  void Finish();
  void Connect(bool timed);
  void Disconnect();
  // The host alone's counterpart of the connection's first layout: its MDI client resized
  // by the strips' size, timed until the loop is idle, and laid out again.
  void ResizeLikeTheStrips();
  void OpenAll(bool timed);
  void OpenUpTo(int count, bool timed);
  void BulkOpenAndClose();
  void Activations(int from, int to);
  void Clicks(int from, int to);
  void GroupClicks(int from, int to);
  void CaptionChanges(int from, int to);
  void SavesAs(int from, int to, int saves);
  void MouseMoves();
  void Tips();
  void Paints(int from, int to);
  void Wheels(int from, int to);
  void Looks(int from, int to);
  void Regroups(int from, int to);
  // Closes the active window; as op BOX_CLICK by a click on its tab's close box.
  void SingleCloses(int from, int to, int closes, Op op = CLOSE_ONE);
  void CloseByBox(host::CIdeWindow* window);
  // The pointer from tab to tab of the visible file strip, and pins of its tabs.
  void BoxHovers(int from, int to);
  void Pins(int from, int to);
  // Both lists opened, moved in, typed into and chosen from; the host alone gets the same
  // keys in its active document and activates a window for the choice.
  void WindowLists(int from, int to);
  void CloseAll();
  void Disconnections();
  // The strip a message goes to, or the MDI client in the host-alone run.
  HWND Target(CFolderTabCtrl* strip) const { return strip ? strip->m_hWnd : host_->MDIClient(); }
  CFileTab* VisibleFileStrip() const;
  // Hovers point (x, y) of window and lets the tip timer tick until the tip is due.
  void HoverTip(HWND window, int x, int y) const;
  // The real pointer, as a user's: over the strip a click, hover or wheel turn goes to (in
  // the host alone over its toolbar's empty end), else at the screen's centre, over
  // the documents away from the strips (where the display starts it: under Wine every window
  // operation costs more with the pointer over the frame). The strips' message hook is
  // there only while it is over them.
  void PointAt(POINT screen) const;
  void RestPointer() const;
  POINT OverFileStrip() const;
  POINT OverGroupStrip() const;
  POINT OffTheDocuments() const;

  int count_;
  int fresh_ = 0;  // -q: the first window opened for this count (the earlier ones were used)
  TempFiles& files_;
  Run* alone_;
  Run* strips_;
  std::unique_ptr<host::CIdeHost> host_;
  kit::ComPtr<IDSAddIn> addIn_;
  CGroupTab* groups_ = nullptr;
  bool connectedBefore_ = false;
  bool keptNow_ = false;  // the registry holds a kept state for each open document
  // -s: a state for each open document (the newest CTabStates::kLimit stay), or none.
  void KeepStates(bool kept);
  std::vector<host::CIdeWindow*> windows_;
};

void Pass::Start() {
  ClearTabColorMemory();
  kit::unique_hkey key;
  const DWORD order = static_cast<DWORD>(g_config.fileOrder);
  if (::RegCreateKeyA(HKEY_CURRENT_USER, tabsettings::kFileTabKey, key.put()) == ERROR_SUCCESS)
    ::RegSetValueExA(key.get(), "Tab Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&order),
                     sizeof(order));
  host_ = std::make_unique<host::CIdeHost>();
  host::HostOptions options;
  options.loadPackages = false;
  options.loadAddIns = false;
  options.frameRect = RECT{0, 0, 1200, 800};
  if (!host_->Start(options)) {
    std::fprintf(stderr, "the host does not start\n");
    std::exit(1);
  }
  RestPointer();
}

void Pass::PointAt(POINT screen) const {
  ::SetCursorPos(screen.x, screen.y);
  Pump();
}

void Pass::RestPointer() const {
  PointAt(POINT{::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2});
}

// The host alone's counterpart of a strip: its toolbar's empty end, as still a part of the
// frame as a strip is. Over the documents (where the strip's place would be) every window
// operation of the activation would cost the host more than it costs beside the strips.
POINT Pass::OffTheDocuments() const {
  RECT r{};
  ::GetWindowRect(host_->Toolbar(), &r);
  return POINT{r.right - 8, (r.top + r.bottom) / 2};
}

POINT Pass::OverFileStrip() const {
  RECT r{};
  if (CFileTab* strip = VisibleFileStrip()) {
    ::GetWindowRect(strip->m_hWnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  return OffTheDocuments();
}

POINT Pass::OverGroupStrip() const {
  RECT r{};
  if (groups_) {
    ::GetWindowRect(groups_->m_hWnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  return OffTheDocuments();
}

// The first connection is the add-in's first time; the later ones are the IDE loading it
// again, as at each later start: the first time also nudges the frame to lay out, which
// with N windows open is two real frame resizes, seconds of the host's own repainting.
// The frame lays out once instead, as a docking change makes it, and the IDE tells of its
// active window, as it does when the user next activates one.
void Pass::Connect(bool timed) {
  addIn_ = kit::ComPtr<IDSAddIn>(static_cast<IDSAddIn*>(new CTSYAddIn()));
  const BOOL firstTime = !connectedBefore_;
  connectedBefore_ = true;
  const double start = Now();
  if (!host_->AddIns().Connect(addIn_.get(), kAddInName, firstTime)) {
    std::fprintf(stderr, "the add-in does not connect\n");
    std::exit(1);
  }
  if (timed && !firstTime && !keptNow_) strips_->samples[CONNECT_ADDIN].push_back(Now() - start);
  if (HWND splash = CTSYAddIn::Splash().m_hWnd) ::DestroyWindow(splash);
  groups_ = TheMDIClientHook().m_pGroupTab.get();
  if (firstTime) return;
  const double layout = Now();
  RelayoutMainFrame();
  const double laidOut = PumpUntilQuiet(50);
  if (timed && !keptNow_) strips_->samples[FIRST_LAYOUT].push_back(laidOut - layout);
  if (host::CIdeWindow* active = host_->ActiveWindow()) host_->FireWindowActivate(active);
}

void Pass::ResizeLikeTheStrips() {
  const HWND client = host_->MDIClient();
  RECT r{};
  ::GetWindowRect(client, &r);
  ::MapWindowPoints(nullptr, ::GetParent(client), reinterpret_cast<POINT*>(&r), 2);
  const int strip = stripmetrics::Thickness();
  const double start = Now();
  ::SetWindowPos(client, nullptr, r.left + strip, r.top, r.right - r.left - strip, r.bottom - r.top - strip,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  const double done = PumpUntilQuiet(50);
  alone_->samples[FIRST_LAYOUT].push_back(done - start);
  RelayoutMainFrame();
  PumpUntilQuiet(50);
}

// Not the last time, as when the IDE shuts down: the last time would close every window.
// The MDI client is then left beside the strips' empty places until the frame lays out
// again, which the host alone's side gets at once, untimed.
void Pass::Disconnect() {
  host_->AddIns().Unload(kAddInName, FALSE);
  groups_ = nullptr;
}

void Pass::Use(bool withAddIn) {
  if (withAddIn == Connected()) return;
  const bool timed = AllOpen();
  const double start = Now();
  if (withAddIn) {
    Connect(timed);
    // What the add-in leaves for the idle loop after its windows have painted is its part.
    const double done = PumpUntilQuiet(50);
    if (timed) strips_->samples[keptNow_ ? CONNECT_KEPT : CONNECT].push_back(done - start);
  } else {
    Disconnect();
    Pump();
    if (timed) strips_->samples[DISCONNECT].push_back(Now() - start);
    addIn_.reset();
    RelayoutMainFrame();
    Pump();
    if (timed) ResizeLikeTheStrips();
  }
  RestPointer();
}

void Pass::OpenUpTo(int count, bool timed) {
  while (static_cast<int>(windows_.size()) < count) {
    const int i = static_cast<int>(windows_.size());
    host::CIdeWindow* opened = nullptr;
    if (timed)
      Time(OPEN, [&] { opened = host_->OpenFile(files_.Path(i)); });
    else
      opened = host_->OpenFile(files_.Path(i));
    Pump();
    if (!opened) {
      std::fprintf(stderr, "file %d does not open\n", i);
      std::exit(1);
    }
    windows_.push_back(opened);
    if ((i + 1) % 1000 == 0) std::fprintf(stderr, "%d windows open\n", i + 1);
  }
}

void Pass::OpenAll(bool timed) {
  windows_.clear();
  const double start = Now();
  for (int i = 0; i < count_; ++i) {
    const auto open = [&] { windows_.push_back(host_->OpenFile(files_.Path(i))); };
    if (timed) {
      Time(OPEN, open);
    } else {
      open();
      Pump();
    }
  }
  if (timed) Current().openAll.push_back(Now() - start);
  if (std::find(windows_.begin(), windows_.end(), nullptr) != windows_.end()) {
    std::fprintf(stderr, "a file does not open\n");
    std::exit(1);
  }
}

// A B B A: all N windows opened and closed again on each side in turn.
void Pass::BulkOpenAndClose() {
  for (int k = 0; k < 4; ++k) {
    Use(k == 1 || k == 2);
    OpenAll(true);
    CloseAll();
  }
}

// The sides take turns over the same steps, so each side goes to windows of its own: a
// window the other side just went to would be its group's current tab already, and a
// click on it, or the strips' part of activating it, would do nothing.
int Pass::OwnStep(int i) const {
  return 2 * i + (Connected() ? 1 : 0);
}

void Pass::Activations(int from, int to) {
  for (int i = from; i < to; ++i) Time(ACTIVATE, [&] { host_->Activate(windows_[Stride(OwnStep(i))]); });
}

void Pass::Clicks(int from, int to) {
  PointAt(OverFileStrip());
  for (int i = from; i < to; ++i) {
    host::CIdeWindow* target = windows_[Stride(OwnStep(i) + 2)];
    CFileTab* strip = groups_ ? groups_->GetFileStrip(groups_->GetWindowGroup(target->m_hWnd)) : nullptr;
    Time(CLICK, [&] {
      if (strip)
        strip->ClickTab(strip->FindTab(target->m_hWnd));
      else
        host_->Activate(target);
    });
  }
  RestPointer();
}

// Each click goes to another group than the current one; the host alone activates a
// window of the stride instead, as the click ends in the IDE's activation.
void Pass::GroupClicks(int from, int to) {
  PointAt(OverGroupStrip());
  for (int i = from; i < to; ++i) {
    Time(GROUP_CLICK, [&] {
      if (groups_) {
        const int n = groups_->GetTabCount();
        groups_->ClickTab((groups_->GetCurTab() + 1 + i % std::max(1, n - 1)) % n);
      } else {
        host_->Activate(windows_[Stride(i + 3)]);
      }
    });
  }
  RestPointer();
}

// A document already edited keeps its caption: each side edits its own half.
void Pass::CaptionChanges(int from, int to) {
  for (int i = from; i < to; ++i) {
    const HWND edit = static_cast<host::CTextWindow*>(windows_[fresh_ + OwnStep(i)])->Edit();
    Time(CAPTION, [&] { ::SendMessageA(edit, WM_CHAR, 'x', 1); });
  }
}

// Each side saves its own documents, every other one of `saves` * 2 spread over the N:
// a document saved again would go into the group it is already in.
void Pass::SavesAs(int from, int to, int saves) {
  for (int i = from; i < to; ++i) {
    const int index = fresh_ + OwnStep(i) * (count_ - fresh_) / (2 * saves);
    host::CIdeDocument* doc = windows_[index]->Document();
    const std::string path = files_.OtherGroupPath(index);
    Time(SAVE_AS, [&] { host_->SaveDocumentAs(doc, path); });
  }
}

CFileTab* Pass::VisibleFileStrip() const {
  if (!groups_) return nullptr;
  for (const auto& [key, strip] : groups_->GetGroups())
    if (strip->IsWindowVisible()) return strip.get();
  return nullptr;
}

void Pass::MouseMoves() {
  CFileTab* strip = VisibleFileStrip();
  const HWND target = Target(strip);
  RECT client{};
  ::GetClientRect(target, &client);
  PointAt(OverFileStrip());
  for (int x = 0; x < client.right && x < 1200; x += 2)
    Time(HOVER, [&] { ::SendMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(x, 8)); });
  RestPointer();
}

void Pass::HoverTip(HWND window, int x, int y) const {
  ::SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  for (int tick = 0; tick <= tabtips::kDelayTicks; ++tick)
    ::SendMessageA(window, WM_TIMER, CTabHoverTip::kTimerId, 0);
  ::SendMessageA(window, WM_MOUSELEAVE, 0, 0);
}

// A tip for several tabs of the visible file strip and for every group (the biggest
// groups are the slow ones); the host alone gets the same messages at its MDI client. Only
// tabs in the strip's view are hovered: the middle of a tab scrolled out of view is on no
// tab, and no tip would show.
void Pass::Tips() {
  auto hoverTabs = [&](Op op, CFolderTabCtrl* strip, int tabs) {
    RECT client{0, 0, 16, 16};
    if (strip) ::GetClientRect(strip->m_hWnd, &client);
    for (int i = 0, hovered = 0; hovered < tabs && (!strip || i < strip->GetTabCount()); ++i) {
      RECT r{0, 0, 16, 16};
      if (strip && !strip->GetTabRect(&r, i)) continue;
      const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      if (!::PtInRect(&client, middle)) continue;
      ++hovered;
      Time(op, [&] { HoverTip(Target(strip), middle.x, middle.y); });
    }
  };
  CFileTab* strip = VisibleFileStrip();
  PointAt(OverFileStrip());
  hoverTabs(FILE_TIP, strip, std::min(kTips, strip ? strip->GetTabCount() : count_ / g_config.groups));
  PointAt(OverGroupStrip());
  hoverTabs(GROUP_TIP, groups_, std::min(kTips, groups_ ? groups_->GetTabCount() : g_config.groups));
  RestPointer();
}

void Pass::Paints(int from, int to) {
  CFileTab* strip = VisibleFileStrip();
  const HWND client = host_->MDIClient();
  for (int i = from; i < to; ++i) {
    Time(PAINT, [&] {
      if (!groups_ || !strip) {
        // The host alone repaints the part of the MDI client the strips would cover.
        RECT r = {0, 0, 16, 800};
        ::InvalidateRect(client, &r, TRUE);
        r = RECT{0, 0, 1200, 16};
        ::InvalidateRect(client, &r, TRUE);
        ::UpdateWindow(client);
        return;
      }
      for (HWND w : {groups_->m_hWnd, strip->m_hWnd}) {
        ::InvalidateRect(w, nullptr, TRUE);
        ::UpdateWindow(w);
      }
    });
  }
}

// Wheel turns reach the focus window and the strips' message hook hands them on: posted
// to the focus window with a point over the file strip, one notch on, then one back.
void Pass::Wheels(int from, int to) {
  CFileTab* strip = VisibleFileStrip();
  const HWND target = Target(strip);
  RECT r{};
  ::GetWindowRect(target, &r);
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PointAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  for (int i = from; i < to; ++i) {
    const HWND focus = ::GetFocus() ? ::GetFocus() : host_->MDIClient();
    Time(WHEEL, [&] {
      ::PostMessageA(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, i % 2 ? WHEEL_DELTA : -WHEEL_DELTA), at);
    });
  }
  RestPointer();
}

// Every file strip and the placeholder (or the group strip) take the other side or border
// in place, and the frame lays out again; the host alone lays its frame out.
void Pass::Looks(int from, int to) {
  const UINT fileIds[] = {ID_FILE_DOCK_TOP, ID_FILE_DOCK_BOTTOM, ID_FILE_BORDER, ID_FILE_NO_BORDER};
  const UINT groupIds[] = {ID_GROUP_DOCK_RIGHT, ID_GROUP_DOCK_LEFT, ID_GROUP_BORDER, ID_GROUP_NO_BORDER};
  for (int i = from; i < to; ++i) {
    CFileTab* strip = VisibleFileStrip();
    Time(LOOK, [&] {
      if (!groups_ || !strip) {
        RelayoutMainFrame();
        return;
      }
      if (i % 2)
        ::SendMessageA(groups_->m_hWnd, WM_COMMAND, groupIds[i / 2 % 4], 0);
      else
        ::SendMessageA(strip->m_hWnd, WM_COMMAND, fileIds[i / 2 % 4], 0);
    });
  }
}

// Every open window filed again by the next grouping mode (by extension, by file kind, by
// folder, round); the host alone has nothing of the kind to do.
void Pass::Regroups(int from, int to) {
  for (int i = from; i < to; ++i) {
    Time(REGROUP, [&] {
      if (groups_) ::SendMessageA(groups_->m_hWnd, CGroupTab::kRegroup, static_cast<WPARAM>((i + 1) % 3), 0);
    });
  }
}

// Closing the active window, as the IDE's close command does. What a close costs is mostly
// the windows under it that the host repaints (~20 ms each), so both sides close the same
// windows in the same stack: the window closed is opened again (untimed) in its old place
// and depth, and the window active before it is active again. Opened again where the MDI
// client puts it, it would lie elsewhere on each side (beside the strips the MDI client is
// smaller) and the two sides' closes would uncover different windows.
void Pass::SingleCloses(int from, int to, int closes, Op op) {
  for (int i = from; i < to; ++i) {
    const int index = i * count_ / closes;
    host::CIdeWindow* before = host_->ActiveWindow();
    if (before == windows_[index]) before = nullptr;
    const StackPlace place = PlaceOf(windows_[index]->m_hWnd);
    host_->Activate(windows_[index]);
    Pump();
    std::optional<PaintRecorder> recorder;
    if (g_config.closePaints) recorder.emplace();
    Time(op, [&] {
      if (op == BOX_CLICK && groups_)
        CloseByBox(windows_[index]);
      else
        host_->CloseWindow(windows_[index], 2);
    });
    if (recorder) Current().closePaints.push_back(recorder->Painted());
    windows_[index] = host_->OpenFile(files_.Path(index));
    Pump();
    PutBack(windows_[index]->m_hWnd, place);
    if (before) host_->Activate(before);
    Pump();
  }
}

// The active window's tab is its strip's current tab, which shows its box.
void Pass::CloseByBox(host::CIdeWindow* window) {
  CFileTab* strip = groups_->GetFileStrip(groups_->GetWindowGroup(window->m_hWnd));
  RECT box{};
  if (!strip || !strip->GetCloseBoxRect(strip->FindTab(window->m_hWnd), &box)) {
    std::fprintf(stderr, "no close box on the active window's tab\n");
    host_->CloseWindow(window, 2);
    return;
  }
  const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  ::SendMessageA(strip->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageA(strip->m_hWnd, WM_LBUTTONUP, 0, at);
}

// Each move lands on another tab in view, whose box shows (and the last one's hides); the
// host alone gets the same moves at its MDI client.
void Pass::BoxHovers(int from, int to) {
  CFileTab* strip = VisibleFileStrip();
  const HWND target = Target(strip);
  RECT client{};
  ::GetClientRect(target, &client);
  std::vector<POINT> middles;
  for (int i = 0; strip && i < strip->GetTabCount(); ++i) {
    RECT r{};
    strip->GetTabRect(&r, i);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (::PtInRect(&client, middle)) middles.push_back(middle);
  }
  if (middles.size() < 2) middles = {POINT{20, 8}, POINT{60, 8}};
  PointAt(OverFileStrip());
  for (int i = from; i < to; ++i) {
    const POINT pt = middles[static_cast<size_t>(i) % middles.size()];
    Time(BOX_HOVER, [&] { ::SendMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y)); });
  }
  ::SendMessageA(target, WM_MOUSELEAVE, 0, 0);
  RestPointer();
}

// A tab pinned moves to the strip's start and unpinned goes back: each step one of the two.
void Pass::Pins(int from, int to) {
  CFileTab* strip = VisibleFileStrip();
  for (int i = from; i < to; ++i) {
    Time(PIN, [&] {
      if (!strip || strip->GetTabCount() < 2) return;
      if (strip->GetPinnedCount() > 0)
        strip->PinTab(0, FALSE);
      else
        strip->PinTab(1 + i % (strip->GetTabCount() - 1), TRUE);
    });
  }
}

void Pass::CloseAll() {
  const double start = Now();
  host_->CloseAllWindows(2);
  Pump();
  Current().closeAll.push_back(Now() - start);
  if (!host_->Windows().empty()) std::fprintf(stderr, "windows left open after closing all\n");
}

// A few more disconnections with the N windows open, whatever the operations made. With
// -s the connections go in turns A B B A with and without the kept states in the registry,
// which the connection reads and gives back to the tabs.
void Pass::Disconnections() {
  const int rounds = g_config.keptStates ? 2 * kDisconnections : kDisconnections;
  for (int i = 0; i < rounds; ++i) {
    if (g_config.keptStates) KeepStates(i % 4 == 0 || i % 4 == 3);
    Use(true);
    Use(false);
  }
  if (g_config.keptStates) KeepStates(false);
}

// Each document its place in its group's strip, one in twenty pinned, and a colour.
void Pass::KeepStates(bool kept) {
  keptNow_ = kept;
  ::RegDeleteTreeA(HKEY_CURRENT_USER, CTabStates::kKey);
  if (!kept) return;
  CTabStates states;
  int i = 0;
  for (host::CIdeWindow* window : host_->Windows()) {
    const host::CIdeDocument* doc = window->Document();
    if (!doc) continue;
    const int place = i++ / g_config.groups;
    states.Keep(doc->Path(), CTabStates::State{place, place % 20 == 0, RGB(place % 256, 0, 128)});
  }
}

BOOL CALLBACK CountChild(HWND, LPARAM lp) {
  ++*reinterpret_cast<int*>(lp);
  return TRUE;
}

// A top-level window and all its descendants (EnumChildWindows goes down the whole tree).
BOOL CALLBACK CountWindow(HWND hwnd, LPARAM lp) {
  ++*reinterpret_cast<int*>(lp);
  ::EnumChildWindows(hwnd, CountChild, lp);
  return TRUE;
}

// The process's GDI objects and the thread's windows, probed by handle: Wine's
// GetGuiResources answers 0.
std::pair<int, int> GuiObjects() {
  int gdi = 0, windows = 0;
  for (UINT_PTR low = 1; low < 0x10000; ++low) gdi += ::GetObjectType(reinterpret_cast<HGDIOBJ>(low)) != 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
  return {gdi, windows};
}

void Pass::WindowLists(int from, int to) {
  if (groups_ && from == 0) {
    // What a list of every window holds: no window or GDI object per row.
    const auto before = GuiObjects();
    addincmd::OpenSwitcher(false);
    Pump();
    const auto open = GuiObjects();
    const size_t rows = CWindowListPopup::Current() ? CWindowListPopup::Current()->Shown().size() : 0;
    CWindowListPopup::CloseAny();
    Pump();
    std::printf("window list of %zu rows: GDI objects %d -> %d, windows %d -> %d\n", rows, before.first,
                open.first, before.second, open.second);
  }
  for (int i = from; i < to; ++i) {
    host::CIdeWindow* active = host_->ActiveWindow();
    const HWND document = active ? active->m_hWnd : host_->MDIClient();
    auto field = [] {
      CWindowListPopup* list = CWindowListPopup::Current();
      return list ? ::FindWindowExA(list->m_hWnd, nullptr, "EDIT", nullptr) : nullptr;
    };
    // The key goes to the list's search field, or to the document without the strips.
    auto key = [&](UINT msg, WPARAM wp) { ::SendMessageA(groups_ ? field() : document, msg, wp, 0); };
    Time(LIST_OPEN_ALL, [&] {
      if (groups_)
        addincmd::OpenSwitcher(false);
      else
        key(WM_KEYDOWN, VK_RIGHT);
    });
    for (int k = 0; k < 3; ++k) Time(LIST_MOVE, [&] { key(WM_KEYDOWN, groups_ ? VK_TAB : VK_RIGHT); });
    const char typed[] = {'s', '0', '1'};
    for (char c : typed) Time(LIST_KEY, [&] { key(groups_ ? WM_CHAR : WM_KEYDOWN, groups_ ? c : VK_RIGHT); });
    Time(LIST_CHOOSE, [&] {
      if (groups_)
        key(WM_KEYUP, VK_CONTROL);
      else
        host_->Activate(windows_[Stride(OwnStep(i) + 5)]);
    });
    Time(LIST_OPEN_STRIP, [&] {
      if (groups_)
        addincmd::TabList();
      else
        key(WM_KEYDOWN, VK_RIGHT);
    });
    CWindowListPopup::CloseAny();
    Pump();
  }
}

void Pass::Execute() {
  Start();
  if (g_config.connectionsOnly) {
    Use(true);
    OpenAll(false);
    Disconnections();
    Finish();
    return;
  }
  BulkOpenAndClose();
  // Opened beside the strips, in the smaller MDI client, the windows fit in both sides' MDI
  // clients. Opened by the host alone they would reach past the edges of the MDI client
  // beside the strips and give it scroll bars, which only the strips' side would then redraw.
  Use(true);
  OpenAll(false);
  if (!g_config.closingOnly) {
    Alternate(count_, [&](int from, int to) { Activations(from, to); });
    Alternate(std::min(count_, kTabClicks), [&](int from, int to) { Clicks(from, to); });
    if (g_config.groups > 1)
      Alternate(std::min(count_, kGroupClicks), [&](int from, int to) { GroupClicks(from, to); });
    Alternate(count_ / 2, [&](int from, int to) { CaptionChanges(from, to); });
    Alternate(kStretches, [&](int from, int to) {
      for (int i = from; i < to; ++i) MouseMoves();
    });
    Alternate(kStretches * kTipRounds, [&](int from, int to) {
      for (int i = from; i < to; ++i) Tips();
    });
    Alternate(kPaints, [&](int from, int to) { BoxHovers(from, to); });
    Alternate(kPaints, [&](int from, int to) { Pins(from, to); });
    Alternate(kPaints, [&](int from, int to) { Paints(from, to); });
    Alternate(kPaints, [&](int from, int to) { Wheels(from, to); });
    Alternate(2 * kLooks, [&](int from, int to) { Looks(from, to); });
    Alternate(kRegroups, [&](int from, int to) { Regroups(from, to); });
    Alternate(kWindowLists, [&](int from, int to) { WindowLists(from, to); });
    const int saves = std::min(count_ / 2, kSavesAs);
    Alternate(saves, [&](int from, int to) { SavesAs(from, to, saves); });
  }
  const int closes = std::min(count_ / 10, kSingleCloses);
  if (closes > 0) Alternate(closes, [&](int from, int to) { SingleCloses(from, to, closes); });
  if (closes > 0 && !g_config.closingOnly)
    Alternate(closes, [&](int from, int to) { SingleCloses(from, to, closes, BOX_CLICK); });
  Disconnections();
  Finish();
}

void Pass::Finish() {
  host_->CloseAllWindows(2);
  Pump();
  host_->Shutdown(FALSE);
  host_.reset();
  Pump();
}

void Pass::QuickStep() {
  // The last windows before the count are opened timed, a few in each side's turns.
  OpenUpTo(count_ - 4 * kQuickOpens, false);
  Turns([&](int) { OpenUpTo(std::min(count_, static_cast<int>(windows_.size()) + kQuickOpens), true); });
  OpenUpTo(count_, false);
  Turns([&](int k) {
    const int turn = k / 2;  // each side's first or second turn
    auto range = [&](int perSide, auto step) { step(turn * perSide / 2, (turn + 1) * perSide / 2); };
    range(std::min(count_, kQuickSamples), [&](int from, int to) { Activations(from, to); });
    // Clicks go to other windows than the activations just made current in their strips.
    const int clicked = 2 * kQuickSamples;
    range(std::min(count_, kQuickSamples), [&](int from, int to) { Clicks(clicked + from, clicked + to); });
    if (g_config.groups > 1)
      range(std::min(count_, kQuickSamples), [&](int from, int to) { GroupClicks(from, to); });
    range(std::min((count_ - fresh_) / 4, kQuickSamples),
          [&](int from, int to) { CaptionChanges(from, to); });
    MouseMoves();
    Tips();
    range(kQuickSamples, [&](int from, int to) { BoxHovers(from, to); });
    range(kQuickSamples, [&](int from, int to) { Pins(from, to); });
    range(kQuickSamples, [&](int from, int to) { Paints(from, to); });
    range(kQuickSamples, [&](int from, int to) { Wheels(from, to); });
    range(kQuickLooks, [&](int from, int to) { Looks(from, to); });
    range(kQuickRegroups, [&](int from, int to) { Regroups(from, to); });
    range(kQuickSamples, [&](int from, int to) { WindowLists(from, to); });
    const int saves = std::min((count_ - fresh_) / 4, kQuickSaves);
    if (saves > 0) range(saves, [&](int from, int to) { SavesAs(from, to, saves); });
    const int closes = std::min(count_ / 10, kQuickCloses);
    if (closes > 0) range(closes, [&](int from, int to) { SingleCloses(from, to, closes); });
    if (closes > 0) range(closes, [&](int from, int to) { SingleCloses(from, to, closes, BOX_CLICK); });
  });
  for (int i = 0; i < kQuickDisconnections; ++i) {
    Use(!Connected());
    Use(!Connected());
  }
}

void Pass::Grow(const std::vector<int>& counts, std::vector<Run>& alone, std::vector<Run>& strips,
                const std::function<void(size_t)>& reached) {
  Start();
  Use(true);
  windows_.clear();
  for (size_t c = 0; c < counts.size(); ++c) {
    alone_ = &alone[c];
    strips_ = &strips[c];
    fresh_ = static_cast<int>(windows_.size());
    count_ = counts[c];
    QuickStep();
    reached(c);
  }
  Finish();
}

// The value below which the given share of the samples lies (nearest rank).
double Percentile(std::vector<double> v, double share) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t rank = static_cast<size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(rank, v.size() - 1)];
}

// The repeats' runs merged: all single times together, the bulk totals by their median.
struct Merged {
  std::vector<std::vector<double>> samples = std::vector<std::vector<double>>(OPS);
  std::vector<double> openAll, closeAll;
  std::vector<std::vector<std::string>> closePaints;

  void Add(const Run& run) {
    closePaints.insert(closePaints.end(), run.closePaints.begin(), run.closePaints.end());
    for (int op = 0; op < OPS; ++op)
      samples[op].insert(samples[op].end(), run.samples[op].begin(), run.samples[op].end());
    openAll.insert(openAll.end(), run.openAll.begin(), run.openAll.end());
    closeAll.insert(closeAll.end(), run.closeAll.begin(), run.closeAll.end());
  }
};

// Names what one side's close repainted and the other's did not, for each such pair.
void PrintClosePaints(const std::vector<std::vector<std::string>>& alone,
                      const std::vector<std::vector<std::string>>& strips) {
  const size_t pairs = std::min(alone.size(), strips.size());
  if (pairs == 0) return;
  auto onlyIn = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> only;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    std::string text;
    for (const std::string& name : only) text += " " + name;
    return text.empty() ? std::string(" -") : text;
  };
  size_t differing = 0;
  for (size_t i = 0; i < pairs; ++i) {
    if (alone[i] == strips[i]) continue;
    ++differing;
    std::printf("    close %zu repainted, host alone only:%s; +strips only:%s\n", i,
                onlyIn(alone[i], strips[i]).c_str(), onlyIn(strips[i], alone[i]).c_str());
  }
  std::printf("  closes repainting other windows on the two sides: %zu of %zu\n", differing, pairs);
}

const char* const kOrderNames[] = {"original", "alphabetic", "MRU right-most"};

// One round's table for docs/performance.md: each operation's median and 95th percentile
// with the host alone, with the strips, and what the strips add.
void PrintMarkdown(int count, int repeats, const Merged& alone, const Merged& strips) {
  std::printf(
      "\n| %d windows, %d groups, %s order, -r %d (ms) | samples | host median | host p95 | "
      "+strips median | +strips p95 | added median | added p95 |\n",
      count, g_config.groups, kOrderNames[g_config.fileOrder], repeats);
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
  for (int op = 0; op < OPS; ++op) {
    const auto& s = strips.samples[op];
    if (s.empty()) continue;
    const double med = Percentile(s, 0.5), p95 = Percentile(s, 0.95);
    const auto& a = alone.samples[op];
    if (a.empty()) {
      std::printf("| %s | %zu | - | - | %.1f | %.1f | %.1f | %.1f |\n", kOpNames[op], s.size(), med, p95, med,
                  p95);
      continue;
    }
    const double hostMed = Percentile(a, 0.5), hostP95 = Percentile(a, 0.95);
    std::printf("| %s | %zu | %.1f | %.1f | %.1f | %.1f | %+.1f | %+.1f |\n", kOpNames[op], s.size(), hostMed,
                hostP95, med, p95, med - hostMed, p95 - hostP95);
  }
  auto bulk = [](const char* what, const std::vector<double>& host, const std::vector<double>& withStrips) {
    const double h = Percentile(host, 0.5), s = Percentile(withStrips, 0.5);
    std::printf("| %s (ratio %.2fx) | %zu | %.0f | | %.0f | | %+.0f | |\n", what, h > 0 ? s / h : 0.0,
                withStrips.size(), h, s, s - h);
  };
  bulk("open all windows", alone.openAll, strips.openAll);
  bulk("close all windows", alone.closeAll, strips.closeAll);
  std::fflush(stdout);
}

void PrintTable(int count, const Merged& alone, const Merged& strips) {
  const char* const* orders = kOrderNames;
  std::printf("\n%d windows in %d groups, file strips in %s order (ms; median and 95th percentile)\n", count,
              g_config.groups, orders[g_config.fileOrder]);
  std::printf("%-32s %5s %9s %9s %9s %9s %9s %9s\n", "operation", "ops", "host med", "host p95", "+strips",
              "p95", "added", "added p95");
  for (int op = 0; op < OPS; ++op) {
    const auto& s = strips.samples[op];
    if (s.empty()) continue;
    const double med = Percentile(s, 0.5), p95 = Percentile(s, 0.95);
    const auto& a = alone.samples[op];
    if (a.empty()) {
      std::printf("%-32s %5zu %9s %9s %9.3f %9.3f %9.3f %9.3f\n", kOpNames[op], s.size(), "-", "-", med, p95,
                  med, p95);
      continue;
    }
    const double hostMed = Percentile(a, 0.5), hostP95 = Percentile(a, 0.95);
    std::printf("%-32s %5zu %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n", kOpNames[op], s.size(), hostMed, hostP95,
                med, p95, med - hostMed, p95 - hostP95);
  }
  // Both sides close the same windows in the same stack in the same order: close by close,
  // the difference leaves out how many windows each close uncovers (about 20 ms each).
  const auto& aloneCloses = alone.samples[CLOSE_ONE];
  const auto& stripsCloses = strips.samples[CLOSE_ONE];
  std::vector<double> closeDiffs;
  for (size_t i = 0; i < std::min(aloneCloses.size(), stripsCloses.size()); ++i)
    closeDiffs.push_back(stripsCloses[i] - aloneCloses[i]);
  if (!closeDiffs.empty())
    std::printf("%-32s %5zu %9s %9s %9s %9s %9.3f %9.3f\n", "  the same close on each side",
                closeDiffs.size(), "", "", "", "", Percentile(closeDiffs, 0.5), Percentile(closeDiffs, 0.95));
  PrintClosePaints(alone.closePaints, strips.closePaints);
  auto bulk = [count](const char* what, const std::vector<double>& host,
                      const std::vector<double>& withStrips) {
    const double h = Percentile(host, 0.5), s = Percentile(withStrips, 0.5);
    std::printf("%-32s host %9.0f ms, +strips %9.0f ms, ratio %5.2f, added %8.3f ms a window\n", what, h, s,
                h > 0 ? s / h : 0.0, (s - h) / count);
  };
  if (!alone.openAll.empty()) bulk("open all windows", alone.openAll, strips.openAll);
  if (!alone.closeAll.empty()) bulk("close all windows", alone.closeAll, strips.closeAll);
  std::fflush(stdout);
}

// -q: what the strips add to each operation (median / p95) by the number of windows, and
// what they take alone where the host has no counterpart.
void PrintGrowth(const std::vector<int>& counts, const std::vector<Run>& alone,
                 const std::vector<Run>& strips) {
  std::printf(
      "\ngrowth: what the strips add, median / p95 (ms); connection rows: the strips' side alone\n%-36s",
      "operation");
  for (int count : counts) std::printf(" %15d", count);
  std::printf("\n");
  for (int op = 0; op < OPS; ++op) {
    std::printf("%-36s", kOpNames[op]);
    for (size_t c = 0; c < counts.size(); ++c) {
      const auto& s = strips[c].samples[op];
      const auto& a = alone[c].samples[op];
      char cell[32] = "-";
      if (!s.empty() && !a.empty())
        std::snprintf(cell, sizeof(cell), "%+.1f / %+.1f", Percentile(s, 0.5) - Percentile(a, 0.5),
                      Percentile(s, 0.95) - Percentile(a, 0.95));
      else if (!s.empty())
        std::snprintf(cell, sizeof(cell), "%.1f / %.1f", Percentile(s, 0.5), Percentile(s, 0.95));
      std::printf(" %15s", cell);
    }
    std::printf("\n");
  }
  std::printf("%-36s", "first layout: strips vs MDI resize");
  for (size_t c = 0; c < counts.size(); ++c) {
    char cell[32];
    std::snprintf(cell, sizeof(cell), "%.0f vs %.0f", Percentile(strips[c].samples[FIRST_LAYOUT], 0.5),
                  Percentile(alone[c].samples[FIRST_LAYOUT], 0.5));
    std::printf(" %15s", cell);
  }
  std::printf("\n");
  std::fflush(stdout);
}

void PrintRun(int count, int repeats, const Merged& alone, const Merged& strips) {
  if (g_config.markdown)
    PrintMarkdown(count, repeats, alone, strips);
  else
    PrintTable(count, alone, strips);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  int repeats = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-r" && i + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "-g" && i + 1 < argc) {
      g_config.groups = std::clamp(std::atoi(argv[++i]), 1, 500);
    } else if (arg == "-o" && i + 1 < argc) {
      const std::string order = argv[++i];
      g_config.fileOrder = order == "alpha" ? TO_ALPHABETIC : order == "mru" ? TO_MRU_RIGHTMOST : TO_ORIGINAL;
    } else if (arg == "-c") {
      g_config.closingOnly = true;
    } else if (arg == "-k") {
      g_config.connectionsOnly = true;
    } else if (arg == "-s") {
      g_config.keptStates = true;
    } else if (arg == "-p") {
      g_config.closePaints = true;
    } else if (arg == "-q") {
      g_config.quick = true;
    } else if (arg == "--markdown") {
      g_config.markdown = true;
    } else if (std::atoi(arg.c_str()) > 0) {
      counts.push_back(std::atoi(arg.c_str()));
    } else {
      std::fprintf(
          stderr,
          "usage: strips_bench [-r repeats] [-g groups] [-o original|alpha|mru] [-c] [-k] [-s] [-p] [-q] "
          "[--markdown] [N ...]\n");
      return 2;
    }
  }
  if (counts.empty()) counts = {100, 300, 1000};
  g_config.extensions = Extensions(g_config.groups);

  SYSTEM_INFO system{};
  ::GetSystemInfo(&system);
  ::OleInitialize(nullptr);
  RegistrySandbox sandbox;
  if (g_config.keptStates) {
    kit::unique_hkey key;
    const DWORD on = 1;
    if (::RegCreateKeyA(HKEY_CURRENT_USER, grouping::kGroupingKey, key.put()) == ERROR_SUCCESS)
      ::RegSetValueExA(key.get(), grouping::kKeepColoursValue, 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&on), sizeof(on));
  }
  TempFiles files;
  std::printf(
      "%lu cores. host: idehost alone; +strips: with the add-in connected, in turns on one host; "
      "added: the difference\n",
      system.dwNumberOfProcessors);
  if (g_config.quick) {
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    std::vector<Run> alone(counts.size()), strips(counts.size());
    Pass(counts.front(), files, alone[0], strips[0]).Grow(counts, alone, strips, [&](size_t c) {
      Merged a, s;
      a.Add(alone[c]);
      s.Add(strips[c]);
      PrintRun(counts[c], 1, a, s);
      std::fflush(stdout);  // each count's table kept should a later count not be reached
    });
    PrintGrowth(counts, alone, strips);
    counts.clear();
  }
  for (int count : counts) {
    Merged alone, strips;
    for (int r = 0; r < repeats; ++r) {
      Run aloneRun, stripsRun;
      Pass(count, files, aloneRun, stripsRun).Execute();
      alone.Add(aloneRun);
      strips.Add(stripsRun);
    }
    PrintRun(count, repeats, alone, strips);
  }
  ::OleUninitialize();
  return 0;
}
