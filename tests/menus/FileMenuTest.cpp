// The File menu as it opens, its option commands and its commands on one window's document.
#include <direct.h>

#include <string>
#include <vector>

#include "filetabs/ExplorerSelect.h"
#include "filetabs/TabSettings.h"
#include "host/IdeDocument.h"
#include "kit/Launcher.h"
#include "menus/MenuFixture.h"
#include "resources/MenuIds.h"
#include "tabstrip/FolderTabItem.h"
#include "tracking/MDIClientHook.h"

namespace menus_test {
namespace {

// Gives back what the clipboard holds as text. A clipboard that cannot be opened yields
// "<closed>", so that failure reads differently from a clipboard with no text, which yields an
// empty string.
std::string ClipboardText() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return "<closed>";
  // The handle stays the clipboard's property, so it is unlocked after use but not freed.
  if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
    // The text is copied while the memory is locked and the clipboard open; afterwards the pointer
    // may no longer be valid.
    if (const char* p = static_cast<const char*>(::GlobalLock(data))) text = p;
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

// What the menus must check for a set of options.
struct FileMarks {
  // The one command id expected to be checked in each group of options. Tests fill it by position,
  // so a new or moved field means changing each braced list as well.
  UINT closing, order, docking, border, font, tip;
};

// Compares the whole list of checked ids in each group with a list of one. A group with no mark
// fails, and so does a group where the old mark stayed beside the new one.
void ExpectFileMarks(const MenuDump& menu, const FileMarks& m) {
  EXPECT_EQ(Ids{m.closing}, menu.CheckedIn(ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE));
  EXPECT_EQ(Ids{m.order}, menu.CheckedIn(ID_ORDER_ORIGINAL, ID_ORDER_MRU));
  EXPECT_EQ(Ids{m.docking}, menu.CheckedIn(ID_FILE_DOCK_BOTTOM, ID_FILE_DOCK_TOP));
  EXPECT_EQ(Ids{m.border}, menu.CheckedIn(ID_FILE_NO_BORDER, ID_FILE_BORDER));
  EXPECT_EQ(Ids{m.font}, menu.CheckedIn(ID_FONT_DEFAULT, ID_FONT_TIMES));
  EXPECT_EQ(Ids{m.tip}, menu.CheckedIn(ID_FILE_TIP_NONE, ID_FILE_TIP_PATH));
}

using FileMenuTest = MenuTest;

// Pins the texts, their order and the separators level by level, then the default item, the images
// and the marks. A reworded or moved menu item has to be changed here too.
TEST_F(FileMenuTest, OpensWithTheLayoutDefaultItemAndMarksOfAFreshUser) {
  host::CIdeWindow* w = Open("main.cpp");
  MenuDump menu = FileMenu(w->m_hWnd);
  // The empty path names the top level of the menu; submenus are named by their text without the
  // ampersand, as "Options" below.
  EXPECT_EQ((std::vector<std::string>{"&Select",
                                      "P&in Tab",
                                      "-",
                                      "&Close Window",
                                      "Close All Windows E&xcept",
                                      "Close &All Windows",
                                      "-",
                                      "&Minimize Window",
                                      "Minimize All Windows Exce&pt",
                                      "Minimize A&ll Windows",
                                      "-",
                                      "Sa&ve File",
                                      "Save All &Files",
                                      "-",
                                      "Locate File in &Explorer",
                                      "-",
                                      "Set &Tab Text Color...",
                                      "-",
                                      "&Options",
                                      "-",
                                      "A&dvanced"}),
            menu.Level(""));
  EXPECT_EQ((std::vector<std::string>{"&Action on Closing", "Tab &Order Options", "&Docking Options",
                                      "&Border Options", "Tab &Font Options", "Tab T&ip Info Options",
                                      "&Grouping", "&Close Box on Tabs", "-", "O&ptions..."}),
            menu.Level("Options"));
  EXPECT_EQ((std::vector<std::string>{"Set File &Read-Only", "-", "Copy File &Name", "Copy File D&irectory",
                                      "Copy File &Path", "-", "Set As &Current Directory", "-",
                                      "&Shell Context Menu"}),
            menu.Level("Advanced"));
  // Asserted rather than expected, because the next line reads through the pointer.
  ASSERT_NE(nullptr, menu.Find(ID_TAB_SELECT));
  EXPECT_TRUE(menu.Find(ID_TAB_SELECT)->isDefault);
  // The toolbar's images stand beside the items whose ids it has, and only those.
  for (UINT id : {ID_TAB_SELECT, ID_TAB_CLOSE_ALL, ID_FILE_LOCATE, ID_ORDER_MRU, ID_CLOSE_NOSAVE,
                  ID_FILE_READONLY, ID_FILE_SET_CURDIR, ID_FILE_DOCK_TOP, ID_FILE_BORDER})
    EXPECT_TRUE(menu.Find(id)->image) << id;
  for (UINT id : {ID_FILE_COPY_NAME, ID_FONT_ARIAL, ID_FILE_TIP_NONE})
    EXPECT_FALSE(menu.Find(id)->image) << id;
  EXPECT_FALSE(menu.Find(ID_TAB_CLOSE)->isDefault);
  EXPECT_FALSE(menu.Find(ID_FILE_READONLY)->checked);
  // The ids stand in the field order of FileMarks: closing, order, docking, border, font, tip.
  // These are the marks when no option has been stored yet.
  ExpectFileMarks(menu, {ID_CLOSE_PROMPT, ID_ORDER_ORIGINAL, ID_FILE_DOCK_BOTTOM, ID_FILE_NO_BORDER,
                         ID_FONT_DEFAULT, ID_FILE_TIP_PATH});
}

// Each option command moves its group's mark, on the next opening of any strip's menu, and
// leaves all six FileTab values and all seven GroupTab values stored.
TEST_F(FileMenuTest, OptionCommandsMoveTheirMarksAndStoreBothKeys) {
  host::CIdeWindow* cpp = Open("a.cpp");
  host::CIdeWindow* h = Open("a.h");
  // A command and the first and last id of its group. Each group starts from the fresh user's
  // mark, picks a different option at each step and ends where it began: the font goes from
  // default to Arial, Courier, Times and back to default. So each command has a mark to move.
  struct Case {
    UINT id, first, last;
  } cases[] = {
      {ID_CLOSE_SAVE, ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE},
      {ID_CLOSE_NOSAVE, ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE},
      {ID_CLOSE_PROMPT, ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE},
      {ID_ORDER_ALPHABETIC, ID_ORDER_ORIGINAL, ID_ORDER_MRU},
      {ID_ORDER_MRU, ID_ORDER_ORIGINAL, ID_ORDER_MRU},
      {ID_ORDER_ORIGINAL, ID_ORDER_ORIGINAL, ID_ORDER_MRU},
      {ID_FONT_ARIAL, ID_FONT_DEFAULT, ID_FONT_TIMES},
      {ID_FONT_COURIER, ID_FONT_DEFAULT, ID_FONT_TIMES},
      {ID_FONT_TIMES, ID_FONT_DEFAULT, ID_FONT_TIMES},
      {ID_FONT_DEFAULT, ID_FONT_DEFAULT, ID_FONT_TIMES},
      {ID_FILE_TIP_NONE, ID_FILE_TIP_NONE, ID_FILE_TIP_PATH},
      {ID_FILE_TIP_NAME, ID_FILE_TIP_NONE, ID_FILE_TIP_PATH},
      {ID_FILE_TIP_PATH, ID_FILE_TIP_NONE, ID_FILE_TIP_PATH},
  };
  bool onCpp = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The command is given on one group's strip and the mark is read on the other's, which shows
    // that the option is shared and not held by the clicked strip.
    FileMenu((onCpp ? cpp : h)->m_hWnd, c.id);
    // The counts already hold after the first command, so a command that changes one option stores
    // the full set under both keys.
    EXPECT_EQ(7u, ReadKey(tabsettings::kFileTabKey).size());
    EXPECT_EQ(7u, ReadKey(tabsettings::kGroupTabKey).size());
    // The other group's strip got the same option.
    EXPECT_EQ(Ids{c.id}, FileMenu((onCpp ? h : cpp)->m_hWnd).CheckedIn(c.first, c.last));
    // The two strips take turns: the first command goes to the .cpp strip and is checked on the .h
    // strip, the second the other way round.
    onCpp = !onCpp;
  }
  // Two strips, two stores of each value: the registry holds what the menus show.
  auto stored = ReadKey(tabsettings::kFileTabKey);
  // The last closing command in the table was the prompt and the last tip command the full path,
  // so those are the values that must be left in the registry. The cast avoids comparing a signed
  // with an unsigned number.
  EXPECT_EQ(SCM_PROMPT, static_cast<int>(stored["Save Changes"]));
  EXPECT_EQ(TIP_FULL_PATH, static_cast<int>(stored["Tip Info"]));
}

// Starts with options already in the registry. For each option the file key and the group key get
// different values, so a menu that read the wrong key would show the wrong mark.
class StoredOptionsTest : public MenuTest {
 protected:
  void BeforeConnect() override {
    WriteValue(tabsettings::kFileTabKey, "Save Changes", SCM_SAVE);
    WriteValue(tabsettings::kFileTabKey, "Tab Order", TO_MRU_RIGHTMOST);
    // Not one of the plain choices: the File menu is expected to mark the top docking for 5, and
    // the number itself must survive the next store.
    WriteValue(tabsettings::kFileTabKey, "Docking", 5);
    WriteValue(tabsettings::kFileTabKey, "Border", 1);
    WriteValue(tabsettings::kFileTabKey, "Tab Font", TF_TIMES_NEW_ROMAN);
    WriteValue(tabsettings::kFileTabKey, "Tip Info", TIP_NONE);
    WriteValue(tabsettings::kGroupTabKey, "Save Changes", SCM_NOSAVE);
    WriteValue(tabsettings::kGroupTabKey, "Tab Order", TO_ALPHABETIC);
    WriteValue(tabsettings::kGroupTabKey, "Docking", 1);
    // Another odd number: 7 must mark the border, just as 1 does under the file key.
    WriteValue(tabsettings::kGroupTabKey, "Border", 7);
    WriteValue(tabsettings::kGroupTabKey, "Tab Font", TF_COURIER_NEW);
    WriteValue(tabsettings::kGroupTabKey, "Tip Info", TIP_FILE_EXT);
  }
};

// Reads the marks before a command has been given, so they can come from the stored values alone,
// first for the File menu and then for the Group menu.
TEST_F(StoredOptionsTest, MarksRightAfterStartFollowTheStoredOptions) {
  host::CIdeWindow* w = Open("main.cpp");
  ExpectFileMarks(FileMenu(w->m_hWnd), {ID_CLOSE_SAVE, ID_ORDER_MRU, ID_FILE_DOCK_TOP, ID_FILE_BORDER,
                                        ID_FONT_TIMES, ID_FILE_TIP_NONE});
  MenuDump group = GroupMenu("*.CPP");
  EXPECT_EQ(Ids{ID_CLOSE_NOSAVE}, group.CheckedIn(ID_CLOSE_PROMPT, ID_CLOSE_NOSAVE));
  EXPECT_EQ(Ids{ID_ORDER_ALPHABETIC}, group.CheckedIn(ID_ORDER_ORIGINAL, ID_ORDER_MRU));
  // The stored 1 marks the right side. Docking, border and tip have ids of their own in the Group
  // menu, while closing, order and font share theirs with the File menu.
  EXPECT_EQ(Ids{ID_GROUP_DOCK_RIGHT}, group.CheckedIn(ID_GROUP_DOCK_LEFT, ID_GROUP_DOCK_RIGHT));
  EXPECT_EQ(Ids{ID_GROUP_BORDER}, group.CheckedIn(ID_GROUP_NO_BORDER, ID_GROUP_BORDER));
  EXPECT_EQ(Ids{ID_FONT_COURIER}, group.CheckedIn(ID_FONT_DEFAULT, ID_FONT_TIMES));
  EXPECT_EQ(Ids{ID_GROUP_TIP_EXT}, group.CheckedIn(ID_GROUP_TIP_NONE, ID_GROUP_TIP_INFO));
  // A command that changes nothing writes the odd stored numbers back as they were.
  FileMenu(w->m_hWnd, ID_FILE_NOT_AVAILABLE);
  // Still 5, although the menu marks the top: the store keeps the number it read and does not
  // replace it by the one that belongs to the mark.
  EXPECT_EQ(5u, ReadKey(tabsettings::kFileTabKey)["Docking"]);
}

TEST_F(FileMenuTest, CloseBoxOnTabsIsOnForAFreshUserAndTurnsEveryFileStripsBoxesOffAndOn) {
  host::CIdeWindow* cpp = Open("main.cpp");
  Open("main.h");
  const MenuItem* item = FileMenu(cpp->m_hWnd).Find(ID_FILE_CLOSE_BOX);
  ASSERT_NE(nullptr, item);
  EXPECT_TRUE(item->checked);
  // Off comes first because the boxes start on; the second pass must bring back the state the test
  // began with.
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on again" : "off");
    FileMenu(cpp->m_hWnd, ID_FILE_CLOSE_BOX);
    // Both sides are negated so that a BOOL and a bool compare by truth and not by number.
    EXPECT_EQ(!Strip("*.CPP")->HasCloseBoxes(), !on);
    EXPECT_EQ(!Strip("*.H")->HasCloseBoxes(), !on) << "the other group's strip";
    EXPECT_EQ(on ? 1u : 0u, ReadKey(tabsettings::kFileTabKey)["Close Box"]);
    EXPECT_EQ(on, FileMenu(cpp->m_hWnd).Find(ID_FILE_CLOSE_BOX)->checked);
  }
}

