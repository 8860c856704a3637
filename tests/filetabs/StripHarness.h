#pragma once
// A frame window with the placeholder file strip and the group strip made the way the
// MDI-client hook makes them, an IDE link without an IDE, and window records over plain
// windows, so the strips can be driven by the messages a user would cause.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "idelink/IdeLink.h"
#include "idelink/WindowRecord.h"
#include "support/Sandbox.h"
#include "tabstrip/FolderTabItem.h"
#include "tracking/MDIClientHook.h"

namespace strip_harness {

// The fixture of the strip tests: options in a registry sandbox, and no tab colours kept
// from an earlier test.
class StripTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearTabColorMemory(); }
  testing_support::RegistrySandbox sandbox;
};

class Harness {
 public:
  // The frame sits at (left, top) on the screen; the strips are laid out for an MDI
  // client of 600 x 400 at the frame's client origin.
  explicit Harness(int left = 100, int top = 100, BOOL fileAtTop = FALSE);
  ~Harness();

  // A tracked window with the given caption: a record in the link and the group strip's Add.
  CWindowRecord* Open(const std::string& caption);
  void Rename(CWindowRecord* record, const std::string& caption);
  void Close(CWindowRecord* record);
  // What the IDE's activation of the window does to the strips.
  void Activate(CWindowRecord* record);

  // The file strip of a group key (null when there is none).
  CFileTab* Strip(const std::string& key) const { return groups->GetFileStrip(key); }
  // The texts of a strip's tabs in display order.
  static std::vector<std::string> Texts(const CFolderTabCtrl& strip);
  static std::string CurrentText(const CFolderTabCtrl& strip) { return strip.GetTabText(strip.GetCurTab()); }
  // Lays the strips out as the hook does for the MDI client's position.
  void Layout();

  HWND frame = nullptr;
  CIdeLink link;
  CMDIClientHook hook;
  CFileTab* placeholder = nullptr;  // both owned by the hook
  CGroupTab* groups = nullptr;

 private:
  std::vector<HWND> windows_;
};

// The centre of a tab in the strip's client coordinates.
POINT TabCentre(const CFolderTabCtrl& strip, int index);
// Sends the hover messages: a move to the tab's centre, then n timer ticks.
void HoverTab(CFolderTabCtrl& strip, int index);
void Tick(CFolderTabCtrl& strip, int n = 1);
BOOL TipShown(HWND tip);

}  // namespace strip_harness
