// Docking and border commands: they ask first, close every window through the IDE, and
// the strips made afterwards take the new side or border.
#include <string>
#include <vector>

#include "filetabs/TabSettings.h"
#include "menus/MenuFixture.h"
#include "resources/MenuIds.h"
#include "tracking/MDIClientHook.h"

namespace menus_test {
namespace {

using testing_support::PumpMessages;
using LookTest = MenuTest;

const char kWarning[] = "All open windows will be closed";

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

TEST_F(LookTest, DockingTopAnsweredNoChangesNothingButStoresBothKeys) {
  host::CIdeWindow* a = Open("a.cpp");
  Open("b.h");
  std::string texts;
  FileMenu(a->m_hWnd, ID_FILE_DOCK_TOP, {UiDriver::Press("No", &texts)});
  EXPECT_NE(std::string::npos, texts.find(kWarning)) << texts;
  EXPECT_EQ(2u, host_.Windows().size());
  EXPECT_FALSE(Hook().m_bFileAtTop);
  EXPECT_FALSE(Strip("*.CPP")->IsFlipped());
  auto file = ReadKey(tabsettings::kFileTabKey);
  EXPECT_EQ(6u, file.size());
  EXPECT_EQ(0u, file["Docking"]);
  EXPECT_EQ(7u, ReadKey(tabsettings::kGroupTabKey).size());
}

TEST_F(LookTest, DockingTopAnsweredYesClosesEverythingAndNewTabsHangFromTheTop) {
  host::CIdeWindow* a = Open("a.cpp");
  Open("b.h");
  FileMenu(a->m_hWnd, ID_FILE_DOCK_TOP, {UiDriver::Press("Yes")});
  EXPECT_TRUE(host_.Windows().empty());
  EXPECT_TRUE(Hook().m_bFileAtTop);
  EXPECT_EQ(1u, ReadKey(tabsettings::kFileTabKey)["Docking"]);
  // Only the file strip is saved: the group strip's closing steps did not run.
  EXPECT_TRUE(ReadKey(tabsettings::kGroupTabKey).empty());
  EXPECT_TRUE(Placeholder()->IsFlipped());
  const RECT mdi = ScreenRect(host_.MDIClient());
  EXPECT_EQ(mdi.top - CMDIClientHook::kStripSize, ScreenRect(Placeholder()->GetSafeHwnd()).top);

  host::CIdeWindow* b = Open("c.cpp");
  CFileTab* strip = Strip("*.CPP");
  ASSERT_NE(nullptr, strip);
  EXPECT_TRUE(strip->IsFlipped());
  EXPECT_TRUE(strip->GetTabAt(0)->IsFlipped());
  EXPECT_EQ(ScreenRect(host_.MDIClient()).top - CMDIClientHook::kStripSize,
            ScreenRect(strip->GetSafeHwnd()).top);
  EXPECT_EQ(Ids{ID_FILE_DOCK_TOP}, FileMenu(b->m_hWnd).CheckedIn(ID_FILE_DOCK_BOTTOM, ID_FILE_DOCK_TOP));
}

TEST_F(LookTest, ACancelledSaveQuestionDuringDockingKeepsThatWindowWithItsOldLook) {
  Open("a.cpp");
  host::CIdeWindow* h = Open("b.h");
  Type(h);
  FileMenu(h->m_hWnd, ID_FILE_DOCK_TOP, {UiDriver::Press("Yes"), UiDriver::Press("Cancel")});
  ASSERT_EQ(1u, host_.Windows().size());
  EXPECT_TRUE(IsOpen(h->m_hWnd));
  EXPECT_TRUE(Hook().m_bFileAtTop);
  ASSERT_NE(nullptr, Strip("*.H"));
  EXPECT_FALSE(Strip("*.H")->IsFlipped());
  EXPECT_EQ(nullptr, Strip("*.CPP"));
  // A group made now takes the new side.
  Open("c.cpp");
  EXPECT_TRUE(Strip("*.CPP")->IsFlipped());
  host_.CloseAllWindows(2);
}

TEST_F(LookTest, DockingBottomWhileAtTheBottomStillAsksAndClosesEveryWindow) {
  host::CIdeWindow* a = Open("a.cpp");
  std::string texts;
  FileMenu(a->m_hWnd, ID_FILE_DOCK_BOTTOM, {UiDriver::Press("Yes", &texts)});
  EXPECT_NE(std::string::npos, texts.find(kWarning));
  EXPECT_TRUE(host_.Windows().empty());
  EXPECT_FALSE(Hook().m_bFileAtTop);
  EXPECT_FALSE(Placeholder()->IsFlipped());
}

TEST_F(LookTest, FileBorderYesBordersThePlaceholderAndLaterStrips) {
  host::CIdeWindow* a = Open("a.cpp");
  FileMenu(a->m_hWnd, ID_FILE_BORDER, {UiDriver::Press("Yes")});
  EXPECT_TRUE(host_.Windows().empty());
  EXPECT_TRUE(Hook().m_bFileBorder);
  EXPECT_EQ(1u, ReadKey(tabsettings::kFileTabKey)["Border"]);
  EXPECT_TRUE(Placeholder()->GetStripStyle() & STRIP_BORDER);
  EXPECT_TRUE(Placeholder()->IsWindowVisible());
  host::CIdeWindow* b = Open("b.cpp");
  EXPECT_TRUE(Strip("*.CPP")->GetStripStyle() & STRIP_BORDER);
  FileMenu(b->m_hWnd, ID_FILE_NO_BORDER, {UiDriver::Press("Yes")});
  EXPECT_FALSE(Placeholder()->GetStripStyle() & STRIP_BORDER);
  EXPECT_EQ(0u, ReadKey(tabsettings::kFileTabKey)["Border"]);
}

TEST_F(LookTest, GroupDockingRightNoThenYes) {
  Open("a.cpp");
  Open("a.h");
  std::string texts;
  GroupMenu("*.H", ID_GROUP_DOCK_RIGHT, {UiDriver::Press("No", &texts)});
  EXPECT_NE(std::string::npos, texts.find(kWarning));
  EXPECT_EQ(2u, host_.Windows().size());
  EXPECT_FALSE(Hook().m_bGroupAtRight);
  EXPECT_EQ(7u, ReadKey(tabsettings::kGroupTabKey).size());
  EXPECT_EQ(0u, ReadKey(tabsettings::kGroupTabKey)["Docking"]);

  GroupMenu("*.H", ID_GROUP_DOCK_RIGHT, {UiDriver::Press("Yes")});
  EXPECT_TRUE(host_.Windows().empty());
  EXPECT_TRUE(Hook().m_bGroupAtRight);
  EXPECT_TRUE(Groups()->IsFlipped());
  EXPECT_EQ(1u, ReadKey(tabsettings::kGroupTabKey)["Docking"]);
  // The group strip stands right of the MDI area; its text reads downwards.
  EXPECT_EQ(ScreenRect(host_.MDIClient()).right, ScreenRect(Groups()->GetSafeHwnd()).left);
  LOGFONTA lf{};
  ::GetObjectA(Groups()->GetTabFontHandle(TRUE, FALSE), sizeof(lf), &lf);
  EXPECT_EQ(2700, lf.lfEscapement);

  Open("b.cpp");
  ASSERT_EQ(1, Groups()->GetTabCount());
  EXPECT_TRUE(Groups()->GetTabAt(0)->IsFlipped());
  EXPECT_EQ(Ids{ID_GROUP_DOCK_RIGHT}, GroupMenu("*.CPP").CheckedIn(ID_GROUP_DOCK_LEFT, ID_GROUP_DOCK_RIGHT));
}

TEST_F(LookTest, GroupBorderYesBordersTheGroupStrip) {
  Open("a.cpp");
  GroupMenu("*.CPP", ID_GROUP_BORDER, {UiDriver::Press("Yes")});
  EXPECT_TRUE(host_.Windows().empty());
  EXPECT_TRUE(Hook().m_bGroupBorder);
  EXPECT_TRUE(Groups()->GetStripStyle() & STRIP_BORDER);
  EXPECT_EQ(1u, ReadKey(tabsettings::kGroupTabKey)["Border"]);
  // The recreated strip still takes windows and opens its menu.
  Open("b.cpp");
  EXPECT_EQ(Ids{ID_GROUP_BORDER}, GroupMenu("*.CPP").CheckedIn(ID_GROUP_NO_BORDER, ID_GROUP_BORDER));
}

}  // namespace
}  // namespace menus_test
