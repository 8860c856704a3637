// Start-up and shutdown with a test-only package and add-in: InitPackage, OnConnection with
// the right first-time flag, the command's toolbar button, failures skipped, unloading.
#include <windows.h>
// commctrl.h needs the Windows types first.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlwapi.h>

#include "HostFixture.h"
#include "TestRecord.h"
#include "host/AddInManager.h"
#include "host/HostIds.h"
#include "host/InputSender.h"
#include "host/MainFrame.h"
#include "kit/Handles.h"

namespace hosttest {
namespace {

// Cuts the path at its last backslash, so "C:\t\run.exe" gives "C:\t"; callers add the separator
// themselves.
std::string ExeFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s = path;
  return s.substr(0, s.find_last_of('\\'));
}

// Creates the key, with missing parents, and sets its unnamed value. The size counts the closing
// zero, as REG_SZ data requires. A failed assertion leaves only this helper, and the caller
// carries on with the test marked as failed.
void SetDefault(HKEY root, const std::string& key, const std::string& value) {
  HKEY k = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  ::RegCloseKey(k);
}

std::string DefaultOf(const std::string& key) {
  char value[64] = {};
  LONG size = sizeof(value);
  if (::RegQueryValueA(HKEY_CURRENT_USER, key.c_str(), value, &size) != ERROR_SUCCESS) return "<none>";
  return value;
}

// The call record as it stood when the MDI client was last placed.
std::string g_callsAtMdiPlacement;

// This kind of hook runs before the window gets the message. Each placement overwrites the stored
// record, so what remains at the end belongs to the last one.
LRESULT CALLBACK WatchMdiPlacement(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGING &&
      kit::GetClassNameString(m->hwnd) == "MDIClient")
    g_callsAtMdiPlacement = ReadTestCalls();
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

// Shared with the hook procedure, which has no other way to hand its count to the test; the test
// sets it to zero itself.
int g_buttonStateChanges = 0;

// Watches two messages that set a button's state, so even setting a state the button already has
// is counted.
LRESULT CALLBACK CountButtonStateChanges(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && (m->message == TB_ENABLEBUTTON || m->message == TB_SETSTATE))
    ++g_buttonStateChanges;
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

// Drops the BOOL result, giving the handle wrapper a plain function to call. The hook then goes
// away when a test leaves early on a failed assertion.
void Unhook(HHOOK h) {
  ::UnhookWindowsHookEx(h);
}
using unique_hhook = kit::UniqueHandle<HHOOK, Unhook>;

// Leaves a number under the test key for the add-in to read in OnConnection, so it has to be set
// before Start.
void SetTestDword(const char* name, DWORD value) {
  HKEY k = nullptr;
  ::RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr);
  ::RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  ::RegCloseKey(k);
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The package is copied because the test's own folder is passed to the host as the IDE folder.
    // The add-in stays beside the executable and is found through its registered path.
    ASSERT_TRUE(::CopyFileA((ExeFolder() + "\\" + kTestPackageFile).c_str(),
                            (temp_.path() + "\\" + kTestPackageFile).c_str(), FALSE));
    wchar_t clsid[64] = {};
    ::StringFromGUID2(CLSID_HostTestAddIn, clsid, 64);
    const std::string id = kit::Narrow(clsid);
    const std::string dll = ExeFolder() + "\\" + kTestAddInFile;
    // The class is registered per user, where COM looks before the machine's classes.
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER}) {
      // The same entries go under both roots; under the user's root, classes live below
      // Software\Classes.
      const std::string base = root == HKEY_CURRENT_USER ? "Software\\Classes\\" : "";
      SetDefault(root, base + kTestAddInProgId + "\\CLSID", id);
      SetDefault(root, base + "CLSID\\" + id + "\\InprocServer32", dll);
    }
    // Only now is the add-in listed with the host, and "1" asks for it to be loaded at start-up.
    Enable(kTestAddInProgId, "1");
  }
  void TearDown() override {
    // Shuts down explicitly, while the registry sandbox and the folder are still there; several
    // tests have already done so themselves and started again.
    host_.Shutdown(FALSE);
    if (HasFailure())
      for (const auto& line : host_.Log().Lines()) std::printf("host log: %s\n", line.c_str());
  }

  // The value is the load flag: "1" loads the add-in at start-up, "0" keeps it listed but not
  // loaded.
  void Enable(const std::string& progId, const std::string& value) {
    SetDefault(HKEY_CURRENT_USER, std::string(host::kAddInsKey) + "\\" + progId, value);
  }
  // May be called again after Shutdown on the same host object, which is how the tests imitate a
  // later session.
  BOOL Start() {
    host::HostOptions options;
    options.ideFolder = temp_.path();
    options.frameRect = RECT{0, 0, 900, 700};
    return host_.Start(options);
  }
  // 0 stands for no such command. Tests ask again after a restart instead of keeping an old id.
  UINT CommandId() {
    const auto* c = host_.AddIns().FindCommand("TestCommand");
    return c ? c->id : 0;
  }
  // The toolbar answers -1 for a command it has no button for.
  bool HasButton(UINT id) { return ::SendMessageA(host_.Toolbar(), TB_COMMANDTOINDEX, id, 0) >= 0; }
  // Finds the button's rectangle, converts it from toolbar to frame coordinates as two points, and
  // clicks its middle. A rectangle of 60, 2, 84, 24 in a toolbar 30 pixels down the frame becomes
  // 60, 32, 84, 54, so the click lands at 72, 43. Callers pump messages afterwards to let the
  // command run.
  void ClickButton(UINT id) {
    RECT r{};
    const LRESULT index = ::SendMessageA(host_.Toolbar(), TB_COMMANDTOINDEX, id, 0);
    ::SendMessageA(host_.Toolbar(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    ::MapWindowPoints(host_.Toolbar(), host_.MainFrame(), reinterpret_cast<POINT*>(&r), 2);
    ::SetForegroundWindow(host_.MainFrame());
    host::SendMouse(host_.MainFrame(), (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                    host::MouseAction::Click);
  }
  // Counts by moving one character past each match: "TestCommand;TestCommand;" matches at 0 and at
  // 12, giving 2.
  static int CountOf(const std::string& calls, const std::string& call) {
    int n = 0;
    for (size_t at = calls.find(call); at != std::string::npos; at = calls.find(call, at + 1)) ++n;
    return n;
  }

  testing_support::RegistrySandbox sandbox_;
  testing_support::TempDir temp_;
  host::CIdeHost host_;
};

// The call record is not reset between starts, so each expected string contains the earlier
// sessions and also proves their order.
TEST_F(StartupTest, PackageThenAddInFirstTimeThenNotFirstTime) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(ReadTestCalls(), "InitPackage;OnConnection 1;");
  EXPECT_TRUE(host_.AddIns().IsLoaded(kTestAddInProgId));
  ASSERT_NE(CommandId(), 0u);
  EXPECT_TRUE(HasButton(CommandId()));

  // The add-in hears of the shutdown before it is disconnected, and the package leaves last, the
  // reverse of how they came in.
  ASSERT_TRUE(host_.Shutdown(FALSE));
  EXPECT_EQ(ReadTestCalls(),
            "InitPackage;OnConnection 1;BeforeApplicationShutDown;OnDisconnection 0;ExitPackage;");

  ASSERT_TRUE(Start());
  EXPECT_EQ(ReadTestCalls(),
            "InitPackage;OnConnection 1;BeforeApplicationShutDown;OnDisconnection 0;ExitPackage;"
            "InitPackage;OnConnection 0;");
  // Not the first time: the add-in adds no button, but the host shows the one it had, as
  // the IDE keeps its toolbars.
  ASSERT_NE(CommandId(), 0u);
  EXPECT_TRUE(HasButton(CommandId()));

  // Once the add-in's entry is gone the host forgets it: registered again, it is new.
  ASSERT_TRUE(host_.Shutdown(FALSE));
  ::SHDeleteKeyA(HKEY_CURRENT_USER, (std::string(host::kAddInsKey) + "\\" + kTestAddInProgId).c_str());
  // This start without the entry is what makes the host forget the add-in; only after it does
  // registering count as new.
  ASSERT_TRUE(Start());
  EXPECT_EQ(CommandId(), 0u);
  ASSERT_TRUE(host_.Shutdown(FALSE));
  Enable(kTestAddInProgId, "1");
  ASSERT_TRUE(Start());
  // The leading "ExitPackage;" ties the match to a later session, since the first connection of
  // the test has no package exit before it.
  EXPECT_NE(ReadTestCalls().find("ExitPackage;InitPackage;OnConnection 1;"), std::string::npos)
      << ReadTestCalls();
}

// An add-in that hooks the MDI client nudges the frame only at its first connection; at
// every later start (no nudge, no new toolbar button) its strips get their room from the
// frame's own layout, which therefore comes after the connections.
TEST_F(StartupTest, TheMdiClientIsPlacedAgainOnceTheAddInsHaveConnected) {
  // Uses up the first connection, so that the start being watched is an ordinary later one.
  ASSERT_TRUE(Start());
  ASSERT_TRUE(host_.Shutdown(FALSE));
  g_callsAtMdiPlacement.clear();
  // Limited to this thread, on which the host creates its windows.
  unique_hhook watch(::SetWindowsHookExA(WH_CALLWNDPROC, WatchMdiPlacement, nullptr, ::GetCurrentThreadId()));
  ASSERT_TRUE(watch);
  ASSERT_TRUE(Start());
  // Removed before the check, so that no later placement can replace the record.
  watch.reset();
  // Had the last placement come before the add-in connected, the record would stop at
  // "InitPackage;".
  EXPECT_TRUE(g_callsAtMdiPlacement.ends_with(";InitPackage;OnConnection 0;")) << g_callsAtMdiPlacement;
}

TEST_F(StartupTest, ToolbarButtonInvokesTheCommandUnlessModelessWindowsAreOff) {
  ASSERT_TRUE(Start());
  const UINT id = CommandId();
  ASSERT_TRUE(HasButton(id));
  ClickButton(id);
  EXPECT_TRUE(
      testing_support::PumpUntil([] { return ReadTestCalls().find("TestCommand") != std::string::npos; }));

  ASSERT_EQ(host_.Application()->EnableModeless(VARIANT_FALSE), S_OK);
  ClickButton(id);
  // Nothing is expected to happen, so there is no condition to wait for; a fixed 200 gives a
  // wrongly accepted click time to show.
  testing_support::PumpMessages(200);
  EXPECT_FALSE(::SendMessageA(host_.Toolbar(), TB_ISBUTTONENABLED, id, 0));
  EXPECT_EQ(CountOf(ReadTestCalls(), "TestCommand"), 1);

  ASSERT_EQ(host_.Application()->EnableModeless(VARIANT_TRUE), S_OK);
  testing_support::PumpMessages();
  EXPECT_TRUE(::SendMessageA(host_.Toolbar(), TB_ISBUTTONENABLED, id, 0));
  ClickButton(id);
  // Waits for exactly 2, which also shows that the click made while the buttons were off was not
  // kept and run later.
  EXPECT_TRUE(testing_support::PumpUntil([] { return CountOf(ReadTestCalls(), "TestCommand") == 2; }));
}

// An add-in's activation call comes between EnableModeless FALSE and TRUE: the buttons,
// brought up to date once the loop comes round, are neither changed nor repainted for it.
TEST_F(StartupTest, ModelessWindowsOffAndOnWithinOneCallLeaveTheToolbarButtonsAlone) {
  ASSERT_TRUE(Start());
  const UINT id = CommandId();
  // Handles what start-up left pending, so that those button updates are not counted below.
  testing_support::PumpMessages();
  g_buttonStateChanges = 0;
  unique_hhook watch(
      ::SetWindowsHookExA(WH_CALLWNDPROC, CountButtonStateChanges, nullptr, ::GetCurrentThreadId()));
  ASSERT_TRUE(watch);
  ASSERT_EQ(host_.Application()->EnableModeless(VARIANT_FALSE), S_OK);
  // The toolbar window itself is disabled at once and blocks clicks, while the look of its buttons
  // waits for the message loop.
  EXPECT_FALSE(::IsWindowEnabled(host_.Toolbar()));
  ASSERT_EQ(host_.Application()->EnableModeless(VARIANT_TRUE), S_OK);
  testing_support::PumpMessages();
  EXPECT_EQ(g_buttonStateChanges, 0);
  EXPECT_TRUE(::IsWindowEnabled(host_.Toolbar()));
  EXPECT_TRUE(::SendMessageA(host_.Toolbar(), TB_ISBUTTONENABLED, id, 0));

  // Left off until the loop comes round (a modal box's loop), they are shown disabled.
  ASSERT_EQ(host_.Application()->EnableModeless(VARIANT_FALSE), S_OK);
  testing_support::PumpMessages();
  EXPECT_GT(g_buttonStateChanges, 0);
  EXPECT_FALSE(::SendMessageA(host_.Toolbar(), TB_ISBUTTONENABLED, id, 0));
  ASSERT_EQ(host_.Application()->EnableModeless(VARIANT_TRUE), S_OK);
  testing_support::PumpMessages();
  EXPECT_TRUE(::SendMessageA(host_.Toolbar(), TB_ISBUTTONENABLED, id, 0));
}

// A row sets the number the add-in reads on connecting, an optional host call to fail, and the log
// line expected.
struct FailureCase {
  const char* name;
  // 0 makes the add-in decline at once; 1 lets it go on as far as SetAddInInfo.
  DWORD connect;
  const char* failCall;
  const char* logLine;
};

class StartupFailureTest : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, AFailingAddInIsSkippedWithALogLine) {
  const FailureCase c = GetParam();
  SetTestDword(kConnectValue, c.connect);
  Enable("No.Such.AddIn", "1");
  Enable("Disabled.AddIn", "0");
  // Set before Start, because the add-in makes the call while the host is starting.
  if (c.failCall) host_.FailCall(c.failCall);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(host_.Log().Contains("add-in No.Such.AddIn: no such class")) << c.name;
  // An entry with "0" is passed over silently; only add-ins that were tried and failed get a log
  // line.
  EXPECT_FALSE(host_.Log().Contains("Disabled.AddIn"));
  EXPECT_TRUE(host_.Log().Contains(c.logLine)) << c.name;
  EXPECT_FALSE(host_.AddIns().IsLoaded(kTestAddInProgId));
  EXPECT_EQ(CommandId(), 0u);
  // Neither an unknown class nor a declining add-in may stop the host from starting.
  EXPECT_TRUE(host_.IsRunning());
}

