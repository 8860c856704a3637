#pragma once
// The folder tab strip as its accessibility object sees it: each tab a page tab, the
// current tab selected, tabs scrolled out of view offscreen, and the default action the
// strip's own left-click path (SwitchToTab); the list square after them a push button.
#include <windows.h>

#include <string>

#include "kit/TabListAccessible.h"

class CFolderTabCtrl;

class CFolderTabAccess final : public kit::CTabListAccess {
 public:
  explicit CFolderTabAccess(CFolderTabCtrl& strip) : m_strip(strip) {}

  HWND TabListWindow() const override;
  std::string TabListName() const override;
  int TabCount() const override;
  std::string TabName(int index) const override;
  std::string TabDrawnText(int index) const override;
  BOOL TabRect(int index, RECT* rect) const override;
  BOOL TabSelected(int index) const override;
  BOOL TabOffscreen(int index) const override;
  int TabHitTest(int x, int y) const override;
  void TabDefaultAction(int index) override;
  BOOL ButtonShown() const override;
  std::string ButtonName() const override;
  BOOL ButtonRect(RECT* rect) const override;
  BOOL ButtonPressed() const override;
  BOOL PressButton() override;
  int CloseBoxCount() const override;
  int CloseBoxTab(int k) const override;
  BOOL CloseBoxRect(int k, RECT* rect) const override;
  BOOL PressCloseBox(int k) override;

 private:
  CFolderTabCtrl& m_strip;
};
