// The MDI hook on the host's real MDI client and children.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dialogs/SuperButton.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/FaultInjector.h"
#include "host/HostFixture.h"
#include "host/IdeDocument.h"
#include "host/IdeWindow.h"
#include "idelink/IdeLink.h"
#include "kit/Strings.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace {

using hosttest::HostTest;

class TrackingTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    link.SetApplication(app());
  }
  void TearDown() override {
    StopTracking(FALSE);
    HostTest::TearDown();
  }
  host::CIdeWindow* Open(const std::string& name) { return host_.OpenFile(File(name, "text\r\n")); }
  std::vector<HWND> RecordOrder() const {
    std::vector<HWND> out;
    for (auto& r : link.m_records) out.push_back(r->m_hWnd);
    return out;
  }
  CMDIClientHook& hook() { return TheMDIClientHook(); }
  // A bare MDI child of the host's client, on top of the others.
  HWND BareChild(const char* caption) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefMDIChildProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "TrackingTestChild";
    ::RegisterClassA(&wc);
    return ::CreateMDIWindowA("TrackingTestChild", caption, 0, 0, 0, 200, 100, host_.MDIClient(),
                              ::GetModuleHandleA(nullptr), 0);
  }
  // A window's rectangle in the main frame's client coordinates.
  RECT InFrame(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    ::MapWindowPoints(nullptr, host_.MainFrame(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  CIdeLink link;
};

void ExpectRect(const RECT& r, int x, int y, int cx, int cy) {
  EXPECT_EQ(r.left, x);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.right - r.left, cx);
  EXPECT_EQ(r.bottom - r.top, cy);
}

TEST_F(TrackingTest, StartupAddsTheTopmostWindowFirst) {
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.h");
  host::CIdeWindow* c = Open("c.rc");
  ASSERT_TRUE(a && b && c);
  host_.Activate(a);  // Z order now a, c, b
  ASSERT_EQ(::GetTopWindow(host_.MDIClient()), a->m_hWnd);

  ASSERT_TRUE(StartTracking(&link, FALSE));
  EXPECT_EQ(RecordOrder(), (std::vector<HWND>{a->m_hWnd, c->m_hWnd, b->m_hWnd}));
  EXPECT_EQ(hook().GetViewHookCount(), 3u);
  ASSERT_TRUE(hook().m_pGroupTab);
  EXPECT_EQ(hook().m_pGroupTab->GetGroupCount(), 3);
  EXPECT_EQ(link.FindRecord(b->m_hWnd)->m_groupKey, "*.H");
  // The strips are children of the main frame, beside the MDI client.
  EXPECT_EQ(::GetParent(hook().m_pGroupTab->m_hWnd), host_.MainFrame());
  EXPECT_EQ(::GetParent(hook().m_pFileTab->m_hWnd), host_.MainFrame());
}

// An untitled window on top is not tracked, and the others still are, the topmost of
// them first.
TEST_F(TrackingTest, StartupTracksEveryTitledWindowBelowAnUntitledTopmostOne) {
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.h");
  ASSERT_TRUE(a && b);
  HWND untitled = BareChild("");
  ASSERT_TRUE(untitled);
  ASSERT_EQ(::GetTopWindow(host_.MDIClient()), untitled);

  ASSERT_TRUE(StartTracking(&link, FALSE));
  EXPECT_EQ(RecordOrder(), (std::vector<HWND>{b->m_hWnd, a->m_hWnd}));
  EXPECT_EQ(hook().m_pGroupTab->GetGroupCount(), 2);
  ::SendMessageA(host_.MDIClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(untitled), 0);
}

TEST_F(TrackingTest, ChildCreatedLaterFollowsItsCaption) {
  ASSERT_TRUE(StartTracking(&link, FALSE));
  HWND child = BareChild("");
  ASSERT_TRUE(child);
  CWindowRecord* record = link.FindRecord(child);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->m_caption, "");
  EXPECT_EQ(record->m_groupKey, "*");
  ::SetWindowTextA(child, "C:\\notes\\later.txt");
  EXPECT_EQ(link.FindRecord(child), record);
  EXPECT_EQ(record->m_name, "later.txt");
  EXPECT_EQ(record->m_groupKey, "*.TXT");
  EXPECT_EQ(hook().m_pGroupTab->GetWindowGroup(child), "*.TXT");
  ::SendMessageA(host_.MDIClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
  EXPECT_FALSE(link.FindRecord(child));
}

TEST_F(TrackingTest, CaptionChangeKeepsTheRecordAndRegroups) {
  host::CIdeWindow* w = Open("main.cpp");
  ASSERT_TRUE(StartTracking(&link, FALSE));
  CWindowRecord* record = link.FindRecord(w->m_hWnd);
  ASSERT_TRUE(record);
  TypeInto(w, "x");  // the host marks the caption
  EXPECT_EQ(link.FindRecord(w->m_hWnd), record);
  EXPECT_EQ(record->m_caption, kit::GetWindowTextString(w->m_hWnd));
  EXPECT_NE(record->m_caption.find(" *"), std::string::npos);
  EXPECT_EQ(record->m_groupKey, "*.CPP");

  ASSERT_TRUE(host_.SaveDocumentAs(w->Document(), temp_.path() + "\\main.h"));
  EXPECT_EQ(record->m_name, "main.h");
  EXPECT_EQ(hook().m_pGroupTab->GetWindowGroup(w->m_hWnd), "*.H");
  EXPECT_EQ(hook().m_pGroupTab->GetGroupCount(), 1);
}

TEST_F(TrackingTest, DestroyedWindowsHooksAreDeferredThenDeleted) {
  host::CIdeWindow* a = Open("a.cpp");
  Open("b.cpp");
  ASSERT_TRUE(StartTracking(&link, FALSE));
  HWND gone = a->m_hWnd;
  ASSERT_TRUE(host_.CloseWindow(a, 2));
  EXPECT_FALSE(link.FindRecord(gone));
  EXPECT_EQ(hook().GetViewHookCount(), 1u);
  EXPECT_EQ(hook().GetDeferredCount(), 1u);
  Open("c.cpp");  // the next addition deletes it
  EXPECT_EQ(hook().GetDeferredCount(), 0u);
  EXPECT_EQ(hook().GetViewHookCount(), 2u);
  EXPECT_EQ(link.GetRecordCount(), 2u);
}

TEST_F(TrackingTest, StopTrackingLeavesNothingHooked) {
  std::vector<HWND> windows;
  for (const char* name : {"a.cpp", "b.h", "c.txt"}) windows.push_back(Open(name)->m_hWnd);
  windows.push_back(host_.OpenView("App.rc - IDD_ABOUTBOX (Dialog)")->m_hWnd);
  windows.push_back(host_.MDIClient());
  std::vector<LONG_PTR> procs;
  for (HWND h : windows) procs.push_back(::GetWindowLongPtrA(h, GWLP_WNDPROC));

  ASSERT_TRUE(StartTracking(&link, FALSE));
  EXPECT_NE(::GetWindowLongPtrA(host_.MDIClient(), GWLP_WNDPROC), procs.back());
  StopTracking(FALSE);
  for (size_t i = 0; i < windows.size(); ++i)
    EXPECT_EQ(::GetWindowLongPtrA(windows[i], GWLP_WNDPROC), procs[i]);
  EXPECT_FALSE(hook().IsHooked());
  EXPECT_EQ(hook().GetViewHookCount(), 0u);
  EXPECT_EQ(link.GetRecordCount(), 0u);
  EXPECT_FALSE(hook().m_pGroupTab);
  EXPECT_FALSE(hook().m_pFileTab);
  EXPECT_FALSE(hook().m_pSuperButton);
  EXPECT_FALSE(hook().m_pLink);

  // It can be started again.
  ASSERT_TRUE(StartTracking(&link, FALSE));
  EXPECT_EQ(link.GetRecordCount(), 4u);
}

TEST_F(TrackingTest, LayoutsPlaceTheStripsExactly) {
  struct Case {
    BOOL fileAtTop, groupAtRight;
    RECT client, fileRow, group, corner;  // x, y, cx, cy each
  } cases[] = {
      {TRUE, TRUE, {0, 16, 784, 584}, {0, 0, 784, 16}, {784, 16, 16, 584}, {784, 0, 16, 16}},
      {FALSE, FALSE, {16, 0, 784, 584}, {16, 584, 784, 16}, {0, 0, 16, 584}, {0, 584, 16, 16}},
  };
  ASSERT_TRUE(StartTracking(&link, FALSE));
  for (bool withGroup : {false, true}) {
    host::CIdeWindow* w = withGroup ? Open("main.cpp") : nullptr;
    // Shown as the add-in shows it on the IDE's activation: a hidden strip that only moves
    // takes the row when it shows.
    if (w) link.OnWindowActivate(w->Object().get());
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "top " << c.fileAtTop << " right " << c.groupAtRight << " group " << withGroup);
      hook().Look(StripKind::File).flipped = c.fileAtTop;
      hook().Look(StripKind::Group).flipped = c.groupAtRight;
      // Placed as the frame places it: the strips take their places as the MDI client moves.
      ::SetWindowPos(host_.MDIClient(), nullptr, 0, 0, 800, 600, SWP_NOACTIVATE | SWP_NOZORDER);
      ExpectRect(InFrame(host_.MDIClient()), c.client.left, c.client.top, c.client.right, c.client.bottom);
      ExpectRect(InFrame(hook().m_pGroupTab->m_hWnd), c.group.left, c.group.top, c.group.right,
                 c.group.bottom);
      ExpectRect(InFrame(hook().m_pSuperButton->m_hWnd), c.corner.left, c.corner.top, c.corner.right,
                 c.corner.bottom);
      // The placeholder takes the row while it shows; hidden, it waits until it shows again.
      if (!withGroup)
        ExpectRect(InFrame(hook().m_pFileTab->m_hWnd), c.fileRow.left, c.fileRow.top, c.fileRow.right,
                   c.fileRow.bottom);
      EXPECT_TRUE(::IsWindowVisible(hook().m_pGroupTab->m_hWnd));
      EXPECT_TRUE(::IsWindowVisible(hook().m_pSuperButton->m_hWnd));
      // The placeholder shows only while there is no group.
      EXPECT_EQ(::IsWindowVisible(hook().m_pFileTab->m_hWnd) != FALSE, !withGroup);
      if (withGroup) {
        CFileTab* strip = hook().m_pGroupTab->GetFileStrip("*.CPP");
        ASSERT_TRUE(strip);
        ExpectRect(InFrame(strip->m_hWnd), c.fileRow.left, c.fileRow.top, c.fileRow.right, c.fileRow.bottom);
      }
    }
    if (w) {
      host_.CloseWindow(w, 2);
      ::SetWindowPos(host_.MDIClient(), nullptr, 0, 0, 800, 600, SWP_NOACTIVATE | SWP_NOZORDER);
      EXPECT_TRUE(::IsWindowVisible(hook().m_pFileTab->m_hWnd)) << "the last group went";
      const RECT& row = cases[std::size(cases) - 1].fileRow;
      ExpectRect(InFrame(hook().m_pFileTab->m_hWnd), row.left, row.top, row.right, row.bottom);
    }
  }
}

