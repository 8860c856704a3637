// Connection and disconnection of the add-in in the host.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "AddInFixture.h"
#include "grouptabs/GroupTab.h"
#include "host/AddInManager.h"
#include "host/ApplicationObj.h"
#include "host/DebuggerObj.h"
#include "host/FaultInjector.h"
#include "host/IdeDocument.h"
#include "host/IdeWindow.h"
#include "kit/Handles.h"

namespace addintest {
namespace {

using testing_support::ModalAnswer;
using testing_support::PumpMessages;

// The tests connect the add-in to the host with different starting points (first or later
// connection, registry flag, open and modified windows), then unload it and read the outcome from
// the host: its commands, its recorded calls and the windows left. Dialogs run modally inside the
// call under test, so whatever answers them has to be in place before that call. The installed
// flag and the host's toolbar key live in the registry and outlast a connection, so a test that
// depends on them sets them itself.
constexpr char kFlagKey[] = "Software\\Tessaly\\Flag";

void SetInstalled(const DWORD* value) {
  // Null stands for a flag that was not written, a case apart from a stored 0.
  if (!value) {
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kFlagKey);
    return;
  }
  kit::unique_hkey key;
  ::RegCreateKeyA(HKEY_CURRENT_USER, kFlagKey, key.put());
  ::RegSetValueExA(key.get(), "Installed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(value),
                   sizeof(*value));
}

bool HasButton(host::CIdeHost& host) {
  const auto* command = host.AddIns().FindCommand("TSYCommand");
  return command && command->hasButton;
}

TEST_F(AddInTest, ConnectsAndStartsTracking) {
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.h");
  ASSERT_NE(Connect(TRUE), 0);
  EXPECT_TRUE(addIn_->IsConnected());
  EXPECT_TRUE(CTSYAddIn::Splash().m_hWnd && ::IsWindowVisible(CTSYAddIn::Splash().m_hWnd));
  const auto* command = host_.AddIns().FindCommand("TSYCommand");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->buttonText, "Tessaly");
  EXPECT_EQ(command->statusText, "Tessaly");
  EXPECT_EQ(command->tip, "Tessaly");
  EXPECT_EQ(command->method, "TSYCommand");
  EXPECT_EQ(command->imageOffset, 0);

