// The group strip's grouping modes: every open window filed again at once, keeping the
// active window, the tabs' colours and their dragged order; folders told apart; the mode
// chosen from either strip's menu and stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "filetabs/StripHarness.h"
#include "filetabs/TabSettings.h"
#include "grouping/GroupRules.h"
#include "grouping/KindStore.h"
#include "kit/Handles.h"
#include "resources/MenuIds.h"

namespace {

using strip_harness::Harness;
using strip_harness::HoverTab;
using strip_harness::Tick;
using strip_harness::TipShown;
using Texts = std::vector<std::string>;

class Grouping : public strip_harness::StripTest {};

// The strip whose windows include record's, and the record's tab colour there.
COLORREF ColourOf(const Harness& h, const CWindowRecord* record) {
  CFileTab* strip = h.groups->GetFileStrip(h.groups->GetWindowGroup(record->m_hWnd));
  return strip ? strip->GetTabAt(strip->FindTab(record->m_hWnd))->GetTextColor() : CLR_INVALID;
}

// The active window's group is current, its strip alone shown and its tab current.
void ExpectActive(const Harness& h, const CWindowRecord* record) {
  const std::string key = h.groups->GetWindowGroup(record->m_hWnd);
  ASSERT_NE(key, "");
  EXPECT_EQ(h.groups->KeyOfTab(h.groups->GetCurTab()), key);
  for (const auto& [k, strip] : h.groups->GetGroups())
    EXPECT_EQ(strip->IsWindowVisible() != FALSE, k == key) << k;
  EXPECT_EQ(h.groups->GetFileStrip(key)->GetCurrentWindow(), record->m_hWnd);
  EXPECT_EQ(h.groups->GetActiveWindow(), record->m_hWnd);
}

TEST_F(Grouping, EveryWindowIsFiledAgainKeepingTheActiveWindowColoursAndOrder) {
  Harness h;
  auto* main = h.Open("C:\\proj\\src\\main.cpp");
  auto* shape = h.Open("C:\\proj\\src\\shape.cpp");
  auto* util = h.Open("C:\\lib\\src\\util.cpp");
  auto* header = h.Open("C:\\proj\\include\\shape.h");
  h.Open("C:\\proj\\Makefile");
  h.Open("C:\\proj\\.clang-format");
  h.Activate(header);
  // shape.cpp dragged before main.cpp; util.cpp and the header coloured.
  h.Strip("*.CPP")->MoveTab(1, 0);
  ASSERT_EQ(Harness::Texts(*h.Strip("*.CPP")), (Texts{"shape.cpp", "main.cpp", "util.cpp"}));
  CFileTab* cpp = h.Strip("*.CPP");
  cpp->GetTabAt(cpp->FindTab(util->m_hWnd))->SetTextColor(RGB(255, 0, 0));
  h.Strip("*.H")->GetTabAt(0)->SetTextColor(RGB(0, 0, 255));

  h.groups->SetGrouping(grouping::GM_FILE_KIND, grouping::DefaultKinds());
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"C++ sources", "Headers", "*.CLANG-FORMAT"}));
  EXPECT_EQ(Harness::Texts(*h.Strip("C++ sources")), (Texts{"shape.cpp", "main.cpp", "util.cpp"}));
  EXPECT_EQ(Harness::Texts(*h.Strip("Headers")), (Texts{"shape.h", "Makefile"}));
  ExpectActive(h, header);
  EXPECT_EQ(ColourOf(h, util), RGB(255, 0, 0));
  EXPECT_EQ(ColourOf(h, header), RGB(0, 0, 255));

  h.groups->SetGrouping(grouping::GM_FOLDER, grouping::DefaultKinds());
  // Two folders named src, told apart by their parents; the tab reads the folder's last part.
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"src", "src", "include", "proj"}));
  const std::string projSrc = grouping::FolderKey("C:\\proj\\src");
  EXPECT_EQ(h.groups->GetWindowGroup(main->m_hWnd), projSrc);
  EXPECT_EQ(h.groups->GetWindowGroup(shape->m_hWnd), projSrc);
  EXPECT_EQ(Harness::Texts(*h.Strip(projSrc)), (Texts{"shape.cpp", "main.cpp"}));
  EXPECT_EQ(h.groups->GetTabAt(h.groups->TabOfKey(projSrc))->GetSuffix(), "proj");
  EXPECT_EQ(h.groups->GetTabAt(h.groups->TabOfKey(grouping::FolderKey("C:\\lib\\src")))->GetSuffix(), "lib");
  EXPECT_EQ(h.groups->GetTabAt(h.groups->TabOfKey(grouping::FolderKey("C:\\proj")))->GetSuffix(), "");
  ExpectActive(h, header);
  EXPECT_EQ(ColourOf(h, util), RGB(255, 0, 0));

  // The folder's tip is its whole path.
  CGroupTab& g = *h.groups;
  g.SetTipInfo(TIP_FILE_EXT);
  HoverTab(g, g.TabOfKey(projSrc));
  Tick(g, 6);
  ASSERT_TRUE(TipShown(g.GetTipWindow()));
  EXPECT_EQ(CWnd::FromHandle(g.GetTipWindow())->GetWindowText(), "C:\\proj\\src");
  g.SendMessage(WM_MOUSELEAVE);

  h.groups->SetGrouping(grouping::GM_EXTENSION, grouping::DefaultKinds());
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"*.CPP", "*.H", "*", "*.CLANG-FORMAT"}));
  EXPECT_EQ(Harness::Texts(*h.Strip("*.CPP")), (Texts{"shape.cpp", "main.cpp", "util.cpp"}));
  ExpectActive(h, header);
  EXPECT_EQ(ColourOf(h, util), RGB(255, 0, 0));

  // Windows coming and going afterwards follow the mode.
  h.groups->SetGrouping(grouping::GM_FILE_KIND, grouping::DefaultKinds());
  auto* rc = h.Open("C:\\proj\\App.rc");
  EXPECT_EQ(h.groups->GetWindowGroup(rc->m_hWnd), "Resources");
  h.Rename(rc, "C:\\proj\\App.rc2");
  EXPECT_EQ(h.groups->GetWindowGroup(rc->m_hWnd), "Resources");
  h.Rename(rc, "C:\\proj\\App.txt");
  EXPECT_EQ(h.groups->GetWindowGroup(rc->m_hWnd), "*.TXT");
  EXPECT_EQ(h.Strip("Resources"), nullptr);
}

