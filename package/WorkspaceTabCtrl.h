#pragma once
// The workspace window's replacement tab row: one tab per view of the workspace, each with
// its icon and caption, plus a tab for the package's own page. Views are switched by giving
// the workspace window the focus and synthesising Ctrl+Page Down / Ctrl+Page Up; the strip
// follows the workspace by polling its active view every 100 ms.
//
// The view list and the active index come from the workspace window (the strip's parent)
// through its WM_IDEHOST_GETVIEWS / WM_IDEHOST_GETACTIVEVIEW messages.
#include <windows.h>
// The image list functions need the Windows types first.
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Handles.h"
#include "kit/Wnd.h"
#include "package/TSYView.h"
#include "package/WorkspaceTabAccess.h"
#include "package/WorkspaceTabItem.h"

constexpr UINT WM_WORKSPACE_VIEWCREATED = WM_USER + 100;    // posted, wParam: new child
constexpr UINT WM_WORKSPACE_VIEWDESTROYED = WM_USER + 101;  // sent, wParam: child going
constexpr UINT WM_WORKSPACE_RESIZED = WM_USER + 102;        // posted

inline void DestroyImageListHandle(HIMAGELIST h) {
  ::ImageList_Destroy(h);
}
using unique_himagelist = kit::UniqueHandle<HIMAGELIST, DestroyImageListHandle>;

class CWorkspaceTabCtrl : public CWnd {
 public:
  static constexpr const char* kClassName = "TSY_WorkspaceTabCtrl";
  static constexpr const char* kPageText = "TSYView";
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerPeriod = 100;
  static constexpr int kBandHeight = 24;
  static constexpr int kBandInset = 5;
  static constexpr int kFirstBitmap = 2000;
  static constexpr int kBitmapCount = 5;

  CWorkspaceTabCtrl();
  ~CWorkspaceTabCtrl() override;

  // Creates the strip over the parent's client area, loads the icons, starts the timer.
  virtual BOOL Create(HWND parent);
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

  int AddItem(int image, const std::string& text);
  void RemoveAllItems();
  CWorkspaceTabItem* GetItem(int index) const;
  std::string GetItemText(int index) const;
  int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
  void InvalidateItem(int index, BOOL erase);
  int SetCurSel(int index);
  int GetCurSel() const { return m_selected; }
  int HitTest(int x, int y) const;
  // What a left click on the tab does (nothing on the selected tab); the click itself and
  // the tab's accessible default action come here.
  void ClickItem(int index);

  void SetTabsRect(const RECT& client);
  const RECT& GetTabsRect() const { return m_band; }
  void LayoutItems();
  void BalanceWidths();

  static int ImageIndexOf(const std::string& caption);

  // What the workspace window reports.
  std::vector<HWND> GetViews() const;
  int GetActiveIndex() const;
  HWND GetActiveView() const;
  HWND GetSelectedView() const;

  void ShowView(HWND view);
  void HideView(HWND view);
  void PositionView();
  void SwitchIdeView(int target);

  void OnSelChanged(int oldIndex, int newIndex);
  void RebuildTabs();
  void SyncWithIde();

  // Draws the strip into a DC of its client area (WM_PAINT and WM_PRINTCLIENT).
  void Paint(HDC dc);

  HWND GetPage() const { return m_page.m_hWnd; }
  HIMAGELIST GetImageList() const { return m_images.get(); }
  int GetAverageWidth() const { return m_averageWidth; }
  int GetMaximumWidth() const { return m_maximumWidth; }
  int GetTotalWidth() const { return m_totalWidth; }
  int GetLastSeenIndex() const { return m_lastSeen; }
  UINT_PTR GetTimerId() const { return m_timer; }

 protected:
  // Width of a text in the strip font on dc (derived strips may measure otherwise).
  virtual int MeasureText(HDC dc, const std::string& text) const;

 private:
  LRESULT OnPaint();
  LRESULT OnLButtonDown(int x, int y);
  LRESULT OnTimer(WPARAM id);
  LRESULT OnDestroy();
  LRESULT OnViewCreated();
  LRESULT OnViewDestroyed();
  LRESULT OnResized();
  void LoadImages();

  unique_himagelist m_images;
  std::vector<std::unique_ptr<CWorkspaceTabItem>> m_tabs;
  int m_averageWidth = 0;
  int m_maximumWidth = 0;
  int m_totalWidth = 0;
  RECT m_band{};
  int m_selected = 0;
  int m_lastSeen = 0;
  UINT_PTR m_timer = 0;
  CTSYView m_page;
  CWorkspaceTabAccess m_access{*this};
};