// The shown strips end over the MDI client in Z order, also once something raised it.
TEST_F(TrackingTest, ShownStripsLieOverTheMdiClient) {
  ASSERT_TRUE(StartTracking(&link, FALSE));
  host::CIdeWindow* w = Open("main.cpp");
  link.OnWindowActivate(w->Object().get());
  const HWND mdi = host_.MDIClient();
  auto overMdi = [mdi](HWND strip) {
    for (HWND below = ::GetWindow(strip, GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT))
      if (below == mdi) return true;
    return false;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round) ::SetWindowPos(mdi, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RelayoutMainFrame();
    EXPECT_TRUE(overMdi(hook().m_pGroupTab->m_hWnd));
    EXPECT_TRUE(overMdi(hook().m_pSuperButton->m_hWnd));
    EXPECT_TRUE(overMdi(hook().m_pGroupTab->GetFileStrip("*.CPP")->m_hWnd));
  }
}

// The placeholder lies on the file row with the groups' strips: it must not stay over
// them until the MDI client happens to move again.
TEST_F(TrackingTest, PlaceholderGivesWayToTheFirstGroupAndComesBack) {
  ASSERT_TRUE(StartTracking(&link, TRUE));
  HWND placeholder = hook().m_pFileTab->m_hWnd;
  ASSERT_TRUE(::IsWindowVisible(placeholder));
  host::CIdeWindow* w = Open("main.cpp");
  EXPECT_FALSE(::IsWindowVisible(placeholder));
  // No add-in forwards the IDE's activation event here: hand it on as the add-in does.
  link.OnWindowActivate(w->Object().get());
  EXPECT_TRUE(::IsWindowVisible(hook().m_pGroupTab->GetFileStrip("*.CPP")->m_hWnd));
  host_.CloseWindow(w, 2);
  EXPECT_TRUE(::IsWindowVisible(placeholder));
}

