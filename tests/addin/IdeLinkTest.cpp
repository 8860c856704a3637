// The IDE operations by window handle, on the host's real windows and documents.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AddInFixture.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/FaultInjector.h"
#include "host/IdeDocument.h"
#include "host/IdeWindow.h"

namespace addintest {
namespace {

// Gives each test a connected add-in and three windows: two text windows with empty files, which
// fall into the *.CPP and *.H groups, and a resource view that has no document. The tests call the
// link with a window handle, then check the outcome on the host's side: its windows, its
// documents, the files on disk or the calls it recorded.
class IdeLinkTest : public AddInTest {
 protected:
  void SetUp() override {
    AddInTest::SetUp();
    // The windows are opened before the connection, so the add-in has to pick up those already
    // there. The splash goes last because connecting is what shows it.
    a = Open("a.cpp", "");
    b = Open("b.h", "");
    view = host_.OpenView("App.rc - IDD_ABOUTBOX (Dialog)");
    ASSERT_TRUE(a && b && view);
    ASSERT_NE(Connect(FALSE), 0);
    DismissSplash();
  }
  host::CIdeWindow *a = nullptr, *b = nullptr, *view = nullptr;
};

// The active window is restored before it is minimised; any other is minimised at once.
TEST_F(IdeLinkTest, ActivatesAndMinimizesWindows) {
  // Keeps b from becoming active when a is minimised. An active b would be restored first, and the
  // expected calls hold a single WindowState for it.
  host_.SetActivatesNext(false);
  host_.RecordCalls(true);
  host::Faults().ClearRecordedCalls();
  host::Faults().RecordCalls(true);
  link().WindowActivate(a->m_hWnd);
  host::Faults().RecordCalls(false);
  EXPECT_EQ(host_.ActiveWindow(), a);
  // The IDE's modeless windows are turned off around the activation and on again.
  const auto& counted = host::Faults().RecordedCalls();
  // A call that was never made has no entry in the map, so it is counted as 0 here instead of
  // dereferencing end().
  const auto modeless = counted.find("IApplication.EnableModeless");
  EXPECT_EQ(modeless == counted.end() ? 0 : modeless->second, 2);
  EXPECT_TRUE(host_.IsModelessEnabled());
  link().WindowMinimize(a->m_hWnd);
  EXPECT_TRUE(::IsIconic(a->m_hWnd));
  link().WindowMinimize(b->m_hWnd);
  EXPECT_TRUE(::IsIconic(b->m_hWnd));
  const std::string ca = a->GetWindowText(), cb = b->GetWindowText();
  // For a the states are 3, restored, and then 2, minimised; b goes straight to 2.
  EXPECT_EQ(host_.Calls(), (std::vector<std::string>{"Active " + ca, "WindowState 3 " + ca,
                                                     "WindowState 2 " + ca, "WindowState 2 " + cb}));
}

// The second argument decides what happens to unsaved text: 1 saves it, so a's file holds "kept",
// and 2 drops it, so b's file stays empty. The view has no document to close and must go all the
// same, and no record may outlive its window.
TEST_F(IdeLinkTest, ClosesTextWindowsByTheIdeAndOthersByMessage) {
  TypeInto(a, "kept");
  TypeInto(b, "dropped");
  // Taken before closing, since the documents cannot be asked for their paths afterwards.
  const std::string aPath = a->Document()->Path(), bPath = b->Document()->Path();
  link().WindowClose(a->m_hWnd, 1);
  link().WindowClose(b->m_hWnd, 2);
  link().WindowClose(view->m_hWnd, 2);
  EXPECT_TRUE(host_.Windows().empty());
  EXPECT_EQ(hosttest::ReadFile(aPath), "kept");
  EXPECT_EQ(hosttest::ReadFile(bPath), "");
  EXPECT_EQ(link().GetRecordCount(), 0u);
}

TEST_F(IdeLinkTest, ReadsAndChangesDocuments) {
  const std::string path = a->Document()->Path();
  EXPECT_EQ(link().DocumentFullName(a->m_hWnd), path);
  EXPECT_EQ(link().DocumentFileName(a->m_hWnd), "a.cpp");
  // The directory keeps its trailing backslash: C:\src\a.cpp gives C:\src\.
  EXPECT_EQ(link().DocumentDirectory(a->m_hWnd), path.substr(0, path.rfind('\\') + 1));

  EXPECT_FALSE(link().DocumentIsReadOnly(a->m_hWnd));
  link().DocumentSetReadOnly(a->m_hWnd, TRUE);
  // Checked on the host's document as well as through the link, so a link that only remembered its
  // own setting would fail.
  EXPECT_TRUE(a->Document()->IsReadOnly());
  EXPECT_TRUE(link().DocumentIsReadOnly(a->m_hWnd));
  link().DocumentSetReadOnly(a->m_hWnd, FALSE);
  EXPECT_FALSE(a->Document()->IsReadOnly());

  TypeInto(a, "saved");
  EXPECT_FALSE(link().DocumentIsSaved(a->m_hWnd));
  link().DocumentSave(a->m_hWnd);
  EXPECT_TRUE(link().DocumentIsSaved(a->m_hWnd));
  EXPECT_EQ(hosttest::ReadFile(path), "saved");
}

// A document once found for a window is its document until the window goes: asking again
// (each window of a group at each tip) reads the document and asks the IDE for nothing else.
TEST_F(IdeLinkTest, AWindowsDocumentIsFoundOnce) {
  // A second window on a's document, so that two handles lead to one document.
  host::CIdeWindow* second = host_.NewWindow(a);
  ASSERT_NE(second, nullptr);
  for (host::CIdeWindow* w : {a, second, b})
    ASSERT_EQ(link().DocumentFullName(w->m_hWnd), w->Document()->Path());
  // Cleared only after the first round has found each window's document; what is counted from here
  // on is the cost of asking again.
  host::Faults().ClearRecordedCalls();
  host::Faults().RecordCalls(true);
  for (host::CIdeWindow* w : {a, second, b}) {
    const CIdeLink::DocumentFacts facts = link().DocumentFactsOf(
        w->m_hWnd, CIdeLink::FACT_FULL_NAME | CIdeLink::FACT_SAVED | CIdeLink::FACT_READ_ONLY);
    EXPECT_EQ(facts.fullName, w->Document()->Path());
    EXPECT_FALSE(facts.readOnly);
  }
  host::Faults().RecordCalls(false);
  // Three windows with one read of each property make 3 apiece. The whole map is compared, so any
  // other recorded call, such as a new search for the document, fails the test.
  std::map<std::string, int> expected{
      {"IGenericDocument.FullName", 3}, {"IGenericDocument.Saved", 3}, {"IGenericDocument.ReadOnly", 3}};
  EXPECT_EQ(host::Faults().RecordedCalls(), expected);
}

TEST_F(IdeLinkTest, DefaultsWithoutDocument) {
  // A window without a document, a null handle and the main frame, which is no document window,
  // must all give the same defaults.
  for (HWND hwnd : {view->m_hWnd, static_cast<HWND>(nullptr), host_.MainFrame()}) {
    EXPECT_FALSE(link().DocumentIsReadOnly(hwnd));
    // Without a document the answer is "saved", so such a window never looks as if it had changes
    // to keep.
    EXPECT_TRUE(link().DocumentIsSaved(hwnd));
    EXPECT_EQ(link().DocumentFullName(hwnd), "");
    EXPECT_EQ(link().DocumentFileName(hwnd), "");
    EXPECT_EQ(link().DocumentDirectory(hwnd), "");
    link().DocumentSetReadOnly(hwnd, TRUE);  // nothing to change, nothing breaks
    link().DocumentSave(hwnd);
  }
  EXPECT_FALSE(link().FindDocumentObject(view->m_hWnd));
}

TEST_F(IdeLinkTest, SavesAllAndClosesAll) {
  TypeInto(a, "one");
  TypeInto(b, "two");
  // Saving comes first for two reasons: the files are read through documents that closing removes,
  // and closing everything would otherwise ask about each change.
  link().DocumentsSaveAll();
  EXPECT_EQ(hosttest::ReadFile(a->Document()->Path()), "one");
  EXPECT_EQ(hosttest::ReadFile(b->Document()->Path()), "two");
  link().WindowsCloseAll();  // nothing unsaved: no question
  EXPECT_TRUE(host_.Windows().empty());
}

TEST_F(IdeLinkTest, SetsTheCurrentDirectory) {
  char before[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, before);
  // The current directory belongs to the whole process, so the old one is put back at the end. The
  // check is an EXPECT so that a failure still reaches that line.
  link().ApplicationSetCurrentDirectory(temp_.path());
  char now[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, now);
  EXPECT_STREQ(now, temp_.path().c_str());
  ::SetCurrentDirectoryA(before);
}

TEST_F(IdeLinkTest, SyncSelectsTheActiveWindowsTab) {
  CGroupTab* groups = TheMDIClientHook().m_pGroupTab.get();
  ASSERT_TRUE(groups);
  host_.Activate(a);
  // Moves the strips to *.H while a.cpp stays the IDE's active window. The assertion after it
  // makes sure the two really differ, as the sync would otherwise have nothing to correct.
  groups->Select(link().FindRecord(b->m_hWnd));  // the strips looking elsewhere
  ASSERT_TRUE(::IsWindowVisible(groups->GetFileStrip("*.H")->m_hWnd));
  link().ApplicationSyncActiveWindow();
  EXPECT_TRUE(::IsWindowVisible(groups->GetFileStrip("*.CPP")->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(groups->GetFileStrip("*.H")->m_hWnd));
  EXPECT_TRUE(link().ProbeIdle());
}

// Needs no host, because both functions work on the string alone. A name without a backslash is
// all file and no directory. One with a wildcard, a quote or a forward slash gives "" for both
// parts. The length limit lies between the last two cases: 3 + 255 + 2 = 260 characters are
// refused, 3 + 254 + 2 = 259 accepted, which leaves room for the terminator within MAX_PATH.
TEST(IdeLinkNames, FileNameAndDirectoryOfFullNames) {
  struct Case {
    std::string full, file, dir;
  } cases[] = {
      {"C:\\src\\main.cpp", "main.cpp", "C:\\src\\"},
      {"main.cpp", "main.cpp", ""},
      {"", "", ""},
      {"C:\\src\\Untitled*", "", ""},
      {"C:\\src\\\"quoted\".cpp", "", ""},
      {"C:\\src\\what?.cpp", "", ""},
      {"C:/src/main.cpp", "", ""},
      {"C:\\" + std::string(255, 'x') + ".h", "", ""},  // 260 characters
      {"C:\\" + std::string(254, 'x') + ".h", std::string(254, 'x') + ".h", "C:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    EXPECT_EQ(CIdeLink::FileNamePart(c.full), c.file);
    EXPECT_EQ(CIdeLink::DirectoryPart(c.full), c.dir);
  }
}

}  // namespace
}  // namespace addintest
