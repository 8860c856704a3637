// The strips inside the in-process host, with the add-in connected as the IDE connects it:
// the IDE's own activation, closing and saving drive them, and tab clicks drive the IDE.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "addin/AddInFixture.h"
#include "filetabs/FileTab.h"
#include "filetabs/TabSettings.h"
#include "grouptabs/GroupTab.h"
#include "host/IdeDocument.h"
#include "host/IdeWindow.h"
#include "tabstrip/FolderTabItem.h"

namespace {

using Texts = std::vector<std::string>;

class Tabs : public addintest::AddInTest {
 protected:
  void SetUp() override {
    AddInTest::SetUp();
    ClearTabColorMemory();
  }
  void ConnectAddIn() {
    ASSERT_NE(Connect(TRUE), 0);
    DismissSplash();
    ASSERT_NE(groups(), nullptr);
  }
  CMDIClientHook& hook() { return TheMDIClientHook(); }
  CGroupTab* groups() { return hook().m_pGroupTab.get(); }
  CFileTab* strip(const std::string& key) { return groups()->GetFileStrip(key); }
  static Texts TextsOf(const CFolderTabCtrl& s) {
    Texts t;
    for (int i = 0; i < s.GetTabCount(); ++i) t.push_back(s.GetTabText(i));
    return t;
  }
  static std::string Current(const CFolderTabCtrl& s) { return s.GetTabText(s.GetCurTab()); }
  // A left click on a tab, as the mouse sends it.
  static void Click(CFolderTabCtrl& s, int index) {
    RECT r{};
    ASSERT_TRUE(s.GetTabRect(&r, index));
    s.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    s.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  // The visible file strips' keys.
  Texts VisibleStrips() {
    Texts keys;
    for (const auto& [key, s] : groups()->GetGroups())
      if (s->IsWindowVisible()) keys.push_back(key);
    return keys;
  }
  HWND Active() { return host_.ActiveWindow() ? host_.ActiveWindow()->m_hWnd : nullptr; }
  // One file strip shown, the active window's group's, with that window's tab current, and
  // the group tab of that group current.
  void ExpectTheActiveWindowsStripAlone() {
    const std::string key = groups()->GetWindowGroup(Active());
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(VisibleStrips(), (Texts{key}));
    EXPECT_EQ(Current(*groups()), key);
    EXPECT_EQ(strip(key)->GetCurrentWindow(), Active());
  }
};

TEST_F(Tabs, GroupsFollowTheIdesActivationAndClicksActivateTheRightWindow) {
  ConnectAddIn();
  host::CIdeWindow* main = Open("main.cpp");
  host::CIdeWindow* header = Open("main.h");
  host::CIdeWindow* stdafx = Open("stdafx.cpp");
  EXPECT_EQ(TextsOf(*groups()), (Texts{"*.CPP", "*.H"}));
  EXPECT_EQ(TextsOf(*strip("*.CPP")), (Texts{"main.cpp", "stdafx.cpp"}));
  EXPECT_EQ(VisibleStrips(), (Texts{"*.CPP"}));
  EXPECT_EQ(Current(*strip("*.CPP")), "stdafx.cpp");

  // The IDE's own activation (its Window menu).
  host_.Activate(header);
  EXPECT_EQ(VisibleStrips(), (Texts{"*.H"}));
  EXPECT_EQ(Current(*groups()), "*.H");
  EXPECT_EQ(strip("*.H")->GetCurrentWindow(), header->m_hWnd);

  // A group tab activates the window current in its strip; the tabs follow.
  Click(*groups(), 0);
  EXPECT_EQ(Active(), stdafx->m_hWnd);
  EXPECT_EQ(Current(*groups()), "*.CPP");
  EXPECT_EQ(VisibleStrips(), (Texts{"*.CPP"}));
  // A file tab activates its window.
  Click(*strip("*.CPP"), 0);
  EXPECT_EQ(Active(), main->m_hWnd);
  EXPECT_EQ(strip("*.CPP")->GetCurrentWindow(), main->m_hWnd);
  // The placeholder stays hidden while there are groups.
  ::SendMessageA(host_.MainFrame(), WM_SIZE, 0, 0);
  NudgeMainFrame();
  EXPECT_FALSE(hook().m_pFileTab->IsWindowVisible());
}

TEST_F(Tabs, DotlessNamesSecondWindowsAndSaveAsFindTheirGroups) {
  ConnectAddIn();
  host::CIdeWindow* main = Open("main.cpp");
  Open("Makefile");
  Open("other.h");
  EXPECT_EQ(TextsOf(*groups()), (Texts{"*.CPP", "*", "*.H"}));
  host::CIdeWindow* second = host_.NewWindow(main);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(groups()->GetWindowGroup(second->m_hWnd), "*.CPP");
  EXPECT_EQ(strip("*.CPP")->GetWindowCount(), 2);

  // Save As under another extension, while active: the window moves and stays selected.
  host::CIdeWindow* moved = Open("notes.cpp");
  ASSERT_EQ(Active(), moved->m_hWnd);
  ASSERT_TRUE(host_.SaveDocumentAs(moved->Document(), temp_.path() + "\\notes.h"));
  EXPECT_EQ(groups()->GetWindowGroup(moved->m_hWnd), "*.H");
  EXPECT_EQ(Current(*groups()), "*.H");
  EXPECT_EQ(VisibleStrips(), (Texts{"*.H"}));
  EXPECT_EQ(strip("*.H")->GetCurrentWindow(), moved->m_hWnd);
  EXPECT_EQ(Active(), moved->m_hWnd);
  EXPECT_EQ(TextsOf(*strip("*.CPP")), (Texts{"main.cpp", "main.cpp:2"}));
}

// Closing or moving a window that is not the active one changes neither the IDE's active
// window nor the strip shown, whichever group it was in.
TEST_F(Tabs, WindowsGoingInTheBackgroundLeaveTheActiveWindowAlone) {
  ConnectAddIn();
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  host::CIdeWindow* c = Open("c.cpp");
  host::CIdeWindow* x = Open("x.h");
  host::CIdeWindow* y = Open("y.h");
  host_.Activate(c);
  host_.Activate(x);
  host_.RecordCalls(true);
  ASSERT_TRUE(host_.CloseWindow(a, 2));  // another group, not its current window
  ASSERT_TRUE(host_.SaveDocumentAs(b->Document(), temp_.path() + "\\b.txt"));  // moves out of *.CPP
  ASSERT_TRUE(host_.CloseWindow(y, 2));  // the active window's own group
  testing_support::PumpMessages(50);
  EXPECT_EQ(Active(), x->m_hWnd);
  EXPECT_EQ(Current(*groups()), "*.H");
  EXPECT_EQ(VisibleStrips(), (Texts{"*.H"}));
  EXPECT_EQ(strip("*.CPP")->GetCurrentWindow(), c->m_hWnd);
  EXPECT_EQ(host_.Calls(), Texts{});

  // The last window of a group going takes the group away, still without an activation.
  ASSERT_TRUE(host_.CloseWindow(b, 2));
  EXPECT_EQ(TextsOf(*groups()), (Texts{"*.CPP", "*.H"}));
  ASSERT_TRUE(host_.CloseWindow(c, 2));
  EXPECT_EQ(TextsOf(*groups()), (Texts{"*.H"}));
  ASSERT_TRUE(host_.CloseWindow(x, 2));
  EXPECT_EQ(groups()->GetGroupCount(), 0);
  EXPECT_EQ(host_.Calls(), Texts{});
  NudgeMainFrame();
  EXPECT_TRUE(hook().m_pFileTab->IsWindowVisible());
}

// An IDE that activates no other window when its active one closes: the strip the window
// left activates its current window, once the close has run its course, unless the IDE
// activated one itself meanwhile.
TEST_F(Tabs, ClosingTheActiveWindowActivatesItsStripsCurrentWhenTheIdeDoesNot) {
  ConnectAddIn();
  host_.SetActivatesNext(false);
  Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  host::CIdeWindow* c = Open("c.cpp");
  host::CIdeWindow* x = Open("x.h");
  host_.Activate(b);
  host_.RecordCalls(true);
  ASSERT_TRUE(host_.CloseWindow(b, 2));
  EXPECT_EQ(Active(), nullptr);  // the request waits for the message queue
  testing_support::PumpMessages(50);
  EXPECT_EQ(Active(), c->m_hWnd);
  EXPECT_EQ(Current(*groups()), "*.CPP");
  EXPECT_EQ(host_.Calls(), (Texts{"Active " + c->GetWindowText()}));

  // The IDE's own choice, made before the message arrives, wins.
  host_.RecordCalls(true);
  ASSERT_TRUE(host_.CloseWindow(c, 2));
  host_.Activate(x);
  testing_support::PumpMessages(50);
  EXPECT_EQ(Active(), x->m_hWnd);
  EXPECT_EQ(Current(*groups()), "*.H");
  EXPECT_EQ(host_.Calls(), Texts{});
}

TEST_F(Tabs, MruFollowsEveryKindOfActivationAndAlphabeticWaitsForTheIde) {
  ConnectAddIn();
  std::vector<host::CIdeWindow*> w{Open("a.cpp")};
  strip("*.CPP")->SetTabOrder(TO_MRU_RIGHTMOST);
  for (const char* n : {"b.cpp", "c.cpp", "d.cpp", "e.cpp"}) w.push_back(Open(n));
  EXPECT_EQ(TextsOf(*strip("*.CPP")), (Texts{"a.cpp", "b.cpp", "c.cpp", "d.cpp", "e.cpp"}));
  host_.Activate(w[2]);  // the IDE's window list
  EXPECT_EQ(TextsOf(*strip("*.CPP")), (Texts{"a.cpp", "b.cpp", "d.cpp", "e.cpp", "c.cpp"}));
  Click(*strip("*.CPP"), 0);  // a tab
  EXPECT_EQ(TextsOf(*strip("*.CPP")), (Texts{"b.cpp", "d.cpp", "e.cpp", "c.cpp", "a.cpp"}));
  EXPECT_EQ(Active(), w[0]->m_hWnd);
  // The keyboard's next-window step goes through the MDI client.
  ::SendMessageA(host_.MDIClient(), WM_MDINEXT, 0, 0);
  HWND now = Active();
  ASSERT_NE(now, w[0]->m_hWnd);
  EXPECT_EQ(strip("*.CPP")->GetTabWindow(4), now);

  // Alphabetic: a new window gets its place; the highlight follows only the IDE.
  host::CIdeWindow* h1 = Open("m.h");
  strip("*.H")->SetTabOrder(TO_ALPHABETIC);
  host_.Activate(h1);
  host::CIdeWindow* h0 = Open("b.h");
  EXPECT_EQ(TextsOf(*strip("*.H")), (Texts{"b.h", "m.h"}));
  EXPECT_EQ(strip("*.H")->GetCurrentWindow(), h0->m_hWnd);  // the IDE activated the new one
}

// In MRU order the active window's tab stays at the far end whatever moves between groups:
// a Save As takes every window of the document, the active one or not, into the new group.
TEST_F(Tabs, MruKeepsTheActiveWindowLastWhenWindowsMoveGroup) {
  {
    kit::unique_hkey key;
    ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, tabsettings::kFileTabKey, key.put()), ERROR_SUCCESS);
    const DWORD order = TO_MRU_RIGHTMOST;
    ::RegSetValueExA(key.get(), "Tab Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&order), 4);
  }
  ConnectAddIn();
  enum Active { kFirst, kSecond, kOther };
  for (Active which : {kFirst, kSecond, kOther}) {
    SCOPED_TRACE(which);
    host::CIdeWindow* other = Open("notes.txt");
    host::CIdeWindow* first = Open("main.cpp");
    host::CIdeWindow* second = host_.NewWindow(first);
    ASSERT_NE(second, nullptr);
    host::CIdeWindow* active = which == kFirst ? first : which == kSecond ? second : other;
    host_.Activate(active);
    ASSERT_TRUE(
        host_.SaveDocumentAs(first->Document(), temp_.path() + "\\main" + std::to_string(which) + ".txt"));
    CFileTab* txt = strip("*.TXT");
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->GetWindowCount(), 3);
    EXPECT_EQ(txt->GetTabWindow(txt->GetTabCount() - 1), active->m_hWnd);
    ExpectTheActiveWindowsStripAlone();
    host_.CloseAllWindows(2);
  }
}