// Before its first layout the placeholder has no place of its own: a group that comes and
// goes then leaves it hidden, also after a restart that follows a layout.
TEST_F(TrackingTest, PlaceholderWaitsForItsFirstLayoutWhenTheLastGroupGoesEarly) {
  for (BOOL laidOutBefore : {FALSE, TRUE}) {
    SCOPED_TRACE(laidOutBefore ? "restarted after a layout" : "first start");
    if (laidOutBefore) {
      ASSERT_TRUE(StartTracking(&link, TRUE));
      ASSERT_TRUE(::IsWindowVisible(hook().m_pFileTab->m_hWnd));
      StopTracking(FALSE);
    }
    ASSERT_TRUE(StartTracking(&link, FALSE));
    host::CIdeWindow* w = Open("main.cpp");
    host_.CloseWindow(w, 2);
    EXPECT_EQ(hook().m_pGroupTab->GetGroupCount(), 0);
    EXPECT_FALSE(::IsWindowVisible(hook().m_pFileTab->m_hWnd));
    NudgeMainFrame();
    EXPECT_TRUE(::IsWindowVisible(hook().m_pFileTab->m_hWnd));
    StopTracking(FALSE);
  }
}

TEST_F(TrackingTest, MdiClientIsShrunkBesideTheStrips) {
  RECT before = InFrame(host_.MDIClient());
  ASSERT_TRUE(StartTracking(&link, TRUE));  // the nudge lays the client out again
  RECT after = InFrame(host_.MDIClient());
  EXPECT_EQ(after.right - after.left, before.right - before.left - 16);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top - 16);
  // Default docking: group strip at the left, file strips at the bottom.
  EXPECT_EQ(after.left, before.left + 16);
  EXPECT_EQ(after.top, before.top);
  ExpectRect(InFrame(hook().m_pGroupTab->m_hWnd), before.left, before.top, 16, after.bottom - after.top);

  StopTracking(TRUE);
  RECT restored = InFrame(host_.MDIClient());
  EXPECT_EQ(restored.left, before.left);
  EXPECT_EQ(restored.right, before.right);
  EXPECT_EQ(restored.bottom, before.bottom);
}

