#pragma once
// A strip of folder-style tabs (trapezoids overlapping by their slanted sides) along one edge
// of the document area, horizontal or vertical, in one of three orders, scrolled by two arrow
// buttons at its start; while the tabs overflow, a third square after them (drawn and handled
// by the strip itself, no window) opens the list of every tab. It sends nothing to its
// parent: derived strips learn of clicks through the three virtual hooks and decide what a
// click means.
//
// Tabs are measured in LayoutTabs, which re-measures a tab only when its text or the font
// changed, or singly when one tab comes, goes, moves or changes: the strip keeps where each
// tab starts along it, and one tab's change moves the starts after it by its length, so that
// a strip of thousands of tabs measures and places only what changed. A tab takes its place
// (box, region moved along) when it is read: painting, hit testing and GetTabAt.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/Handles.h"
#include "kit/Wnd.h"
#include "tabstrip/FolderButton.h"
#include "tabstrip/FolderTabAccess.h"
#include "tabstrip/FolderTabItem.h"
#include "tabstrip/StripInputRouter.h"
#include "tabstrip/TabDragTracker.h"
#include "tabstrip/TabOptions.h"

class CFolderTabCtrl : public CWnd {
 public:
  static constexpr const char* kClassName = "TSY_FolderTab";
  static constexpr UINT kBackButtonId = 1;
  static constexpr UINT kForwardButtonId = 2;
  // The list square's accessible name.
  static constexpr const char* kListButtonName = "All tabs";
  // Posted to the strip by the list square's accessible Press: the list opens from the queue.
  static constexpr UINT kShowTabListMessage = WM_APP + 0x60;
  // Posted by a close box's accessible Press, with the tab's display index.
  static constexpr UINT kCloseBoxMessage = WM_APP + 0x61;
  // The list's item for display index i has id kFirstListItemId + i.
  static constexpr UINT kFirstListItemId = 1;
  // Steps a drag held at either end of the strip (the hover tip's timer is 1).
  static constexpr UINT_PTR kDragScrollTimerId = 3;
  // A drag held at an end scrolls one tab each this many ms, sooner the further out.
  static constexpr UINT kDragScrollPeriod = 150;
  static constexpr UINT kDragScrollFastest = 30;

  CFolderTabCtrl();
  ~CFolderTabCtrl() override;

