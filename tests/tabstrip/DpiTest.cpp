// The strips' sizes at another DPI than 96. A process keeps the DPI it started with, so the
// test runs itself again with the user's DPI set to 144 and checks there.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "StripTestSupport.h"
#include "support/IdeProcess.h"
#include "tabstrip/FolderTabCtrl.h"
#include "tabstrip/StripMetrics.h"

namespace {

constexpr char kChildVariable[] = "TSY_DPI_TEST_CHILD";

bool InChild() {
  const char* child = std::getenv(kChildVariable);
  return child && *child;
}

// Runs this program again on this test alone, with the user's DPI at dpi: its exit code.
DWORD RunAgainAt(DWORD dpi) {
  char exe[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(self->test_suite_name()) + "." + self->name();
  testing_support::LogPixels pixels(dpi);
  ::SetEnvironmentVariableA(kChildVariable, "1");
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  const DWORD code =
      testing_support::RunProcess("\"" + std::string(exe) + "\" --gtest_filter=" + filter, folder, 60000);
  ::SetEnvironmentVariableA(kChildVariable, nullptr);
  return code;
}

// A tab is never cut shorter than 120 pixels at 96 DPI, which is 180 at 144: the third of a
// strip decides only from 540 pixels on.
TEST(StripMetricsAt144Dpi, TheShortestCutOfATabScalesWithTheDpi) {
  if (!InChild()) {
    EXPECT_EQ(RunAgainAt(144), 0u) << "the run at 144 DPI failed (its output is above)";
    return;
  }
  ASSERT_EQ(stripmetrics::Dpi(), 144);
  EXPECT_EQ(stripmetrics::Thickness(), 24);
  const struct {
    int strip, longest;
  } cases[] = {{200, 180}, {480, 180}, {539, 180}, {540, 180}, {600, 200}, {1020, 340}};
  for (const auto& c : cases) EXPECT_EQ(stripmetrics::MaxTabLength(c.strip), c.longest) << c.strip;
}

// At 144 DPI a read-only header's long name beside a few tabs in a 797-pixel strip showed
// cut (`readonly_v...r_header.h`) with room to spare; it shows whole until the strip
// overflows, then the cap of a third of the strip cuts it.
TEST(StripMetricsAt144Dpi, ALongNameShowsWholeWhileEveryTabFits) {
  if (!InChild()) {
    EXPECT_EQ(RunAgainAt(144), 0u) << "the run at 144 DPI failed (its output is above)";
    return;
  }
  ASSERT_EQ(stripmetrics::Dpi(), 144);
  tabstrip_test::HostWindow host(false, 1000, 200);
  CFolderTabCtrl strip;
  ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 797, 24}, host.GetSafeHwnd(), 100,
                           STRIP_SCROLLBUTTONS, FALSE, FALSE));
  for (const char* name : {"readonly_vendor_header.h", "ssl.h", "main.cpp"}) strip.InsertTab(name);
  strip.SetTabReadOnly(0, TRUE);
  const CFolderTabItem* item = strip.GetTabAt(0);
  RECT tab{};
  strip.GetTabRect(&tab, 0);
  EXPECT_GT(tab.right - tab.left, 797 / 3) << "longer than the cap";
  EXPECT_EQ(strip.GetTabDrawnText(0), "readonly_vendor_header.h");
  for (int i = 0; i < 8; ++i) strip.InsertTab("vendor_" + std::to_string(i) + ".h");
  ASSERT_TRUE(strip.HasListButton());
  strip.GetTabRect(&tab, 0);
  EXPECT_LE(tab.right - tab.left, 797 / 3);
  EXPECT_NE(item->GetShownText(), item->GetText());
  strip.DestroyWindow();
}

}  // namespace