TEST_F(TrackingTest, FindWindowObjectTellsEqualCaptionsApart) {
  host::CIdeWindow* first = host_.OpenView("Same - IDD_MAIN (Dialog)");
  host::CIdeWindow* second = host_.OpenView("Same - IDD_MAIN (Dialog)");
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(StartTracking(&link, FALSE));
  for (host::CIdeWindow* w : {first, second}) {
    kit::ComPtr<IGenericWindow> found = link.FindWindowObject(w->m_hWnd);
    ASSERT_TRUE(found);
    auto expected = w->Object().As<IUnknown>(IID_IUnknown);
    auto got = found.As<IUnknown>(IID_IUnknown);
    EXPECT_EQ(got.get(), expected.get());
  }
  EXPECT_TRUE(link.ProbeIdle());
  EXPECT_FALSE(link.FindWindowObject(nullptr));
  EXPECT_FALSE(link.FindWindowObject(host_.MainFrame()));  // not an IDE window
}

// The link keeps the objects it found for each tracked window: asking again, for equal
// captions, for a second window on a document and after windows went, it still answers
// as a search over the IDE's windows and documents would.
TEST_F(TrackingTest, RepeatedLookupsGiveWhatTheSearchGives) {
  host::CIdeWindow* view1 = host_.OpenView("Same - IDD_MAIN (Dialog)");
  host::CIdeWindow* view2 = host_.OpenView("Same - IDD_MAIN (Dialog)");
  host::CIdeWindow* text = Open("main.cpp");
  host::CIdeWindow* other = Open("other.h");
  ASSERT_TRUE(view1 && view2 && text && other);
  ASSERT_TRUE(StartTracking(&link, FALSE));
  host::CIdeWindow* second = host_.NewWindow(text);  // main.cpp:2, tracked as it opens
  ASSERT_TRUE(second);
  auto same = [](const auto& a, const kit::ComPtr<IDispatch>& b) {
    return a && a.template As<IUnknown>(IID_IUnknown).get() == b.As<IUnknown>(IID_IUnknown).get();
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (host::CIdeWindow* w : {view1, view2, text, other, second})
      EXPECT_TRUE(same(link.FindWindowObject(w->m_hWnd), w->Object())) << pass;
    EXPECT_FALSE(link.FindDocumentObject(view1->m_hWnd));
    EXPECT_FALSE(link.FindDocumentObject(view2->m_hWnd));
    for (host::CIdeWindow* w : {text, other, second})
      EXPECT_TRUE(same(link.FindDocumentObject(w->m_hWnd), w->Document()->Object())) << pass;
  }
  const HWND gone = text->m_hWnd;
  ASSERT_TRUE(host_.CloseWindow(text, 2));
  EXPECT_FALSE(link.FindWindowObject(gone));
  EXPECT_FALSE(link.FindDocumentObject(gone));
  EXPECT_TRUE(same(link.FindDocumentObject(second->m_hWnd), second->Document()->Object()));
  ASSERT_TRUE(host_.CloseWindow(view1, 2));
  EXPECT_TRUE(same(link.FindWindowObject(view2->m_hWnd), view2->Object()));
  EXPECT_TRUE(link.ProbeIdle());
}