  // Creates the strip as a child of parent, 16 pixels thick at 96 DPI whatever the rectangle says,
  // then applies the stored font option. FALSE when the class or the window fails.
  virtual BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id, DWORD stripStyle, BOOL vertical,
                      BOOL flip);

  // Takes another border (STRIP_BORDER) or side (flip) in place: the tabs, the current and
  // first visible tab and the colours stay; the scroll buttons are kept as they are. A
  // hidden strip turns its tabs only when it shows or they are read.
  void SetLook(DWORD stripStyle, BOOL flip);
  // Stores the option (0-3), rebuilds the four fonts and lays out.
  void SetTabFont(int option);
  // Tabs in the current default text colour take the new one; the caller then stores it.
  void ReplaceDefaultColor(COLORREF color);

  // Returns the new tab's display index; the current and first visible tabs stay the same
  // tabs (their indexes move on when the new one goes before them).
  // colorKey: what the tab's colour is remembered by when its text does not tell it apart.
  int InsertTab(const std::string& text, const std::string& colorKey = std::string());
  // Deletes the first tab with the text; returns where it was, -1 when none has it.
  int DeleteTab(const std::string& text);
  void DeleteTabAt(int index);
  // Every tab at once, with one layout and one event for the lot.
  void DeleteAllTabs();
  int SetCurTabByText(const std::string& text, BOOL force);
  int SetCurTab(int index, BOOL force);
  // The tab's text; empty when the index is out of range (see GetTabAt for presence).
  std::string GetTabText(int index) const;
  // Renames the tab; in alphabetic order it moves to its new place unless it still sorts
  // where it is. The current and first visible tabs follow their items. Returns its index.
  int SetTabText(int index, const std::string& text);
  // What tells the tab from others of the same text, drawn after it in grey. In alphabetic
  // order tabs of equal text follow their suffixes. FALSE when nothing changed.
  BOOL SetTabSuffix(int index, const std::string& suffix);
  // Sets the suffixes of many tabs (display indexes) and lays out once.
  void SetTabSuffixes(const std::vector<std::pair<int, std::string>>& suffixes);
  // The lock mark before the tab's text.
  void SetTabReadOnly(int index, BOOL readOnly);
  // The text with its suffix, as the accessible name and the tab list show it.
  std::string GetTabDisplayName(int index) const;
  // What the tab draws as its text: after any cut, with the suffix as shown.
  std::string GetTabDrawnText(int index) const;
  // The tab's box in client coordinates (scroll offset applied). FALSE when out of range.
  BOOL GetTabRect(RECT* rect, int index) const;
  void RedrawTab(int index, BOOL erase = TRUE);
  // What a tab put in or taken out at display index moves: the tabs from the one before it
  // (which its slanted side overlapped) to the strip's far end, with the edge along them.
  void RedrawFrom(int index);
  // Paints what is left to repaint of the strip and the whole of each shown arrow button now
  // (a strip just shown: its buttons are wholly to repaint).
  void PaintNow();
  void SetTabOrder(int mode);
  CFolderTabItem* GetTabAt(int index) const;
  // The item's display index; the tab count when absent.
  int IndexOfTab(const CFolderTabItem* item) const;
  void LayoutTabs();
  void UpdateScrollButtons();
  // The tab under a point in client coordinates, or -1.
  int TabFromPoint(int x, int y) const;
  void ScrollForward();
  void ScrollBack();
  // Whether the last tab still lies beyond the strip's far edge (what enables button 2).
  BOOL CanScrollForward() const;
  // Scrolls as little as shows the tab: back to it when it lies before the first visible
  // tab, forward until its far edge is on view (or it is the first visible tab).
  void ScrollIntoView(int index);
  // What a left click on the tab does: nothing on the current tab, else OnActivateTab and
  // OnTabActivated. The click itself comes here.
  void ClickTab(int index);
  // The tab's accessible default action: a click, except that in a hidden strip the
  // current tab is activated too (it is no more on view than the others there).
  void SwitchToTab(int index);
  // Moves the tab at display index from to display index to (a drag's drop); in the order of
  // opening the order of adding follows, so the place stays when the order changes and back.
  void MoveTab(int from, int to);
  // The tab's place in the order of opening, whatever the order shown; the count when absent.
  int GetOpeningPlace(const CFolderTabItem* item) const;
  CFolderTabItem* GetTabInOpeningOrder(int place) const;
  // Moves the tab at display index to place in the order of opening; shown in that order,
  // the tab moves on view too, else it shows there once the order of opening is back.
  void SetOpeningPlace(int index, int place);
  // Dragging a tab along the strip reorders it, in the order of opening only; in the other
  // orders the drag shows the "no" cursor and lands nowhere. Held at either end of the
  // strip (over the buttons, its last square or beyond its ends) it scrolls the strip.
  void EnableTabDrag(BOOL enable) { m_dragEnabled = enable; }
  BOOL CanDragTabs() const { return m_dragEnabled && m_tabOrder == TO_ORIGINAL; }
  BOOL IsDraggingTab() const { return m_drag.IsDragging() && !m_drag.IsRefused(); }
  // A drag past the threshold in an order that keeps its tabs where they are.
  BOOL IsRefusingDrag() const { return m_drag.IsDragging() && m_drag.IsRefused(); }
  // The time between two scroll steps of a drag held depth pixels into an end's scroll zone
  // (0 at its inner edge).
  static UINT DragScrollPeriod(int depth);
  // The gap a dragged tab would land in (display index it would go before), or -1.
  int GetDropGap() const { return m_drag.GetGap(); }
  // Close boxes on the tabs: the current tab and the tab under the pointer show theirs, and
  // a press and release on one is OnTabCloseBox (the tab is not activated). Every tab keeps
  // the room of its box, so that no tab moves when a box shows.
  void EnableCloseBox(BOOL enable);
  BOOL HasCloseBoxes() const { return m_closeBoxes; }
  // The tab's close box in client coordinates while it shows; FALSE otherwise.
  BOOL GetCloseBoxRect(int index, RECT* rect) const;
  // The tab whose shown close box lies under a point in client coordinates, or -1.
  int CloseBoxFromPoint(int x, int y) const;
  // The tab under the pointer, -1 when none.
  int GetHotTab() const;
  CloseBoxLook GetCloseBoxLook(int index) const;
  // What a click on the tab's close box does; nothing on a tab without one.
  void PressCloseBox(int index);
  // The same once the messages before it are done (closing may ask a question). FALSE
  // without such a box.
  BOOL PostCloseBox(int index);
  // The tabs whose close box shows, in display order (the current tab and the one under
  // the pointer).
  std::vector<int> ShownCloseBoxes() const;
  // Pinned tabs come first in every order, in the order they were pinned; the orders sort
  // only the tabs after them. A pinned tab draws a pin where the close box would be and
  // has no close box. Returns the tab's new display index (-1 when out of range).
  int SetTabPinned(int index, BOOL pinned);
  BOOL IsTabPinned(int index) const { return index >= 0 && index < GetPinnedCount(); }
  int GetPinnedCount() const { return static_cast<int>(m_pinned.size()); }
  // Draws the pin on a tab that is not pinned itself (a group holding a pinned window).
  void SetTabPinMark(int index, BOOL mark);
  BOOL HasTabPinMark(int index) const;
  // The name the strip's accessibility object carries, such as "Groups".
  virtual std::string GetAccessibleName() const;
  // The strip's accessibility side (its object exists after the first WM_GETOBJECT).
  const CFolderTabAccess& Accessible() const { return m_access; }

  int GetTabCount() const { return static_cast<int>(m_display.size()); }
  int GetCurTab() const { return m_curTab; }
  int GetFirstVisible() const { return m_firstVisible; }
  int GetTabOrder() const { return m_tabOrder; }
  int GetTabFontOption() const { return m_fontOption; }
  // Stores the option for the next Create without building fonts.
  void SetTabFontOption(int option) { m_fontOption = option; }
  BOOL IsVertical() const { return m_vertical; }
  BOOL IsFlipped() const { return m_flip; }
  DWORD GetStripStyle() const { return m_stripStyle; }
  // Room the buttons take at the start of the strip: 32 with buttons, 48 with the list square
  // too, else 0.
  int GetButtonExtent() const { return m_buttonExtent; }
  // What turns layout coordinates into client coordinates along the strip.
  int GetScrollOffset() const;
  // One of the four fonts (horizontal or vertical, normal or bold); null before Create.
  HFONT GetTabFontHandle(BOOL vertical, BOOL bold) const;
  // Whether the list square shows (the tabs overflow the room the arrows leave).
  BOOL HasListButton() const { return m_listShown; }
  // The list square in client coordinates; FALSE while it does not show.
  BOOL GetListButtonRect(RECT* rect) const;
  // Drawn pressed: the left button went down on it and the pointer is over it.
  BOOL IsListButtonPressed() const { return m_listPressed; }
  // The left button went down on the list square and is not up yet (no tips meanwhile).
  BOOL IsListButtonHeld() const { return m_listHeld; }
  // Opens the list of every tab under the list square; a choice is a click on that tab.
  virtual void ShowTabList();
  // Opens the list once the messages before it are done. FALSE without a list square.
  BOOL PostTabList();
  // Button id 1 (back) or 2 (forward); null for other ids or without buttons.
  CFolderButton* GetScrollButton(UINT id);

  // Derived strips add messages and pass the rest here.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  // The left button went down on a tab that is not current (or SwitchToTab named a tab of
  // a hidden strip). FALSE lets the strip make it current (SetCurTab(index, FALSE)); TRUE
  // means the derived strip took care of it.
  virtual BOOL OnActivateTab(int index);
  // Right after OnActivateTab for the same click, with the index current before it.
  virtual BOOL OnTabActivated(int prevIndex);
  // The right button went down on a tab; x, y in client coordinates.
  virtual BOOL OnTabMenu(int index, int x, int y);
  // Tabs may have gone, come or moved: after every layout and scroll.
  virtual void OnTabsMoved() {}
  // The middle button went down and up on the same tab.
  virtual void OnTabMiddleClick(int index);
  // The left button went down and up on the tab's close box. The strip may be gone after.
  virtual void OnTabCloseBox(int /*index*/) {}
  // A drag moved a tab to display index to (the order of opening took the move too).
  virtual void OnTabDropped(int /*to*/) {}

  LRESULT OnCreate(WPARAM wp, LPARAM lp);
  void CreateScrollButtons();
  void OnSize(int cx, int cy);
  void OnPaint();
  void OnLButtonDown(int x, int y);
  void OnRButtonDown(int x, int y);
  void OnMButtonUp(int x, int y);
  // One tab per notch (WHEEL_DELTA); turns away from the user scroll back, as does the
  // horizontal wheel to the left (horizontal strips only).
  void OnMouseWheel(int delta, BOOL horizontal);
  void OnMouseMove(WPARAM keys, int x, int y);
  void OnLButtonUp(int x, int y);
  void CancelDrag();
  void OnDragScrollTimer();
  // The close boxes' share of the mouse messages; TRUE when the message was theirs.
  BOOL OnCloseBoxDown(int x, int y);
  void OnCloseBoxMove(int x, int y);
  void OnCloseBoxUp(int x, int y);
  void OnStripMouseLeave();
  void EndCloseBoxPress();
  BOOL OnCommand(WPARAM wp, LPARAM lp);
  BOOL OnDrawItem(const DRAWITEMSTRUCT* dis);

  // Draws tabs, inner edge and list square into dc (client coordinates); WM_PAINT and
  // WM_PRINTCLIENT.
  void Paint(HDC dc);

 private:
  void ActivateTab(int index);
  void BuildFonts();
  void BuildVerticalFonts();
  // The tabs and vertical fonts take the strip's side.
  void TurnTabs();
  // What a hidden strip put off at a change of side, done before anything reads its tabs.
  void CatchUpSide() const;
  static bool TabLess(const CFolderTabItem* a, const CFolderTabItem* b);
  int AlphabeticPlace(const std::string& text) const;
  bool SortsAt(int index, const std::string& text) const;
  // Where tabs are measured: the font is selected into it for each measurement.
  HDC MeasuringDC();
  // The tab at a display index, placed where the strip keeps its start.
  CFolderTabItem* Placed(int index) const;
  // A tab's length along the strip, and where the last tab ends (0 without tabs); in layout
  // coordinates.
  int Extent(int index) const;
  int TabsEnd() const;
  // The first tab whose box ends beyond a layout position along the strip (the count if none).
  int FirstTabEndingAfter(int along) const;
  // The tab leaves the shown order, the tabs after it moving back by its length.
  void TakeOut(int index);
  // The item joins the shown order at index, measured if it needs to be; the tabs after it
  // move on by its length.
  void PutIn(int index, CFolderTabItem* item);
  // What one tab's change leaves to do: a strip whose length changed since the last layout
  // lays out whole (each tab may be cut differently), else the buttons and hooks follow.
  void FinishLayout();
  int ClientFarEdge() const;
  void PaintInnerEdge(HDC dc) const;
  int MaxTextWidth() const;
  // The longest text a tab may draw while the tabs do not all fit uncut.
  int CapTextWidth() const;
  void UpdateListButton();
  BOOL IsOverListButton(int x, int y) const;
  void StartListPress();
  void SetListPressed(BOOL pressed);
  void OnListButtonUp(int x, int y);
  // The press ends (released, cancelled or the square gone); the capture goes with it.
  void EndListPress();
  // The tabs and edge; clip is the area to paint in client coordinates, null for all.
  void PaintTabs(HDC dc, const RECT* clip);
  RECT ButtonSquare(int k) const;
  void PlaceButtons();
  void ResortAlphabetic();
  // The gap nearest to a point in client coordinates: before the first tab whose middle
  // lies beyond it along the strip.
  int DropGapAt(int x, int y) const;
  // The bar across the strip where a dragged tab would land, in layout coordinates.
  void PaintDropMark(HDC dc) const;
  BOOL DropMarkRect(RECT* rect) const;
  // Where the dragged tab would land now, from the last pointer; repaints when it moved.
  void UpdateDropGap();
  // -1 (back), 1 (on) or 0 as the drag's pointer lies in a scroll zone, with its depth.
  int DragScrollDirection(int* depth) const;
  // Starts, re-times or stops the drag's scroll timer for the last pointer.
  void UpdateDragScroll();
  // The end mark a tab gets from the strip's options.
  TabEndMark EndMarkFor(const CFolderTabItem& item) const;
  // The tab under the pointer and whether the pointer is on its box; repaints the boxes
  // that change.
  void SetHot(const CFolderTabItem* item, BOOL onBox);
  void RedrawCloseBox(const CFolderTabItem* item);
  // The tabs whose box shows, and the win events of the boxes that went (hidden, by their
  // place among the boxes before) and came (shown) since the boxes were before.
  std::vector<const CFolderTabItem*> ShownBoxItems() const;
  void NotifyBoxChanges(const std::vector<const CFolderTabItem*>& before) const;
  // The order of adding follows a move of an unpinned tab to display index to.
  void FollowInAddingOrder(const CFolderTabItem* item, int to);
  // Where an unpinned tab goes among the unpinned ones in the present order.
  int UnpinnedPlace(const CFolderTabItem* item) const;
  // The strip's pointers to an item that is going.
  void ForgetItem(const CFolderTabItem* item);

  std::vector<CFolderTabItem*> m_display;  // shown order
  // Where each shown tab starts along the strip (layout coordinates), and one entry more:
  // where a tab after the last would start. Tab i's length less the slant it shares with
  // the next is m_starts[i + 1] - m_starts[i].
  std::vector<int> m_starts{0};
  std::vector<std::unique_ptr<CFolderTabItem>> m_insertion;  // order of adding; owns the items
  std::vector<CFolderTabItem*> m_pinned;                     // order of pinning: m_display's start
  std::vector<const CFolderTabItem*> m_pinMarks;             // unpinned tabs drawing a pin
  int m_tabOrder = TO_ORIGINAL;
  int m_fontOption = TF_DEFAULT;
  CFolderButton m_backButton;
  CFolderButton m_forwardButton;
  BOOL m_listShown = FALSE;
  BOOL m_listHeld = FALSE;
  BOOL m_listPressed = FALSE;
  int m_textLimit = -1;  // the longest text the last layout allowed a tab
  int m_fullEnd = 0;     // where the last tab would end with no tab cut, less one slant
  // Expires with the strip: the tab list checks it after its modal menu.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  DWORD m_stripStyle = STRIP_SCROLLBUTTONS;
  BOOL m_vertical = FALSE;
  BOOL m_flip = FALSE;
  // The tabs still face the other side (set only while the strip is hidden).
  mutable bool m_turnPending = false;
  kit::unique_hfont m_fontHorz, m_fontHorzBold, m_fontVert, m_fontVertBold;
  kit::unique_hdc m_measureDC;
  unsigned m_fontStamp = 0;  // changes with every font rebuild; items re-measure then
  int m_buttonExtent = 0;
  int m_firstVisible = 0;
  int m_curTab = 0;
  int m_wheelRest = 0;   // wheel turn short of a notch, kept for the next message
  int m_middleTab = -1;  // tab the middle button went down on
  BOOL m_dragEnabled = FALSE;
  CTabDragTracker m_drag;
  UINT m_dragScrollPeriod = 0;  // 0 while the drag's scroll timer does not run
  BOOL m_closeBoxes = FALSE;
  const CFolderTabItem* m_hotItem = nullptr;  // under the pointer
  BOOL m_hotOnBox = FALSE;
  BOOL m_leaveTracked = FALSE;
  const CFolderTabItem* m_boxHeld = nullptr;  // the close box the left button went down on
  BOOL m_boxPressed = FALSE;                  // ... and the pointer is on it
  CStripInputRouter m_inputRouter;
  CFolderTabAccess m_access{*this};
};