// The user switches windows while the IDE fails the caption call the activation is followed
// by: the first event that reaches the add-in once the IDE answers again brings the strips
// back to the IDE's active window, whichever event it is.
TEST_F(Tabs, StripsFollowTheActiveWindowAgainAtTheFirstEventOnceCallsWork) {
  ConnectAddIn();
  struct Case {
    const char* event;
    std::function<void(host::CIdeWindow* active, host::CIdeWindow* spare)> run;
  } cases[] = {
      {"a caption change", [this](host::CIdeWindow* active, host::CIdeWindow*) { TypeInto(active, "x"); }},
      {"a close", [this](host::CIdeWindow*, host::CIdeWindow* spare) { host_.CloseWindow(spare, 2); }},
      {"an open", [this](host::CIdeWindow*, host::CIdeWindow*) { host_.Activate(Open("opened.txt")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    host::CIdeWindow* a = Open("a.cpp");
    host::CIdeWindow* spare = Open("spare.txt");
    Open("b.h");
    host_.FailCall("Caption");
    host_.Activate(a);  // the IDE activates; the add-in cannot tell which window it is
    ASSERT_EQ(Current(*groups()), "*.H");
    host_.ClearFaults();
    c.run(a, spare);
    ExpectTheActiveWindowsStripAlone();
    host_.CloseAllWindows(2);
  }
}

// A middle click closes through the IDE's own question whatever the strip's action on
// closing: it neither writes nor drops an edit by itself.
TEST_F(Tabs, AMiddleClickAsksTheIdesQuestionWhateverTheActionOnClosing) {
  ConnectAddIn();
  for (int action : {SCM_SAVE, SCM_NOSAVE, SCM_PROMPT}) {
    SCOPED_TRACE(action);
    host::CIdeWindow* w = Open("edited.cpp", "");
    TypeInto(w, "edit");
    const std::string path = w->Document()->Path();
    CFileTab* cpp = strip("*.CPP");
    cpp->SetSaveChanges(action);
    RECT r{};
    ASSERT_TRUE(cpp->GetTabRect(&r, cpp->FindTab(w->m_hWnd)));
    const LPARAM middle = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    testing_support::ModalAnswer asked("Cancel");
    cpp->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, middle);
    cpp->SendMessage(WM_MBUTTONUP, 0, middle);
    EXPECT_TRUE(asked.answered()) << "no question";
    EXPECT_EQ(hosttest::ReadFile(path), "");
    EXPECT_EQ(host_.Windows().size(), 1u);
    host_.CloseAllWindows(2);
  }
}

// The IDE's first window is looked for like any other: a window without a document, whose
// object only the search over the IDE's windows finds, is activated by a click on its group.
TEST_F(Tabs, AClickActivatesTheIdesFirstWindowThoughItHasNoDocument) {
  ConnectAddIn();
  host::CIdeWindow* view = host_.OpenView("App.rc - IDD_ABOUT (Dialog)");
  ASSERT_NE(view, nullptr);
  host::CIdeWindow* text = Open("main.cpp");
  host_.Activate(text);
  ASSERT_EQ(host_.Windows().front(), view);
  const Texts keys = TextsOf(*groups());
  const auto rc = std::find(keys.begin(), keys.end(), "*.RC");
  ASSERT_NE(rc, keys.end());
  Click(*groups(), static_cast<int>(rc - keys.begin()));
  EXPECT_EQ(Active(), view->m_hWnd);
  ExpectTheActiveWindowsStripAlone();
}

// In alphabetic order the current tab stays on the active window's tab whatever moves.
TEST_F(Tabs, AlphabeticFilesKeepTheActiveWindowsTabCurrent) {
  ConnectAddIn();
  Open("b.cpp");
  host::CIdeWindow* c = Open("c.cpp");
  strip("*.CPP")->SetTabOrder(TO_ALPHABETIC);
  // Saved under a name that sorts before the others.
  ASSERT_TRUE(host_.SaveDocumentAs(c->Document(), temp_.path() + "\\a.cpp"));
  EXPECT_EQ(TextsOf(*strip("*.CPP")), (Texts{"a.cpp", "b.cpp"}));
  ExpectTheActiveWindowsStripAlone();

  // Names equal but for case: activating either moves neither.
  ASSERT_TRUE(::CreateDirectoryA((temp_.path() + "\\sub").c_str(), nullptr));
  host::CIdeWindow* lower = Open("res.cpp");
  host::CIdeWindow* upper = Open("sub\\res.CPP");
  const Texts order = TextsOf(*strip("*.CPP"));
  for (host::CIdeWindow* w : {lower, upper, lower, upper}) {
    host_.Activate(w);
    EXPECT_EQ(TextsOf(*strip("*.CPP")), order);
    ExpectTheActiveWindowsStripAlone();
  }
  // The modified mark on one of them moves it, and the current tab goes with it.
  TypeInto(upper, "x");
  ExpectTheActiveWindowsStripAlone();
  TypeInto(lower, "x");
  ExpectTheActiveWindowsStripAlone();
}

// A document of two windows saved under an extension whose group sorts first: its new group
// is made while the old one is still current and shown.
TEST_F(Tabs, SaveAsOfTwoWindowsToAGroupThatSortsFirstShowsItsStrip) {
  ConnectAddIn();
  host::CIdeWindow* doc = Open("doc.md");
  groups()->SetTabOrder(TO_ALPHABETIC);
  ASSERT_NE(host_.NewWindow(doc), nullptr);
  ASSERT_TRUE(host_.SaveDocumentAs(doc->Document(), temp_.path() + "\\Alpha.hpp"));
  EXPECT_EQ(TextsOf(*groups()), (Texts{"*.HPP"}));
  ExpectTheActiveWindowsStripAlone();
}

TEST_F(Tabs, CountsAndTipsUseTheIdesDocuments) {
  ConnectAddIn();
  host::CIdeWindow* main = Open("main.cpp");
  host_.NewWindow(main);
  host_.NewWindow(main);
  host::CIdeWindow* view = host_.OpenView("main.cpp - Outline (View)");
  ASSERT_NE(view, nullptr);
  CFileTab* cpp = strip("*.CPP");
  EXPECT_EQ(cpp->GetWindowCount(), 4);
  EXPECT_EQ(cpp->GetDocumentCount(), 2);
  EXPECT_EQ(cpp->GetUnsavedCount(), 0);
  TypeInto(main, "x");
  EXPECT_EQ(cpp->GetUnsavedCount(), 1);  // once, for its three windows
  host::CIdeWindow* other = Open("other.cpp");
  host_.NewWindow(other);
  TypeInto(other, "y");
  Open("saved.cpp");
  EXPECT_EQ(cpp->GetDocumentCount(), 4);
  EXPECT_EQ(cpp->GetUnsavedCount(), 2);

  // The file tip with the document's path.
  host_.Activate(main);
  cpp->SetTipInfo(TIP_FULL_PATH);
  int index = cpp->FindTab(main->m_hWnd);
  RECT r{};
  cpp->GetTabRect(&r, index);
  cpp->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, 8));
  for (int i = 0; i < 6; ++i) cpp->SendMessage(WM_TIMER, CFileTab::kTipTimerId, 0);
  ASSERT_TRUE(::IsWindowVisible(cpp->GetTipWindow()));
  EXPECT_EQ(kit::GetWindowTextString(cpp->GetTipWindow()), main->Document()->Path());
  cpp->SendMessage(WM_MOUSELEAVE);

  // The group tip's counts line.
  CGroupTab* g = groups();
  g->SetTipInfo(TIP_GROUP_INFO);
  g->GetTabRect(&r, 0);
  g->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(8, (r.top + r.bottom) / 2));
  for (int i = 0; i < 6; ++i) g->SendMessage(WM_TIMER, CGroupTab::kTipTimerId, 0);
  ASSERT_TRUE(::IsWindowVisible(g->GetTipWindow()));
  EXPECT_EQ(kit::GetWindowTextString(g->GetTipWindow()), "7 Windows, 4 Documents, 2 Not Saved");
}

