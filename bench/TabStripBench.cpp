// Inserting and laying out many tabs: our folder tab strip against the stock tab control,
// in one run. Usage: tabstrip_bench [count]  (default 1000).
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchClock.h"
#include "kit/Wnd.h"
#include "tabstrip/FolderTabCtrl.h"
#include "tabstrip/NameSuffixes.h"

namespace {

using bench::Now;

std::string TabText(int i) {
  char text[32];
  std::snprintf(text, sizeof(text), "Source%04d.cpp", i);
  return text;
}

void Report(const char* what, int count, double ms) {
  std::printf("%-44s %8.1f ms  %8.1f us per tab\n", what, ms, ms * 1000.0 / count);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES};
  ::InitCommonControlsEx(&icc);

  CWnd host;
  const std::string cls = CWnd::RegisterWndClass(0);
  if (!host.CreateEx(0, cls.c_str(), "bench", WS_POPUP, RECT{0, 0, 1000, 200}, nullptr, 0)) return 1;

  std::printf("%d tabs\n", count);
  {
    CFolderTabCtrl strip;
    if (!strip.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 1000, 16}, host, 1, STRIP_SCROLLBUTTONS, FALSE,
                      FALSE))
      return 1;
    double start = Now();
    for (int i = 0; i < count; ++i) strip.InsertTab(TabText(i));
    Report("folder tab strip: insert, each laid out", count, Now() - start);

    start = Now();
    strip.SetTabFont(TF_ARIAL);  // every tab measured again
    Report("folder tab strip: font change (re-measure)", count, Now() - start);

    start = Now();
    strip.SetCurTab(count / 2, FALSE);
    strip.SetTabOrder(TO_ALPHABETIC);
    strip.SetTabOrder(TO_ORIGINAL);
    Report("folder tab strip: select, re-order twice", count, Now() - start);

    start = Now();
    while (strip.GetTabCount() > 0) strip.DeleteTabAt(strip.GetTabCount() - 1);
    Report("folder tab strip: delete all from the end", count, Now() - start);

    // Alphabetic order inserts in the middle: every later tab moves along the strip.
    strip.SetTabOrder(TO_ALPHABETIC);
    start = Now();
    for (int i = 0; i < count; ++i) strip.InsertTab(TabText((i * 7919) % count));
    Report("folder tab strip: insert in alphabetic order", count, Now() - start);

    // Same names told apart: a tenth of the names each shown by ten tabs in deep folders.
    // What a window opened, closed or saved under another name costs: the suffixes of
    // every tab computed, and the changed ones laid out.
    std::vector<namesuffix::Entry> entries;
    for (int i = 0; i < count; ++i)
      entries.push_back(
          {"name" + std::to_string(i % (count / 10 + 1)) + ".cpp",
           "C:\\work\\tree\\part" + std::to_string(i % 7) + "\\module" + std::to_string(i % 10)});
    constexpr int kChanges = 50;
    start = Now();
    size_t sink = 0;
    for (int k = 0; k < kChanges; ++k) {
      entries[static_cast<size_t>(k) % entries.size()].folder += "\\x";
      sink += namesuffix::Compute(entries).size();
    }
    std::printf("%-44s %8.3f ms per change (%zu)\n", "suffixes of all tabs, a tenth of names shared",
                (Now() - start) / kChanges, sink / kChanges);
    const std::vector<std::string> suffixes = namesuffix::Compute(entries);
    std::vector<std::pair<int, std::string>> changes;
    for (int i = 0; i < strip.GetTabCount(); ++i) changes.emplace_back(i, suffixes[static_cast<size_t>(i)]);
    start = Now();
    strip.SetTabSuffixes(changes);
    Report("folder tab strip: every tab given a suffix", count, Now() - start);
  }
  {
    HWND tab = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 0, 0, 1000, 24, host, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    if (!tab) return 1;
    const double start = Now();
    for (int i = 0; i < count; ++i) {
      std::string text = TabText(i);
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      ::SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    RECT r;
    ::SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&r));
    Report("stock tab control: insert", count, Now() - start);
    ::DestroyWindow(tab);
  }
  return 0;
}
