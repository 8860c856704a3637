// Pin Tab and Unpin Tab in the File popup: the pinned window's tab goes first and draws its
// pin (and its group's tab too), and the commands that close many windows leave it open.
#include <string>
#include <vector>

#include "host/IdeDocument.h"
#include "menus/MenuFixture.h"
#include "resources/MenuIds.h"

namespace menus_test {
namespace {

using PinTest = MenuTest;

std::string PinText(const MenuDump& menu) {
  const MenuItem* item = menu.Find(ID_FILE_PIN);
  return item ? item->text : "(none)";
}

TEST_F(PinTest, PinTabMovesTheTabFirstMarksItsGroupAndUnpinTabUndoesBoth) {
  host::CIdeWindow* a = Open("a.cpp");
  host::CIdeWindow* b = Open("b.cpp");
  Open("c.h");
  EXPECT_EQ("P&in Tab", PinText(FileMenu(b->m_hWnd, ID_FILE_PIN)));
  CFileTab* strip = Strip("*.CPP");
  ASSERT_NE(nullptr, strip);
  EXPECT_TRUE(strip->IsWindowPinned(b->m_hWnd));
  EXPECT_EQ(0, strip->FindTab(b->m_hWnd));
  EXPECT_EQ(1, strip->FindTab(a->m_hWnd));
  EXPECT_EQ(std::vector<HWND>{b->m_hWnd}, strip->PinnedWindows());
  EXPECT_TRUE(Groups()->HasTabPinMark(Groups()->TabOfKey("*.CPP")));
  EXPECT_FALSE(Groups()->HasTabPinMark(Groups()->TabOfKey("*.H")));
  EXPECT_EQ("Unp&in Tab", PinText(FileMenu(b->m_hWnd, ID_FILE_PIN)));
  EXPECT_FALSE(strip->IsWindowPinned(b->m_hWnd));
  EXPECT_EQ(1, strip->FindTab(b->m_hWnd));
  EXPECT_FALSE(Groups()->HasTabPinMark(Groups()->TabOfKey("*.CPP")));
  EXPECT_EQ("P&in Tab", PinText(FileMenu(b->m_hWnd)));
}

// Saved under another extension, a pinned window moves to that group pinned, and the group
// it left loses its pin.
TEST_F(PinTest, APinnedWindowSavedIntoAnotherGroupStaysPinnedThere) {
  host::CIdeWindow* p = Open("p.cpp");
  Open("q.cpp");
  host::CIdeWindow* h = Open("h.h");
  FileMenu(p->m_hWnd, ID_FILE_PIN);
  ASSERT_TRUE(host_.SaveDocumentAs(p->Document(), p->Document()->Path() + ".h"));
  ASSERT_NE(nullptr, Strip("*.H"));
  EXPECT_TRUE(Strip("*.H")->IsWindowPinned(p->m_hWnd));
  EXPECT_EQ(0, Strip("*.H")->FindTab(p->m_hWnd));
  EXPECT_EQ(1, Strip("*.H")->FindTab(h->m_hWnd));
  EXPECT_TRUE(Groups()->HasTabPinMark(Groups()->TabOfKey("*.H")));
  EXPECT_FALSE(Groups()->HasTabPinMark(Groups()->TabOfKey("*.CPP")));
}

// Each command that closes many windows keeps the pinned ones; a pinned window's own
// close still closes it, and its group's pin goes with it.
TEST_F(PinTest, TheCommandsThatCloseManyWindowsLeaveThePinnedOnesOpen) {
  struct Case {
    const char* name;
    bool groupMenu;
    UINT id;
  } cases[] = {
      {"Close All Windows", false, ID_TAB_CLOSE_ALL},
      {"Close All Windows Except", false, ID_TAB_CLOSE_ALL_EXCEPT},
      {"Close Group", true, ID_TAB_CLOSE},
      {"Close All Groups", true, ID_TAB_CLOSE_ALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::CIdeWindow* pinned = Open("p.cpp");
    host::CIdeWindow* other = Open("o.cpp");
    Open("q.cpp");
    host::CIdeWindow* h = Open("h.h");
    // Closed and opened again, a document keeps its pin.
    if (&c == cases)
      FileMenu(pinned->m_hWnd, ID_FILE_PIN);
    else
      ASSERT_TRUE(Strip("*.CPP")->IsTabPinned(0)) << "the pin the document had";
    if (c.groupMenu)
      GroupMenu("*.CPP", c.id);
    else
      FileMenu(other->m_hWnd, c.id);
    EXPECT_TRUE(IsOpen(pinned->m_hWnd));
    const bool keepsOther = !c.groupMenu && c.id == ID_TAB_CLOSE_ALL_EXCEPT;
    EXPECT_EQ(keepsOther, IsOpen(other->m_hWnd));
    EXPECT_EQ(!(c.groupMenu && c.id == ID_TAB_CLOSE_ALL), IsOpen(h->m_hWnd));
    ASSERT_NE(nullptr, Strip("*.CPP"));
    EXPECT_EQ(keepsOther ? 2 : 1, Strip("*.CPP")->GetTabCount());
    FileMenu(pinned->m_hWnd, ID_TAB_CLOSE);
    EXPECT_FALSE(IsOpen(pinned->m_hWnd));
    if (Strip("*.CPP")) {
      EXPECT_FALSE(Groups()->HasTabPinMark(Groups()->TabOfKey("*.CPP")));
    }
    host_.CloseAllWindows(2);
  }
}

}  // namespace
}  // namespace menus_test
