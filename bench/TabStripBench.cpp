// Inserting and laying out many tabs: our folder tab strip against the stock tab control,
// in one run, and single inserts and deletes at the start, middle and end of a strip of
// count tabs in both orders (median, p95 and slowest of each).
// Usage: tabstrip_bench [count]  (default 1000).
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

constexpr int kSingles = 200;  // samples of each single operation

// Times op singly kSingles times, undo (untimed) after each, and prints the median, p95
// and slowest in microseconds.
void TimeSingles(const char* what, const std::function<void(int)>& op, const std::function<void(int)>& undo) {
  std::vector<double> us;
  for (int k = 0; k < kSingles; ++k) {
    const double start = Now();
    op(k);
    us.push_back((Now() - start) * 1000.0);
    undo(k);
  }
  std::sort(us.begin(), us.end());
  std::printf("%-44s %8.1f us median %8.1f p95 %8.1f max\n", what, us[us.size() / 2],
              us[us.size() * 95 / 100], us.back());
}

// Where a single operation takes place in a strip of count tabs.
struct Place {
  const char* name;
  int (*index)(int count);
};
const Place kPlaces[] = {
    {"start", [](int) { return 0; }},
    {"middle", [](int count) { return count / 2; }},
    {"end", [](int count) { return count - 1; }},
};

// Single inserts and deletes at each place of a full strip, in both orders.
void TimeSingleChanges(CFolderTabCtrl& strip, int count) {
  char what[64];
  strip.SetTabOrder(TO_ORIGINAL);
  for (int i = 0; i < count; ++i) strip.InsertTab(TabText(i));
  TimeSingles(
      "original order: insert (at the end)",
      [&](int k) { strip.InsertTab("New" + std::to_string(k) + ".cpp"); },
      [&](int) { strip.DeleteTabAt(strip.GetTabCount() - 1); });
  for (const Place& place : kPlaces) {
    std::snprintf(what, sizeof(what), "original order: delete at the %s", place.name);
    std::string text;
    int at = 0;
    TimeSingles(
        what,
        [&](int) {
          at = place.index(strip.GetTabCount());
          text = strip.GetTabText(at);
          strip.DeleteTabAt(at);
        },
        [&](int) {
          strip.InsertTab(text);
          strip.MoveTab(strip.GetTabCount() - 1, at);
        });
  }
  // In alphabetic order the text chooses the place: before, among and after Source*.
  strip.SetTabOrder(TO_ALPHABETIC);
  const char* const texts[] = {"0.cpp", "Source5000a.cpp", "zz.cpp"};
  for (int p = 0; p < 3; ++p) {
    std::snprintf(what, sizeof(what), "alphabetic order: insert at the %s", kPlaces[p].name);
    int at = 0;
    TimeSingles(
        what, [&](int) { at = strip.InsertTab(texts[p]); }, [&](int) { strip.DeleteTabAt(at); });
    std::snprintf(what, sizeof(what), "alphabetic order: delete at the %s", kPlaces[p].name);
    std::string text;
    TimeSingles(
        what,
        [&](int) {
          at = kPlaces[p].index(strip.GetTabCount());
          text = strip.GetTabText(at);
          strip.DeleteTabAt(at);
        },
        [&](int) { strip.InsertTab(text); });
  }
  while (strip.GetTabCount() > 0) strip.DeleteTabAt(strip.GetTabCount() - 1);
}

// count inserts into an empty strip in alphabetic order, the texts coming in the given order.
void TimeAlphabeticInserts(CFolderTabCtrl& strip, int count, const char* what,
                           int (*textOf)(int i, int count)) {
  strip.SetTabOrder(TO_ALPHABETIC);
  const double start = Now();
  for (int i = 0; i < count; ++i) strip.InsertTab(TabText(textOf(i, count)));
  Report(what, count, Now() - start);
  while (strip.GetTabCount() > 0) strip.DeleteTabAt(strip.GetTabCount() - 1);
}

// A vendored library keeps the same headers for many platforms: 60 names, each open from
// 40 platform folders that differ in the middle and share their tail. Every tab's hint is
// computed again when one window opens or closes.
void TimeVendoredHeaders() {
  std::vector<namesuffix::Entry> entries;
  for (int name = 0; name < 60; ++name)
    for (int platform = 0; platform < 40; ++platform)
      entries.push_back({"header" + std::to_string(name) + ".h",
                         "C:\\vendor\\archs\\platform-" + std::to_string(platform) +
                             (platform % 2 ? "\\asm" : "\\no-asm") + "\\include\\pkg"});
  constexpr int kChanges = 40;
  std::vector<double> times;
  size_t sink = 0;
  for (int k = 0; k < kChanges; ++k) {
    // A window closes and another opens: the list changes by one at each end.
    const namesuffix::Entry gone = entries.front();
    entries.erase(entries.begin());
    entries.push_back(gone);
    const double start = Now();
    sink += namesuffix::Compute(entries).size();
    times.push_back(Now() - start);
  }
  std::sort(times.begin(), times.end());
  std::printf("%-44s %8.3f ms median, %.3f ms p95 (%zu)\n", "hints of 60 names x 40 copies, per change",
              times[times.size() / 2], times[times.size() * 95 / 100], sink / kChanges);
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
    while (strip.GetTabCount() > 0) strip.DeleteTabAt(0);
    Report("folder tab strip: delete all from the start", count, Now() - start);
    for (int i = 0; i < count; ++i) strip.InsertTab(TabText(i));
    start = Now();
    while (strip.GetTabCount() > 0) strip.DeleteTabAt(strip.GetTabCount() - 1);
    Report("folder tab strip: delete all from the end", count, Now() - start);

    // Alphabetic order inserts anywhere: every later tab moves along the strip.
    TimeAlphabeticInserts(strip, count, "alphabetic order: insert, each at the end",
                          [](int i, int) { return i; });
    TimeAlphabeticInserts(strip, count, "alphabetic order: insert, each at the start",
                          [](int i, int n) { return n - 1 - i; });
    TimeAlphabeticInserts(strip, count, "alphabetic order: insert, scattered", [](int i, int n) {
      return static_cast<int>((static_cast<long long>(i) * 7919) % n);
    });
    TimeSingleChanges(strip, count);

    strip.SetTabOrder(TO_ALPHABETIC);
    for (int i = 0; i < count; ++i) strip.InsertTab(TabText((i * 7919) % count));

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
    TimeVendoredHeaders();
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
    // The stock control is quadratic: beyond a few thousand tabs it would take minutes.
    const int stock = std::min(count, 2000);
    const double start = Now();
    for (int i = 0; i < stock; ++i) {
      std::string text = TabText(i);
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      ::SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    RECT r;
    ::SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(stock - 1), reinterpret_cast<LPARAM>(&r));
    char what[64];
    std::snprintf(what, sizeof(what), "stock tab control: insert %d", stock);
    Report(what, stock, Now() - start);
    ::DestroyWindow(tab);
  }
  return 0;
}
