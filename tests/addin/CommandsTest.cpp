// The add-in's IDE commands besides TSYCommand: registered at every connection, their
// default keys bound at the first one only and never over the user's, invoked by name on the
// command dispatch object, and what they do to the strips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddInFixture.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/IdeDocument.h"
#include "host/IdeWindow.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace addintest {
namespace {

using testing_support::ModalAnswer;

// The ten commands the first test looks up after connecting. Six of them come with a default key
// that test can see bound. TSYTabList, TSYCloseTab and TSYPinTab show none, and neither does
// TSYPreviousTab there, so every command must be reachable by name without a key.
const char* const kCommands[] = {"TSYNextTab",      "TSYPreviousTab", "TSYNextGroup", "TSYPreviousGroup",
                                 "TSYWindowList",   "TSYTabList",     "TSYCloseTab",  "TSYGoToCounterpart",
                                 "TSYReopenClosed", "TSYPinTab"};

// Flattens each binding to "editor keystroke command", so a whole key table compares as one vector
// and a surplus or missing key fails as well as a wrong one.
std::vector<std::string> Bindings(host::CIdeHost& host) {
  std::vector<std::string> out;
  for (const auto& b : host.KeyBindings().List())
    out.push_back(b.editor + " " + b.keystroke + " " + b.command);
  return out;
}

class CommandsTest : public AddInTest {
 protected:
  // Runs the command as a key or menu item of the IDE does: by name on the dispatch object.
  bool Run(const char* name) {
    // An unknown name gives false here instead of a null dereference, so a missing command fails
    // the caller's EXPECT_TRUE.
    const auto* command = host_.AddIns().FindCommand(name);
    return command && host_.AddIns().InvokeCommand(command->id);
  }
  // The active window's caption after its last backslash, or "" with no window. Without a
  // backslash rfind gives npos, npos + 1 is 0 and the whole caption comes back. A modified
  // document keeps its mark, as in "b.cpp *".
  std::string Active() {
    host::CIdeWindow* w = host_.ActiveWindow();
    if (!w) return "";
    const std::string caption = w->ComputeCaption();
    return caption.substr(caption.rfind('\\') + 1);
  }
};

TEST_F(CommandsTest, TheFirstConnectionBindsTheDefaultKeysBesideTheUsersOwn) {
  // Assigned before connecting, so the add-in finds CTRL+ALT+PGUP already taken when it binds its
  // defaults.
  host_.KeyBindings().Assign("CTRL+ALT+PGUP", "UsersMacro", "Main");
  ASSERT_NE(Connect(TRUE), 0);
  for (const char* name : kCommands) {
    const auto* command = host_.AddIns().FindCommand(name);
    ASSERT_TRUE(command) << name;
    EXPECT_EQ(command->method, name);
    EXPECT_FALSE(command->statusText.empty()) << name;
  }
  // CTRL+ALT+PGUP still runs UsersMacro, and TSYPreviousTab gets no other key in its place.
  const std::vector<std::string> expected{
      "Main ALT+O TSYGoToCounterpart",         "Main CTRL+ALT+DOWN TSYWindowList",
      "Main CTRL+ALT+PGDN TSYNextTab",         "Main CTRL+ALT+PGUP UsersMacro",
      "Main CTRL+ALT+SHIFT+PGDN TSYNextGroup", "Main CTRL+ALT+SHIFT+PGUP TSYPreviousGroup",
      "Main CTRL+SHIFT+T TSYReopenClosed"};
  EXPECT_EQ(Bindings(host_), expected);

  // A later connection adds the commands again but no key: the bindings the user took away
  // stay away.
  host_.AddIns().Unload(kName, FALSE);
  // Stands for the user removing every key of the Main editor. The call succeeds only if the key
  // exists, so this also shows that the bindings had reached the registry.
  ASSERT_EQ(::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\idehost\\Keys\\Main"), ERROR_SUCCESS);
  ASSERT_NE(Connect(FALSE), 0);
  EXPECT_TRUE(host_.AddIns().FindCommand("TSYNextTab"));
  EXPECT_EQ(Bindings(host_), std::vector<std::string>());
}

TEST_F(CommandsTest, TheDispatchObjectAnswersTheCommandsByNameOnBothFaces) {
  ASSERT_NE(Connect(FALSE), 0);
  // The cast to ITSY picks one dispatch face of the object. The second is asked for through As,
  // and both must resolve the same names to the same ids.
  kit::ComPtr<IDispatch> dispatch(static_cast<ITSY*>(addIn_));
  auto commands = dispatch.As<ITSYCommands>(IID_ITSYCommands);
  ASSERT_TRUE(commands);
  for (IDispatch* face : {dispatch.get(), static_cast<IDispatch*>(commands.get())}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"tsynextgroup")};
    DISPID id = 0;
    // The lower-case spelling must find TSYNextGroup: names are matched without regard to case.
    EXPECT_EQ(face->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 103);
    LPOLESTR none[] = {const_cast<LPOLESTR>(L"TSYNothing")};
    EXPECT_EQ(face->GetIDsOfNames(IID_NULL, none, 1, 0, &id), DISP_E_UNKNOWNNAME);
    DISPPARAMS noArgs{};
    EXPECT_EQ(face->Invoke(999, IID_NULL, 0, DISPATCH_METHOD, &noArgs, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
  }
  // No window is open in this test, so S_OK does not depend on there being a tab to step to.
  EXPECT_EQ(commands->TSYNextTab(), S_OK);
  // Without the strips (the add-in gone) a command does nothing and says so.
  host_.AddIns().Unload(kName, FALSE);
  EXPECT_EQ(commands->TSYNextTab(), E_FAIL);
}

// The strips hold a.cpp, b.cpp, c.cpp under *.CPP and x.h, y.h under *.H. Tab steps stay inside
// one group, while group steps go to the window last current in the other one. That is why the
// final step lands on b.cpp, chosen two steps earlier, and not on c.cpp. Each step starts from
// where the one before ended, so their order matters.
TEST_F(CommandsTest, TabAndGroupStepsGoRoundAtTheEnds) {
  ASSERT_NE(Connect(TRUE), 0);
  Open("a.cpp");
  Open("b.cpp");
  Open("c.cpp");
  Open("x.h");
  Open("y.h");
  ASSERT_EQ(Active(), "y.h");
  const struct {
    const char* command;
    const char* active;
  } steps[] = {
      {"TSYNextTab", "x.h"},  // the last tab: round to the first
      {"TSYNextTab", "y.h"},       {"TSYPreviousTab", "x.h"}, {"TSYPreviousTab", "y.h"},
      {"TSYNextGroup", "c.cpp"},  // *.H is the last group: *.CPP's current window
      {"TSYPreviousTab", "b.cpp"}, {"TSYNextGroup", "y.h"},   {"TSYPreviousGroup", "b.cpp"},
  };
  for (const auto& step : steps) {
    EXPECT_TRUE(Run(step.command)) << step.command;
    EXPECT_EQ(Active(), step.active) << step.command;
  }
}

TEST_F(CommandsTest, CloseTabClosesTheActiveWindowThroughTheIdeWithItsQuestion) {
  ASSERT_NE(Connect(TRUE), 0);
  DismissSplash();
  Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  TypeInto(b, "changed");
  {
    // Each answer lives in its own block and so covers one command. Cancel must leave the window
    // open and still modified, though the command itself counts as run.
    ModalAnswer answer("Cancel");
    EXPECT_TRUE(Run("TSYCloseTab"));
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_EQ(Active(), "b.cpp *");
  {
    // "No" closes b.cpp without saving, which leaves a.cpp as the only window and the active one.
    ModalAnswer answer("No");
    EXPECT_TRUE(Run("TSYCloseTab"));
  }
  EXPECT_EQ(host_.Windows().size(), 1u);
  EXPECT_EQ(Active(), "a.cpp");
}

TEST_F(CommandsTest, ReopenClosedOpensTheNewestClosedDocumentInItsPlaceAndDropsThoseThatWent) {
  ASSERT_NE(Connect(TRUE), 0);
  DismissSplash();
  Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  host::CIdeWindow* c = Open("c.cpp");
  host::CIdeWindow* d = Open("d.cpp");
  // Looks the strip up afresh at each use, so no pointer to it is held while windows close and
  // reopen.
  auto strip = [] { return TheMDIClientHook().m_pGroupTab->GetFileStrip("*.CPP"); };
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < strip()->GetTabCount(); ++i) out.push_back(strip()->GetTabText(i));
    return out;
  };
  strip()->GetTabAt(strip()->FindTab(b->m_hWnd))->SetTextColor(RGB(200, 0, 0));
  // Read while the window is still open: the file is deleted by this path long after c has closed.
  const std::string cPath = c->Document()->Path();
  // c closes before b, so b is the newest entry and must return first, between a.cpp and d.cpp at
  // index 1 with the colour set above.
  host_.CloseWindow(c, SCM_NOSAVE);
  host_.CloseWindow(b, SCM_NOSAVE);
  ASSERT_EQ(names(), (std::vector<std::string>{"a.cpp", "d.cpp"}));

  EXPECT_TRUE(Run("TSYReopenClosed"));
  EXPECT_EQ(Active(), "b.cpp");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.cpp", "b.cpp", "d.cpp"})) << "not back in its place";
  EXPECT_EQ(strip()->GetTabAt(1)->GetTextColor(), RGB(200, 0, 0));

  // A document opened again by hand is no more to reopen; one whose file went is dropped.
  host_.CloseWindow(d, SCM_NOSAVE);
  Open("d.cpp");
  ASSERT_TRUE(::DeleteFileA(cPath.c_str()));
  EXPECT_TRUE(Run("TSYReopenClosed"));
  // The windows are a, b and d. The entry for d went when it was opened by hand and that for c
  // because its file is gone, so the command opens nothing, leaves d active and empties the list.
  EXPECT_EQ(host_.Windows().size(), 3u);
  EXPECT_EQ(Active(), "d.cpp");
  EXPECT_TRUE(TheMDIClientHook().ClosedWindows().Entries().empty());
}

// Pinning moves b.cpp from index 1 to the front, and running the same command again returns it to
// index 1 behind a.cpp.
TEST_F(CommandsTest, PinTabPinsTheActiveWindowsTabAndUnpinsItAgain) {
  ASSERT_NE(Connect(TRUE), 0);
  DismissSplash();
  Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  auto strip = [] { return TheMDIClientHook().m_pGroupTab->GetFileStrip("*.CPP"); };
  EXPECT_TRUE(Run("TSYPinTab"));
  EXPECT_EQ(strip()->PinnedWindows(), std::vector<HWND>{b->m_hWnd});
  EXPECT_EQ(strip()->FindTab(b->m_hWnd), 0);
  EXPECT_TRUE(Run("TSYPinTab"));
  EXPECT_TRUE(strip()->PinnedWindows().empty());
  EXPECT_EQ(strip()->FindTab(b->m_hWnd), 1);
}

TEST_F(CommandsTest, ReopenClosedBringsAPinnedWindowBackPinned) {
  ASSERT_NE(Connect(TRUE), 0);
  DismissSplash();
  Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  Open("c.cpp");
  auto strip = [] { return TheMDIClientHook().m_pGroupTab->GetFileStrip("*.CPP"); };
  // Pinned through the strip because TSYPinTab acts on the active window, which is c.cpp here.
  ASSERT_TRUE(strip()->PinWindow(b->m_hWnd, TRUE));
  host_.CloseWindow(b, SCM_NOSAVE);
  EXPECT_TRUE(Run("TSYReopenClosed"));
  EXPECT_EQ(Active(), "b.cpp");
  // b.cpp was opened second, so index 0 shows that it came back among the pinned tabs and not at
  // its opening position.
  EXPECT_EQ(strip()->GetTabText(0), "b.cpp");
  EXPECT_TRUE(strip()->IsTabPinned(0));
}

}  // namespace
}  // namespace addintest