  CMDIClientHook& hook = TheMDIClientHook();
  EXPECT_EQ(hook.m_hWnd, host_.MDIClient());
  EXPECT_EQ(link().GetRecordCount(), 2u);
  // The first connection selects the IDE's active window; activation is then followed.
  CGroupTab* groups = hook.m_pGroupTab.get();
  ASSERT_TRUE(groups);
  EXPECT_EQ(groups->GetFileStrip("*.H")->GetCurrentWindow(), b->m_hWnd);
  EXPECT_TRUE(::IsWindowVisible(groups->GetFileStrip("*.H")->m_hWnd));
  host_.Activate(a);
  EXPECT_TRUE(::IsWindowVisible(groups->GetFileStrip("*.CPP")->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(groups->GetFileStrip("*.H")->m_hWnd));
}

// Whatever failure the IDE gives for SetAddInInfo, the connection is refused.
TEST_F(AddInTest, FailedSetAddInInfoLeavesNothing) {
  Open("a.cpp");
  for (HRESULT code :
       {E_FAIL, E_UNEXPECTED, E_ACCESSDENIED, E_OUTOFMEMORY, static_cast<HRESULT>(0x80040201)}) {
    SCOPED_TRACE(code);
    host_.FailCall("SetAddInInfo", 0, code);
    EXPECT_EQ(Connect(TRUE), 0);
    EXPECT_TRUE(host_.Log().Contains("reported FALSE"));
    EXPECT_FALSE(addIn_->IsConnected());
    EXPECT_FALSE(host_.AddIns().FindCommand("TSYCommand"));
    EXPECT_FALSE(CTSYAddIn::Splash().m_hWnd);
    EXPECT_FALSE(TheMDIClientHook().IsHooked());
    EXPECT_FALSE(TheMDIClientHook().m_pGroupTab);
    EXPECT_EQ(link().GetRecordCount(), 0u);
    // Subscribed to nothing: a workspace opened later records no toolbar button.
    EXPECT_EQ(host_.ApplicationObject()->SinkCount(), 0u);
    EXPECT_EQ(host_.DebuggerObject()->SinkCount(), 0u);
    SetInstalled(nullptr);
    testing_support::TempDir workspace;
    ASSERT_TRUE(host_.OpenWorkspace(workspace.path()));
    // The workspace before closed with its window.
    if (host_.Windows().empty()) Open("a.cpp");
    EXPECT_EQ(CTSYAddIn::ReadInstalledFlag(), 0u);
    EXPECT_FALSE(HasButton(host_));
    // Disconnecting then changes nothing: no question, nothing closed.
    ModalAnswer answer("OK");
    EXPECT_EQ(object_->OnDisconnection(VARIANT_TRUE), S_OK);
    PumpMessages(100);
    EXPECT_FALSE(answer.answered());
    EXPECT_EQ(host_.Windows().size(), 1u);
  }
}

TEST_F(AddInTest, ToolbarButtonIsAddedOnce) {
  const DWORD zero = 0, one = 1;
  // A first connection adds the button at once, whether the flag is missing or 1. A later one
  // leaves it to the next workspace, and only while the flag is missing or 0: with flag 0 there is
  // no button after Connect, one after OpenWorkspace, and the flag then reads 1.
  struct Case {
    const char* what;
    BOOL firstTime;
    const DWORD* installed;
    bool atConnection, afterWorkspace;
  } cases[] = {
      {"first time, never installed", TRUE, nullptr, true, true},
      {"first time, installed", TRUE, &one, true, true},
      {"later, flag missing", FALSE, nullptr, false, true},
      {"later, flag 0", FALSE, &zero, false, true},
      {"later, installed", FALSE, &one, false, false},
  };
  testing_support::TempDir workspace;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetInstalled(c.installed);
    // The host keeps a button across starts as the IDE does: each case sees only the
    // buttons the add-in adds itself.
    ::SHDeleteKeyA(HKEY_CURRENT_USER, host::kToolbarKey);
    ASSERT_NE(Connect(c.firstTime), 0);
    EXPECT_EQ(HasButton(host_), c.atConnection);
    ASSERT_TRUE(host_.OpenWorkspace(workspace.path()));
    EXPECT_EQ(HasButton(host_), c.afterWorkspace);
    EXPECT_EQ(CTSYAddIn::ReadInstalledFlag(), 1u);
    // The next case makes a new add-in object, so this one has to leave the host first.
    host_.AddIns().Unload(kName, FALSE);
  }
}

