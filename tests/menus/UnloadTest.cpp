// Commands of both popups whose question or dialog is still open when the add-in is
// unloaded: each must end without touching its strip, which is gone by then. The test command
// runs them under Wine's heap checking, which fills freed memory, so a use of the dead
// strip crashes; without it the dead strip's closing steps would still store the options.
#include <string>
#include <utility>
#include <vector>

#include "filetabs/TabSettings.h"
#include "menus/MenuFixture.h"
#include "resources/MenuIds.h"
#include "tabstrip/FolderTabItem.h"
#include "tracking/MDIClientHook.h"

namespace menus_test {
namespace {

struct UnloadCase {
  const char* name;
  bool group;  // the group strip's popup, else the file strip's
  UINT id;
  bool modified;       // the documents are modified, so closing asks
  const char* answer;  // the button pressed once the add-in is gone
  size_t open;         // windows still open: a closing command stops after the question
};

class UnloadTest : public MenuTest, public ::testing::WithParamInterface<UnloadCase> {
 protected:
  // Waits for the command's question or dialog, then unloads the add-in under it. The IDE
  // holds the last reference, so the add-in object and its IDE link go too.
  UiDriver::Step UnloadWhenAsked() {
    return [this] {
      if (!FindThreadWindow("#32770")) return false;
      std::exchange(addin_, nullptr)->Release();
      host_.AddIns().UnloadAll(FALSE);
      return true;
    };
  }
};

TEST_P(UnloadTest, CommandEndsWithoutItsStripWhenTheAddInIsUnloadedMeanwhile) {
  const UnloadCase c = GetParam();
  host::CIdeWindow* a = Open("a.cpp");
  std::vector<host::CIdeWindow*> windows{a, Open("b.cpp"), Open("d.cpp"), Open("c.h")};
  if (c.modified)
    for (host::CIdeWindow* w : windows) Type(w);
  Activate(a);
  std::vector<UiDriver::Step> steps{UnloadWhenAsked(), UiDriver::Press(c.answer)};
  if (c.group)
    GroupMenu("*.CPP", c.id, steps);
  else
    FileMenu(a->m_hWnd, c.id, steps);
  EXPECT_EQ(nullptr, Hook().m_pGroupTab);
  EXPECT_FALSE(Hook().Look(StripKind::File).flipped);
  EXPECT_FALSE(Hook().Look(StripKind::Group).flipped);
  EXPECT_TRUE(ReadKey(tabsettings::kFileTabKey).empty());
  EXPECT_TRUE(ReadKey(tabsettings::kGroupTabKey).empty());
  EXPECT_EQ(c.open, host_.Windows().size());
  host_.CloseAllWindows(2);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnloadTest,
    // (The docking and border commands ask nothing and open nothing: no unload can come in
    // the middle of them.)
    ::testing::Values(UnloadCase{"GroupColor", true, ID_TAB_TEXT_COLOR, false, "OK", 4},
                      UnloadCase{"GroupCloseAll", true, ID_TAB_CLOSE_ALL, true, "No", 3}),
    [](const ::testing::TestParamInfo<UnloadCase>& info) { return std::string(info.param.name); });

using UnloadColoursTest = MenuTest;

// The windows stay open across the reload; their new tabs take the plain default colour.
TEST_F(UnloadColoursTest, AReloadedAddInForgetsTheColoursOfTheLastSession) {
  host::CIdeWindow* a = Open("a.cpp");
  Open("b.h");
  Strip("*.CPP")->GetTabAt(0)->SetTextColor(RGB(255, 0, 0));
  Groups()->GetTabAt(0)->SetTextColor(RGB(0, 0, 255));
  host_.AddIns().UnloadAll(FALSE);
  EXPECT_EQ(0u, GetTabColorMemorySize());
  ASSERT_NE(0, host_.AddIns().Connect(addin_, "TSY.TSY.1", FALSE));
  testing_support::PumpMessages(20);
  ASSERT_NE(nullptr, Strip("*.CPP"));
  EXPECT_EQ(COLORREF{0}, Strip("*.CPP")->GetTabAt(Strip("*.CPP")->FindTab(a->m_hWnd))->GetTextColor());
  for (int i = 0; i < Groups()->GetTabCount(); ++i)
    EXPECT_EQ(COLORREF{0}, Groups()->GetTabAt(i)->GetTextColor());
}

}  // namespace
}  // namespace menus_test
