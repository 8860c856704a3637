#pragma once
// The IDE stand-in running in this process with the add-in connected to it, files in a
// temporary folder, and helpers that right-click tabs and choose from the real menus.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "addin/TSYAddIn.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/AddInManager.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "kit/ColourPicker.h"
#include "menus/UiDriver.h"
#include "support/Sandbox.h"
#include "tracking/MDIClientHook.h"

namespace menus_test {

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs before the add-in connects: tests of stored options write them here.
  virtual void BeforeConnect() {}

  // Opens (creating it with text) a file of the temporary folder; the window is active.
  host::CIdeWindow* Open(const std::string& name, const std::string& text = "text\r\n");
  host::CIdeWindow* OpenPath(const std::string& path, const std::string& text = "text\r\n");
  // Types into a text window, so its document is modified.
  void Type(host::CIdeWindow* window, const std::string& text = "more");
  void Activate(host::CIdeWindow* window);
  bool IsOpen(HWND hwnd) const { return host_.FindWindow(hwnd) != nullptr; }
  HWND ActiveHwnd() const;
  std::string FileText(const std::string& path) const;

  CMDIClientHook& Hook() const;
  CGroupTab* Groups() const;
  CFileTab* Strip(const std::string& key) const;
  CFileTab* Placeholder() const;
  // The tab of a window in its group's strip.
  int TabOf(HWND hwnd) const;

  // Right-clicks the tab at index; while the menu is open it is read into the result, closed
  // and id posted to the strip (0: nothing chosen). The further steps answer what the
  // command opens. The strip may be gone afterwards.
  MenuDump RightClick(CFolderTabCtrl* strip, int index, UINT id, std::vector<UiDriver::Step> then = {});
  MenuDump FileMenu(HWND window, UINT id = 0, std::vector<UiDriver::Step> then = {});
  MenuDump GroupMenu(const std::string& key, UINT id = 0, std::vector<UiDriver::Step> then = {});

  // The values of an options key (name -> DWORD); empty when the key has none.
  static std::map<std::string, DWORD> ReadKey(const char* path);
  static void WriteValue(const char* path, const char* name, DWORD value);

  testing_support::RegistrySandbox sandbox_;
  testing_support::TempDir dir_;
  host::CIdeHost host_;
  CTSYAddIn* addin_ = nullptr;
};

}  // namespace menus_test
