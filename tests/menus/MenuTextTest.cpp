// The captions of both context menus as a user reads them.
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "menus/MenuFixture.h"

namespace menus_test {
namespace {

using MenuTextTest = MenuTest;

// Alt and a letter choose an item once its menu is open: every item has a letter of its
// own within its level. The shell's commands carry the shell's own letters.
TEST_F(MenuTextTest, EveryItemHasAMnemonicNoOtherItemOfItsLevelShares) {
  host::CIdeWindow* w = Open("a.cpp");
  for (const MenuDump& menu : {GroupMenu("*.CPP"), FileMenu(w->m_hWnd)}) {
    ASSERT_FALSE(menu.empty());
    std::map<std::string, std::map<char, std::string>> taken;  // level -> letter -> caption
    for (const MenuItem& item : menu.items) {
      if (item.separator || item.path.rfind("Advanced/Shell Context Menu", 0) == 0) continue;
      const std::string where = item.path + "/" + item.text;
      const size_t amp = item.text.find('&');
      ASSERT_TRUE(amp != std::string::npos && amp + 1 < item.text.size()) << where << " has no mnemonic";
      EXPECT_EQ(item.text.find('&', amp + 1), std::string::npos) << where << " has two";
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(item.text[amp + 1])));
      const auto [other, added] = taken[item.path].emplace(letter, item.text);
      EXPECT_TRUE(added) << where << " shares its mnemonic with " << other->second;
      EXPECT_NE(item.text.back(), ' ') << where << " ends in a blank";
    }
  }
}

}  // namespace
}  // namespace menus_test