// By folder a group tab's colour is its folder's: two folders of one name keep their own
// through mode changes, while by extension the tab's text still names its colour.
TEST_F(Grouping, SameNamedFoldersKeepColoursOfTheirOwn) {
  Harness h;
  auto* x = h.Open("C:\\a\\src\\x.cpp");
  h.Open("C:\\b\\src\\y.h");
  h.Activate(x);
  CGroupTab& g = *h.groups;
  g.GetTabAt(g.TabOfKey("*.H"))->SetTextColor(RGB(0, 128, 0));
  g.SetGrouping(grouping::GM_FOLDER, grouping::DefaultKinds());
  const std::string a = grouping::FolderKey("C:\\a\\src"), b = grouping::FolderKey("C:\\b\\src");
  auto colourOf = [&g](const std::string& key) { return g.GetTabAt(g.TabOfKey(key))->GetTextColor(); };
  const COLORREF plain = colourOf(b);
  g.GetTabAt(g.TabOfKey(a))->SetTextColor(RGB(255, 0, 0));
  for (int mode : {grouping::GM_EXTENSION, grouping::GM_FOLDER})
    g.SetGrouping(mode, grouping::DefaultKinds());
  EXPECT_EQ(Harness::Texts(g), (Texts{"src", "src"}));
  EXPECT_EQ(colourOf(a), RGB(255, 0, 0));
  EXPECT_EQ(colourOf(b), plain);
  g.SetGrouping(grouping::GM_EXTENSION, grouping::DefaultKinds());
  EXPECT_EQ(colourOf("*.H"), RGB(0, 128, 0));
}