// Checks both ends of the command: the IDE's active window and the strip's current tab must agree
// on the clicked file.
TEST_F(FileMenuTest, SelectActivatesTheRightClickedWindow) {
  host::CIdeWindow* a = Open("a.cpp");
  Open("b.cpp");
  // The window opened last is the active one. Without this check the test could pass with a
  // command that did nothing.
  ASSERT_NE(a->m_hWnd, ActiveHwnd());
  FileMenu(a->m_hWnd, ID_TAB_SELECT);
  EXPECT_EQ(a->m_hWnd, ActiveHwnd());
  EXPECT_EQ(TabOf(a->m_hWnd), Strip("*.CPP")->GetCurTab());
}

// The .cpp and the .h files are opened in reverse alphabetic order, so both strips have something
// to sort. The command is given on the .h strip and must reach the others.
TEST_F(FileMenuTest, AlphabeticOrderSortsEveryGroupsFileStripButNotTheGroupStrip) {
  Open("zeta.cpp");
  host::CIdeWindow* h = Open("b.h");
  Open("alpha.cpp");
  Open("a.h");
  Open("x.txt");
  // The groups are already in alphabetic order as they open, so their texts could not show a wrong
  // sort. That is why the group strip's order option is checked further down.
  const auto groupsBefore = std::vector<std::string>{"*.CPP", "*.H", "*.TXT"};
  auto groupTexts = [this] {
    std::vector<std::string> t;
    for (int i = 0; i < Groups()->GetTabCount(); ++i) t.push_back(Groups()->GetTabText(i));
    return t;
  };
  auto texts = [](CFileTab* s) {
    std::vector<std::string> t;
    for (int i = 0; i < s->GetTabCount(); ++i) t.push_back(s->GetTabText(i));
    return t;
  };
  ASSERT_EQ(groupsBefore, groupTexts());
  FileMenu(h->m_hWnd, ID_ORDER_ALPHABETIC);
  EXPECT_EQ((std::vector<std::string>{"alpha.cpp", "zeta.cpp"}), texts(Strip("*.CPP")));
  EXPECT_EQ((std::vector<std::string>{"a.h", "b.h"}), texts(Strip("*.H")));
  // One tab looks the same in each order, so here the option is read instead of the texts.
  EXPECT_EQ(TO_ALPHABETIC, Strip("*.TXT")->GetTabOrder());
  EXPECT_EQ(TO_ORIGINAL, Groups()->GetTabOrder());
  EXPECT_EQ(TO_ORIGINAL, Placeholder()->GetTabOrder());
}

