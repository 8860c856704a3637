// Docking and border commands: the strips take the new side or border at once, on the same
// windows with the same tabs, current tabs, scroll positions and colours; no IDE window
// closes and nothing is asked.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/SuperButton.h"
#include "filetabs/TabSettings.h"
#include "menus/MenuFixture.h"
#include "resources/MenuIds.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace menus_test {
namespace {

using testing_support::PumpMessages;
using LookTest = MenuTest;

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

// What a strip shows, but for its side and border.
struct StripState {
  HWND hwnd = nullptr;
  std::vector<std::string> texts;
  std::vector<RECT> rects;
  std::vector<COLORREF> colours;
  int current = -1, first = -1;
  bool visible = false;

  bool operator==(const StripState& o) const {
    auto sameRects = [&] {
      for (size_t i = 0; i < rects.size(); ++i)
        if (!::EqualRect(&rects[i], &o.rects[i])) return false;
      return true;
    };
    return hwnd == o.hwnd && texts == o.texts && rects.size() == o.rects.size() && sameRects() &&
           colours == o.colours && current == o.current && first == o.first && visible == o.visible;
  }
};

std::ostream& operator<<(std::ostream& out, const StripState& s) {
  out << "current " << s.current << " first " << s.first << (s.visible ? " shown" : " hidden") << ":";
  for (size_t i = 0; i < s.texts.size(); ++i)
    out << " " << s.texts[i] << "@" << s.rects[i].left << "," << s.rects[i].top << "#" << s.colours[i];
  return out;
}

StripState StateOf(const CFolderTabCtrl& strip) {
  StripState s;
  s.hwnd = strip.GetSafeHwnd();
  for (int i = 0; i < strip.GetTabCount(); ++i) {
    RECT r{};
    strip.GetTabRect(&r, i);
    s.texts.push_back(strip.GetTabText(i));
    s.rects.push_back(r);
    s.colours.push_back(strip.GetTabAt(i)->GetTextColor());
  }
  s.current = strip.GetCurTab();
  s.first = strip.GetFirstVisible();
  s.visible = strip.IsWindowVisible();
  return s;
}

// Every tab of the strip on the strip's side.
bool TabsFlipped(const CFolderTabCtrl& strip, BOOL flipped) {
  for (int i = 0; i < strip.GetTabCount(); ++i)
    if (!strip.GetTabAt(i)->IsFlipped() != !flipped) return false;
  return !strip.IsFlipped() == !flipped;
}

struct LookCase {
  const char* name;
  UINT on, off;
  bool group;    // the group strip's option, else the file strips'
  bool docking;  // the side, else the border
};

const LookCase kCases[] = {
    {"file docking", ID_FILE_DOCK_TOP, ID_FILE_DOCK_BOTTOM, false, true},
    {"file border", ID_FILE_BORDER, ID_FILE_NO_BORDER, false, false},
    {"group docking", ID_GROUP_DOCK_RIGHT, ID_GROUP_DOCK_LEFT, true, true},
    {"group border", ID_GROUP_BORDER, ID_GROUP_NO_BORDER, true, false},
};

class LiveLook : public LookTest {
 protected:
  // Runs a look command from the menu of c.cpp's tab (or its group's tab). Any question
  // asked is answered No and noted; done once the hook holds the value.
  void Choose(const LookCase& c, UINT id, bool value) {
    bool asked = false;
    const StripLook& look = Hook().Look(c.group ? StripKind::Group : StripKind::File);
    const BOOL& flag = c.docking ? look.flipped : look.border;
    UiDriver::Step noQuestion = [&] {
      // A message box (the splash is a dialog too, without buttons).
      if (HWND box = FindThreadWindow("#32770"); box && ::FindWindowExA(box, nullptr, "Button", nullptr)) {
        asked = true;
        ::PostMessageA(box, WM_COMMAND, IDNO, 0);
      }
      return !flag == !value;
    };
    if (c.group)
      GroupMenu("*.CPP", id, {noQuestion});
    else
      FileMenu(c_->m_hWnd, id, {noQuestion});
    EXPECT_FALSE(asked) << c.name;
    EXPECT_EQ(!flag, !value) << c.name;
  }
  std::vector<const CFolderTabCtrl*> AllStrips() {
    std::vector<const CFolderTabCtrl*> strips{Groups(), Placeholder()};
    for (const auto& [key, strip] : Groups()->GetGroups()) strips.push_back(strip.get());
    return strips;
  }
  std::vector<StripState> States() {
    std::vector<StripState> states;
    for (const CFolderTabCtrl* s : AllStrips()) states.push_back(StateOf(*s));
    return states;
  }
  // The option shows on exactly the strips it belongs to.
  void ExpectLook(const LookCase& c, bool on) {
    for (const CFolderTabCtrl* s : AllStrips()) {
      const bool mine = (s == Groups()) == c.group;
      const bool shows = c.docking ? TabsFlipped(*s, TRUE) : (s->GetStripStyle() & STRIP_BORDER) != 0;
      EXPECT_EQ(shows, mine && on) << c.name << " on " << s->GetAccessibleName();
      EXPECT_TRUE(s->GetStripStyle() & STRIP_SCROLLBUTTONS);
    }
    const DWORD stored = ReadKey(c.group ? tabsettings::kGroupTabKey
                                         : tabsettings::kFileTabKey)[c.docking ? "Docking" : "Border"];
    EXPECT_EQ(stored, on ? 1u : 0u) << c.name;
  }
  // The strips shown stand on their sides of the MDI client.
  void ExpectPlaces() {
    const CFileTab* shown = nullptr;
    for (const auto& [key, strip] : Groups()->GetGroups())
      if (strip->IsWindowVisible()) shown = strip.get();
    ASSERT_NE(shown, nullptr);
    const RECT mdi = ScreenRect(host_.MDIClient());
    const RECT file = ScreenRect(shown->GetSafeHwnd());
    const RECT group = ScreenRect(Groups()->GetSafeHwnd());
    if (Hook().Look(StripKind::File).flipped)
      EXPECT_EQ(file.bottom, mdi.top);
    else
      EXPECT_EQ(file.top, mdi.bottom);
    if (Hook().Look(StripKind::Group).flipped)
      EXPECT_EQ(group.left, mdi.right);
    else
      EXPECT_EQ(group.right, mdi.left);
    // The place they share is the frame's: its own layout now moves none of them.
    const std::vector<HWND> laidOut{host_.MDIClient(), shown->GetSafeHwnd(), Groups()->GetSafeHwnd(),
                                    Hook().m_pSuperButton->GetSafeHwnd()};
    std::vector<RECT> before;
    for (HWND w : laidOut) before.push_back(ScreenRect(w));
    RelayoutMainFrame();
    PumpMessages();
    for (size_t i = 0; i < laidOut.size(); ++i) {
      const RECT after = ScreenRect(laidOut[i]);
      EXPECT_TRUE(::EqualRect(&before[i], &after)) << "window " << i;
    }
  }

