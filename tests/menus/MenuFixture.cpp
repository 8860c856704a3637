#include "menus/MenuFixture.h"

#include <fstream>
#include <sstream>

#include "filetabs/TabSettings.h"
#include "host/TextWindow.h"
#include "kit/Handles.h"
#include "tabstrip/FolderTabItem.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace menus_test {

using testing_support::PumpMessages;

void MenuTest::SetUp() {
  ClearTabColorMemory();
  SetDefaultTabTextColor(0);
  BeforeConnect();
  host::HostOptions options;
  options.loadPackages = false;
  options.loadAddIns = false;
  options.frameRect = RECT{0, 0, 900, 700};
  ASSERT_TRUE(host_.Start(options));
  addin_ = new CTSYAddIn;
  // The fixture's own reference keeps addin_ valid after UnloadAll, so a test can connect the same
  // object again.
  addin_->AddRef();
  ASSERT_NE(0, host_.AddIns().Connect(addin_, "TSY.TSY.1", TRUE));
  PumpMessages(20);
  ASSERT_NE(nullptr, Groups());
}

void MenuTest::TearDown() {
  host_.AddIns().UnloadAll(FALSE);
  // Null when a test has already given up the reference, or when SetUp stopped before creating the
  // add-in.
  if (addin_) addin_->Release();
  host_.Shutdown(FALSE);
  PumpMessages(10);
}

host::CIdeWindow* MenuTest::Open(const std::string& name, const std::string& text) {
  return OpenPath(dir_.path() + "\\" + name, text);
}

host::CIdeWindow* MenuTest::OpenPath(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so its text is flushed before the
  // host opens the file; binary mode keeps line ends as given.
  std::ofstream(path, std::ios::binary) << text;
  host::CIdeWindow* window = host_.OpenFile(path);
  PumpMessages(10);
  return window;
}

void MenuTest::Type(host::CIdeWindow* window, const std::string& text) {
  auto* tw = dynamic_cast<host::CTextWindow*>(window);
  // A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_NE(nullptr, tw);
  ::SendMessageA(tw->Edit(), EM_SETSEL, 0, 0);
  ::SendMessageA(tw->Edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  PumpMessages(10);
}

void MenuTest::Activate(host::CIdeWindow* window) {
  host_.Activate(window);
  PumpMessages(10);
}

HWND MenuTest::ActiveHwnd() const {
  host::CIdeWindow* w = host_.ActiveWindow();
  return w ? w->m_hWnd : nullptr;
}

std::string MenuTest::FileText(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

CMDIClientHook& MenuTest::Hook() const {
  return TheMDIClientHook();
}
CGroupTab* MenuTest::Groups() const {
  return Hook().m_pGroupTab.get();
}
CFileTab* MenuTest::Strip(const std::string& key) const {
  return Groups() ? Groups()->GetFileStrip(key) : nullptr;
}
CFileTab* MenuTest::Placeholder() const {
  return Hook().m_pFileTab.get();
}

int MenuTest::TabOf(HWND hwnd) const {
  CFileTab* strip = Strip(Groups()->GetWindowGroup(hwnd));
  return strip ? strip->FindTab(hwnd) : -1;
}

MenuDump MenuTest::RightClick(CFolderTabCtrl* strip, int index, UINT id, std::vector<UiDriver::Step> then) {
  MenuDump dump;
  if (!strip) {
    ADD_FAILURE() << "no strip to right-click";
    return dump;
  }
  RECT r{};
  if (!strip->GetTabRect(&r, index)) {
    ADD_FAILURE() << "no tab " << index;
    return dump;
  }
  // The step writes through &dump while the menu is open, so dump is declared before the driver
  // and outlives it.
  std::vector<UiDriver::Step> steps{UiDriver::ChooseMenu(strip->GetSafeHwnd(), id, &dump)};
  steps.insert(steps.end(), then.begin(), then.end());
  // The driver must exist before the click: the send below does not return while the menu is open,
  // and it is the driver's tick that closes it.
  UiDriver driver(steps);
  // The menu runs its own loop inside this call; the command arrives afterwards.
  ::SendMessageA(strip->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON,
                 MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  EXPECT_TRUE(driver.Wait()) << "the menu or a dialog it opened was not answered";
  return dump;
}

MenuDump MenuTest::FileMenu(HWND window, UINT id, std::vector<UiDriver::Step> then) {
  CFileTab* strip = Strip(Groups()->GetWindowGroup(window));
  return RightClick(strip, strip ? strip->FindTab(window) : -1, id, std::move(then));
}

MenuDump MenuTest::GroupMenu(const std::string& key, UINT id, std::vector<UiDriver::Step> then) {
  // Stays -1 when no caption equals key; among equal captions the last one wins.
  int index = -1;
  for (int i = 0; i < Groups()->GetTabCount(); ++i)
    if (Groups()->GetTabText(i) == key) index = i;
  return RightClick(Groups(), index, id, std::move(then));
}

std::map<std::string, DWORD> MenuTest::ReadKey(const char* path) {
  std::map<std::string, DWORD> values;
  HKEY raw = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &raw) != ERROR_SUCCESS) return values;
  kit::unique_hkey key(raw);
  for (DWORD i = 0;; ++i) {
    char name[256];
    // The call overwrites both sizes, so they are set afresh for each value.
    DWORD nameSize = sizeof(name), type = 0, data = 0, dataSize = sizeof(data);
    if (::RegEnumValueA(key.get(), i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&data),
                        &dataSize) != ERROR_SUCCESS)
      break;
    if (type == REG_DWORD) values[name] = data;
  }
  return values;
}

void MenuTest::WriteValue(const char* path, const char* name, DWORD value) {
  HKEY raw = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CURRENT_USER, path, &raw));
  kit::unique_hkey key(raw);
  ::RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace menus_test