// Looks at the font in use as well as the option: a strip could take the new option and go on
// drawing with its old font.
TEST_F(FileMenuTest, TimesNewRomanSwitchesTheFileStripsOfAllThreeGroups) {
  Open("a.cpp");
  Open("a.h");
  host::CIdeWindow* txt = Open("a.txt");
  FileMenu(txt->m_hWnd, ID_FONT_TIMES);
  for (const char* key : {"*.CPP", "*.H", "*.TXT"}) {
    LOGFONTA lf{};
    ::GetObjectA(Strip(key)->GetTabFontHandle(FALSE, FALSE), sizeof(lf), &lf);
    EXPECT_STREQ("Times New Roman", lf.lfFaceName) << key;
    EXPECT_EQ(TF_TIMES_NEW_ROMAN, Strip(key)->GetTabFontOption()) << key;
  }
  // The group strip has a font option of its own, which a File menu command must leave alone.
  EXPECT_EQ(TF_DEFAULT, Groups()->GetTabFontOption());
  EXPECT_EQ(TF_TIMES_NEW_ROMAN, static_cast<int>(ReadKey(tabsettings::kFileTabKey)["Tab Font"]));
}

TEST_F(FileMenuTest, ReadOnlyMarkIsReadAtOpeningAndTwoTogglesRestoreTheDocument) {
  host::CIdeWindow* w = Open("main.cpp");
  host::CIdeDocument* doc = w->Document();
  ASSERT_FALSE(doc->IsReadOnly());
  // The dump shows the menu as it opened, before the command ran. The mark is therefore still off
  // here while the document is read-only on the next line; the second round goes from on to
  // writable in the same way.
  EXPECT_FALSE(FileMenu(w->m_hWnd, ID_FILE_READONLY).Find(ID_FILE_READONLY)->checked);
  EXPECT_TRUE(doc->IsReadOnly());
  EXPECT_TRUE(FileMenu(w->m_hWnd, ID_FILE_READONLY).Find(ID_FILE_READONLY)->checked);
  EXPECT_FALSE(doc->IsReadOnly());
  // Changed behind the strip's back: the mark shows the IDE's state when the menu opens.
  doc->SetReadOnly(TRUE);
  EXPECT_TRUE(FileMenu(w->m_hWnd).Find(ID_FILE_READONLY)->checked);
  doc->SetReadOnly(FALSE);
}

