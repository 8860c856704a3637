// The strips on the real path with many IDE windows: idehost's host started in-process, the
// add-in connected as the IDE connects it, then N files opened, activated, renamed by an
// edit, hovered, painted and closed. Each N runs twice, the host alone and with the add-in,
// so the table shows what the strips add to each operation.
// Usage: strips_bench [-r repeats] [-g groups] [-o original|alpha|mru] [N ...]
// Defaults: N = 100 300 1000, one run each, 5 groups, the file strips in original order.
// With repeats each operation's best run is shown, which takes out most of Wine's noise.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/TSYAddIn.h"
#include "bench/BenchClock.h"
#include "dialogs/SplashWnd.h"
#include "filetabs/FileTab.h"
#include "filetabs/TabSettings.h"
#include "grouptabs/GroupTab.h"
#include "host/AddInManager.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "host/TextWindow.h"
#include "kit/ComPtr.h"
#include "kit/Handles.h"
#include "tabstrip/FolderTabItem.h"
#include "tabstrip/TabOptions.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace {

constexpr char kAddInName[] = "TSY.TSY.1";
const char* const kExtensions[] = {"cpp", "h", "rc", "idl", "txt"};
constexpr int kMaxGroups = static_cast<int>(sizeof(kExtensions) / sizeof(kExtensions[0]));
int g_groups = kMaxGroups;
int g_fileOrder = TO_ORIGINAL;
constexpr int kPaints = 200;
constexpr int kTabClicks = 200;

using bench::Now;

// What the IDE's message loop does between the user's actions: paints and posted messages.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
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
    ::RemoveDirectoryA(folder_.c_str());
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;
  // File i of the run, round the extensions; the numbers in the names are scrambled, so
  // in alphabetic order each new tab goes somewhere in the middle.
  const std::string& Path(int i) {
    while (static_cast<int>(files_.size()) <= i) {
      const int n = static_cast<int>(files_.size());
      char name[64];
      std::snprintf(name, sizeof(name), "\\Source%05d-%d.%s", (n * 7919) % 10007, n,
                    kExtensions[n % g_groups]);
      files_.push_back(folder_ + name);
      std::ofstream(files_.back(), std::ios::binary) << "// file " << n << "\r\n";
    }
    return files_[i];
  }

 private:
  std::string folder_;
  std::vector<std::string> files_;
};

struct Timing {
  int ops = 0;
  double ms = -1;  // negative: not run
};

enum Phase { OPEN, ACTIVATE, CLICK, CAPTION, HOVER, GROUP_TIP, FILE_TIP, PAINT, CLOSE, PHASES };

const char* const kPhaseNames[PHASES] = {
    "open a file",
    "IDE activates a window",
    "click a file tab",
    "caption change (edit marks it)",
    "mouse move over the file strip",
    "group tab tip (its counts)",
    "file tab tip (full path)",
    "paint the group + file strip",
    "close all windows",
};

template <typename F>
Timing Measure(int ops, F body) {
  const double start = Now();
  body();
  return Timing{ops, Now() - start};
}

CFileTab* VisibleFileStrip(CGroupTab* groups) {
  for (const auto& [key, strip] : groups->GetGroups())
    if (strip->IsWindowVisible()) return strip;
  return nullptr;
}

void PaintNow(CFolderTabCtrl* strip) {
  if (!strip || !strip->m_hWnd) return;
  ::InvalidateRect(strip->m_hWnd, nullptr, TRUE);
  ::UpdateWindow(strip->m_hWnd);
}

// Hovers tab `index` of the strip and lets the tip timer tick until the tip is due.
void HoverTip(CFolderTabCtrl* strip, int index) {
  RECT r{};
  if (!strip->GetTabRect(&r, index)) return;
  strip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  for (int tick = 0; tick <= tabtips::kDelayTicks; ++tick)
    strip->SendMessage(WM_TIMER, CTabHoverTip::kTimerId, 0);
}

