// The IDE's key bindings: keystroke texts, the add-ins' AddKeyBinding that keeps what a
// keystroke has, the user's binding that replaces it, and the bindings across starts.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "host/KeyBindings.h"

namespace hosttest {
namespace {

TEST(Keystroke, TextsParseToOneCanonicalForm) {
  const struct {
    const char* text;
    const char* canonical;  // null: not a keystroke
  } cases[] = {
      {"CTRL+ALT+PGDN", "CTRL+ALT+PGDN"},
      {"shift+alt+ctrl+pageup", "CTRL+ALT+SHIFT+PGUP"},
      {"Ctrl+Alt+Down", "CTRL+ALT+DOWN"},
      {"ALT+F4", "ALT+F4"},
      {"ctrl+q", "CTRL+Q"},
      {"F24", "F24"},
      {"Ctrl+7", "CTRL+7"},
      {"", nullptr},
      {"CTRL+", nullptr},
      {"CTRL+ALT", nullptr},
      {"CTRL+CTRL+A", nullptr},
      {"HYPER+A", nullptr},
      {"F25", nullptr},
      {"CTRL+AB", nullptr},
  };
  for (const auto& c : cases) {
    host::Keystroke key;
    const bool parsed = host::ParseKeystroke(c.text, &key);
    EXPECT_EQ(parsed, c.canonical != nullptr) << c.text;
    if (parsed && c.canonical) {
      EXPECT_EQ(host::KeystrokeText(key), c.canonical) << c.text;
    }
  }
}

using Bindings = std::vector<std::string>;
Bindings Listed(const host::CKeyBindings& keys) {
  Bindings out;
  for (const auto& b : keys.List()) out.push_back(b.editor + " " + b.keystroke + " " + b.command);
  return out;
}

TEST_F(HostTest, AnAddInsBindingKeepsWhatTheUserBoundAndTheUsersReplacesIt) {
  kit::Bstr pgdn(L"ctrl+alt+pgdn"), pgup(L"CTRL+ALT+PGUP"), next(L"TSYNextTab"), prev(L"TSYPreviousTab"),
      main(L"Main");
  host::CKeyBindings& keys = host_.KeyBindings();
  ASSERT_EQ(keys.Assign("CTRL+ALT+PGDN", "MyMacro", "Main"), S_OK);
  EXPECT_EQ(app()->AddKeyBinding(pgdn.get(), next.get(), main.get()), E_ACCESSDENIED);
  EXPECT_EQ(app()->AddKeyBinding(pgup.get(), prev.get(), main.get()), S_OK);
  // Again, as a later connection would: the same binding is no conflict.
  EXPECT_EQ(app()->AddKeyBinding(pgup.get(), prev.get(), main.get()), S_OK);
  kit::Bstr text(L"Text"), nowhere(L"Nowhere"), bad(L"CTRL+NOKEY");
  EXPECT_EQ(app()->AddKeyBinding(pgdn.get(), next.get(), text.get()), S_OK);
  EXPECT_EQ(app()->AddKeyBinding(pgdn.get(), next.get(), nowhere.get()), E_INVALIDARG);
  EXPECT_EQ(app()->AddKeyBinding(bad.get(), next.get(), main.get()), E_INVALIDARG);
  EXPECT_EQ(Listed(keys), (Bindings{"Main CTRL+ALT+PGDN MyMacro", "Main CTRL+ALT+PGUP TSYPreviousTab",
                                    "Text CTRL+ALT+PGDN TSYNextTab"}));

  EXPECT_EQ(keys.Assign("ctrl+alt+pgup", "Other", "Main"), S_OK);
  host::Keystroke key;
  ASSERT_TRUE(host::ParseKeystroke("CTRL+ALT+PGUP", &key));
  EXPECT_EQ(keys.Find(key, "Main"), "Other");
  // Kept across starts: another host's table reads the same.
  host::CKeyBindings later;
  EXPECT_EQ(later.Find(key, "Main"), "Other");
  EXPECT_EQ(Listed(later).size(), 3u);
}

}  // namespace
}  // namespace hosttest