// The last unload with windows open says what will happen, then lets the IDE close every
// window with its own question for each modified document: nothing is saved unasked.
TEST_F(AddInTest, LastDisconnectionClosesTheWindowsAskingAboutEachModifiedDocument) {
  struct Case {
    const char* answer;
    const char* onDisk;
    size_t windowsLeft;
  } cases[] = {{"No", "", 0}, {"Yes", "changed", 0}, {"Cancel", "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    host::CIdeWindow* a = Open("a.cpp", "");
    Open("b.h");
    TypeInto(a, "changed");
    const std::string path = a->Document()->Path();
    ASSERT_NE(Connect(FALSE), 0);
    DismissSplash();
    host_.RecordCalls(true);
    ModalAnswer told("OK"), asked(c.answer);
    ASSERT_TRUE(host_.AddIns().Unload(kName, TRUE));
    EXPECT_TRUE(told.answered());
    EXPECT_NE(told.texts().find("All open windows will be closed"), std::string::npos) << told.texts();
    EXPECT_NE(told.texts().find("asked whether to save"), std::string::npos) << told.texts();
    // The add-in cannot stop the unload: a cancelled question leaves its window open, and the
    // message says so beforehand.
    EXPECT_NE(told.texts().find("windows whose save you cancel stay open"), std::string::npos)
        << told.texts();
    EXPECT_TRUE(asked.answered());
    EXPECT_NE(asked.texts().find("a.cpp"), std::string::npos) << asked.texts();
    EXPECT_EQ(hosttest::ReadFile(path), c.onDisk);
    EXPECT_EQ(host_.Windows().size(), c.windowsLeft);
    EXPECT_EQ(host_.Calls(), (std::vector<std::string>{"CloseAll 3"}));
    EXPECT_FALSE(TheMDIClientHook().IsHooked());
    EXPECT_FALSE(TheMDIClientHook().m_pGroupTab);
    host_.CloseAllWindows(2);
  }
}

// Tearing down activates nothing: the IDE's active window stays the one the user had.
TEST_F(AddInTest, DisconnectionLeavesTheActiveWindow) {
  host::CIdeWindow* b = Open("b.cpp");
  Open("a.cpp");
  Open("x.h");
  Open("y.h");
  ASSERT_NE(Connect(FALSE), 0);
  DismissSplash();
  // b.cpp was opened first and is covered by three later windows, so a window activated by mistake
  // during the unload would displace it.
  host_.Activate(b);
  host_.RecordCalls(true);
  ASSERT_TRUE(host_.AddIns().Unload(kName, FALSE));
  PumpMessages(50);
  EXPECT_EQ(host_.ActiveWindow(), b);
  EXPECT_EQ(host_.Calls(), std::vector<std::string>{});
  EXPECT_FALSE(TheMDIClientHook().IsHooked());
}

TEST_F(AddInTest, OtherDisconnectionsNeverAsk) {
  struct Case {
    const char* what;
    bool window;
    BOOL lastTime;
  } cases[] = {{"not the last time", true, FALSE}, {"last time, no window", false, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::CIdeWindow* a = c.window ? Open("a.cpp", "") : nullptr;
    // Unsaved text makes an attempt to close the window visible as a question.
    if (a) TypeInto(a, "changed");
    ASSERT_NE(Connect(FALSE), 0);
    DismissSplash();
    ModalAnswer answer("OK");
    ASSERT_TRUE(host_.AddIns().Unload(kName, c.lastTime));
    PumpMessages(150);
    EXPECT_FALSE(answer.answered());
    EXPECT_EQ(host_.Windows().size(), c.window ? 1u : 0u);
    if (a) {
      EXPECT_TRUE(a->Document()->IsModified());
    }
    EXPECT_FALSE(TheMDIClientHook().IsHooked());
    if (a) host_.CloseWindow(a, 2);
  }
}

BOOL CALLBACK CancelVisibleDialog(HWND w, LPARAM cancelled) {
  char cls[16] = {};
  ::GetClassNameA(w, cls, sizeof(cls));
  // #32770 is the window class of standard dialogs; another window, or a dialog not yet visible,
  // lets the enumeration go on.
  if (std::string(cls) != "#32770" || !::IsWindowVisible(w)) return TRUE;
  ::PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
  *reinterpret_cast<bool*>(cancelled) = true;
  // One dialog a tick is enough. The cancel was posted, not sent, so the dialog handles it in its
  // own loop after this returns.
  return FALSE;
}

// Closes this thread's dialog as Escape would (the active window may be another process's).
// It ticks until the dialog has shown: on a loaded machine the first tick can come before.
void CALLBACK CancelThreadDialog(HWND, UINT, UINT_PTR id, DWORD) {
  bool cancelled = false;
  ::EnumThreadWindows(::GetCurrentThreadId(), CancelVisibleDialog, reinterpret_cast<LPARAM>(&cancelled));
  if (cancelled) ::KillTimer(nullptr, id);
}

TEST_F(AddInTest, CommandShowsTheAboutBoxWithModelessWindowsRestored) {
  ASSERT_NE(Connect(TRUE), 0);
  DismissSplash();
  const auto* command = host_.AddIns().FindCommand("TSYCommand");
  ASSERT_TRUE(command);
  {
    // In a block of its own, so that it ends before the second box, which has to be cancelled
    // instead of answered with OK.
    ModalAnswer answer("OK");
    host::Faults().ClearRecordedCalls();
    host::Faults().RecordCalls(true);
    EXPECT_TRUE(host_.AddIns().InvokeCommand(command->id));
    host::Faults().RecordCalls(false);
    EXPECT_TRUE(answer.answered());
    // Turned off for the box and on again after it.
    const auto& counted = host::Faults().RecordedCalls();
    const auto modeless = counted.find("IApplication.EnableModeless");
    // No entry means no call and counts as 0, so missing calls fail the comparison instead of
    // dereferencing the end of the map.
    EXPECT_EQ(modeless == counted.end() ? 0 : modeless->second, 2);
    EXPECT_TRUE(host_.IsModelessEnabled());
  }
  ::SetTimer(nullptr, 0, 150, CancelThreadDialog);
  EXPECT_TRUE(host_.AddIns().InvokeCommand(command->id));
  // Cancelling must leave the modeless windows switched on just as OK does.
  EXPECT_TRUE(host_.IsModelessEnabled());
}

}  // namespace
}  // namespace addintest
