#pragma once
// The hover-tip rules both kinds of strip share: when a tip is due, and where it goes, and
// the hover state that applies them.
#include <windows.h>

#include <string>

#include "tabstrip/PopupText.h"

class CFolderTabCtrl;
class CFolderTabItem;

namespace tabtips {

// Timer ticks of hovering before a tip shows: it shows on the tick after this many.
inline constexpr int kDelayTicks = 5;

// Ticks to count from when the hover tab changes from `from` to `to` (-1: no tab). Coming
// onto a tab from elsewhere waits the whole delay; moving straight between tabs (or off
// them) is due at the next tick.
inline int StartTicks(int from, int to) {
  return from == -1 && to >= 0 ? 0 : kDelayTicks;
}

// The left edge for a tip of the given width: pulled left to end at the screen's right
// edge, never left of 0. The same along the other axis for the top edge.
inline int ClampLeft(int left, int width, int screenWidth) {
  int excess = left + width - screenWidth;
  if (excess > 0) left -= excess;
  return left < 0 ? 0 : left;
}

// Where a tip goes from its tab: across the strip from the tab's box, so that it covers
// neither the strip nor the tabs beside that one. Below and Above suit a horizontal strip,
// Right and Left a vertical one (the side of the documents).
enum class TipSide { Below, Above, Right, Left };

// The tip's place for a tab box and the strip's box (screen coordinates): on the side asked
// for, or the opposite one where the screen has no room for it, and kept on the screen.
RECT TipPlace(const RECT& tab, const RECT& strip, SIZE size, TipSide side, SIZE screen);

}  // namespace tabtips

// A strip's hover tip: the tab under the mouse, the leave tracking, the ticks of the tip
// timer and the tip window. The strip forwards its mouse and timer messages and says
// what the tip reads and on which side of the tab it goes.
class CTabHoverTip {
 public:
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerPeriod = 300;

  // The strip owns this object; only its address is kept here.
  explicit CTabHoverTip(CFolderTabCtrl& strip) : m_strip(strip) {}

  // After the strip's window is made (the tip timer runs from the mouse's coming onto the
  // strip to its leaving; the tip window comes when the mouse first rests on a tab).
  void Start();
  // Before the strip's window goes: stops the timer and destroys the tip window.
  void Stop();
  // Forgets the hovered tab and the leave tracking, stops the timer and hides the tip.
  void Reset();
  void Hide();

  // WM_MOUSEMOVE at a point of the strip's client area.
  void OnMouseMove(int x, int y);
  void OnMouseLeave() { Reset(); }
  // The strip's tabs went, came or moved: a tip whose tab is not where it was goes.
  void OnTabsMoved();
  // WM_TIMER: counts a tick of hovering and calls show(tab) on the tick the tip is due.
  // Where the strip shows tips, the tip window is made on a tick of resting before that,
  // so that the tick that shows a strip's first tip does not make a top-level window too.
  template <typename Show>
  void OnTimer(UINT_PTR id, BOOL showsTips, Show&& show) {
    if (id != kTimerId || !m_bStarted) return;
    if (m_nHoverTab < 0 || !m_bMouseTracked) {
      Hide();
    } else if (m_nHoverTicks < tabtips::kDelayTicks) {
      if (showsTips) MakeTip();
      ++m_nHoverTicks;
    } else if (m_nHoverTicks == tabtips::kDelayTicks) {
      show(m_nHoverTab);
      ++m_nHoverTicks;
    }
  }

  // Shows text on that side of tab `index` (see tabtips::TipPlace). Nothing when the text is
  // empty, the tab is gone, or the tip window cannot be made or is stopped.
  void ShowAt(int index, const std::string& text, tabtips::TipSide side);

  // Null until the mouse first rested on a tab of a strip that shows tips.
  HWND GetTipWindow() const { return m_tip.GetSafeHwnd(); }
  int GetHoverTab() const { return m_nHoverTab; }

 private:
  BOOL MakeTip();
  void StartTimer();
  void StopTimer();

  CFolderTabCtrl& m_strip;
  CPopupText m_tip;
  int m_nHoverTab = -1;
  // The hovered tab's item and box when the mouse came onto it.
  const CFolderTabItem* m_pHoverItem = nullptr;
  RECT m_hoverRect{};
  int m_nHoverTicks = 0;
  UINT_PTR m_nTimer = 0;  // 0 while the timer does not run
  BOOL m_bStarted = FALSE;
  BOOL m_bMouseTracked = FALSE;
};
