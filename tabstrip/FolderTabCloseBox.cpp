// The close boxes of a strip's tabs: which show (the current tab's and the one under the
// pointer), how they look (hot under the pointer, pressed while the left button went down
// on them and is on them), and their click, a press and a release on the same box.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "tabstrip/FolderTabCtrl.h"

void CFolderTabCtrl::EnableCloseBox(BOOL enable) {
  if (!enable == !m_closeBoxes) return;
  std::vector<const CFolderTabItem*> boxes = ShownBoxItems();
  m_closeBoxes = enable;
  if (!enable) {
    EndCloseBoxPress();
    m_hotItem = nullptr;
    m_hotOnBox = FALSE;
  }
  for (CFolderTabItem* item : m_display) item->SetEndMark(EndMarkFor(*item));
  LayoutTabs();
  if (m_hWnd) Invalidate(TRUE);
  NotifyBoxChanges(boxes);
}

// A pin takes the close box's place, whether boxes show or not.
TabEndMark CFolderTabCtrl::EndMarkFor(const CFolderTabItem& item) const {
  if (item.IsPinned() || std::find(m_pinMarks.begin(), m_pinMarks.end(), &item) != m_pinMarks.end())
    return TabEndMark::Pin;
  return m_closeBoxes ? TabEndMark::CloseBox : TabEndMark::None;
}

BOOL CFolderTabCtrl::GetCloseBoxRect(int index, RECT* rect) const {
  if (GetCloseBoxLook(index) == CloseBoxLook::Hidden || !rect) return FALSE;
  if (!GetTabAt(index)->GetEndMarkRect(rect)) return FALSE;
  const int offset = GetScrollOffset();
  ::OffsetRect(rect, m_vertical ? 0 : offset, m_vertical ? offset : 0);
  return TRUE;
}

// The tab under the pointer shows its box, so the box of any tab under the point counts.
int CFolderTabCtrl::CloseBoxFromPoint(int x, int y) const {
  if (!m_closeBoxes) return -1;
  const int index = TabFromPoint(x, y);
  const CFolderTabItem* item = GetTabAt(index);
  RECT box{};
  if (!item || item->GetEndMark() != TabEndMark::CloseBox || !item->GetEndMarkRect(&box)) return -1;
  const int offset = GetScrollOffset();
  ::OffsetRect(&box, m_vertical ? 0 : offset, m_vertical ? offset : 0);
  return ::PtInRect(&box, POINT{x, y}) ? index : -1;
}

int CFolderTabCtrl::GetHotTab() const {
  const int index = m_hotItem ? IndexOfTab(m_hotItem) : -1;
  return index < GetTabCount() ? index : -1;
}

CloseBoxLook CFolderTabCtrl::GetCloseBoxLook(int index) const {
  const CFolderTabItem* item = GetTabAt(index);
  if (!m_closeBoxes || !item || item->GetEndMark() != TabEndMark::CloseBox) return CloseBoxLook::Hidden;
  if (item == m_boxHeld) return m_boxPressed ? CloseBoxLook::Pressed : CloseBoxLook::Hot;
  if (item == m_hotItem) return m_hotOnBox && !m_boxHeld ? CloseBoxLook::Hot : CloseBoxLook::Normal;
  return index == m_curTab ? CloseBoxLook::Normal : CloseBoxLook::Hidden;
}

// Any tab's box: a reader may name a tab the pointer is not on.
void CFolderTabCtrl::PressCloseBox(int index) {
  const CFolderTabItem* item = GetTabAt(index);
  if (m_closeBoxes && item && item->GetEndMark() == TabEndMark::CloseBox) OnTabCloseBox(index);
}

BOOL CFolderTabCtrl::PostCloseBox(int index) {
  const CFolderTabItem* item = GetTabAt(index);
  return m_hWnd && m_closeBoxes && item && item->GetEndMark() == TabEndMark::CloseBox &&
         ::PostMessageA(m_hWnd, kCloseBoxMessage, static_cast<WPARAM>(index), 0);
}

std::vector<int> CFolderTabCtrl::ShownCloseBoxes() const {
  std::vector<int> shown;
  const int hot = GetHotTab();
  for (int index : {std::min(hot, m_curTab), std::max(hot, m_curTab)})
    if (index >= 0 && GetCloseBoxLook(index) != CloseBoxLook::Hidden &&
        (shown.empty() || shown.back() != index))
      shown.push_back(index);
  return shown;
}

