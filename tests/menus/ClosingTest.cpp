// The commands that close windows: they re-enter the strips and may delete the strip (or the
// group) that runs them.
#include <string>
#include <vector>

#include "filetabs/TabSettings.h"
#include "host/IdeDocument.h"
#include "menus/MenuFixture.h"
#include "resources/MenuIds.h"
#include "tracking/MDIClientHook.h"

namespace menus_test {
namespace {

using testing_support::PumpMessages;
using ClosingTest = MenuTest;

TEST_F(ClosingTest, CloseWindowOnATabThatIsNotCurrentKeepsTheCurrentOne) {
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  host::CIdeWindow* c = Open("c.cpp");
  Activate(c);
  // Taken before the command, so the checks below can ask for the old handle whatever becomes of
  // a.
  const HWND gone = a->m_hWnd;
  FileMenu(gone, ID_TAB_CLOSE);
  EXPECT_FALSE(IsOpen(gone));
  EXPECT_EQ(c->m_hWnd, ActiveHwnd());
  CFileTab* strip = Strip("*.CPP");
  ASSERT_NE(nullptr, strip);
  EXPECT_EQ(2, strip->GetTabCount());
  EXPECT_EQ(c->m_hWnd, strip->GetCurrentWindow());
  EXPECT_EQ(-1, strip->FindTab(gone));
  EXPECT_NE(-1, strip->FindTab(b->m_hWnd));
  // Seven values under each key mean that both strips stored their settings; a strip that never
  // got to its closing steps leaves its key empty, as the tests below check.
  EXPECT_EQ(7u, ReadKey(tabsettings::kFileTabKey).size());
  EXPECT_EQ(7u, ReadKey(tabsettings::kGroupTabKey).size());
}

// The IDE asks for each modified text document under "Prompt before Closing"; the
// right-clicked window becomes active and stays alone.
TEST_F(ClosingTest, CloseAllWindowsExceptOnFourWindowsAsksForEachModifiedOne) {
  host::CIdeWindow* w[4] = {Open("a.cpp"), Open("b.cpp"), Open("c.cpp"), Open("d.cpp")};
  Type(w[0]);
  Type(w[1]);
  Type(w[2]);
  Activate(w[3]);
  std::string first, second;
  // Recording starts after the set-up's own activations, so the first recorded call is the
  // command's.
  host_.RecordCalls(true);
  // Three documents are modified but only two answers are given: b.cpp is the one kept, so it must
  // not be asked about.
  FileMenu(w[1]->m_hWnd, ID_TAB_CLOSE_ALL_EXCEPT,
           {UiDriver::Press("No", &first), UiDriver::Press("No", &second)});
  EXPECT_EQ(w[1]->m_hWnd, ActiveHwnd());
  // The kept window is activated before anything closes (the IDE's own pick when the active
  // window closes would hide a missing activation here).
  ASSERT_FALSE(host_.Calls().empty());
  EXPECT_EQ(host_.Calls().front(), "Active " + w[1]->GetWindowText());
  ASSERT_EQ(1u, host_.Windows().size());
  EXPECT_TRUE(IsOpen(w[1]->m_hWnd));
  // One question for each of the two other modified documents, none for d.cpp.
  const std::string asked = first + " / " + second;
  EXPECT_NE(std::string::npos, asked.find("a.cpp")) << asked;
  EXPECT_NE(std::string::npos, asked.find("c.cpp")) << asked;
  EXPECT_EQ(std::string::npos, asked.find("d.cpp")) << asked;
  EXPECT_EQ(1, Strip("*.CPP")->GetTabCount());
  EXPECT_EQ(7u, ReadKey(tabsettings::kFileTabKey).size());
  host_.CloseAllWindows(2);
}

TEST_F(ClosingTest, CloseAllWindowsOnTheOnlyGroupLeavesThePlaceholderAndSavesNothing) {
  host::CIdeWindow* a = Open("a.cpp");
  Open("b.cpp");
  Open("c.cpp");
  FileMenu(a->m_hWnd, ID_TAB_CLOSE_ALL);
  EXPECT_TRUE(host_.Windows().empty());
  EXPECT_EQ(0, Groups()->GetGroupCount());
  EXPECT_EQ(0, Groups()->GetTabCount());
  // The group goes with its last window and takes its strip along, so the strip is looked up again
  // here rather than held across the command.
  EXPECT_EQ(nullptr, Strip("*.CPP"));
  EXPECT_TRUE(Placeholder()->IsWindowVisible());
  // The strip that ran the command was gone before the closing steps: nothing was stored.
  EXPECT_TRUE(ReadKey(tabsettings::kFileTabKey).empty());
  EXPECT_TRUE(ReadKey(tabsettings::kGroupTabKey).empty());
}

// The strip's action on closing goes to every Window.Close of the three close commands.
TEST_F(ClosingTest, EveryActionOnClosingValueReachesTheIde) {
  // The file starts as "a" and Type puts an "X" in front: "Xa" on disk means the change was saved,
  // "a" that it was dropped.
  struct Case {
    UINT option, command;
    const char* answer;  // the IDE's question, when one is expected
    const char* onDisk;
  } cases[] = {
      {ID_CLOSE_SAVE, ID_TAB_CLOSE, nullptr, "Xa"},
      {ID_CLOSE_NOSAVE, ID_TAB_CLOSE, nullptr, "a"},
      {ID_CLOSE_PROMPT, ID_TAB_CLOSE, "Yes", "Xa"},
      {ID_CLOSE_SAVE, ID_TAB_CLOSE_ALL, nullptr, "Xa"},
      {ID_CLOSE_NOSAVE, ID_TAB_CLOSE_ALL_EXCEPT, nullptr, "a"},
      {ID_CLOSE_PROMPT, ID_TAB_CLOSE_ALL_EXCEPT, "No", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.option << " " << c.command);
    host::CIdeWindow* keep = Open("keep.cpp");
    host::CIdeWindow* a = Open("a.cpp", "a");
    Type(a, "X");
    // Chosen on keep.cpp's tab but meant for a.cpp too: both are tabs of the one *.CPP strip,
    // which holds the option.
    FileMenu(keep->m_hWnd, c.option);
    std::vector<UiDriver::Step> answers;
    std::string texts;
    if (c.answer) answers.push_back(UiDriver::Press(c.answer, &texts));
    // ID_TAB_CLOSE has to be run on a.cpp itself. The other two run from keep.cpp, which the
    // "except" command spares and "close all" closes without a question, as it is unmodified.
    FileMenu(c.command == ID_TAB_CLOSE ? a->m_hWnd : keep->m_hWnd, c.command, answers);
    EXPECT_EQ(c.onDisk, FileText(dir_.path() + "\\a.cpp"));
    if (c.answer) {
      EXPECT_NE(std::string::npos, texts.find("a.cpp")) << texts;
    }
    // keep.cpp is still open after two of the three commands; the next case opens both files again
    // and needs an empty IDE.
    host_.CloseAllWindows(2);
    PumpMessages(10);
  }
}

TEST_F(ClosingTest, CancelledQuestionKeepsTheWindowAndTheStripRunsItsClosingSteps) {
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  Type(b);
  // a.cpp is unmodified and closes without a question, so the one answer is for b.cpp.
  FileMenu(a->m_hWnd, ID_TAB_CLOSE_ALL, {UiDriver::Press("Cancel")});
  EXPECT_FALSE(IsOpen(a->m_hWnd));
  ASSERT_TRUE(IsOpen(b->m_hWnd));
  EXPECT_EQ(1, Strip("*.CPP")->GetTabCount());
  // The strip still has b.cpp's tab and so outlives its command. That is why it stores its
  // settings here, unlike when every window closes.
  EXPECT_EQ(7u, ReadKey(tabsettings::kFileTabKey).size());
  host_.CloseAllWindows(2);
}

using GroupClosingTest = MenuTest;

TEST_F(GroupClosingTest, CloseGroupClosesOnlyThatGroupsWindows) {
  host::CIdeWindow* cpp1 = Open("a.cpp");
  Open("b.cpp");
  host::CIdeWindow* h = Open("a.h");
  Activate(h);
  // The same command id as a file tab's close, but run from the group strip it takes in each
  // window of the group.
  GroupMenu("*.CPP", ID_TAB_CLOSE);
  EXPECT_FALSE(IsOpen(cpp1->m_hWnd));
  EXPECT_EQ(1u, host_.Windows().size());
  EXPECT_EQ(nullptr, Strip("*.CPP"));
  EXPECT_EQ(1, Groups()->GetTabCount());
  EXPECT_EQ(h->m_hWnd, ActiveHwnd());
  EXPECT_EQ(7u, ReadKey(tabsettings::kGroupTabKey).size());
  // Only the strip that ran the command stores its settings: the group strip did, while the *.CPP
  // file strip went with its windows.
  EXPECT_TRUE(ReadKey(tabsettings::kFileTabKey).empty());
}

TEST_F(GroupClosingTest, CloseAllGroupsExceptLeavesTheRightClickedGroupCurrent) {
  host::CIdeWindow* h1 = Open("a.h");
  host::CIdeWindow* h2 = Open("b.h");
  Open("a.cpp");
  Open("b.cpp");
  Open("a.txt");
  host_.RecordCalls(true);
  GroupMenu("*.H", ID_TAB_CLOSE_ALL_EXCEPT);
  ASSERT_FALSE(host_.Calls().empty());
  // b.h was opened after a.h and so is its group's current window; activating the group means
  // activating b.h, and that must come before any closing.
  EXPECT_EQ(host_.Calls().front(), "Active " + h2->GetWindowText());
  EXPECT_EQ(2u, host_.Windows().size());
  EXPECT_TRUE(IsOpen(h1->m_hWnd));
  EXPECT_TRUE(IsOpen(h2->m_hWnd));
  ASSERT_EQ(1, Groups()->GetTabCount());
  EXPECT_EQ("*.H", Groups()->GetTabText(Groups()->GetCurTab()));
  EXPECT_TRUE(Strip("*.H")->IsWindowVisible());
}

TEST_F(GroupClosingTest, CloseAllGroupsWithEveryActionOnClosing) {
  struct Case {
    UINT option;
    const char* answer;
    const char* onDisk;
  } cases[] = {
      {ID_CLOSE_SAVE, nullptr, "Xa"}, {ID_CLOSE_NOSAVE, nullptr, "a"}, {ID_CLOSE_PROMPT, "Yes", "Xa"}};
  // Only a.cpp is modified, so one answer is enough for a case that asks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Open("x.h");
    Open("y.txt");
    host::CIdeWindow* a = Open("a.cpp", "a");
    Type(a, "X");
    // The option is set from the *.CPP tab and the closing run from *.H: it belongs to the group
    // strip as a whole, not to one tab.
    GroupMenu("*.CPP", c.option);
    std::vector<UiDriver::Step> answers;
    if (c.answer) answers.push_back(UiDriver::Press(c.answer));
    GroupMenu("*.H", ID_TAB_CLOSE_ALL, answers);
    // With nothing left open, the next pass can open the same three files without any cleaning up.
    EXPECT_TRUE(host_.Windows().empty());
    EXPECT_EQ(0, Groups()->GetTabCount());
    EXPECT_EQ(0, Groups()->GetGroupCount());
    EXPECT_TRUE(Placeholder()->IsWindowVisible());
    EXPECT_EQ(c.onDisk, FileText(dir_.path() + "\\a.cpp"));
    EXPECT_EQ(7u, ReadKey(tabsettings::kGroupTabKey).size());
  }
}

TEST_F(GroupClosingTest, MinimizeAllGroupsExceptActivatesTheRightClickedGroup) {
  host::CIdeWindow* h = Open("a.h");
  host::CIdeWindow* cpp = Open("a.cpp");
  host::CIdeWindow* txt = Open("a.txt");
  host_.RecordCalls(true);
  GroupMenu("*.H", ID_TAB_MINIMIZE_ALL_EXCEPT);
  // The IDE would activate a.h anyway once a.txt is minimised: the call must come first.
  ASSERT_FALSE(host_.Calls().empty());
  EXPECT_EQ(host_.Calls().front(), "Active " + h->GetWindowText());
  EXPECT_EQ(h->m_hWnd, ActiveHwnd());
  // State 2 is minimized. a.h must not be in it yet, or the last check, after its own group is
  // minimized, would prove nothing.
  EXPECT_NE(2, h->WindowState());
  EXPECT_EQ(2, cpp->WindowState());
  EXPECT_EQ(2, txt->WindowState());
  GroupMenu("*.H", ID_TAB_MINIMIZE);
  EXPECT_EQ(2, h->WindowState());
}

TEST_F(GroupClosingTest, SaveFilesOfTheGroupAndSaveAllFiles) {
  host::CIdeWindow* a = Open("a.cpp", "a");
  host::CIdeWindow* h = Open("c.h", "c");
  Type(a, "X");
  Type(h, "X");
  GroupMenu("*.CPP", ID_TAB_SAVE);
  EXPECT_EQ("Xa", FileText(dir_.path() + "\\a.cpp"));
  // c.h is modified as well, but its group was not the one clicked, so its file keeps the old text
  // until the save of all files, run from the same *.CPP tab.
  EXPECT_EQ("c", FileText(dir_.path() + "\\c.h"));
  GroupMenu("*.CPP", ID_TAB_SAVE_ALL);
  EXPECT_EQ("Xc", FileText(dir_.path() + "\\c.h"));
}

TEST_F(GroupClosingTest, SelectActivatesTheGroupsCurrentWindow) {
  host::CIdeWindow* h = Open("a.h");
  Open("a.cpp");
  // a.cpp was opened last and is active; were a.h active already, the test would pass without the
  // command doing anything.
  ASSERT_NE(h->m_hWnd, ActiveHwnd());
  MenuDump menu = GroupMenu("*.H", ID_TAB_SELECT);
  EXPECT_TRUE(menu.Find(ID_TAB_SELECT)->isDefault);
  EXPECT_EQ(h->m_hWnd, ActiveHwnd());
  EXPECT_EQ("*.H", Groups()->GetTabText(Groups()->GetCurTab()));
}

}  // namespace
}  // namespace menus_test
