// What the strips leave to repaint after the IDE's activation, a click or a caption change
// covers every pixel that changes: each shown strip is rendered before and after, and the
// pixels that differ must lie in the update regions of the strip and its buttons. On the
// desktop session alone: other processes' windows over the frame would clip the regions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/AddInFixture.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/IdeWindow.h"
#include "kit/Handles.h"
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
    ASSERT_NE(Connect(TRUE), 0);
    DismissSplash();
    for (const char* name : {"main.cpp", "view.cpp", "doc.cpp", "app.cpp", "main.h", "view.h"})
      windows.push_back(Open(name));
  }
  CGroupTab* groups() { return TheMDIClientHook().m_pGroupTab; }
  CFileTab* strip(const std::string& key) { return groups()->GetFileStrip(key); }
  std::vector<CFolderTabCtrl*> ShownStrips() {
    std::vector<CFolderTabCtrl*> shown{groups()};
    for (const auto& [key, s] : groups()->GetGroups())
      if (s->IsWindowVisible()) shown.push_back(s);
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    strip("*.CPP")->SetTabOrder(c.order);
    host_.Activate(windows[0]);
    ExpectRepaintCovers(c.change);
  }
}

}  // namespace
