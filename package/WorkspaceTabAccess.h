#pragma once
// The workspace strip as its accessibility object sees it: one page tab per view and one
// for the package's page, the selected tab selected, and the default action the strip's
// own click path.
#include <windows.h>

#include <string>

#include "kit/TabListAccessible.h"

class CWorkspaceTabCtrl;

class CWorkspaceTabAccess final : public kit::CTabListAccess {
 public:
  explicit CWorkspaceTabAccess(CWorkspaceTabCtrl& strip) : m_strip(strip) {}

  HWND TabListWindow() const override;
  std::string TabListName() const override;
  int TabCount() const override;
  std::string TabName(int index) const override;
  BOOL TabRect(int index, RECT* rect) const override;
  BOOL TabSelected(int index) const override;
  BOOL TabOffscreen(int index) const override;
  int TabHitTest(int x, int y) const override;
  void TabDefaultAction(int index) override;

 private:
  CWorkspaceTabCtrl& m_strip;
};