TEST_F(FileMenuTest, CopyCommandsPutTheNameDirectoryAndPathOnTheClipboard) {
  ::_mkdir("C:\\src");
  host::CIdeWindow* w = OpenPath("C:\\src\\main.cpp");
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {{ID_FILE_COPY_NAME, "main.cpp"},
               {ID_FILE_COPY_DIR, "C:\\src\\"},
               {ID_FILE_COPY_PATH, "C:\\src\\main.cpp"}};
  for (const Case& c : cases) {
    FileMenu(w->m_hWnd, c.id);
    EXPECT_EQ(c.text, ClipboardText()) << c.id;
    // No window may still have the clipboard open once the command is done, or other programs
    // could not use it.
    EXPECT_EQ(nullptr, ::GetOpenClipboardWindow());
    // Commands that change no option store both sets of values too.
    EXPECT_EQ(7u, ReadKey(tabsettings::kFileTabKey).size());
    EXPECT_EQ(7u, ReadKey(tabsettings::kGroupTabKey).size());
  }
  // The windows go before the file is deleted, and the file before the folder, since a folder can
  // be removed only when it is empty.
  host_.CloseAllWindows(2);
  ::DeleteFileA("C:\\src\\main.cpp");
  ::_rmdir("C:\\src");
}

// Copies once with the clipboard free, once while a window has it open, and once after it is
// released, so the failure is shown to be temporary.
TEST_F(FileMenuTest, CopyToClipboardFailsClosedWhenAnotherWindowHoldsTheClipboard) {
  host::CIdeWindow* w = Open("main.cpp");
  CFileTab* strip = Strip("*.CPP");
  // An empty text counts as a copy that worked.
  ASSERT_TRUE(strip->CopyToClipboard(""));
  EXPECT_EQ("", ClipboardText());
  // Windows lets one window at a time have the clipboard open, so the strip's own attempt to open
  // it must fail until this one is closed.
  ASSERT_TRUE(::OpenClipboard(w->m_hWnd));
  EXPECT_FALSE(strip->CopyToClipboard("lost"));
  // Still the other window's: the failed copy neither took nor closed it.
  EXPECT_EQ(w->m_hWnd, ::GetOpenClipboardWindow());
  ::CloseClipboard();
  EXPECT_TRUE(strip->CopyToClipboard("kept"));
  EXPECT_EQ("kept", ClipboardText());
}