std::vector<Timing> RunOnce(int count, bool withAddIn, TempFiles& files) {
  std::vector<Timing> t(PHASES);
  ClearTabColorMemory();
  if (withAddIn) {
    kit::unique_hkey key;
    const DWORD order = static_cast<DWORD>(g_fileOrder);
    if (::RegCreateKeyA(HKEY_CURRENT_USER, tabsettings::kFileTabKey, key.put()) == ERROR_SUCCESS)
      ::RegSetValueExA(key.get(), "Tab Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&order),
                       sizeof(order));
  }
  auto host = std::make_unique<host::CIdeHost>();
  host::HostOptions options;
  options.loadPackages = false;
  options.loadAddIns = false;
  options.frameRect = RECT{0, 0, 1200, 800};
  if (!host->Start(options)) {
    std::fprintf(stderr, "the host does not start\n");
    std::exit(1);
  }
  kit::ComPtr<IDSAddIn> addIn;
  if (withAddIn) {
    addIn = kit::ComPtr<IDSAddIn>(static_cast<IDSAddIn*>(new CTSYAddIn()));
    if (!host->AddIns().Connect(addIn.get(), kAddInName, TRUE)) {
      std::fprintf(stderr, "the add-in does not connect\n");
      std::exit(1);
    }
    if (HWND splash = CTSYAddIn::Splash().m_hWnd) ::DestroyWindow(splash);
  }
  Pump();
  CGroupTab* groups = withAddIn ? TheMDIClientHook().m_pGroupTab : nullptr;

  std::vector<host::CIdeWindow*> windows;
  t[OPEN] = Measure(count, [&] {
    for (int i = 0; i < count; ++i) {
      windows.push_back(host->OpenFile(files.Path(i)));
      Pump();
    }
  });
  if (std::find(windows.begin(), windows.end(), nullptr) != windows.end()) {
    std::fprintf(stderr, "a file does not open\n");
    std::exit(1);
  }

  // A stride through the windows, so most activations change group as well as tab.
  auto stride = [count](int i) { return static_cast<int>((static_cast<long long>(i) * 7919) % count); };
  t[ACTIVATE] = Measure(count, [&] {
    for (int i = 0; i < count; ++i) {
      host->Activate(windows[stride(i)]);
      Pump();
    }
  });

  if (groups) {
    const int clicks = std::min(count, kTabClicks);
    t[CLICK] = Measure(clicks, [&] {
      for (int i = 0; i < clicks; ++i) {
        HWND target = windows[stride(i + 1)]->m_hWnd;
        CFileTab* strip = groups->GetFileStrip(groups->GetWindowGroup(target));
        if (strip) strip->ClickTab(strip->FindTab(target));
        Pump();
      }
    });
  }

  t[CAPTION] = Measure(count, [&] {
    for (host::CIdeWindow* w : windows) {
      ::SendMessageA(static_cast<host::CTextWindow*>(w)->Edit(), WM_CHAR, 'x', 1);
      Pump();
    }
  });

  if (CFileTab* strip = groups ? VisibleFileStrip(groups) : nullptr) {
    const RECT client = strip->GetClientRect();
    const int moves = (client.right - client.left) / 2;
    t[HOVER] = Measure(moves, [&] {
      for (int x = 0; x < 2 * moves; x += 2) strip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, 8));
    });
    t[FILE_TIP] = Measure(1, [&] { HoverTip(strip, strip->GetCurTab()); });
    strip->SendMessage(WM_MOUSELEAVE, 0, 0);
    t[GROUP_TIP] = Measure(1, [&] { HoverTip(groups, groups->GetCurTab()); });
    groups->SendMessage(WM_MOUSELEAVE, 0, 0);
    Pump();
    t[PAINT] = Measure(kPaints, [&] {
      for (int i = 0; i < kPaints; ++i) {
        PaintNow(groups);
        PaintNow(strip);
      }
    });
  }

  t[CLOSE] = Measure(count, [&] {
    host->CloseAllWindows(2);
    Pump();
  });
  if (!host->Windows().empty()) std::fprintf(stderr, "windows left open after closing all\n");

  host->Shutdown(FALSE);
  host.reset();
  addIn.reset();
  Pump();
  return t;
}

void Best(std::vector<Timing>& best, const std::vector<Timing>& run) {
  if (best.empty()) {
    best = run;
    return;
  }
  for (size_t p = 0; p < run.size(); ++p)
    if (run[p].ms >= 0 && (best[p].ms < 0 || run[p].ms < best[p].ms)) best[p] = run[p];
}

void PrintTable(int count, const std::vector<Timing>& alone, const std::vector<Timing>& strips) {
  const char* const orders[] = {"original", "alphabetic", "MRU right-most"};
  std::printf("\n%d windows in %d groups, file strips in %s order\n", count, g_groups, orders[g_fileOrder]);
  std::printf("%-32s %6s %12s %12s %14s %14s\n", "operation", "ops", "host ms", "+strips ms", "+strips us/op",
              "strips us/op");
  for (int p = 0; p < PHASES; ++p) {
    const Timing& a = alone[p];
    const Timing& s = strips[p];
    if (s.ms < 0) continue;
    const double perOp = s.ms * 1000.0 / s.ops;
    if (a.ms >= 0) {
      const double share = (s.ms - a.ms) * 1000.0 / s.ops;
      std::printf("%-32s %6d %12.1f %12.1f %14.1f %14.1f\n", kPhaseNames[p], s.ops, a.ms, s.ms, perOp, share);
    } else {
      std::printf("%-32s %6d %12s %12.1f %14.1f %14.1f\n", kPhaseNames[p], s.ops, "-", s.ms, perOp, perOp);
    }
  }
  std::fflush(stdout);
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
      g_groups = std::clamp(std::atoi(argv[++i]), 1, kMaxGroups);
    } else if (arg == "-o" && i + 1 < argc) {
      const std::string order = argv[++i];
      g_fileOrder = order == "alpha" ? TO_ALPHABETIC : order == "mru" ? TO_MRU_RIGHTMOST : TO_ORIGINAL;
    } else {
      counts.push_back(std::max(1, std::atoi(argv[i])));
    }
  }
  if (counts.empty()) counts = {100, 300, 1000};

  ::OleInitialize(nullptr);
  RegistrySandbox sandbox;
  TempFiles files;
  std::printf("host ms: idehost alone; +strips: with the add-in connected; strips us/op: the difference\n");
  for (int count : counts) {
    std::vector<Timing> alone, strips;
    for (int r = 0; r < repeats; ++r) {
      Best(alone, RunOnce(count, false, files));
      Best(strips, RunOnce(count, true, files));
    }
    PrintTable(count, alone, strips);
  }
  ::OleUninitialize();
  return 0;
}
