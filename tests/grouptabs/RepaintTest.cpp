// What the strips leave to repaint after the IDE's activation, a click, a caption change or
// a group coming or going covers every pixel that changes: each shown strip is rendered
// before and after, and the pixels that differ must lie in the update regions of the strip
// and its buttons. On the desktop session alone: other processes' windows over the frame
// would clip the regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "addin/AddInFixture.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/IdeWindow.h"
#include "kit/Handles.h"
#include "resources/MenuIds.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabItem.h"
#include "tabstrip/StripTestSupport.h"

namespace {

using tabstrip_test::Canvas;
using tabstrip_test::Render;

class Repaint : public addintest::AddInTest {
 protected:
  void SetUp() override {
    AddInTest::SetUp();
    ClearTabColorMemory();
    ParkPointer();
    ASSERT_NE(Connect(TRUE), 0);
    DismissSplash();
    for (const char* name : {"main.cpp", "view.cpp", "doc.cpp", "app.cpp", "main.h", "view.h"})
      windows.push_back(Open(name));
  }
  // The pointer an earlier test left over the frame would give a tab its hover look (and its
  // close box) whenever a change moves a strip under it, at a moment of the mouse's choosing.
  void ParkPointer() {
    RECT frame{};
    ::GetWindowRect(host_.MainFrame(), &frame);
    ::SetCursorPos(std::min<LONG>(frame.right + 8, ::GetSystemMetrics(SM_CXSCREEN) - 1),
                   std::min<LONG>(frame.bottom + 8, ::GetSystemMetrics(SM_CYSCREEN) - 1));
  }
  CGroupTab* groups() { return TheMDIClientHook().m_pGroupTab.get(); }
  CFileTab* strip(const std::string& key) { return groups()->GetFileStrip(key); }
  std::vector<CFolderTabCtrl*> ShownStrips() {
    std::vector<CFolderTabCtrl*> shown{groups()};
    for (const auto& [key, s] : groups()->GetGroups())
      if (s->IsWindowVisible()) shown.push_back(s.get());
    return shown;
  }
  // The strip's update region with its buttons' regions, in its client coordinates.
  static kit::unique_hrgn Dirty(const CFolderTabCtrl& s) {
    kit::unique_hrgn dirty(::CreateRectRgn(0, 0, 0, 0));
    ::GetUpdateRgn(s.GetSafeHwnd(), dirty.get(), FALSE);
    for (HWND child = ::GetWindow(s.GetSafeHwnd(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      kit::unique_hrgn part(::CreateRectRgn(0, 0, 0, 0));
      if (::GetUpdateRgn(child, part.get(), FALSE) <= NULLREGION) continue;
      RECT r;
      ::GetWindowRect(child, &r);
      ::MapWindowPoints(nullptr, s.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
      ::OffsetRgn(part.get(), r.left, r.top);
      ::CombineRgn(dirty.get(), dirty.get(), part.get(), RGN_OR);
    }
    return dirty;
  }
  // Paints everything, runs the change and checks each strip shown before and after it.
  void ExpectRepaintCovers(const std::function<void()>& change) {
    ::RedrawWindow(host_.MainFrame(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::vector<CFolderTabCtrl*> before = ShownStrips();
    std::vector<Canvas> pictures;
    for (CFolderTabCtrl* s : before) pictures.push_back(Render(*s));
    change();
    const std::vector<CFolderTabCtrl*> after = ShownStrips();
    for (size_t i = 0; i < before.size(); ++i) {
      CFolderTabCtrl* s = before[i];
      if (std::find(after.begin(), after.end(), s) == after.end()) continue;
      const kit::unique_hrgn dirty = Dirty(*s);
      const Canvas now = Render(*s);
      int stale = 0;
      for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
          stale += now.At(x, y) != pictures[i].At(x, y) && !::PtInRegion(dirty.get(), x, y);
      EXPECT_EQ(stale, 0) << "strip " << i << " (0: the group strip)";
    }
  }
  std::vector<host::CIdeWindow*> windows;
};

// The frame's client area as its window surface holds it, every child's pixels included.
Canvas FramePicture(HWND frame) {
  RECT c{};
  ::GetClientRect(frame, &c);
  Canvas picture(c.right, c.bottom, RGB(0, 0, 0));
  // Without DCX_CLIPCHILDREN, which the frame's style would give GetDC.
  const std::unique_ptr<std::remove_pointer_t<HDC>, std::function<void(HDC)>> dc(
      ::GetDCEx(frame, nullptr, DCX_CACHE), [frame](HDC d) { ::ReleaseDC(frame, d); });
  ::BitBlt(picture.dc(), 0, 0, c.right, c.bottom, dc.get(), 0, 0, SRCCOPY);
  ::GdiFlush();
  return picture;
}

void PaintEverything(HWND frame) {
  ::RedrawWindow(frame, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testing_support::PumpMessages();
}

// Windows of parent with something left to repaint, its children and theirs (the MDI
// client's: each IDE window and its controls), leaving out the child skipped and its own.
int WindowsToRepaint(HWND parent, HWND skipped = nullptr) {
  int dirty = 0;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (child == skipped) continue;
    dirty += ::GetUpdateRect(child, nullptr, FALSE) != FALSE;
    for (HWND inner = ::GetWindow(child, GW_CHILD); inner; inner = ::GetWindow(inner, GW_HWNDNEXT))
      dirty += ::GetUpdateRect(inner, nullptr, FALSE) != FALSE;
  }
  return dirty;
}

class LookRepaint : public Repaint {
 protected:
  void SetUp() override {
    Repaint::SetUp();
    host_.Activate(windows[0]);
    // The caret blinks on a timer of its own; it stays out of the pictures.
    caretOwner_ = ::GetFocus();
    ::HideCaret(caretOwner_);
  }
  void TearDown() override {
    ::ShowCaret(caretOwner_);
    Repaint::TearDown();
  }
  struct Change {
    const char* what;
    std::function<void()> change;
  };
  // Each strip to the other side and back.
  std::vector<Change> DockingChanges() {
    return {
        {"file strips to the top", [this] { FileCommand(ID_FILE_DOCK_TOP); }},
        {"file strips to the bottom", [this] { FileCommand(ID_FILE_DOCK_BOTTOM); }},
        {"group strip to the right", [this] { GroupCommand(ID_GROUP_DOCK_RIGHT); }},
        {"group strip to the left", [this] { GroupCommand(ID_GROUP_DOCK_LEFT); }},
    };
  }
  void FileCommand(UINT id) { ::SendMessageA(strip("*.CPP")->GetSafeHwnd(), WM_COMMAND, id, 0); }
  void GroupCommand(UINT id) { ::SendMessageA(groups()->GetSafeHwnd(), WM_COMMAND, id, 0); }
  // The MDI client moved over by dx at its size, as an IDE's own layout may move it.
  void MoveMdiClient(int dx) {
    RECT r{};
    ::GetWindowRect(host_.MDIClient(), &r);
    ::MapWindowPoints(nullptr, host_.MainFrame(), reinterpret_cast<POINT*>(&r), 2);
    const int strip = CMDIClientHook::StripSize();
    ::MoveWindow(host_.MDIClient(), r.left - strip + dx, r.top, r.right - r.left + strip,
                 r.bottom - r.top + strip, TRUE);
  }
  HWND caretOwner_ = nullptr;
};

// The frame's pixels that differ from a full repaint of it, and where they lie.
struct Stale {
  int count = 0;
  RECT where{INT_MAX, INT_MAX, -1, -1};
};

Stale StaleAgainstAFullRepaint(HWND frame) {
  // The active window's caret blinks on a timer of its own, and an activation gives it a new
  // one: hidden across both pictures, a slow machine's blink cannot tell them apart.
  ::HideCaret(nullptr);
  const Canvas shown = FramePicture(frame);
  PaintEverything(frame);
  const Canvas fresh = FramePicture(frame);
  ::ShowCaret(nullptr);
  Stale stale;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) {
      if (shown.At(x, y) == fresh.At(x, y)) continue;
      ++stale.count;
      stale.where = RECT{std::min<LONG>(stale.where.left, x), std::min<LONG>(stale.where.top, y),
                         std::max<LONG>(stale.where.right, x), std::max<LONG>(stale.where.bottom, y)};
    }
  return stale;
}

// After a docking or border change the frame shows what painting it afresh shows: nothing
// that moved is left behind and nothing that should have been drawn again was skipped.
TEST_F(LookRepaint, TheFrameEndsAsAFullRepaintDrawsIt) {
  std::vector<Change> cases = DockingChanges();
  cases.insert(cases.end(), {
                                {"file strip border", [this] { FileCommand(ID_FILE_BORDER); }},
                                {"group strip border", [this] { GroupCommand(ID_GROUP_BORDER); }},
                                // Hidden through the changes: drawn with them once shown.
                                {"the *.H strip shown", [this] { host_.Activate(windows[4]); }},
                                {"the *.CPP strip shown again", [this] { host_.Activate(windows[0]); }},
                                // The strips' old places stay in view here: they must be repainted.
                                {"the MDI client moved over at its size", [this] { MoveMdiClient(24); }},
                                {"the MDI client moved back", [this] { MoveMdiClient(-24); }},
                            });
  const HWND frame = host_.MainFrame();
  for (const Change& c : cases) {
    SCOPED_TRACE(c.what);
    PaintEverything(frame);
    c.change();
    testing_support::PumpMessages();
    const Stale stale = StaleAgainstAFullRepaint(frame);
    EXPECT_EQ(stale.count, 0) << "within " << stale.where.left << "," << stale.where.top << " - "
                              << stale.where.right << "," << stale.where.bottom;
  }
}

// The strips and the corner button go from view at a disconnection with nothing of them
// left on the frame.
TEST_F(LookRepaint, ADisconnectionLeavesNothingOfTheStripsOnTheFrame) {
  const HWND frame = host_.MainFrame();
  PaintEverything(frame);
  ASSERT_TRUE(host_.AddIns().Unload(addintest::kName, FALSE));
  testing_support::PumpMessages();
  const Stale stale = StaleAgainstAFullRepaint(frame);
  EXPECT_EQ(stale.count, 0) << "within " << stale.where.left << "," << stale.where.top << " - "
                            << stale.where.right << "," << stale.where.bottom;
}

// The MDI client's picture moves with it whole: no IDE window has to repaint.
TEST_F(LookRepaint, ADockingChangeLeavesNoIdeWindowToRepaint) {
  for (const Change& c : DockingChanges()) {
    SCOPED_TRACE(c.what);
    PaintEverything(host_.MainFrame());
    ASSERT_EQ(WindowsToRepaint(host_.MDIClient()), 0);
    c.change();
    EXPECT_EQ(WindowsToRepaint(host_.MDIClient()), 0);
  }
}

// A docking change draws what it uncovered of the frame and of the strips, and the strips
// where they went, before the message loop comes round.
TEST_F(LookRepaint, ADockingChangeDrawsTheFrameAtOnce) {
  const HWND frame = host_.MainFrame();
  const HWND mdi = host_.MDIClient();
  for (const Change& c : DockingChanges()) {
    SCOPED_TRACE(c.what);
    PaintEverything(frame);
    c.change();
    EXPECT_FALSE(::GetUpdateRect(frame, nullptr, FALSE)) << "the frame";
    EXPECT_EQ(WindowsToRepaint(frame, mdi), 0) << "the strips, the bars and their buttons";
    const Stale stale = StaleAgainstAFullRepaint(frame);
    EXPECT_EQ(stale.count, 0) << "within " << stale.where.left << "," << stale.where.top << " - "
                              << stale.where.right << "," << stale.where.bottom;
  }
}

// What the loop meets, in order: 'p' an IDE window's paint, 'f' the MDI client's frame
// change, 's' a window beside the MDI client (a strip, a bar) placed.
std::string g_met;
HWND g_mdiClient = nullptr;

LRESULT CALLBACK NoteSent(int code, WPARAM wp, LPARAM lp) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && call->message == WM_NCCALCSIZE && call->hwnd == g_mdiClient) g_met += 'f';
  if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGING && call->hwnd != g_mdiClient &&
      ::GetParent(call->hwnd) == ::GetParent(g_mdiClient))
    g_met += 's';
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK NoteQueued(int code, WPARAM wp, LPARAM lp) {
  const auto* msg = reinterpret_cast<const MSG*>(lp);
  if (code == HC_ACTION && wp == PM_REMOVE && msg->message == WM_PAINT && ::IsChild(g_mdiClient, msg->hwnd))
    g_met += 'p';
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

// A new place of the MDI client at a new size is followed, once the windows it repaints have
// all painted, by one frame change of the MDI client (under Wine its next move then costs
// what any later one does); it moves nothing and leaves nothing to repaint. A docking change
// carries the windows' picture along: nothing follows it. The first layout after a
// connection shows the strips only once the MDI client has moved away from under them, so
// that no IDE window repaints (a thousand of them took a second).
TEST_F(LookRepaint, AfterANewPlaceTheWindowsPaintThenTheMdiClientFrameChangesOnce) {
  const HWND frame = host_.MainFrame();
  const struct {
    const char* what;
    std::function<void()> change;
    int frameChanges;
    bool windowsPaint;
  } cases[] = {
      {"connected again with the windows open",
       [this] {
         ASSERT_TRUE(host_.AddIns().Unload(addintest::kName, FALSE));
         ASSERT_NE(Connect(FALSE), 0);
         DismissSplash();
         RelayoutMainFrame();
       },
       1, false},
      {"the frame made smaller",
       [frame] {
         RECT r{};
         ::GetWindowRect(frame, &r);
         ::SetWindowPos(frame, nullptr, 0, 0, r.right - r.left - 40, r.bottom - r.top - 30,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
       },
       1, true},
      {"a docking change", [this] { FileCommand(ID_FILE_DOCK_TOP); }, 0, false},
  };
  g_mdiClient = host_.MDIClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PaintEverything(frame);
    testing_support::PumpMessages(50);
    c.change();
    g_met.clear();
    HHOOK sent = ::SetWindowsHookExA(WH_CALLWNDPROC, NoteSent, nullptr, ::GetCurrentThreadId());
    HHOOK queued = ::SetWindowsHookExA(WH_GETMESSAGE, NoteQueued, nullptr, ::GetCurrentThreadId());
    testing_support::PumpMessages(100);
    ::UnhookWindowsHookEx(queued);
    ::UnhookWindowsHookEx(sent);
    ASSERT_TRUE(sent && queued);
    EXPECT_EQ(std::count(g_met.begin(), g_met.end(), 'f'), c.frameChanges) << g_met;
    EXPECT_EQ(g_met.find('s'), std::string::npos) << g_met;
    if (c.frameChanges) {
      EXPECT_EQ(g_met.back(), 'f') << g_met;
    }
    EXPECT_EQ(g_met.find('p') != std::string::npos, c.windowsPaint) << g_met;
    EXPECT_EQ(WindowsToRepaint(frame), 0);
    const Stale stale = StaleAgainstAFullRepaint(frame);
    EXPECT_EQ(stale.count, 0) << "within " << stale.where.left << "," << stale.where.top << " - "
                              << stale.where.right << "," << stale.where.bottom;
  }
}

// A group change paints the file strip it shows, buttons and all, before the message loop
// comes round, as painting the frame afresh paints it.
TEST_F(LookRepaint, AGroupChangePaintsTheStripItShowsAtOnce) {
  auto clickGroup = [this](const std::string& key) {
    for (int i = 0; i < groups()->GetTabCount(); ++i)
      if (groups()->GetTabText(i) == key) groups()->ClickTab(i);
  };
  const Change cases[] = {
      {"the IDE activates a window of another group", [this] { host_.Activate(windows[4]); }},
      {"a group tab click", [&] { clickGroup("*.CPP"); }},
      {"a file of a new group opens", [this] { Open("app.rc"); }},
  };
  const HWND frame = host_.MainFrame();
  for (const Change& c : cases) {
    SCOPED_TRACE(c.what);
    PaintEverything(frame);
    const std::vector<CFolderTabCtrl*> before = ShownStrips();
    // The old strip's pixels would pass for the new one's wherever both look alike (their
    // buttons): the row is blotted out, so that whatever is not painted anew shows.
    {
      RECT row = before[1]->GetWindowRect();
      ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&row), 2);
      const kit::WindowDC dc(frame, DCX_CACHE);
      const kit::unique_hbrush blot(::CreateSolidBrush(RGB(255, 0, 255)));
      ::FillRect(dc.get(), &row, blot.get());
    }
    c.change();
    const std::vector<CFolderTabCtrl*> after = ShownStrips();
    ASSERT_EQ(after.size(), 2u);
    ASSERT_NE(after[1], before[1]);
    // Nothing of it waits for the message loop.
    const HWND strip = after[1]->GetSafeHwnd();
    EXPECT_FALSE(::GetUpdateRect(strip, nullptr, FALSE));
    for (HWND b = ::GetWindow(strip, GW_CHILD); b; b = ::GetWindow(b, GW_HWNDNEXT))
      EXPECT_FALSE(::GetUpdateRect(b, nullptr, FALSE)) << "button " << ::GetDlgCtrlID(b);
    const Canvas shown = FramePicture(frame);
    PaintEverything(frame);
    const Canvas fresh = FramePicture(frame);
    RECT r = after[1]->GetWindowRect();
    ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    int stale = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) stale += shown.At(x, y) != fresh.At(x, y);
    EXPECT_EQ(stale, 0);
  }
}

TEST_F(Repaint, EveryChangedPixelIsRepainted) {
  struct Case {
    const char* what;
    int order;  // of the *.CPP file strip
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the IDE activates a window of the same group", TO_ORIGINAL, [this] { host_.Activate(windows[1]); }},
      {"the IDE activates a window of another group", TO_ORIGINAL, [this] { host_.Activate(windows[4]); }},
      {"a file tab click", TO_ORIGINAL, [this] { strip("*.CPP")->ClickTab(2); }},
      {"a group tab click", TO_ORIGINAL, [this] { groups()->ClickTab(0); }},
      {"a caption change", TO_ORIGINAL, [this] { TypeInto(windows[0], "x"); }},
      {"an activation in most-recently-used order", TO_MRU_RIGHTMOST, [this] { host_.Activate(windows[1]); }},
      {"a caption change in alphabetic order", TO_ALPHABETIC, [this] { TypeInto(windows[3], "x"); }},
      // The tabs after the new one's place move along.
      {"a file opened into the shown group in alphabetic order", TO_ALPHABETIC, [this] { Open("aaa.cpp"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    strip("*.CPP")->SetTabOrder(c.order);
    host_.Activate(windows[0]);
    ExpectRepaintCovers(c.change);
  }
  // A group that comes or goes moves the group tabs after its own.
  SCOPED_TRACE("a group comes, then one between others goes");
  host::CIdeWindow* resources = nullptr;
  host_.Activate(windows[0]);
  ExpectRepaintCovers([&] { resources = Open("app.rc"); });
  Open("notes.txt");
  host_.Activate(windows[0]);
  ExpectRepaintCovers([&] { host_.CloseWindow(resources, 2); });
}

}  // namespace
