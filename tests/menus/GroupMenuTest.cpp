// The Group menu as it opens and its option commands.
#include <string>
#include <vector>

#include "filetabs/TabSettings.h"
#include "menus/MenuFixture.h"
#include "resources/MenuIds.h"
#include "tabstrip/FolderTabItem.h"

namespace menus_test {
namespace {

using GroupMenuTest = MenuTest;

// The Group menu has no Advanced submenu and no close box option. Its closing, order and font
// items share their ids with the File menu; docking, border and tip have their own.
TEST_F(GroupMenuTest, OpensWithTheLayoutDefaultItemAndMarks) {
  Open("a.cpp");
  MenuDump menu = GroupMenu("*.CPP");
  EXPECT_EQ(
      (std::vector<std::string>{"&Select", "-", "&Close Group", "Close All Groups E&xcept",
                                "Close &All Groups", "-", "&Minimize Group", "Minimize All Groups Exce&pt",
                                "Minimize A&ll Groups", "-", "Sa&ve Files of the Group", "Save All &Files",
                                "-", "Set &Tab Text Color...", "-", "&Options"}),
      menu.Level(""));
  EXPECT_EQ((std::vector<std::string>{"&Action on Closing", "Tab &Order Options", "&Docking Options",
                                      "&Border Options", "Tab &Font Options", "Tab T&ip Options", "&Grouping",
                                      "-", "O&ptions..."}),
            menu.Level("Options"));
  EXPECT_TRUE(menu.Find(ID_TAB_SELECT)->isDefault);
  EXPECT_EQ(Ids{ID_CLOSE_PROMPT}, menu.CheckedIn(ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE));
  EXPECT_EQ(Ids{ID_ORDER_ORIGINAL}, menu.CheckedIn(ID_ORDER_ORIGINAL, ID_ORDER_MRU));
  EXPECT_EQ(Ids{ID_GROUP_DOCK_LEFT}, menu.CheckedIn(ID_GROUP_DOCK_LEFT, ID_GROUP_DOCK_RIGHT));
  EXPECT_EQ(Ids{ID_GROUP_NO_BORDER}, menu.CheckedIn(ID_GROUP_NO_BORDER, ID_GROUP_BORDER));
  EXPECT_EQ(Ids{ID_FONT_DEFAULT}, menu.CheckedIn(ID_FONT_DEFAULT, ID_FONT_TIMES));
  // A fresh user's group tabs start with the last tip choice, unlike docking and border, which
  // start with the first of their groups.
  EXPECT_EQ(Ids{ID_GROUP_TIP_INFO}, menu.CheckedIn(ID_GROUP_TIP_NONE, ID_GROUP_TIP_INFO));
}

// Group options change the group strip only and are stored under GroupTab alone.
TEST_F(GroupMenuTest, OptionCommandsMoveTheirMarksAndChangeOnlyTheGroupStrip) {
  Open("b.cpp");
  Open("a.cpp");
  Open("a.h");
  // Besides the command and its group's range, each case names the registry value it must change
  // and the number to be found there.
  struct Case {
    UINT id, first, last;
    const char* value;
    DWORD stored;
  } cases[] = {
      {ID_CLOSE_SAVE, ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE, "Save Changes", SCM_SAVE},
      {ID_CLOSE_NOSAVE, ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE, "Save Changes", SCM_NOSAVE},
      {ID_CLOSE_PROMPT, ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE, "Save Changes", SCM_PROMPT},
      {ID_ORDER_MRU, ID_ORDER_ORIGINAL, ID_ORDER_MRU, "Tab Order", TO_MRU_RIGHTMOST},
      {ID_ORDER_ALPHABETIC, ID_ORDER_ORIGINAL, ID_ORDER_MRU, "Tab Order", TO_ALPHABETIC},
      {ID_FONT_ARIAL, ID_FONT_DEFAULT, ID_FONT_TIMES, "Tab Font", TF_ARIAL},
      {ID_FONT_TIMES, ID_FONT_DEFAULT, ID_FONT_TIMES, "Tab Font", TF_TIMES_NEW_ROMAN},
      {ID_GROUP_TIP_NONE, ID_GROUP_TIP_NONE, ID_GROUP_TIP_INFO, "Tip Info", TIP_NONE},
      {ID_GROUP_TIP_EXT, ID_GROUP_TIP_NONE, ID_GROUP_TIP_INFO, "Tip Info", TIP_FILE_EXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The command comes from one group's tab and the mark is read on another's, since both tabs
    // belong to the same strip.
    GroupMenu("*.H", c.id);
    auto stored = ReadKey(tabsettings::kGroupTabKey);
    // All seven values are there after the first command, though it changed one of them.
    EXPECT_EQ(7u, stored.size());
    EXPECT_EQ(c.stored, stored[c.value]);
    EXPECT_EQ(Ids{c.id}, GroupMenu("*.CPP").CheckedIn(c.first, c.last));
  }
  // What the last case of each group left behind: alphabetic order here, Times New Roman below.
  EXPECT_EQ(TO_ALPHABETIC, Groups()->GetTabOrder());
  EXPECT_EQ("*.CPP", Groups()->GetTabText(0));
  EXPECT_EQ(TF_TIMES_NEW_ROMAN, Groups()->GetTabFontOption());
  EXPECT_EQ(TO_ORIGINAL, Strip("*.CPP")->GetTabOrder());
  // b.cpp was opened first and still stands first; had the file strip taken the alphabetic order,
  // a.cpp would be here.
  EXPECT_EQ("b.cpp", Strip("*.CPP")->GetTabText(0));
  EXPECT_EQ(TF_DEFAULT, Strip("*.CPP")->GetTabFontOption());
  EXPECT_EQ(SCM_PROMPT, Strip("*.CPP")->GetSaveChanges());
  // The group commands write nothing under the file key, whereas the File menu's commands store
  // both keys.
  EXPECT_TRUE(ReadKey(tabsettings::kFileTabKey).empty());
}

TEST_F(GroupMenuTest, SetTabTextColorColorsTheGroupTabAndCancelChangesNothing) {
  Open("a.cpp");
  Open("a.h");
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 128, 0);
  // The dialog is modal to the IDE: owned by its main frame, which is disabled meanwhile.
  HWND owner = nullptr;
  // Starts as true so that the check further down fails if the step never ran.
  bool frameEnabled = true;
  // Makes a driver step for one colour. The colour is captured by value because the step runs
  // after this call has returned; owner and frameEnabled are captured by reference to bring the
  // findings out.
  auto pick = [&](COLORREF colour) -> UiDriver::Step {
    return [&, colour]() -> bool {
      HWND dlg = FindThreadWindow("#32770");
      auto* picker = dynamic_cast<CColourPicker*>(CWnd::FromHandle(dlg ? ::GetDlgItem(dlg, 1000) : nullptr));
      if (!picker) return false;
      owner = ::GetWindow(dlg, GW_OWNER);
      // Read while the dialog is up, because the frame is enabled again by the time the menu call
      // returns.
      frameEnabled = ::IsWindowEnabled(host_.MainFrame()) != FALSE;
      picker->SetColour(colour);
      return true;
    };
  };
  GroupMenu("*.H", ID_TAB_TEXT_COLOR, {pick(red), UiDriver::Press("OK")});
  EXPECT_EQ(host_.MainFrame(), owner);
  EXPECT_FALSE(frameEnabled);
  EXPECT_TRUE(::IsWindowEnabled(host_.MainFrame()));
  // Finds the tab by its text, so the test does not depend on the order of the groups; with two
  // groups, 1 - h is the other.
  const int h = Groups()->GetTabText(0) == "*.H" ? 0 : 1;
  EXPECT_EQ(red, Groups()->GetTabAt(h)->GetTextColor());
  EXPECT_EQ(COLORREF{0}, Groups()->GetTabAt(1 - h)->GetTextColor());
  // The default check box was not ticked, so the colour stays with this one tab and the default
  // remains black.
  EXPECT_EQ(COLORREF{0}, GetDefaultTabTextColor());
  // Another colour picked, then Cancel: the tab keeps the one it had.
  GroupMenu("*.H", ID_TAB_TEXT_COLOR, {pick(green), UiDriver::Press("Cancel")});
  EXPECT_EQ(red, Groups()->GetTabAt(h)->GetTextColor());
}

}  // namespace
}  // namespace menus_test
