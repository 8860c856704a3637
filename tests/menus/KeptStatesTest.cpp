// What a document's tab keeps across starts, through a reconnection of the add-in: the
// place a drag gave it (in whatever order the documents open again), its pin and, with
// "Keep Tab Colours" on only, the colour the user gave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grouping/KindStore.h"
#include "menus/MenuFixture.h"
#include "resources/MenuIds.h"
#include "tabstrip/FolderTabItem.h"
#include "tabstrip/TabOptions.h"

namespace menus_test {
namespace {

using testing_support::PumpMessages;

class KeptStatesTest : public MenuTest, public ::testing::WithParamInterface<bool> {
 protected:
  void BeforeConnect() override {
    WriteValue(grouping::kGroupingKey, grouping::kKeepColoursValue, GetParam() ? 1 : 0);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i = 0; i < Strip("*.CPP")->GetTabCount(); ++i) out.push_back(Strip("*.CPP")->GetTabText(i));
    return out;
  }
  // The left button pressed on tab from, carried to the left end of tab to, let go there.
  void Drag(int from, int to) {
    CFileTab* strip = Strip("*.CPP");
    RECT a{}, b{};
    ASSERT_TRUE(strip->GetTabRect(&a, from));
    ASSERT_TRUE(strip->GetTabRect(&b, to));
    const POINT start{(a.left + a.right) / 2, (a.top + a.bottom) / 2};
    const POINT end{b.left + 4, start.y};
    strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    for (int i = 1; i <= 4; ++i) {
      const int x = start.x + (end.x - start.x) * i / 4;
      strip->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, start.y));
    }
    strip->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
  }
  void Reconnect() {
    ASSERT_NE(0, host_.AddIns().Connect(addin_, "TSY.TSY.1", FALSE));
    PumpMessages(20);
  }
};

TEST_P(KeptStatesTest, DocumentsOpenedAgainTakeBackTheirDraggedPlacesAndTheirColoursWithTheOption) {
  const bool keepsColours = GetParam();
  Open("a.cpp");
  Open("b.cpp");
  Open("c.cpp");
  Open("d.cpp");
  Drag(2, 0);
  ASSERT_EQ(Names(), (std::vector<std::string>{"c.cpp", "a.cpp", "b.cpp", "d.cpp"}));
  const COLORREF blue = RGB(0, 0, 255);
  auto pick = [blue]() -> bool {
    HWND dlg = FindThreadWindow("#32770");
    auto* picker = dynamic_cast<CColourPicker*>(CWnd::FromHandle(dlg ? ::GetDlgItem(dlg, 1000) : nullptr));
    if (!picker) return false;
    picker->SetColour(blue);
    return true;
  };
  CFileTab* strip = Strip("*.CPP");
  FileMenu(strip->GetTabWindow(2), ID_TAB_TEXT_COLOR, {pick, UiDriver::Press("OK")});
  ASSERT_EQ(blue, Strip("*.CPP")->GetTabAt(2)->GetTextColor());
  FileMenu(strip->GetTabWindow(3), ID_FILE_PIN);
  ASSERT_EQ(Names(), (std::vector<std::string>{"d.cpp", "c.cpp", "a.cpp", "b.cpp"}));

  // The next session: as the IDE ends, the add-in goes before the windows; then the add-in
  // connected again and the documents opened in another order.
  host_.AddIns().UnloadAll(FALSE);
  host_.CloseAllWindows(SCM_NOSAVE);
  Reconnect();
  for (const char* name : {"d.cpp", "b.cpp", "a.cpp", "c.cpp"}) Open(name);
  EXPECT_EQ(Names(), (std::vector<std::string>{"d.cpp", "c.cpp", "a.cpp", "b.cpp"}));
  EXPECT_TRUE(Strip("*.CPP")->IsTabPinned(0));
  EXPECT_EQ(Strip("*.CPP")->GetTabAt(3)->GetTextColor(), keepsColours ? blue : COLORREF{0});
  // Unpinned, it goes back to the place its drag-given place keeps in the order of opening.
  FileMenu(Strip("*.CPP")->GetTabWindow(0), ID_FILE_PIN);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c.cpp", "a.cpp", "b.cpp", "d.cpp"}));

  // The IDE closes a workspace's windows with the add-in connected: opened again, the
  // documents take back their pins as well as their places.
  FileMenu(Strip("*.CPP")->GetTabWindow(3), ID_FILE_PIN);
  host_.CloseAllWindows(SCM_NOSAVE);
  for (const char* name : {"b.cpp", "a.cpp", "d.cpp", "c.cpp"}) Open(name);
  EXPECT_EQ(Names(), (std::vector<std::string>{"d.cpp", "c.cpp", "a.cpp", "b.cpp"}));
  EXPECT_TRUE(Strip("*.CPP")->IsTabPinned(0));
  FileMenu(Strip("*.CPP")->GetTabWindow(0), ID_FILE_PIN);

  // Opened while the strip shows alphabetic order, a document takes its kept place in the
  // order of opening, which the strip shows once that order is chosen again.
  const HWND c = Strip("*.CPP")->GetTabWindow(0);
  FileMenu(c, ID_ORDER_ALPHABETIC);
  FileMenu(c, ID_TAB_CLOSE);
  Open("c.cpp");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.cpp", "b.cpp", "c.cpp", "d.cpp"}));
  FileMenu(Strip("*.CPP")->GetTabWindow(0), ID_ORDER_ORIGINAL);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c.cpp", "a.cpp", "b.cpp", "d.cpp"}));
}

INSTANTIATE_TEST_SUITE_P(KeepTabColours, KeptStatesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "On" : "Off";
                         });

}  // namespace
}  // namespace menus_test
