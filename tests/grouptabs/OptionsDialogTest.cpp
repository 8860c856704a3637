// The Options dialog driven by keys as the keyboard gives them to its loop (to the window
// with the focus): a set of kinds refused with its reason and then taken once mended; and
// from the group strip, Cancel that changes nothing and OK that applies and stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colourdlg/DialogDriver.h"
#include "dialogs/OptionsDlg.h"
#include "filetabs/StripHarness.h"
#include "filetabs/TabSettings.h"
#include "grouping/KindStore.h"
#include "kit/Handles.h"
#include "kit/Strings.h"
#include "resources/MenuIds.h"
#include "resources/OptionsDialogIds.h"

namespace {

using colourtest::FindThreadWindow;
using colourtest::StepDriver;
using strip_harness::Harness;
using Texts = std::vector<std::string>;

constexpr char kCaption[] = "Tessaly Options";

void Press(UINT vk) {
  ::PostMessageA(::GetFocus(), WM_KEYDOWN, vk, 0);
}
// Alt with a letter: the mnemonic the dialog manager looks for.
void Alt(char letter) {
  ::PostMessageA(::GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), 1 << 29);
}
void Type(const std::string& text) {
  for (char c : text) ::PostMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 0);
}

HWND Dialog() {
  return FindThreadWindow("#32770", kCaption);
}
HWND Item(int id) {
  return ::GetDlgItem(Dialog(), id);
}
bool Focused(int id) {
  return Dialog() && ::GetFocus() == Item(id);
}
std::string Text(int id) {
  return kit::GetWindowTextString(Item(id));
}
// A message box over the dialog (it has the dialog's caption and class).
HWND MessageBoxOver(HWND dialog) {
  HWND box = FindThreadWindow("#32770", kCaption);
  return box && box != dialog && ::GetWindow(box, GW_OWNER) == dialog ? box : nullptr;
}

class OptionsDialog : public strip_harness::StripTest {};

int SelectedKind() {
  return static_cast<int>(::SendMessageA(Item(IDC_KIND_LIST), LB_GETCURSEL, 0, 0));
}