// Pinned windows stay pinned and lead their new strips in the order they were pinned.
TEST_F(Grouping, AModeChangeKeepsThePinsTheActiveWindowAndTheColours) {
  Harness h;
  auto* a = h.Open("C:\\p\\a.cpp");
  auto* b = h.Open("C:\\p\\b.cpp");
  auto* c = h.Open("C:\\q\\c.h");
  auto* d = h.Open("C:\\q\\d.cpp");
  h.Activate(d);
  CFileTab* cpp = h.Strip("*.CPP");
  cpp->PinWindow(b->m_hWnd, TRUE);
  cpp->PinWindow(a->m_hWnd, TRUE);
  h.Strip("*.H")->PinWindow(c->m_hWnd, TRUE);
  cpp->GetTabAt(cpp->FindTab(d->m_hWnd))->SetTextColor(RGB(255, 0, 0));
  ASSERT_EQ(Harness::Texts(*cpp), (Texts{"b.cpp", "a.cpp", "d.cpp"}));
  auto pinnedIn = [&h](const std::string& key) {
    std::vector<HWND> out;
    if (CFileTab* strip = h.Strip(key)) out = strip->PinnedWindows();
    return out;
  };
  auto pinMarked = [&h](const std::string& key) { return h.groups->HasTabPinMark(h.groups->TabOfKey(key)); };

  h.groups->SetGrouping(grouping::GM_FOLDER, grouping::DefaultKinds());
  const std::string p = grouping::FolderKey("C:\\p"), q = grouping::FolderKey("C:\\q");
  EXPECT_EQ(Harness::Texts(*h.Strip(p)), (Texts{"b.cpp", "a.cpp"}));
  EXPECT_EQ(pinnedIn(p), (std::vector<HWND>{b->m_hWnd, a->m_hWnd}));
  EXPECT_EQ(Harness::Texts(*h.Strip(q)), (Texts{"c.h", "d.cpp"}));
  EXPECT_EQ(pinnedIn(q), (std::vector<HWND>{c->m_hWnd}));
  EXPECT_TRUE(pinMarked(p));
  EXPECT_TRUE(pinMarked(q));
  ExpectActive(h, d);
  EXPECT_EQ(ColourOf(h, d), RGB(255, 0, 0));

  h.groups->SetGrouping(grouping::GM_EXTENSION, grouping::DefaultKinds());
  EXPECT_EQ(Harness::Texts(*h.Strip("*.CPP")), (Texts{"b.cpp", "a.cpp", "d.cpp"}));
  EXPECT_EQ(pinnedIn("*.CPP"), (std::vector<HWND>{b->m_hWnd, a->m_hWnd}));
  EXPECT_EQ(pinnedIn("*.H"), (std::vector<HWND>{c->m_hWnd}));
  EXPECT_TRUE(pinMarked("*.CPP"));
  ExpectActive(h, d);
  EXPECT_EQ(ColourOf(h, d), RGB(255, 0, 0));
}