BOOL CFolderTabCtrl::OnCloseBoxDown(int x, int y) {
  const int index = CloseBoxFromPoint(x, y);
  if (index < 0 || !m_hWnd) return FALSE;
  m_boxHeld = GetTabAt(index);
  m_boxPressed = TRUE;
  SetHot(m_boxHeld, TRUE);
  RedrawCloseBox(m_boxHeld);
  ::SetCapture(m_hWnd);
  return TRUE;
}

void CFolderTabCtrl::OnCloseBoxMove(int x, int y) {
  if (!m_closeBoxes) return;
  if (m_boxHeld) {
    const BOOL on = CloseBoxFromPoint(x, y) == IndexOfTab(m_boxHeld);
    if (!on == !m_boxPressed) return;
    m_boxPressed = on;
    RedrawCloseBox(m_boxHeld);
    return;
  }
  if (m_drag.IsDragging() || m_listHeld) return;
  const CFolderTabItem* item = GetTabAt(TabFromPoint(x, y));
  SetHot(item, item && CloseBoxFromPoint(x, y) >= 0);
}

void CFolderTabCtrl::OnCloseBoxUp(int x, int y) {
  const CFolderTabItem* held = m_boxHeld;
  const BOOL click = held && CloseBoxFromPoint(x, y) == IndexOfTab(held);
  EndCloseBoxPress();
  if (click) OnTabCloseBox(IndexOfTab(held));
}

void CFolderTabCtrl::EndCloseBoxPress() {
  const CFolderTabItem* held = m_boxHeld;
  if (!held) return;
  m_boxHeld = nullptr;
  m_boxPressed = FALSE;
  RedrawCloseBox(held);
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CFolderTabCtrl::OnStripMouseLeave() {
  if (!m_boxHeld) SetHot(nullptr, FALSE);
}

void CFolderTabCtrl::SetHot(const CFolderTabItem* item, BOOL onBox) {
  if (!m_closeBoxes || (item == m_hotItem && !onBox == !m_hotOnBox)) return;
  const CFolderTabItem* old = m_hotItem;
  const std::vector<const CFolderTabItem*> boxes = ShownBoxItems();
  m_hotItem = item;
  m_hotOnBox = onBox;
  NotifyBoxChanges(boxes);
  RedrawCloseBox(old);
  if (item != old) RedrawCloseBox(item);
  // The box of a tab left behind hides when the pointer leaves the strip too.
  if (item && item != old && m_hWnd) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

std::vector<const CFolderTabItem*> CFolderTabCtrl::ShownBoxItems() const {
  std::vector<const CFolderTabItem*> items;
  if (!m_closeBoxes) return items;
  for (int index : ShownCloseBoxes()) items.push_back(GetTabAt(index));
  return items;
}

void CFolderTabCtrl::NotifyBoxChanges(const std::vector<const CFolderTabItem*>& before) const {
  const std::vector<const CFolderTabItem*> after = ShownBoxItems();
  if (after == before) return;
  auto has = [](const std::vector<const CFolderTabItem*>& in, const CFolderTabItem* item) {
    return std::find(in.begin(), in.end(), item) != in.end();
  };
  for (size_t k = 0; k < before.size(); ++k)
    if (!has(after, before[k])) m_access.NotifyCloseBox(EVENT_OBJECT_HIDE, static_cast<int>(k));
  for (size_t k = 0; k < after.size(); ++k)
    if (!has(before, after[k])) m_access.NotifyCloseBox(EVENT_OBJECT_SHOW, static_cast<int>(k));
}

// Only the box's square: the tab around it looks the same with or without it.
void CFolderTabCtrl::RedrawCloseBox(const CFolderTabItem* item) {
  RECT box{};
  const int index = item ? IndexOfTab(item) : -1;
  if (!m_hWnd || index < 0 || index >= GetTabCount() || !Placed(index)->GetEndMarkRect(&box)) return;
  const int offset = GetScrollOffset();
  ::OffsetRect(&box, m_vertical ? 0 : offset, m_vertical ? offset : 0);
  InvalidateRect(&box, TRUE);
}

void CFolderTabCtrl::ForgetItem(const CFolderTabItem* item) {
  if (item == m_hotItem) {
    m_hotItem = nullptr;
    m_hotOnBox = FALSE;
  }
  if (item == m_boxHeld) EndCloseBoxPress();
}