TEST_F(FileMenuTest, SetAsCurrentDirectoryForAFileAtADriveRootAndInAFolder) {
  // The current directory belongs to the whole process, so it is saved here and put back at the
  // end for the tests that follow.
  char before[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, before);
  host::CIdeWindow* root = OpenPath("C:\\tsy_root_file.cpp");
  host::CIdeWindow* inFolder = Open("main.cpp");
  char now[MAX_PATH];
  FileMenu(root->m_hWnd, ID_FILE_SET_CURDIR);
  ::GetCurrentDirectoryA(MAX_PATH, now);
  // At a drive root the backslash has to stay: "C:" alone means the current directory of that
  // drive, not its root.
  EXPECT_STREQ("C:\\", now);
  FileMenu(inFolder->m_hWnd, ID_FILE_SET_CURDIR);
  ::GetCurrentDirectoryA(MAX_PATH, now);
  // Case is ignored, as Windows does in paths; the two spellings may differ in it.
  EXPECT_EQ(0, lstrcmpiA(dir_.path().c_str(), now)) << now;
  ::SetCurrentDirectoryA(before);
  host_.CloseAllWindows(2);
  ::DeleteFileA("C:\\tsy_root_file.cpp");
}

TEST_F(FileMenuTest, LocateStartsExplorerSelectingTheFileEvenWithACommaInItsPath) {
  // Explorer separates its parameters by commas, so this folder name would split the path if it
  // were not quoted.
  std::string folder = dir_.path() + "\\one, two";
  ::_mkdir(folder.c_str());
  host::CIdeWindow* w = OpenPath(folder + "\\main.cpp");
  std::vector<std::string> launched;
  // The handler takes the place of the real launch, so no Explorer window opens. It holds
  // references to this test's locals, so the former handler must be put back before the test ends.
  auto old = kit::SetLaunchHandler([&](SHELLEXECUTEINFOA& info) {
    EXPECT_EQ(sizeof(SHELLEXECUTEINFOA), info.cbSize);
    EXPECT_EQ(0u, info.fMask);
    EXPECT_EQ(host_.MainFrame(), info.hwnd);
    EXPECT_STREQ("open", info.lpVerb);
    EXPECT_EQ(SW_SHOWNORMAL, info.nShow);
    launched.push_back(std::string(info.lpFile) + "|" + info.lpParameters);
    // TRUE tells the caller that the start succeeded.
    return TRUE;
  });
  FileMenu(w->m_hWnd, ID_FILE_LOCATE);
  kit::SetLaunchHandler(old);
  // Exactly one launch, with the program left of the bar and its parameters right of it.
  EXPECT_EQ(std::vector<std::string>{"Explorer|/Select, \"" + folder + "\\main.cpp\""}, launched);
  host_.CloseAllWindows(2);
}