// The counts are taken afresh at each tip: what happened to the documents and windows
// since the tip before (an edit, a save, a Save As into another folder or group, a closed
// window or document, a new window) shows in the next.
TEST_F(Tabs, GroupTipCountsFollowTheIdeBetweenTips) {
  ConnectAddIn();
  CGroupTab* g = groups();
  g->SetTipInfo(TIP_GROUP_INFO);
  auto cppTip = [&] {
    int index = g->GetTabCount() - 1;
    while (index >= 0 && g->GetTabText(index) != "*.CPP") --index;
    RECT r{};
    if (index < 0 || !g->GetTabRect(&r, index)) return std::string("no *.CPP group");
    g->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    for (int i = 0; i < 6; ++i) g->SendMessage(WM_TIMER, CGroupTab::kTipTimerId, 0);
    std::string text =
        ::IsWindowVisible(g->GetTipWindow()) ? kit::GetWindowTextString(g->GetTipWindow()) : "";
    g->SendMessage(WM_MOUSELEAVE);
    return text;
  };
  host::CIdeWindow* a1 = Open("a.cpp");
  host::CIdeWindow* a2 = host_.NewWindow(a1);
  host::CIdeWindow* b = Open("b.cpp");
  host::CIdeWindow* c = Open("c.cpp");
  ASSERT_TRUE(a2 && b && c);
  const std::string folder = temp_.path() + "\\sub";
  ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
  host::CIdeDocument* const docA = a1->Document();
  host::CIdeDocument* const docC = c->Document();
  host::CIdeWindow* c2 = nullptr;
  const struct {
    const char* step;
    std::function<void()> change;
    const char* tip;
  } steps[] = {
      {"as opened", [] {}, "4 Windows, 3 Documents, 0 Not Saved"},
      {"an edit in a second window", [&] { TypeInto(a2, "x"); }, "4 Windows, 3 Documents, 1 Not Saved"},
      {"the document's first window closed", [&] { host_.CloseWindow(a1, 2); },
       "3 Windows, 3 Documents, 1 Not Saved"},
      {"saved", [&] { host_.SaveDocument(docA); }, "3 Windows, 3 Documents, 0 Not Saved"},
      {"saved as into another folder", [&] { host_.SaveDocumentAs(docC, folder + "\\c.cpp"); },
       "3 Windows, 3 Documents, 0 Not Saved"},
      {"saved as another's name", [&] { host_.SaveDocumentAs(docC, b->Document()->Path()); },
       "3 Windows, 2 Documents, 0 Not Saved"},
      {"a document closed", [&] { host_.CloseDocument(b->Document(), 2); },
       "2 Windows, 2 Documents, 0 Not Saved"},
      {"a new window, edited", [&] { c2 = host_.NewWindow(c), TypeInto(c2, "y"); },
       "3 Windows, 2 Documents, 1 Not Saved"},
      {"saved as into another group", [&] { host_.SaveDocumentAs(docA, folder + "\\a.h"); },
       "2 Windows, 1 Documents, 1 Not Saved"},
  };
  for (const auto& s : steps) {
    s.change();
    EXPECT_EQ(cppTip(), s.tip) << s.step;
  }
}