// A mode change makes no strip window: the old groups' strips are emptied and serve the new
// groups, and those not needed wait hidden, taking the options chosen meanwhile.
TEST_F(Grouping, TheFileStripsAreKeptForTheNewGroupsAndTakeTheOptionsChosenMeanwhile) {
  Harness h;
  auto* a = h.Open("C:\\p\\a.cpp");
  h.Open("C:\\p\\b.h");
  h.Open("C:\\p\\c.rc");
  h.Activate(a);
  auto windows = [&h] {
    std::vector<HWND> out;
    for (const auto& [key, strip] : h.groups->GetGroups()) out.push_back(strip->m_hWnd);
    for (const auto& strip : h.groups->GetSpareStrips()) out.push_back(strip->m_hWnd);
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<HWND> before = windows();
  ASSERT_EQ(before.size(), 3u);

  h.groups->SetGrouping(grouping::GM_FOLDER, grouping::DefaultKinds());
  EXPECT_EQ(windows(), before);
  ASSERT_EQ(h.groups->GetSpareStrips().size(), 2u);
  for (const auto& spare : h.groups->GetSpareStrips()) {
    EXPECT_FALSE(spare->IsWindowVisible());
    EXPECT_EQ(spare->GetTabCount(), 0);
  }
  ExpectActive(h, a);
  EXPECT_EQ(Harness::Texts(*h.Strip(grouping::FolderKey("C:\\p"))), (Texts{"a.cpp", "b.h", "c.rc"}));
  EXPECT_EQ(h.Strip(grouping::FolderKey("C:\\p"))->GetAccessibleName(), "Files: C:\\p");
  // Options chosen while two strips wait.
  CFileTab* shown = h.Strip(grouping::FolderKey("C:\\p"));
  shown->SendMessage(WM_COMMAND, ID_ORDER_ALPHABETIC, 0);
  shown->SendMessage(WM_COMMAND, ID_FILE_CLOSE_BOX, 0);

  h.groups->SetGrouping(grouping::GM_EXTENSION, grouping::DefaultKinds());
  EXPECT_EQ(windows(), before);
  EXPECT_TRUE(h.groups->GetSpareStrips().empty());
  ExpectActive(h, a);
  for (const auto& [key, strip] : h.groups->GetGroups()) {
    EXPECT_EQ(strip->GetTabOrder(), TO_ALPHABETIC) << key;
    EXPECT_FALSE(strip->HasCloseBoxes()) << key;
    EXPECT_EQ(strip->GetAccessibleName(), "Files: " + key);
    EXPECT_EQ(strip->GetTabCount(), 1) << key;
  }
}

TEST_F(Grouping, ALongGroupNameIsCutInTheMiddleButWholeInItsTipAndName) {
  Harness h;
  const std::string name = "Generated protocol buffer sources and their headers";
  auto* a = h.Open("C:\\p\\a.pb.cc");
  h.Activate(a);
  h.groups->SetGrouping(grouping::GM_FILE_KIND, {{name, "*.pb.cc;*.pb.h"}});
  CGroupTab& g = *h.groups;
  const int index = g.TabOfKey(name);
  ASSERT_GE(index, 0);
  // A strip with room shows the name whole; one too short for it cuts it.
  EXPECT_EQ(g.GetTabAt(index)->GetShownText(), name);
  RECT r = g.GetWindowRect();
  ::MapWindowPoints(nullptr, ::GetParent(g.GetSafeHwnd()), reinterpret_cast<POINT*>(&r), 2);
  g.MoveWindow(RECT{r.left, r.top, r.right, r.top + 300}, FALSE);
  const std::string shown = g.GetTabAt(index)->GetShownText();
  EXPECT_LT(shown.size(), name.size());
  EXPECT_NE(shown.find("..."), std::string::npos) << shown;
  EXPECT_EQ(g.GetTabDisplayName(index), name);
  EXPECT_EQ(h.Strip(name)->GetAccessibleName(), "Files: " + name);
  g.SetTipInfo(TIP_GROUP_INFO);
  HoverTab(g, index);
  Tick(g, 6);
  ASSERT_TRUE(TipShown(g.GetTipWindow()));
  EXPECT_EQ(CWnd::FromHandle(g.GetTipWindow())->GetWindowText(),
            name + " (*.pb.cc;*.pb.h): 1 Windows, 1 Documents, 0 Not Saved");
}

DWORD StoredGrouping() {
  kit::unique_hkey key;
  DWORD value = 99, size = sizeof(value);
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, grouping::kGroupingKey, 0, KEY_READ, key.put()) == ERROR_SUCCESS)
    ::RegQueryValueExA(key.get(), grouping::kModeValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                       &size);
  return value;
}

TEST_F(Grouping, TheModeIsChosenFromEitherMenuAndStored) {
  {
    Harness h;
    auto* a = h.Open("C:\\p\\a.cpp");
    h.Open("C:\\q\\b.cpp");
    h.Activate(a);
    // From a file strip's menu: the regrouping that deletes that strip waits for the queue.
    CFileTab* strip = h.Strip("*.CPP");
    strip->SendMessage(WM_COMMAND, ID_GROUPING_FOLDER, 0);
    EXPECT_EQ(h.groups->GetGrouping(), grouping::GM_EXTENSION);
    testing_support::PumpMessages();
    EXPECT_EQ(h.groups->GetGrouping(), grouping::GM_FOLDER);
    EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"p", "q"}));
    EXPECT_EQ(StoredGrouping(), DWORD{grouping::GM_FOLDER});
    h.groups->SendMessage(WM_COMMAND, ID_GROUPING_FILE_KIND, 0);
    testing_support::PumpMessages();
    EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"C++ sources"}));
    EXPECT_EQ(StoredGrouping(), DWORD{grouping::GM_FILE_KIND});
    const grouping::FileKinds mine = {{"Code", "*.cpp"}};
    h.groups->SetGrouping(grouping::GM_FILE_KIND, mine);
    EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"Code"}));
    EXPECT_EQ(grouping::LoadKinds(grouping::kGroupingKey), mine);
  }
  // The next start files the windows by the stored mode and kinds.
  Harness h;
  h.groups->LoadSettings();
  h.Open("C:\\p\\a.cpp");
  EXPECT_EQ(h.groups->GetGrouping(), grouping::GM_FILE_KIND);
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"Code"}));
}

}  // namespace