// Connecting with many windows open finds each window's IDE object through one pass over
// the IDE's windows, not a search over them per window: the calls grow with the windows, not
// with their square. Equal captions (one name in two folders) still get their own documents
// and read-only marks, and a window the IDE does not list and one without a document still
// get their tabs, in the scan's order, topmost first.
TEST_F(TrackingTest, StartupLooksUpEveryWindowWithCallsInProportion) {
  ASSERT_TRUE(::CreateDirectoryA((temp_.path() + "\\sub").c_str(), nullptr));
  constexpr int kNames = 40;
  const char* const extensions[] = {"cpp", "h", "txt"};
  std::vector<host::CIdeWindow*> windows;
  for (int i = 0; i < kNames; ++i) {
    const std::string name = "n" + std::to_string(i) + "." + extensions[i % 3];
    for (const std::string& folder : {std::string(), std::string("sub\\")}) {
      host::CIdeWindow* w = Open(folder + name);
      ASSERT_TRUE(w);
      // One of each pair is read-only, the first in one pair and the second in the next.
      if ((i % 2 == 0) == folder.empty()) {
        ASSERT_TRUE(w->Document()->SetReadOnly(TRUE));
      }
      windows.push_back(w);
    }
  }
  windows.push_back(host_.OpenView("App.rc - IDD_ABOUTBOX (Dialog)"));
  // Activated in a scrambled order: the scan meets the windows in another order than the IDE's.
  for (size_t k = 0; k < windows.size(); ++k) host_.Activate(windows[(k * 37) % windows.size()]);
  const HWND bare = BareChild("C:\\notes\\bare.txt");
  ASSERT_TRUE(bare);
  ASSERT_TRUE(host_.Activate(windows[5]));  // the IDE's own, not the bare window made active
  std::vector<HWND> zOrder;
  for (HWND w = ::GetTopWindow(host_.MDIClient()); w; w = ::GetWindow(w, GW_HWNDNEXT)) zOrder.push_back(w);
  ASSERT_EQ(zOrder.size(), windows.size() + 1);

  host::Faults().ClearRecordedCalls();
  host::Faults().RecordCalls(true);
  ASSERT_TRUE(StartTracking(&link, FALSE));
  host::Faults().RecordCalls(false);
  const auto& counted = host::Faults().RecordedCalls();
  auto count = [&](const char* call) {
    const auto it = counted.find(call);
    return it == counted.end() ? 0 : it->second;
  };
  // A few of each per window, and a pass over the IDE's windows or documents for each lookup
  // of the window it does not list and of the one without a document (about 8n and 11n here);
  // a search per window makes about half the windows' square of each (47n).
  const int n = static_cast<int>(zOrder.size());
  EXPECT_LE(count("IWindows.Item"), 12 * n);
  EXPECT_LE(count("IGenericWindow.Caption"), 16 * n);
  EXPECT_TRUE(link.ProbeIdle());

  EXPECT_EQ(RecordOrder(), zOrder);
  CGroupTab* groups = hook().m_pGroupTab.get();
  ASSERT_TRUE(groups);
  std::map<std::string, std::vector<HWND>> byGroup;
  for (HWND w : zOrder) byGroup[groups->GetWindowGroup(w)].push_back(w);
  EXPECT_EQ(byGroup.size(), 4u);  // *.CPP, *.H, *.TXT and the view's
  for (const auto& [key, expected] : byGroup) {
    CFileTab* strip = groups->GetFileStrip(key);
    ASSERT_TRUE(strip) << key;
    std::vector<HWND> tabs;
    for (int i = 0; i < strip->GetTabCount(); ++i) tabs.push_back(strip->GetTabWindow(i));
    EXPECT_EQ(tabs, expected) << key;
  }
  for (host::CIdeWindow* w : windows) {
    CFileTab* strip = groups->GetFileStrip(groups->GetWindowGroup(w->m_hWnd));
    ASSERT_TRUE(strip);
    int index = 0;
    while (index < strip->GetTabCount() && strip->GetTabWindow(index) != w->m_hWnd) ++index;
    const BOOL readOnly = w->Document() && w->Document()->IsReadOnly();
    EXPECT_EQ(strip->GetTabReadOnly(index), readOnly) << w->GetWindowText();
    EXPECT_EQ(link.DocumentFullName(w->m_hWnd), w->Document() ? w->Document()->Path() : "")
        << w->GetWindowText();
  }
  EXPECT_EQ(link.DocumentFullName(bare), "");
  EXPECT_FALSE(link.FindWindowObject(bare));
  // The IDE's active window becomes current, its group with it.
  link.ApplicationSyncActiveWindow();
  const HWND active = windows[5]->m_hWnd;
  ASSERT_EQ(host_.ActiveWindow(), windows[5]);
  const std::string key = groups->GetWindowGroup(active);
  EXPECT_EQ(groups->GetFileStrip(key)->GetCurrentWindow(), active);
  EXPECT_EQ(groups->GetTabText(groups->GetCurTab()), key);
  ::SendMessageA(host_.MDIClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(bare), 0);
}

// A handle may have more than one record: the first added is found and removed first.
TEST(WindowRecords, AHandleAddedTwiceIsFoundAndRemovedInOrderOfAdding) {
  CIdeLink link;
  const HWND a = reinterpret_cast<HWND>(0x1010), b = reinterpret_cast<HWND>(0x2020);
  CWindowRecord* first = link.AddRecord(a);
  link.AddRecord(b);
  CWindowRecord* again = link.AddRecord(a);
  EXPECT_EQ(link.FindRecord(a), first);
  link.RemoveRecord(a);
  EXPECT_EQ(link.FindRecord(a), again);
  EXPECT_EQ(link.GetRecordCount(), 2u);
  EXPECT_EQ(link.m_records.front()->m_hWnd, b);
  link.RemoveRecord(a);
  EXPECT_FALSE(link.FindRecord(a));
  link.RemoveRecord(a);  // none left: nothing happens
  EXPECT_EQ(link.GetRecordCount(), 1u);
  link.RemoveAllRecords();
  EXPECT_FALSE(link.FindRecord(b));
  CWindowRecord* fresh = link.AddRecord(b);
  EXPECT_EQ(link.FindRecord(b), fresh);
}

}  // namespace