// Needs no window or IDE: it tests just the making of the parameters. A quote inside the name
// would end the quoted path early and turn the rest into further parameters, so such a name is
// refused, while commas and an empty name pass.
TEST(ExplorerSelectTest, QuotesThePathAndRefusesANameHoldingAQuote) {
  struct Case {
    const char* name;
    bool ok;
    const char* parameters;
  } cases[] = {
      {"C:\\src\\main.cpp", true, "/Select, \"C:\\src\\main.cpp\""},
      {"C:\\a, b\\c.cpp", true, "/Select, \"C:\\a, b\\c.cpp\""},
      {"", true, "/Select, \"\""},
      {"C:\\x\" /root,C:\\Windows \"y", false, "unset"},
  };
  for (const Case& c : cases) {
    // Preset so that a refusal can be seen to leave the caller's string as it was.
    std::string parameters = "unset";
    EXPECT_EQ(c.ok, explorer_select::MakeParameters(c.name, &parameters)) << c.name;
    EXPECT_EQ(c.parameters, parameters) << c.name;
  }
}

TEST_F(FileMenuTest, SaveFileAndSaveAllFilesSaveOnlyThisGroupsDocuments) {
  host::CIdeWindow* a = Open("a.cpp", "a");
  host::CIdeWindow* b = Open("b.cpp", "b");
  host::CIdeWindow* h = Open("c.h", "c");
  // All three documents become modified, so a file left unchanged on disk shows that it was not
  // saved. The letter lands before the text: "a" becomes "Xa".
  for (auto* w : {a, b, h}) Type(w, "X");
  FileMenu(a->m_hWnd, ID_TAB_SAVE);
  EXPECT_EQ("Xa", FileText(dir_.path() + "\\a.cpp"));
  // Saving one file must not write its neighbour in the same group; the next command does write
  // it.
  EXPECT_EQ("b", FileText(dir_.path() + "\\b.cpp"));
  FileMenu(a->m_hWnd, ID_TAB_SAVE_ALL);
  EXPECT_EQ("Xb", FileText(dir_.path() + "\\b.cpp"));
  EXPECT_EQ("c", FileText(dir_.path() + "\\c.h"));
  EXPECT_TRUE(h->Document()->IsModified());
  host_.CloseAllWindows(2);
}

