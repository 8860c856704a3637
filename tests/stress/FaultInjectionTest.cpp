// Every object-model call the IDE stand-in serves made to fail: from before the add-in
// connects, from the middle of a session, and after a few calls have worked. The session
// runs a fixed course through the add-in's uses of the IDE; the process must survive it, and
// once the call works again the strips must be sane from the first event on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "addin/AddInCommands.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/FaultInjector.h"
#include "resources/MenuIds.h"
#include "stress/StressSession.h"
#include "tracking/Tracking.h"

namespace stress {
namespace {

// The object-model calls the add-in makes (interface.method, as the stand-in counts them),
// and those it never makes, which no fault run needs.
const char* const kApplicationCalls[] = {
    "IApplication.AddCommand",     "IApplication.AddCommandBarButton",
    "IApplication.AddKeyBinding",  "IApplication.CurrentDirectory",
    "IApplication.Debugger",       "IApplication.Documents",
    "IApplication.EnableModeless", "IApplication.SetAddInInfo",
    "IApplication.Windows",        "IConnectionPointContainer.FindConnectionPoint",
};
const char* const kDocumentCalls[] = {
    "IDocuments.Open",           "IDocuments.SaveAll",    "IGenericDocument.FullName",
    "IGenericDocument.ReadOnly", "IGenericDocument.Save", "IGenericDocument.Saved",
    "IGenericDocument.Windows",
};
const char* const kWindowCalls[] = {
    "IGenericWindow.Active", "IGenericWindow.Caption", "IGenericWindow.Close",
    "IGenericWindow.Parent", "IGenericWindow.Type",    "IGenericWindow.WindowState",
    "IWindows.CloseAll",     "IWindows.Count",         "IWindows.Item",
};
const char* const kNeverMade[] = {
    "IApplication.ActiveDocument",
    "IApplication.ActiveWindow",
    "IApplication.Quit",
    "IApplication.Visible",
    "IDebugger.State",
    "IDocuments.Count",
    "IDocuments.Item",
    "IGenericDocument.Active",
    "IGenericDocument.Close",
    "IGenericDocument.Name",
    "IGenericDocument.Type",
};

enum class When { BeforeConnecting, MidSession, AfterThreeCalls };

const char* Describe(When when) {
  switch (when) {
    case When::BeforeConnecting:
      return "failing from before the connection";
    case When::MidSession:
      return "failing from the middle of the session";
    case When::AfterThreeCalls:
      return "failing after three calls worked";
  }
  return "";
}

void FileCommand(Session& s, UINT id) {
  if (CFileTab* strip = Shown()) s.MenuCommand(strip, strip->GetCurTab(), id);
}

void GroupCommand(Session& s, UINT id) {
  if (CGroupTab* groups = Groups(); groups && groups->GetTabCount() > 0)
    s.MenuCommand(groups, groups->GetCurTab(), id);
}

void OpenFirstFiles(Session& s) {
  for (const char* name : {"res.cpp", "sub\\res.cpp", "Res.h", "Makefile"}) s.Open(name);
}

// The course: what the add-in asks the IDE for, each in a step of its own.
void RunCourse(Session& s) {
  s.Type("x");
  s.NewWindow();
  if (auto windows = s.Host().Windows(); !windows.empty()) s.Activate(windows.front());
  if (CFileTab* strip = Shown()) s.ClickTab(strip, strip->GetTabCount() - 1);
  if (CGroupTab* groups = Groups(); groups && groups->GetTabCount() > 1) s.ClickTab(groups, 0);
  ShowTip(Shown(), 0);
  ShowTip(Groups(), 0);
  FileCommand(s, ID_FILE_TIP_PATH);
  ShowTip(Shown(), 0);
  GroupCommand(s, ID_GROUP_TIP_EXT);
  ShowTip(Groups(), 0);
  FileCommand(s, ID_TAB_SAVE);
  FileCommand(s, ID_FILE_READONLY);
  FileCommand(s, ID_FILE_READONLY);
  FileCommand(s, ID_FILE_SET_CURDIR);
  FileCommand(s, ID_TAB_MINIMIZE);
  FileCommand(s, ID_TAB_SELECT);
  s.Type("y");
  GroupCommand(s, ID_TAB_SAVE_ALL);
  s.Open("x.y.z.IDL");
  s.SaveAs("saved\\Alpha.hpp");
  s.NextWindowKey(false);
  FileCommand(s, ID_TAB_CLOSE_ALL_EXCEPT);
  GroupCommand(s, ID_TAB_MINIMIZE_ALL_EXCEPT);
  FileCommand(s, ID_FILE_DOCK_TOP);
  s.Open("main.cpp");
  s.Open("README");
  GroupCommand(s, ID_TAB_CLOSE);
  s.ReloadAddIn();
  // The counterpart on disk beside, opened through the IDE.
  if (host::CIdeWindow* source = s.Open("other\\res.cpp")) s.Close(source);
  s.Open("other\\res.h");
  addincmd::GoToCounterpart();
  testing_support::PumpMessages();
  if (auto windows = s.Host().Windows(); windows.size() > 1) s.Close(windows[1]);
  FileCommand(s, ID_TAB_CLOSE);
}

// Calls the add-in makes only while it connects (its event sinks and commands are set up
// once): after they failed, only a new connection can set up what they missed.
bool MadeAtConnection(const std::string& call) {
  static const char* const kConnection[] = {
      "IApplication.AddCommand",    "IApplication.AddCommandBarButton",
      "IApplication.AddKeyBinding", "IApplication.Debugger",
      "IApplication.SetAddInInfo",  "IConnectionPointContainer.FindConnectionPoint",
  };
  for (const char* c : kConnection)
    if (call == c) return true;
  return false;
}

// Runs the course with `call` failing as `when` says; what is wrong afterwards, or empty.
std::string RunWithFault(const std::string& call, When when, unsigned seed) {
  char folder[MAX_PATH];
  ::GetTempPathA(MAX_PATH, folder);
  std::string path = std::string(folder) + "tsy-fault-" + std::to_string(::GetCurrentProcessId()) + "-" +
                     std::to_string(seed);
  std::string broken;
  {
    Session s(path);
    s.Seed(seed);
    if (!s.Start(false)) return "the host does not start";
    if (when != When::MidSession) s.Host().FailCall(call, when == When::AfterThreeCalls ? 3 : 0);
    s.Connect();
    OpenFirstFiles(s);
    if (when == When::MidSession) s.Host().FailCall(call, 0);
    RunCourse(s);
    s.Host().ClearFaults();
    // The call works again: an add-in that did not connect, or whose connection missed the
    // call, is loaded again as the user would; a file is opened and the IDE activates each
    // window once.
    if (!s.Connected() || MadeAtConnection(call)) {
      s.Unload();
      if (!s.Connect()) broken = "the add-in does not connect once the call works";
    }
    // The first event after the call works again (mostly a caption change) brings the strips
    // in line already.
    if (broken.empty() && s.Connected() && s.EventOnTheActiveWindow()) {
      const std::string first = CheckStrips(s.Host());
      if (!first.empty()) broken = "at the first event once the call works: " + first;
    }
    s.Open("healed.txt");
    for (host::CIdeWindow* w : s.Host().Windows()) s.Activate(w);
    if (broken.empty() && s.Connected()) broken = CheckStrips(s.Host());
  }
  RemoveTree(path);
  return broken;
}

template <size_t N>
void ExpectSaneUnderFaults(const char* const (&calls)[N]) {
  // TSY_STRESS_FAULTS_MID_ONLY (the whole program's run) keeps the mid-session faults only.
  const char* midOnly = std::getenv("TSY_STRESS_FAULTS_MID_ONLY");
  std::vector<When> whens{When::BeforeConnecting, When::MidSession, When::AfterThreeCalls};
  if (midOnly && *midOnly) whens = {When::MidSession};
  unsigned seed = 1;
  for (const char* call : calls) {
    for (When when : whens) {
      std::printf("fault: %s, %s\n", call, Describe(when));
      std::fflush(stdout);
      const std::string broken = RunWithFault(call, when, seed++);
      EXPECT_EQ("", broken) << call << ", " << Describe(when);
    }
  }
}

TEST(InjectedFaults, ApplicationCalls) {
  ExpectSaneUnderFaults(kApplicationCalls);
}

TEST(InjectedFaults, DocumentCalls) {
  ExpectSaneUnderFaults(kDocumentCalls);
}

TEST(InjectedFaults, WindowCalls) {
  ExpectSaneUnderFaults(kWindowCalls);
}

// The course without faults, counting the calls: the fault runs above must cover every call
// the add-in makes, and the calls it never makes are reported.
TEST(InjectedFaults, CallsTheAddInMakes) {
  host::Faults().ClearRecordedCalls();
  host::Faults().RecordCalls(true);
  EXPECT_EQ("", RunWithFault("", When::MidSession, 99));
  host::Faults().RecordCalls(false);
  const auto made = host::Faults().RecordedCalls();
  ASSERT_FALSE(made.empty()) << "the calls were not counted";
  std::set<std::string> failed;
  for (const char* c : kApplicationCalls) failed.insert(c);
  for (const char* c : kDocumentCalls) failed.insert(c);
  for (const char* c : kWindowCalls) failed.insert(c);
  for (const auto& [call, count] : made)
    EXPECT_TRUE(failed.count(call)) << call << " is made but never failed";
  for (const std::string& call : failed) EXPECT_TRUE(made.count(call)) << call << " is failed but never made";
  std::string never;
  for (const char* call : kNeverMade) {
    EXPECT_FALSE(made.count(call)) << call << " is made now: fail it too";
    never += std::string(" ") + call;
  }
  std::printf("calls made by the add-in:");
  for (const auto& [call, count] : made) std::printf(" %s(%d)", call.c_str(), count);
  std::printf("\ncalls never made:%s\n", never.c_str());
  RecordProperty("never_made", never);
}

}  // namespace
}  // namespace stress