// Each refusal chooses the kind to mend and puts its name, selected, under the keys, even
// when another kind was chosen meanwhile.
TEST_F(OptionsDialog, RefusedNamesAreChosenForMendingAndTheMendedSetIsTaken) {
  COptionsDlg dlg(nullptr);
  HWND dialog = nullptr;
  std::vector<std::string> refusals;
  // The message box's answer, then the check that the new kind's name has the keys.
  auto answered = [&] {
    HWND box = MessageBoxOver(dialog);
    if (!box || !::IsWindowVisible(box)) return false;
    refusals.push_back(dlg.GetRefusal());
    Press(VK_RETURN);
    return true;
  };
  auto nameToMend = [&] { return !MessageBoxOver(dialog) && Focused(IDC_KIND_NAME) && SelectedKind() == 3; };
  StepDriver driver({
      [&] {
        if (!(dialog = Dialog()) || !::IsWindowVisible(dialog)) return false;
        Alt('y');
        return true;
      },
      [&] {
        if (::IsDlgButtonChecked(dialog, IDC_GROUP_BY_KIND) != BST_CHECKED) return false;
        Alt('a');
        return true;
      },
      [&] {
        if (!Focused(IDC_KIND_NAME)) return false;
        Type("Headers");  // the name of a kind that is there already
        return true;
      },
      [&] {
        if (Text(IDC_KIND_NAME) != "Headers") return false;
        Alt('p');
        return true;
      },
      [&] {
        if (!Focused(IDC_KIND_PATTERNS)) return false;
        Type("*.txt");
        return true;
      },
      [&] {
        if (Text(IDC_KIND_PATTERNS) != "*.txt") return false;
        Alt('s');
        return true;
      },
      [&] {
        if (!Focused(IDC_KIND_LIST)) return false;
        Press(VK_HOME);  // another kind chosen before OK
        return true;
      },
      [&] {
        if (SelectedKind() != 0) return false;
        Press(VK_RETURN);
        return true;
      },
      answered,
      [&] {
        if (!nameToMend() || Text(IDC_KIND_NAME) != "Headers") return false;
        Type("*.TXT");  // over the selected name
        return true;
      },
      [&] {
        if (Text(IDC_KIND_NAME) != "*.TXT") return false;
        Press(VK_RETURN);
        return true;
      },
      answered,
      [&] {
        if (!nameToMend()) return false;
        Type("Text");
        return true;
      },
      [&] {
        if (Text(IDC_KIND_NAME) != "Text") return false;
        Press(VK_RETURN);
        return true;
      },
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(driver.finished());
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(refusals,
            (std::vector<std::string>{
                "Two file kinds are named \"Headers\".",
                "The name \"*.TXT\" reads as an extension group's: a kind's name cannot begin with *."}));
  EXPECT_EQ(dlg.m_values.grouping, grouping::GM_FILE_KIND);
  grouping::FileKinds expected = grouping::DefaultKinds();
  expected.push_back({"Text", "*.txt"});
  EXPECT_EQ(dlg.m_values.kinds, expected);
}

DWORD Stored(const char* keyPath, const char* name) {
  kit::unique_hkey key;
  DWORD value = 99, size = sizeof(value);
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, key.put()) == ERROR_SUCCESS)
    ::RegQueryValueExA(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  return value;
}

// Opens the dialog from the group strip's menu and plays the steps in it.
bool RunFromMenu(Harness& h, std::vector<StepDriver::Step> steps) {
  StepDriver driver(std::move(steps));
  h.groups->SendMessage(WM_COMMAND, ID_OPTIONS_DIALOG, 0);
  testing_support::PumpUntil([&] { return driver.finished() && !Dialog(); });
  return driver.finished() && !driver.timedOut();
}

TEST_F(OptionsDialog, CancelChangesNothingAndOkAppliesAtOnceAndStores) {
  Harness h;
  auto* a = h.Open("C:\\p\\b.cpp");
  h.Open("C:\\q\\a.cpp");
  h.Activate(a);
  const Texts groups = Harness::Texts(*h.groups);
  auto waitShown = [] {
    HWND dialog = Dialog();
    return dialog && ::IsWindowVisible(dialog);
  };
  // Folder grouping, alphabetic file tabs, no close boxes, tab colours kept and no Ctrl+Tab
  // switcher chosen, then the closing key.
  auto choose = [&](UINT closingKey) {
    return RunFromMenu(
        h, {[&] { return waitShown() && (Alt('l'), true); },
            [&] { return ::IsDlgButtonChecked(Dialog(), IDC_GROUP_BY_FOLDER) && (Alt('o'), true); },
            [&] { return Focused(IDC_FILE_ORDER) && (Press(VK_DOWN), true); },
            [&] { return Text(IDC_FILE_ORDER) == "Alphabetic Order" && (Alt('x'), true); },
            [&] { return !::IsDlgButtonChecked(Dialog(), IDC_FILE_CLOSE_BOX) && (Alt('k'), true); },
            [&] { return ::IsDlgButtonChecked(Dialog(), IDC_KEEP_COLOURS) && (Alt('v'), true); },
            [&] { return !::IsDlgButtonChecked(Dialog(), IDC_CTRL_TAB) && (Press(closingKey), true); }});
  };
  ASSERT_TRUE(choose(VK_ESCAPE));
  EXPECT_EQ(Harness::Texts(*h.groups), groups);
  EXPECT_EQ(h.groups->GetGrouping(), grouping::GM_EXTENSION);
  EXPECT_EQ(h.Strip("*.CPP")->GetTabOrder(), TO_ORIGINAL);
  EXPECT_TRUE(h.Strip("*.CPP")->HasCloseBoxes());
  EXPECT_FALSE(h.hook.KeepTabColours());
  EXPECT_TRUE(tabsettings::CtrlTabSwitcherOn());
  EXPECT_EQ(Stored(grouping::kGroupingKey, grouping::kModeValue), 99u);
  EXPECT_EQ(Stored(grouping::kGroupingKey, grouping::kKeepColoursValue), 99u);
  EXPECT_EQ(Stored(tabsettings::kKeysKey, tabsettings::kCtrlTabValue), 99u);
  EXPECT_EQ(Stored(tabsettings::kFileTabKey, "Tab Order"), 99u);

  ASSERT_TRUE(choose(VK_RETURN));
  // The file tabs went alphabetic first (a.cpp, b.cpp), and the windows were filed by folder in that order.
  EXPECT_EQ(Harness::Texts(*h.groups), (Texts{"q", "p"}));
  EXPECT_EQ(h.groups->GetWindowGroup(a->m_hWnd), grouping::FolderKey("C:\\p"));
  EXPECT_EQ(h.groups->GetActiveWindow(), a->m_hWnd);
  EXPECT_EQ(h.groups->GetFileStrip(grouping::FolderKey("C:\\q"))->GetTabOrder(), TO_ALPHABETIC);
  EXPECT_FALSE(h.groups->GetFileStrip(grouping::FolderKey("C:\\q"))->HasCloseBoxes());
  EXPECT_EQ(Stored(grouping::kGroupingKey, grouping::kModeValue), DWORD{grouping::GM_FOLDER});
  EXPECT_EQ(Stored(tabsettings::kFileTabKey, "Tab Order"), DWORD{TO_ALPHABETIC});
  EXPECT_TRUE(h.hook.KeepTabColours());
  EXPECT_EQ(Stored(grouping::kGroupingKey, grouping::kKeepColoursValue), 1u);
  EXPECT_FALSE(tabsettings::CtrlTabSwitcherOn());
  EXPECT_EQ(Stored(tabsettings::kKeysKey, tabsettings::kCtrlTabValue), 0u);
}

}  // namespace