// A window reports state 2 once it is minimized. The window d.h is in another group and must keep
// its state through all three commands.
TEST_F(FileMenuTest, MinimizeCommandsMinimizeTheWindowTheOthersOrAll) {
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  host::CIdeWindow* c = Open("c.cpp");
  host::CIdeWindow* h = Open("d.h");
  FileMenu(b->m_hWnd, ID_TAB_MINIMIZE);
  EXPECT_EQ(2, b->WindowState());
  EXPECT_NE(2, a->WindowState());
  // Recording starts here so that the first call noted belongs to the next command.
  host_.RecordCalls(true);
  FileMenu(a->m_hWnd, ID_TAB_MINIMIZE_ALL_EXCEPT);
  EXPECT_EQ(a->m_hWnd, ActiveHwnd());
  ASSERT_FALSE(host_.Calls().empty());
  // The window to be kept is activated before the others are minimized. Checking the end state
  // alone would not show this order.
  EXPECT_EQ(host_.Calls().front(), "Active " + a->GetWindowText());
  EXPECT_NE(2, a->WindowState());
  EXPECT_EQ(2, c->WindowState());
  EXPECT_NE(2, h->WindowState());
  FileMenu(a->m_hWnd, ID_TAB_MINIMIZE_ALL);
  EXPECT_EQ(2, a->WindowState());
  EXPECT_NE(2, h->WindowState());
}

// Changing the default recolours tabs that still have the old default, in file strips and group
// strip alike, but must spare a tab with a colour of its own.
TEST_F(FileMenuTest, SetAsDefaultColorRecolorsEveryTabThatHadTheOldDefault) {
  host::CIdeWindow* a = Open("a.cpp");
  Open("b.cpp");
  Open("c.h");
  CFolderTabItem* own = Strip("*.CPP")->GetTabAt(Strip("*.CPP")->FindTab(a->m_hWnd));
  own->SetTextColor(RGB(0, 128, 0));
  const COLORREF blue = RGB(0, 0, 255);
  // One step of the driver while the dialog is up. It returns false when the dialog or its colour
  // button is not found, so the step does not count as done.
  auto pick = [blue]() -> bool {
    HWND dlg = FindThreadWindow("#32770");
    HWND button = dlg ? ::GetDlgItem(dlg, 1000) : nullptr;
    // FromHandle gives a plain temporary CWnd for a handle that no object is attached to; the cast
    // then yields null instead of a wrong picker.
    auto* picker = dynamic_cast<CColourPicker*>(CWnd::FromHandle(button));
    if (!picker) return false;
    picker->SetColour(blue);
    ::SendMessageA(::GetDlgItem(dlg, 1001), BM_CLICK, 0, 0);
    return true;
  };
  CFileTab* h = Strip("*.H");
  FileMenu(h->GetTabWindow(0), ID_TAB_TEXT_COLOR, {pick, UiDriver::Press("OK")});
  EXPECT_EQ(blue, GetDefaultTabTextColor());
  EXPECT_EQ(blue, h->GetTabAt(0)->GetTextColor());
  // The group has two tabs, so 1 minus the index of a.cpp is the index of b.cpp, wherever the
  // order puts it.
  EXPECT_EQ(blue, Strip("*.CPP")->GetTabAt(1 - Strip("*.CPP")->FindTab(a->m_hWnd))->GetTextColor());
  EXPECT_EQ(RGB(0, 128, 0), own->GetTextColor());
  for (int i = 0; i < Groups()->GetTabCount(); ++i) EXPECT_EQ(blue, Groups()->GetTabAt(i)->GetTextColor());
  // The default is stored under the group key although the command came from a file's tab.
  EXPECT_EQ(blue, ReadKey(tabsettings::kGroupTabKey)["Tab Text Color"]);

  // Another colour picked and the check box ticked, then Cancel: nothing changes.
  auto pickRed = []() -> bool {
    HWND dlg = FindThreadWindow("#32770");
    auto* picker = dynamic_cast<CColourPicker*>(CWnd::FromHandle(dlg ? ::GetDlgItem(dlg, 1000) : nullptr));
    if (!picker) return false;
    picker->SetColour(RGB(255, 0, 0));
    ::SendMessageA(::GetDlgItem(dlg, 1001), BM_CLICK, 0, 0);
    return true;
  };
  FileMenu(h->GetTabWindow(0), ID_TAB_TEXT_COLOR, {pickRed, UiDriver::Press("Cancel")});
  EXPECT_EQ(blue, h->GetTabAt(0)->GetTextColor());
  EXPECT_EQ(blue, GetDefaultTabTextColor());
}