// Both rows expect the same line, because the add-in returns S_OK in both cases and reports the
// refusal only through its flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailureTest,
    ::testing::Values(FailureCase{"declines", 0, nullptr,
                                  "add-in HostTest.AddIn.1: OnConnection reported FALSE"},
                      // This add-in leaves its event sink with the IDE: its server must stay.
                      FailureCase{"no add-in info", 1, "SetAddInInfo",
                                  "add-in HostTest.AddIn.1: OnConnection reported FALSE"}));

// The same menu command works as a switch: the first use unloads the add-in and the second loads
// it again, each time updating the stored flag for the next start.
TEST_F(StartupTest, UnloadingFromTheToolsMenuIsTheLastTimeAndReloadingTheFirst) {
  ASSERT_TRUE(Start());
  const auto registered = host_.AddIns().Registered();
  // With a single add-in registered, the first menu id is certain to be this one.
  ASSERT_EQ(registered.size(), 1u);
  const std::string key = std::string(host::kAddInsKey) + "\\" + kTestAddInProgId;
  ::SendMessageA(host_.MainFrame(), WM_COMMAND, host::ID_ADDIN_FIRST, 0);
  EXPECT_EQ(ReadTestCalls(), "InitPackage;OnConnection 1;OnDisconnection 1;");
  EXPECT_FALSE(host_.AddIns().IsLoaded(kTestAddInProgId));
  EXPECT_EQ(::SendMessageA(host_.Toolbar(), TB_BUTTONCOUNT, 0, 0), 4);  // New, Open, Save and a separator
  EXPECT_EQ(DefaultOf(key), "0");

  ::SendMessageA(host_.MainFrame(), WM_COMMAND, host::ID_ADDIN_FIRST, 0);
  // After a last-time disconnection the add-in counts as new, so it is told 1 again and adds its
  // button afresh.
  EXPECT_EQ(ReadTestCalls(), "InitPackage;OnConnection 1;OnDisconnection 1;OnConnection 1;");
  EXPECT_TRUE(HasButton(CommandId()));
  EXPECT_EQ(DefaultOf(key), "1");
}

}  // namespace
}  // namespace hosttest