  host::CIdeWindow* a_ = nullptr;
  host::CIdeWindow* c_ = nullptr;  // its tab stays on view: the menus open there
};

TEST_F(LiveLook, EachSideAndBorderCommandAppliesAtOnceAndKeepsEveryWindowAndTab) {
  for (const LookCase& c : kCases) {
    SCOPED_TRACE(c.name);
    a_ = Open("a.cpp");
    Open("b.cpp");
    c_ = Open("c.cpp");
    Open("d.cpp");
    Open("e.cpp");
    host::CIdeWindow* x = Open("x.h");
    Type(a_);  // a modified document closed would have been asked about
    Activate(a_);
    CFileTab* cpp = Strip("*.CPP");
    cpp->GetTabAt(2)->SetTextColor(RGB(200, 0, 0));
    cpp->ScrollForward();
    const size_t windows = host_.Windows().size();
    const std::vector<StripState> before = States();

    Choose(c, c.on, true);
    EXPECT_EQ(host_.Windows().size(), windows);
    EXPECT_EQ(ActiveHwnd(), a_->m_hWnd);
    EXPECT_EQ(States(), before);
    ExpectLook(c, true);
    ExpectPlaces();
    if (c.group && c.docking) {
      LOGFONTA lf{};
      ::GetObjectA(Groups()->GetTabFontHandle(TRUE, FALSE), sizeof(lf), &lf);
      EXPECT_EQ(2700, lf.lfEscapement);
    }
    // A window opened now joins a strip with the new look, and a strip hidden through the
    // change takes the new place when it shows.
    Open("n.rc");
    ExpectLook(c, true);
    ExpectPlaces();
    Activate(x);
    ExpectPlaces();

    const std::vector<StripState> on = States();
    Choose(c, c.off, false);
    EXPECT_EQ(host_.Windows().size(), windows + 1);
    EXPECT_EQ(States(), on);
    ExpectLook(c, false);
    ExpectPlaces();
    // A strip hidden through the change takes the new place when it shows.
    Activate(a_);
    ExpectPlaces();
    host_.CloseAllWindows(SCM_NOSAVE);
  }
}

TEST_F(LookTest, ALookChosenOnAnEmptyIdeShapesThePlaceholderAndLaterStrips) {
  host::CIdeWindow* a = Open("a.cpp");
  FileMenu(a->m_hWnd, ID_FILE_DOCK_TOP);
  host_.CloseAllWindows(SCM_NOSAVE);
  PumpMessages(10);
  EXPECT_TRUE(Placeholder()->IsWindowVisible());
  EXPECT_TRUE(TabsFlipped(*Placeholder(), TRUE));
  EXPECT_EQ(ScreenRect(host_.MDIClient()).top, ScreenRect(Placeholder()->GetSafeHwnd()).bottom);
  host::CIdeWindow* b = Open("b.cpp");
  EXPECT_TRUE(TabsFlipped(*Strip("*.CPP"), TRUE));
  EXPECT_EQ(Ids{ID_FILE_DOCK_TOP}, FileMenu(b->m_hWnd).CheckedIn(ID_FILE_DOCK_BOTTOM, ID_FILE_DOCK_TOP));
}

}  // namespace
}  // namespace menus_test
