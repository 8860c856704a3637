#include "filetabs/TabTips.h"

#include "kit/Handles.h"
#include "tabstrip/FolderTabCtrl.h"
#include "tabstrip/MiddleEllipsis.h"
#include "tabstrip/StripMetrics.h"

namespace tabtips {

RECT TipPlace(const RECT& tab, const RECT& strip, SIZE size, TipSide side, SIZE screen) {
  const bool across = side == TipSide::Below || side == TipSide::Above;
  // The side's room first; without it, the opposite side's.
  if (side == TipSide::Below && strip.bottom + size.cy > screen.cy)
    side = TipSide::Above;
  else if (side == TipSide::Above && strip.top - size.cy < 0)
    side = TipSide::Below;
  else if (side == TipSide::Right && strip.right + size.cx > screen.cx)
    side = TipSide::Left;
  else if (side == TipSide::Left && strip.left - size.cx < 0)
    side = TipSide::Right;
  int left = 0, top = 0;
  if (across) {
    left = ClampLeft(tab.left, size.cx, screen.cx);
    top = side == TipSide::Below ? strip.bottom : strip.top - size.cy;
  } else {
    top = ClampLeft(tab.top, size.cy, screen.cy);
    left = side == TipSide::Right ? strip.right : strip.left - size.cx;
  }
  return RECT{left, top, left + size.cx, top + size.cy};
}

}  // namespace tabtips

void CTabHoverTip::Start() {
  m_nHoverTab = -1;
  m_bMouseTracked = FALSE;
  m_tip.SetMargins(stripmetrics::Scale(2), stripmetrics::Scale(2));
  m_bStarted = m_strip.GetSafeHwnd() != nullptr;
}

// The timer ticks only while the mouse is on the strip: fifty strips ticking all the time
// put a timer message between most of the IDE's others.
void CTabHoverTip::StartTimer() {
  if (!m_nTimer && m_bStarted) m_nTimer = m_strip.SetTimer(kTimerId, kTimerPeriod);
}

void CTabHoverTip::StopTimer() {
  if (!m_nTimer) return;
  m_strip.KillTimer(m_nTimer);
  m_nTimer = 0;
}

// Made when the mouse first rests on a tab: most strips never show a tip, and a popup
// window is several times dearer to make than a child.
BOOL CTabHoverTip::MakeTip() {
  if (m_tip.GetSafeHwnd()) return TRUE;
  // Transparent to the mouse: a click where the tip is goes to what lies under it.
  if (!m_bStarted || !m_tip.Create(POINT{0, 0}, m_strip.GetSafeHwnd(), CPopupText::PTS_TRANSPARENT, 0))
    return FALSE;
  m_tip.Hide();
  return TRUE;
}

void CTabHoverTip::Stop() {
  StopTimer();
  m_bStarted = FALSE;
  m_tip.DestroyWindow();
}

void CTabHoverTip::Reset() {
  m_nHoverTab = -1;
  m_bMouseTracked = FALSE;
  StopTimer();
  Hide();
}

void CTabHoverTip::Hide() {
  if (m_tip.GetSafeHwnd()) m_tip.Hide();
}

void CTabHoverTip::OnMouseMove(int x, int y) {
  int index = m_strip.TabFromPoint(x, y);
  if (index != m_nHoverTab) {
    Hide();
    m_nHoverTicks = tabtips::StartTicks(m_nHoverTab, index);
    m_nHoverTab = index;
    m_pHoverItem = m_strip.GetTabAt(index);
    if (!m_strip.GetTabRect(&m_hoverRect, index)) m_hoverRect = RECT{};
  }
  if (!m_bMouseTracked) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_strip.GetSafeHwnd(), 0};
    ::TrackMouseEvent(&tme);
    m_bMouseTracked = TRUE;
    StartTimer();
  }
}

void CTabHoverTip::OnTabsMoved() {
  if (m_nHoverTab < 0) return;
  RECT now{};
  if (m_strip.GetTabAt(m_nHoverTab) == m_pHoverItem && m_strip.GetTabRect(&now, m_nHoverTab) &&
      ::EqualRect(&now, &m_hoverRect))
    return;
  Reset();
}

// The tip is sized and placed before it is shown, and shown in one move.
void CTabHoverTip::ShowAt(int index, const std::string& text, tabtips::TipSide side) {
  if (text.empty() || !MakeTip()) return;
  RECT r{};
  if (!m_strip.GetTabRect(&r, index)) return;
  m_strip.ClientToScreen(&r);
  std::string shown = text;
  SIZE size = m_tip.SizeFor(text);
  const int screen = ::GetSystemMetrics(SM_CXSCREEN);
  if (size.cx > screen) {
    // Wider than the screen: cut in the middle, as a long tab is, so both ends show.
    {
      kit::WindowDC dc(m_tip.GetSafeHwnd());
      kit::SelectObjectGuard font(dc.get(), reinterpret_cast<HFONT>(m_strip.SendMessage(WM_GETFONT, 0, 0)));
      const int frame = size.cx - middleellipsis::Width(dc.get(), text);
      shown = middleellipsis::Fit(dc.get(), text, screen - frame);
    }
    size = m_tip.SizeFor(shown);
  }
  const RECT strip = m_strip.GetWindowRect();
  m_tip.ShowTextIn(shown,
                   tabtips::TipPlace(r, strip, size, side, SIZE{screen, ::GetSystemMetrics(SM_CYSCREEN)}));
}