// Follows the shell submenu from one file to another and then to a window without a document, so
// that nothing of the former file stays in it.
TEST_F(FileMenuTest, ShellSubmenuIsBuiltForEachFileAndNotAvailableWithoutADocument) {
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.txt");
  host::CIdeWindow* view = host_.OpenView("App.rc - IDD_ABOUTBOX (Dialog)");
  testing_support::PumpMessages(10);
  auto shellLevel = [](const MenuDump& m) { return m.Level("Advanced/Shell Context Menu"); };

  MenuDump first = FileMenu(a->m_hWnd);
  ASSERT_NE(nullptr, Strip("*.CPP")->GetShellMenu());
  EXPECT_EQ(dir_.path() + "\\a.cpp", Strip("*.CPP")->GetShellMenu()->m_strPath);
  EXPECT_NE(std::vector<std::string>{"&Not Available"}, shellLevel(first));
  // Opened again on the same tab: rebuilt, not added to.
  EXPECT_EQ(shellLevel(first), shellLevel(FileMenu(a->m_hWnd)));

  // The second file's own commands: what the shell menu object lists for that file alone.
  MenuDump second = FileMenu(b->m_hWnd);
  EXPECT_EQ(dir_.path() + "\\b.txt", Strip("*.TXT")->GetShellMenu()->m_strPath);
  // A reference menu for b.txt alone, begun with the same placeholder item. What BuildMenu makes
  // of it must equal the submenu of the real menu, so the test need not know which commands this
  // machine's shell offers.
  kit::unique_hmenu alone(::CreatePopupMenu());
  ::AppendMenuA(alone.get(), MF_STRING | MF_GRAYED, ID_FILE_NOT_AVAILABLE, "&Not Available");
  CFileShellMenu(Strip("*.TXT")->GetSafeHwnd(), dir_.path() + "\\b.txt").BuildMenu(alone.get());
  EXPECT_EQ(DumpMenu(alone.get()).Level(""), shellLevel(second));

  MenuDump none = FileMenu(view->m_hWnd);
  // The placeholder is left alone in the submenu, greyed, because a window without a document has
  // no file to ask the shell about.
  EXPECT_EQ(std::vector<std::string>{"&Not Available"}, shellLevel(none));
  const MenuItem* na = none.FindText("Advanced/Shell Context Menu", "&Not Available");
  ASSERT_NE(nullptr, na);
  EXPECT_TRUE(na->grayed);
  EXPECT_EQ(UINT{ID_FILE_NOT_AVAILABLE}, na->id);
}

}  // namespace
}  // namespace menus_test

namespace menus_test {
namespace {

// Measured from left to right, which is a tab's length on a strip along the top or bottom, where
// the file strip lies.
int TabLength(const CFolderTabCtrl& strip, int index) {
  RECT r{};
  strip.GetTabRect(&r, index);
  return r.right - r.left;
}

// The lock before the name follows the command at once, and a change made behind the
// strip's back at the next caption change of the window.
TEST_F(FileMenuTest, TheLockMarkFollowsTheCommandAndCaptionChanges) {
  host::CIdeWindow* w = Open("main.cpp");
  host::CIdeDocument* doc = w->Document();
  CFileTab* strip = Strip("*.CPP");
  // The length without the lock, to which the later ones are compared.
  const int plain = TabLength(*strip, 0);
  FileMenu(w->m_hWnd, ID_FILE_READONLY);
  ASSERT_TRUE(doc->IsReadOnly());
  EXPECT_TRUE(strip->GetTabAt(0)->IsReadOnly());
  // The lock makes the tab 10 pixels longer, so the strip must lay out its tabs again at once and
  // not just repaint.
  EXPECT_EQ(TabLength(*strip, 0), plain + 10);
  FileMenu(w->m_hWnd, ID_FILE_READONLY);
  EXPECT_EQ(TabLength(*strip, 0), plain);

  doc->SetReadOnly(TRUE);
  // Kept so that the second caption change can restore it: the length at the end equals the first
  // one only if the text is the same again.
  const std::string caption = CWnd::FromHandle(w->m_hWnd)->GetWindowText();
  ::SetWindowTextA(w->m_hWnd, (caption + " *").c_str());
  EXPECT_TRUE(strip->GetTabAt(0)->IsReadOnly());
  doc->SetReadOnly(FALSE);
  ::SetWindowTextA(w->m_hWnd, caption.c_str());
  EXPECT_FALSE(strip->GetTabAt(0)->IsReadOnly());
  EXPECT_EQ(TabLength(*strip, 0), plain);
}

}  // namespace
}  // namespace menus_test