TEST_F(Tabs, CloseAllWindowsClosesTheWholeStripWhichGoesWithTheLast) {
  ConnectAddIn();
  Open("a.cpp");
  Open("b.cpp");
  Open("c.cpp");
  host::CIdeWindow* x = Open("x.h");
  strip("*.CPP")->CloseAllWindows(2);
  EXPECT_EQ(strip("*.CPP"), nullptr);
  EXPECT_EQ(TextsOf(*groups()), (Texts{"*.H"}));
  EXPECT_EQ(host_.Windows().size(), 1u);
  EXPECT_EQ(Active(), x->m_hWnd);
}

TEST_F(Tabs, StoredOptionsShapeTheStripsAtStartAndAreWrittenBack) {
  {
    kit::unique_hkey key;
    ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, tabsettings::kFileTabKey, key.put()), ERROR_SUCCESS);
    const DWORD docking = 5, order = 7, tip = 3;
    ::RegSetValueExA(key.get(), "Docking", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&docking), 4);
    ::RegSetValueExA(key.get(), "Tab Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&order), 4);
    ::RegSetValueExA(key.get(), "Tip Info", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&tip), 4);
  }
  ConnectAddIn();
  host::CIdeWindow* a = Open("a.cpp");
  Open("b.h");
  host_.Activate(a);
  NudgeMainFrame();
  CFileTab* cpp = strip("*.CPP");
  EXPECT_EQ(hook().Look(StripKind::File).flipped, 5);
  EXPECT_TRUE(cpp->IsFlipped());
  EXPECT_EQ(cpp->GetTabOrder(), TO_ORIGINAL);
  EXPECT_EQ(cpp->GetTipInfo(), TIP_FULL_PATH);
  // The file row lies above the MDI client.
  RECT row = cpp->GetWindowRect(), mdi{};
  ::GetWindowRect(host_.MDIClient(), &mdi);
  EXPECT_EQ(row.bottom, mdi.top);

  cpp->SaveSettings();
  kit::unique_hkey key;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, tabsettings::kFileTabKey, 0, KEY_READ, key.put()),
            ERROR_SUCCESS);
  for (auto [name, expected] : {std::pair{"Docking", 5u}, {"Tab Order", 0u}, {"Tip Info", 2u}}) {
    DWORD value = 0, size = sizeof(value);
    ASSERT_EQ(::RegQueryValueExA(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, expected) << name;
  }
}

}  // namespace
