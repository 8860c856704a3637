// The two ways into the about box: the add-in's IDE command and the corner button that the
// MDI client hook owns.
#include <gtest/gtest.h>

#include <string>

#include "DialogTestUtil.h"
#include "addin/TSYAddIn.h"
#include "dialogs/AboutBox.h"
#include "dialogs/SuperButton.h"
#include "idelink/IdeLink.h"
#include "kit/Strings.h"
#include "support/Sandbox.h"
#include "tracking/MDIClientHook.h"

namespace {

using dialogs_test::FakeApplication;
using dialogs_test::FakeFrame;
using dialogs_test::OnAboutBox;

// What the callback found in the open box. modelessEnabled starts out true, so a box that was
// never read fails the check that expects false.
struct BoxSeen {
  std::string caption, text;
  bool modelessEnabled = true;
};

// Reads the open box and closes it with its OK button.
std::function<void(HWND)> ReadAndClose(BoxSeen& seen, const FakeApplication& app) {
  // The lambda holds both arguments by reference, so they must outlive the OnAboutBox it is given
  // to.
  return [&seen, &app](HWND box) {
    seen.caption = kit::GetWindowTextString(box);
    seen.text = kit::GetWindowTextString(::GetDlgItem(box, CAboutBox::kAboutTextId));
    seen.modelessEnabled = ::IsWindowEnabled(app.modeless()) != FALSE;
    ::SendMessageA(box, WM_COMMAND, IDOK, 0);
  };
}

// Expects one disable followed by one enable, with the window enabled at the end. The size is
// asserted first because the indexing needs two entries; a failure there leaves this helper, not
// the calling test.
void ExpectModelessBracket(const FakeApplication& app) {
  ASSERT_EQ(app.calls.size(), 2u);
  EXPECT_EQ(app.calls[0].enable, VARIANT_FALSE);
  EXPECT_EQ(app.calls[1].enable, VARIANT_TRUE);
  EXPECT_TRUE(::IsWindowEnabled(app.modeless()));
}

// The add-in object, connected far enough to hold the application: the fake's
// SetAddInInfo fails, so nothing else is set up.
struct AddIn {
  // The reference taken here keeps the object alive until the destructor has disconnected it.
  explicit AddIn(FakeApplication& app) : object(new CTSYAddIn) {
    object->AddRef();
    VARIANT_BOOL connected = VARIANT_TRUE;
    object->OnConnection(&app, VARIANT_FALSE, 1, &connected);
  }
  ~AddIn() {
    object->OnDisconnection(VARIANT_FALSE);
    object->Release();
  }
  CTSYAddIn* object;
};

TEST(EntryPoints, TheCommandWithoutAnApplicationObjectFailsAndShowsNothing) {
  testing_support::RegistrySandbox sandbox;
  FakeApplication app;
  AddIn addin(app);
  // Should a box open after all, this closes it, so the test fails on the counts instead of
  // waiting in a modal loop.
  OnAboutBox on([](HWND box) { ::SendMessageA(box, WM_COMMAND, IDOK, 0); });
  EXPECT_EQ(addin.object->TSYCommand(), E_FAIL);
  testing_support::PumpMessages(200);
  EXPECT_EQ(on.seen(), 0);
  EXPECT_TRUE(app.calls.empty());
}

TEST(EntryPoints, TheCommandAndTheCornerButtonOpenTheSameBoxWithModelessWindowsOff) {
  testing_support::RegistrySandbox sandbox;
  FakeFrame frame;

  FakeApplication commandApp;
  BoxSeen fromCommand;
  {
    AddIn addin(commandApp);
    OnAboutBox on(ReadAndClose(fromCommand, commandApp));
    EXPECT_EQ(addin.object->TSYCommand(), S_OK);
    EXPECT_EQ(on.seen(), 1);
  }
  ExpectModelessBracket(commandApp);
  EXPECT_FALSE(fromCommand.modelessEnabled);

  FakeApplication buttonApp;
  BoxSeen fromButton;
  CSuperButton button(&buttonApp);
  ASSERT_TRUE(button.Create("", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 16, 16}, frame.hwnd(), 0));
  button.ShowWindow(SW_SHOW);
  {
    OnAboutBox on(ReadAndClose(fromButton, buttonApp));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_EQ(on.seen(), 1);
  }
  ExpectModelessBracket(buttonApp);
  EXPECT_FALSE(fromButton.modelessEnabled);

  EXPECT_EQ(fromCommand.caption, "Tessaly");
  EXPECT_EQ(fromButton.caption, fromCommand.caption);
  EXPECT_FALSE(fromCommand.text.empty());
  EXPECT_EQ(fromButton.text, fromCommand.text);
}

}  // namespace
