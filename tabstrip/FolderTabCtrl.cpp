#include "tabstrip/FolderTabCtrl.h"

#include <mbstring.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "kit/Module.h"
#include "tabstrip/StripMetrics.h"

namespace {

struct FontChoice {
  const char* name;
  int horizontalHeight;
  int verticalHeight;
};

const FontChoice kFonts[] = {
    {"", 13, 11},
    {"Arial", 14, 12},
    {"Courier New", 14, 13},
    {"Times New Roman", 15, 12},
};

const FontChoice& FontFace(int option) {
  return kFonts[option >= 0 && option < 4 ? option : 0];
}

HFONT MakeFont(const FontChoice& face, int height, int weight, int escapement) {
  LOGFONTA lf{};
  lf.lfHeight = stripmetrics::Scale(height);
  lf.lfWeight = weight;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, face.name, LF_FACESIZE);
  return ::CreateFontIndirectA(&lf);
}

// Alphabetic order compares the multibyte texts without regard to case.
int CompareNoCase(const std::string& a, const std::string& b) {
  return _mbsicmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                  reinterpret_cast<const unsigned char*>(b.c_str()));
}

// A menu item shows '&' only doubled.
std::string MenuText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

void Line(HDC dc, LONG x1, LONG y1, LONG x2, LONG y2) {
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

}  // namespace

// Alphabetic order of tabs: by text, then among equal texts by the suffix that tells them apart.
bool CFolderTabCtrl::TabLess(const CFolderTabItem* a, const CFolderTabItem* b) {
  const int byText = CompareNoCase(a->GetText(), b->GetText());
  if (byText != 0) return byText < 0;
  return CompareNoCase(a->GetSuffix(), b->GetSuffix()) < 0;
}

CFolderTabCtrl::CFolderTabCtrl() {
  m_display.reserve(10);
  m_insertion.reserve(10);
}

CFolderTabCtrl::~CFolderTabCtrl() {
  // The window goes while the strip's state is still whole.
  if (m_hWnd) DestroyWindow();
}

BOOL CFolderTabCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id, DWORD stripStyle,
                            BOOL vertical, BOOL flip) {
  m_stripStyle = stripStyle;
  m_vertical = vertical;
  m_flip = flip;
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kClassName;
  if (!RegisterClassOnce(wc)) return FALSE;

  RECT r = rect;
  if (m_vertical)
    r.right = r.left + stripmetrics::Thickness();
  else
    r.bottom = r.top + stripmetrics::Thickness();
  // Clipping the scroll buttons out keeps a repaint of the tabs from repainting them too.
  if (!CreateEx(0, kClassName, nullptr, style | WS_CLIPCHILDREN, r, parent, id)) return FALSE;
  SetTabFont(m_fontOption);
  return TRUE;
}

LRESULT CFolderTabCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(wp, lp);
    case WM_SIZE:
      OnSize(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_RBUTTONDOWN:
      OnRButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MBUTTONDOWN:
      m_middleTab = TabFromPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MBUTTONUP:
      OnMButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wp), msg == WM_MOUSEHWHEEL);
      return 0;
    case WM_MOUSEMOVE:
      if (m_listHeld)
        SetListPressed(IsOverListButton(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
      else
        OnMouseMove(wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      OnCloseBoxMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MOUSELEAVE:
      OnStripMouseLeave();
      return CWnd::WindowProc(msg, wp, lp);
    case WM_LBUTTONUP:
      if (m_listHeld)
        OnListButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      else if (m_boxHeld)
        OnCloseBoxUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      else
        OnLButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != m_hWnd) {
        CancelDrag();
        EndListPress();
        EndCloseBoxPress();
      }
      m_inputRouter.OnStripMessage(m_hWnd, msg, wp, lp);
      return 0;
    case WM_SETCURSOR:
    case WM_WINDOWPOSCHANGED:
      m_inputRouter.OnStripMessage(m_hWnd, msg, wp, lp);
      return CWnd::WindowProc(msg, wp, lp);
    case WM_SHOWWINDOW:
      if (wp) CreateScrollButtons();
      return CWnd::WindowProc(msg, wp, lp);
    case WM_WINDOWPOSCHANGING:
      if (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_SHOWWINDOW) CreateScrollButtons();
      return CWnd::WindowProc(msg, wp, lp);
    case WM_TIMER:
      if (wp == kDragScrollTimerId) {
        OnDragScrollTimer();
        return 0;
      }
      return CWnd::WindowProc(msg, wp, lp);
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE && m_drag.IsArmed()) {
        CancelDrag();
        return 0;
      }
      return CWnd::WindowProc(msg, wp, lp);
    case WM_COMMAND:
      if (OnCommand(wp, lp)) return 0;
      return CWnd::WindowProc(msg, wp, lp);
    case kShowTabListMessage:
      ShowTabList();
      return 0;
    case kCloseBoxMessage:
      PressCloseBox(static_cast<int>(wp));
      return 0;
    case WM_DRAWITEM:
      if (OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
      return CWnd::WindowProc(msg, wp, lp);
    case WM_GETOBJECT:
    case WM_NCDESTROY:
      if (LRESULT result = 0; m_access.OnMessage(msg, wp, lp, &result)) return result;
      return CWnd::WindowProc(msg, wp, lp);
    default:
      return CWnd::WindowProc(msg, wp, lp);
  }
}

LRESULT CFolderTabCtrl::OnCreate(WPARAM wp, LPARAM lp) {
  if (CWnd::WindowProc(WM_CREATE, wp, lp) == -1) return -1;
  if (m_stripStyle & STRIP_SCROLLBUTTONS) {
    m_buttonExtent = 2 * stripmetrics::Thickness();
    if (reinterpret_cast<const CREATESTRUCTA*>(lp)->style & WS_VISIBLE) CreateScrollButtons();
  }
  return 0;
}

// A hidden strip makes its arrows when it is first shown: of fifty groups' strips most are
// never seen, and each window costs its creation and destruction (server round trips under
// Wine). They are made in their places and in the state of the tabs, so that neither the
// next layout nor the show changes them again.
void CFolderTabCtrl::CreateScrollButtons() {
  if (!(m_stripStyle & STRIP_SCROLLBUTTONS) || !m_hWnd || m_backButton.GetSafeHwnd()) return;
  const bool tabs = !m_display.empty();
  m_backButton.SetVertical(m_vertical);
  m_backButton.Create(ButtonSquare(0), m_hWnd, kBackButtonId, "", tabs && m_firstVisible > 0);
  m_forwardButton.SetVertical(m_vertical);
  m_forwardButton.Create(ButtonSquare(1), m_hWnd, kForwardButtonId, "", tabs && CanScrollForward());
}

void CFolderTabCtrl::OnSize(int, int) {
  // The longest tab follows the strip's length.
  if (MaxTextWidth() != m_textLimit)
    LayoutTabs();
  else
    UpdateScrollButtons();
  PlaceButtons();
}

// The k-th square from the start of the strip, in client coordinates.
RECT CFolderTabCtrl::ButtonSquare(int k) const {
  const RECT c = GetClientRect();
  const int side = m_vertical ? c.right : c.bottom;
  return m_vertical ? RECT{0, k * side, side, (k + 1) * side} : RECT{k * side, 0, (k + 1) * side, side};
}

void CFolderTabCtrl::PlaceButtons() {
  if (!m_backButton.GetSafeHwnd() || !m_forwardButton.GetSafeHwnd()) return;
  auto place = [this](CFolderButton& button, int k) {
    if (!button.GetSafeHwnd()) return;
    const RECT square = ButtonSquare(k);
    RECT now = button.GetWindowRect();
    ScreenToClient(&now);
    if (!::EqualRect(&now, &square)) button.MoveWindow(square, TRUE);
  };
  place(m_backButton, 0);
  place(m_forwardButton, 1);
}

BOOL CFolderTabCtrl::OnCommand(WPARAM wp, LPARAM) {
  if (HIWORD(wp) != BN_CLICKED) return FALSE;
  switch (LOWORD(wp)) {
    case kBackButtonId:
      ScrollBack();
      return TRUE;
    case kForwardButtonId:
      ScrollForward();
      return TRUE;
    default:
      return FALSE;
  }
}

// The buttons are owner-drawn: their drawing requests come here and go back to them.
BOOL CFolderTabCtrl::OnDrawItem(const DRAWITEMSTRUCT* dis) {
  if (!dis || dis->CtlType != ODT_BUTTON) return FALSE;
  CFolderButton* button = GetScrollButton(dis->CtlID);
  if (!button || button->GetSafeHwnd() != dis->hwndItem) return FALSE;
  button->DrawItem(*dis);
  return TRUE;
}

CFolderButton* CFolderTabCtrl::GetScrollButton(UINT id) {
  CFolderButton* button = id == kBackButtonId      ? &m_backButton
                          : id == kForwardButtonId ? &m_forwardButton
                                                   : nullptr;
  return button && button->GetSafeHwnd() ? button : nullptr;
}

void CFolderTabCtrl::BuildFonts() {
  const FontChoice& face = FontFace(m_fontOption);
  m_fontHorz.reset();
  m_fontHorzBold.reset();
  m_fontHorz.reset(MakeFont(face, face.horizontalHeight, FW_NORMAL, 0));
  m_fontHorzBold.reset(MakeFont(face, face.horizontalHeight, FW_BOLD, 0));
  BuildVerticalFonts();
  ++m_fontStamp;
}

// Tabs are measured in the horizontal bold font only, so turning these leaves every
// measure valid.
void CFolderTabCtrl::BuildVerticalFonts() {
  const FontChoice& face = FontFace(m_fontOption);
  const int vertical = m_flip ? 2700 : 900;
  m_fontVert.reset();
  m_fontVertBold.reset();
  m_fontVert.reset(MakeFont(face, face.verticalHeight, FW_NORMAL, vertical));
  m_fontVertBold.reset(MakeFont(face, face.verticalHeight, FW_BOLD, vertical));
}

void CFolderTabCtrl::TurnTabs() {
  m_turnPending = false;
  for (CFolderTabItem* item : m_display) item->SetFlip(m_flip);
  // The vertical fonts read the other way round on the other side.
  BuildVerticalFonts();
  LayoutTabs();
}

void CFolderTabCtrl::CatchUpSide() const {
  // Only the readers see the strip as const: the strip itself never is.
  if (m_turnPending) const_cast<CFolderTabCtrl*>(this)->TurnTabs();
}

HFONT CFolderTabCtrl::GetTabFontHandle(BOOL vertical, BOOL bold) const {
  CatchUpSide();
  if (vertical) return bold ? m_fontVertBold.get() : m_fontVert.get();
  return bold ? m_fontHorzBold.get() : m_fontHorz.get();
}

void CFolderTabCtrl::SetTabFont(int option) {
  m_fontOption = option;
  BuildFonts();
  LayoutTabs();
}

void CFolderTabCtrl::SetLook(DWORD stripStyle, BOOL flip) {
  m_stripStyle = (m_stripStyle & STRIP_SCROLLBUTTONS) | (stripStyle & ~STRIP_SCROLLBUTTONS);
  if (!flip != !m_flip) {
    m_flip = flip;
    // Fifty hidden strips of many tabs each would make every tab's shape again for nothing
    // until one of them shows.
    if (m_hWnd && !HasVisibleStyle())
      m_turnPending = true;
    else
      TurnTabs();
  }
  // A hidden strip is painted whole when it shows: fifty hidden ones told to repaint cost a
  // server round trip each.
  if (HasVisibleStyle()) Invalidate(TRUE);
}

void CFolderTabCtrl::ReplaceDefaultColor(COLORREF color) {
  const COLORREF old = GetDefaultTabTextColor();
  for (CFolderTabItem* item : m_display)
    if (item->GetTextColor() == old) item->SetTextColor(color);
  if (m_hWnd) Invalidate(TRUE);
}

// Every tab is measured in the horizontal bold font, so that a tab keeps its size when it
// becomes current. Only tabs whose text or font changed are measured again. The uncut
// lengths come first: they decide whether any tab is cut at all.
void CFolderTabCtrl::LayoutTabs() {
  const int cap = CapTextWidth();
  const bool measure =
      std::any_of(m_display.begin(), m_display.end(),
                  [this, cap](const CFolderTabItem* item) { return item->NeedsMeasure(m_fontStamp, cap); });
  // Only the starts are kept here: each tab takes its place when it is read.
  auto lay = [this](HDC dc) {
    const int slant = stripmetrics::Slant();
    m_fullEnd = 0;
    for (CFolderTabItem* item : m_display) m_fullEnd += item->FullExtent(dc, m_fontStamp) - slant;
    const int limit = MaxTextWidth();
    m_textLimit = limit;
    m_starts.resize(m_display.size() + 1);
    int position = 0;
    for (size_t i = 0; i < m_display.size(); ++i) {
      m_starts[i] = position;
      position += m_display[i]->Layout(dc, m_fontStamp, limit) - slant;
    }
    m_starts.back() = position;
  };
  if (measure) {
    kit::SelectObjectGuard font(MeasuringDC(), m_fontHorzBold.get());
    lay(MeasuringDC());
  } else {
    lay(nullptr);
  }
  UpdateScrollButtons();
  OnTabsMoved();
}

// A window's DC costs a server round trip under Wine at each GetDC; a memory DC measures
// the same in the same font without one.
HDC CFolderTabCtrl::MeasuringDC() {
  if (!m_measureDC) m_measureDC.reset(::CreateCompatibleDC(nullptr));
  return m_measureDC.get();
}

CFolderTabItem* CFolderTabCtrl::Placed(int index) const {
  CFolderTabItem* item = m_display[index];
  item->MoveTo(m_starts[index]);
  return item;
}

int CFolderTabCtrl::Extent(int index) const {
  return m_starts[index + 1] - m_starts[index] + stripmetrics::Slant();
}

int CFolderTabCtrl::TabsEnd() const {
  return m_display.empty() ? 0 : m_starts.back() + stripmetrics::Slant();
}

// The boxes' far ends grow along the strip as their starts do.
int CFolderTabCtrl::FirstTabEndingAfter(int along) const {
  const int slant = stripmetrics::Slant();
  const auto ends = m_starts.begin() + 1;
  return static_cast<int>(std::upper_bound(ends, ends + GetTabCount(), along - slant) - ends);
}

void CFolderTabCtrl::TakeOut(int index) {
  const int length = m_starts[index + 1] - m_starts[index];
  m_fullEnd -= m_display[index]->GetFullExtent() - stripmetrics::Slant();
  m_display.erase(m_display.begin() + index);
  m_starts.erase(m_starts.begin() + index);
  for (auto it = m_starts.begin() + index; it != m_starts.end(); ++it) *it -= length;
}

void CFolderTabCtrl::PutIn(int index, CFolderTabItem* item) {
  int extent;
  if (item->NeedsMeasure(m_fontStamp, m_textLimit)) {
    kit::SelectObjectGuard font(MeasuringDC(), m_fontHorzBold.get());
    extent = item->Layout(MeasuringDC(), m_fontStamp, m_textLimit);
  } else {
    extent = item->Layout(nullptr, m_fontStamp, m_textLimit);
  }
  const int length = extent - stripmetrics::Slant();
  m_fullEnd += item->GetFullExtent() - stripmetrics::Slant();
  m_display.insert(m_display.begin() + index, item);
  m_starts.insert(m_starts.begin() + index, m_starts[index]);
  for (auto it = m_starts.begin() + index + 1; it != m_starts.end(); ++it) *it += length;
}

void CFolderTabCtrl::FinishLayout() {
  if (MaxTextWidth() != m_textLimit) {
    LayoutTabs();
    return;
  }
  UpdateScrollButtons();
  OnTabsMoved();
}

// What a tab may draw between its margins: all it needs while every tab fits uncut in the
// room the arrows leave, else the cap.
int CFolderTabCtrl::MaxTextWidth() const {
  const int arrows = (m_stripStyle & STRIP_SCROLLBUTTONS) ? 2 * stripmetrics::Thickness() : 0;
  const bool allFit = m_display.empty() || m_fullEnd + stripmetrics::Slant() <= ClientFarEdge() - arrows;
  return allFit ? INT_MAX : CapTextWidth();
}

int CFolderTabCtrl::CapTextWidth() const {
  const RECT c = GetClientRect();
  return stripmetrics::MaxTabLength(m_vertical ? c.bottom : c.right) - 2 * stripmetrics::TextMargin();
}

int CFolderTabCtrl::GetScrollOffset() const {
  if (m_display.empty()) return m_buttonExtent;
  return m_buttonExtent - m_starts[m_firstVisible];
}

int CFolderTabCtrl::ClientFarEdge() const {
  const RECT c = GetClientRect();
  return m_vertical ? c.bottom : c.right;
}

void CFolderTabCtrl::UpdateScrollButtons() {
  if (!m_hWnd || !(m_stripStyle & STRIP_SCROLLBUTTONS)) return;
  UpdateListButton();
  if (!m_backButton.GetSafeHwnd() || !m_forwardButton.GetSafeHwnd()) return;
  BOOL back = FALSE, forward = FALSE;
  if (!m_display.empty()) {
    back = m_firstVisible > 0;
    forward = CanScrollForward();
  }
  // Only a change of state costs a repaint of the button.
  if (!m_backButton.IsWindowEnabled() != !back) m_backButton.EnableWindow(back);
  if (!m_forwardButton.IsWindowEnabled() != !forward) m_forwardButton.EnableWindow(forward);
}

// The list square shows while the tabs are longer than the room the scroll buttons leave;
// showing it takes one more square from the tabs.
void CFolderTabCtrl::UpdateListButton() {
  const int side = stripmetrics::Thickness();
  BOOL overflow = FALSE;
  if (!m_display.empty()) overflow = TabsEnd() > ClientFarEdge() - 2 * side;
  if (!overflow == !m_listShown) return;
  if (!overflow) EndListPress();
  m_listShown = overflow;
  m_buttonExtent = (overflow ? 3 : 2) * side;
  if (m_hWnd) Invalidate(TRUE);
  m_access.Notify(overflow ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, GetTabCount());
}

BOOL CFolderTabCtrl::GetListButtonRect(RECT* rect) const {
  if (!m_listShown || !rect) return FALSE;
  *rect = ButtonSquare(2);
  return TRUE;
}

BOOL CFolderTabCtrl::IsOverListButton(int x, int y) const {
  RECT square{};
  return GetListButtonRect(&square) && ::PtInRect(&square, POINT{x, y});
}

// As a push button: pressed while the left button is held over it, a click when it is
// released there.
void CFolderTabCtrl::StartListPress() {
  m_listHeld = TRUE;
  SetListPressed(TRUE);
  ::SetCapture(m_hWnd);
}

void CFolderTabCtrl::SetListPressed(BOOL pressed) {
  if (!pressed == !m_listPressed) return;
  m_listPressed = pressed;
  RECT square{};
  if (m_hWnd && GetListButtonRect(&square)) InvalidateRect(&square, FALSE);
}

void CFolderTabCtrl::OnListButtonUp(int x, int y) {
  const BOOL click = IsOverListButton(x, y);
  EndListPress();
  if (click) ShowTabList();
}

void CFolderTabCtrl::EndListPress() {
  if (!m_listHeld) return;
  m_listHeld = FALSE;
  SetListPressed(FALSE);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CFolderTabCtrl::ShowTabList() {
  RECT square{};
  if (m_display.empty() || !GetListButtonRect(&square)) return;
  kit::unique_hmenu menu(::CreatePopupMenu());
  if (!menu) return;
  for (int i = 0; i < GetTabCount(); ++i) {
    const UINT flags = MF_STRING | (i == m_curTab ? MF_CHECKED : MF_UNCHECKED);
    ::AppendMenuA(menu.get(), flags, kFirstListItemId + i, MenuText(GetTabDisplayName(i)).c_str());
  }
  ClientToScreen(&square);
  // The items are kept, not their indexes: the tabs may change while the menu is open.
  const std::vector<CFolderTabItem*> items = m_display;
  const std::weak_ptr<int> alive = m_alive;
  const UINT id = static_cast<UINT>(::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                     square.left, square.bottom, 0, m_hWnd, nullptr));
  if (alive.expired() || id < kFirstListItemId || id - kFirstListItemId >= items.size()) return;
  ClickTab(IndexOfTab(items[id - kFirstListItemId]));
}

BOOL CFolderTabCtrl::PostTabList() {
  return m_hWnd && m_listShown && ::PostMessageA(m_hWnd, kShowTabListMessage, 0, 0);
}

BOOL CFolderTabCtrl::CanScrollForward() const {
  if (m_display.empty()) return FALSE;
  const int last = GetTabCount() - 1;
  return TabsEnd() + GetScrollOffset() > ClientFarEdge() && m_firstVisible != last;
}

// The shown order is sorted by text here, after the pinned tabs: a binary search, one
// comparison a step.
int CFolderTabCtrl::AlphabeticPlace(const std::string& text) const {
  const auto place = std::lower_bound(
      m_display.begin() + GetPinnedCount(), m_display.end(), text,
      [](const CFolderTabItem* item, const std::string& t) { return CompareNoCase(item->GetText(), t) < 0; });
  return static_cast<int>(place - m_display.begin());
}

int CFolderTabCtrl::InsertTab(const std::string& text, const std::string& colorKey) {
  auto item = std::make_unique<CFolderTabItem>(text, GetDefaultTabTextColor(), m_vertical, m_flip, colorKey);
  item->SetEndMark(EndMarkFor(*item));
  const int index = m_tabOrder == TO_ALPHABETIC ? AlphabeticPlace(text) : GetTabCount();
  // A tab put in before the current (or first visible) one shifts it: the index follows
  // it, or the highlight would land on the new tab without any activation. A strip shown
  // from its start stays so.
  const bool hadTabs = !m_display.empty();
  PutIn(index, item.get());
  m_insertion.push_back(std::move(item));
  if (hadTabs && index <= m_curTab) ++m_curTab;
  if (m_firstVisible > 0 && index <= m_firstVisible) ++m_firstVisible;
  FinishLayout();
  m_access.Notify(EVENT_OBJECT_CREATE, index);
  return index;
}

int CFolderTabCtrl::DeleteTab(const std::string& text) {
  for (int i = 0; i < GetTabCount(); ++i) {
    if (m_display[i]->GetText() == text) {
      DeleteTabAt(i);
      return i;
    }
  }
  return -1;
}

void CFolderTabCtrl::DeleteTabAt(int index) {
  const int count = GetTabCount();
  if (index < 0 || index >= count) return;
  // Deleting before an index shifts it down; deleting at it lets the next tab take its
  // place, unless it was the last tab.
  auto adjust = [index, count](int& kept) {
    if (index <= kept && kept >= 1 && !(index == kept && index < count - 1)) --kept;
  };
  const bool wasCurrent = index == m_curTab;
  const std::vector<const CFolderTabItem*> boxes = ShownBoxItems();
  adjust(m_firstVisible);
  adjust(m_curTab);
  CFolderTabItem* item = m_display[index];
  ForgetItem(item);
  if (IsTabPinned(index)) m_pinned.erase(m_pinned.begin() + index);
  std::erase(m_pinMarks, item);
  TakeOut(index);
  auto owned = std::find_if(m_insertion.begin(), m_insertion.end(),
                            [item](const std::unique_ptr<CFolderTabItem>& p) { return p.get() == item; });
  if (owned != m_insertion.end()) m_insertion.erase(owned);
  FinishLayout();
  m_access.Notify(EVENT_OBJECT_DESTROY, index);
  if (wasCurrent && GetTabCount() > 0) m_access.Notify(EVENT_OBJECT_SELECTION, m_curTab);
  NotifyBoxChanges(boxes);
}

void CFolderTabCtrl::DeleteAllTabs() {
  if (m_display.empty()) return;
  CancelDrag();
  for (const CFolderTabItem* item : m_display) ForgetItem(item);
  m_display.clear();
  m_starts.assign(1, 0);
  m_pinned.clear();
  m_pinMarks.clear();
  m_insertion.clear();
  m_curTab = 0;
  m_firstVisible = 0;
  m_middleTab = -1;
  FinishLayout();
  if (m_hWnd) Invalidate(TRUE);
  m_access.Notify(EVENT_OBJECT_REORDER, -1);
}

int CFolderTabCtrl::SetCurTabByText(const std::string& text, BOOL force) {
  for (int i = 0; i < GetTabCount(); ++i)
    if (m_display[i]->GetText() == text) return SetCurTab(i, force);
  return -1;
}

int CFolderTabCtrl::SetCurTab(int index, BOOL force) {
  const int count = GetTabCount();
  if (index < 0 || index >= count) return -1;
  if (index == m_curTab && !force) return index;
  const std::vector<const CFolderTabItem*> boxes = ShownBoxItems();
  const CFolderTabItem* wasCurrent = GetTabAt(m_curTab);
  const CFolderTabItem* becomes = m_display[index];
  // A pinned tab keeps its place in MRU order too.
  if (m_tabOrder == TO_MRU_RIGHTMOST && !IsTabPinned(index)) {
    const bool moves = index != count - 1;
    if (moves) {
      CFolderTabItem* item = m_display[index];
      TakeOut(index);
      PutIn(count - 1, item);
    }
    index = count - 1;
    FinishLayout();
    if (moves) {
      // Every tab after the one that went to the end has moved.
      if (m_hWnd) Invalidate(TRUE);
      m_access.Notify(EVENT_OBJECT_REORDER, -1);
    }
  }
  ScrollIntoView(index);
  // The current tab made current again looks the same where it is (a move to the end
  // repainted the strip already).
  if (becomes == wasCurrent) {
    m_curTab = index;
    return m_curTab;
  }
  if (m_curTab < count) RedrawTab(m_curTab, TRUE);
  m_curTab = index;
  RedrawTab(m_curTab, TRUE);
  m_access.Notify(EVENT_OBJECT_SELECTION, m_curTab);
  NotifyBoxChanges(boxes);
  return m_curTab;
}

std::string CFolderTabCtrl::GetTabText(int index) const {
  const CFolderTabItem* item = GetTabAt(index);
  return item ? item->GetText() : std::string();
}

int CFolderTabCtrl::SetTabText(int index, const std::string& text) {
  CFolderTabItem* item = GetTabAt(index);
  if (!item) return -1;
  // The same text changes no tab: nothing to sort or lay out (activations and caption
  // changes pass through here for every window).
  if (item->GetText() == text) return index;
  const int oldIndex = index;
  const bool moves = m_tabOrder == TO_ALPHABETIC && !SortsAt(index, text);
  // The current and first visible tabs keep naming the same items across the move; a
  // first visible tab that moves itself leaves the view where it was.
  CFolderTabItem* current = GetTabAt(m_curTab);
  CFolderTabItem* first = GetTabAt(m_firstVisible);
  TakeOut(index);
  item->SetText(text);
  if (moves) index = AlphabeticPlace(text);
  PutIn(index, item);
  if (moves) {
    if (current) m_curTab = IndexOfTab(current);
    if (first && first != item) m_firstVisible = IndexOfTab(first);
  }
  FinishLayout();
  if (index != oldIndex) {
    m_access.Notify(EVENT_OBJECT_REORDER, -1);
    if (index == m_curTab) ScrollIntoView(index);
  }
  m_access.Notify(EVENT_OBJECT_NAMECHANGE, index);
  return index;
}

BOOL CFolderTabCtrl::SetTabSuffix(int index, const std::string& suffix) {
  CFolderTabItem* item = GetTabAt(index);
  if (!item || item->GetSuffix() == suffix) return FALSE;
  SetTabSuffixes({{index, suffix}});
  return TRUE;
}

void CFolderTabCtrl::SetTabSuffixes(const std::vector<std::pair<int, std::string>>& suffixes) {
  std::vector<CFolderTabItem*> changed;
  for (const auto& [index, suffix] : suffixes) {
    CFolderTabItem* item = GetTabAt(index);
    if (!item || item->GetSuffix() == suffix) continue;
    item->SetSuffix(suffix);
    changed.push_back(item);
  }
  if (changed.empty()) return;
  if (m_tabOrder == TO_ALPHABETIC) ResortAlphabetic();
  LayoutTabs();
  if (m_hWnd) Invalidate(TRUE);
  for (CFolderTabItem* item : changed) m_access.Notify(EVENT_OBJECT_NAMECHANGE, IndexOfTab(item));
}

void CFolderTabCtrl::ResortAlphabetic() {
  CFolderTabItem* current = GetTabAt(m_curTab);
  const std::vector<CFolderTabItem*> before = m_display;
  std::stable_sort(m_display.begin() + GetPinnedCount(), m_display.end(), TabLess);
  if (current) m_curTab = IndexOfTab(current);
  if (m_display != before) m_access.Notify(EVENT_OBJECT_REORDER, -1);
}

void CFolderTabCtrl::SetTabReadOnly(int index, BOOL readOnly) {
  CFolderTabItem* item = GetTabAt(index);
  if (!item || !item->IsReadOnly() == !readOnly) return;
  item->SetReadOnly(readOnly);
  TakeOut(index);
  PutIn(index, item);
  FinishLayout();
  if (m_hWnd) Invalidate(TRUE);
}

std::string CFolderTabCtrl::GetTabDisplayName(int index) const {
  const CFolderTabItem* item = GetTabAt(index);
  return item ? item->GetDisplayName() : std::string();
}

std::string CFolderTabCtrl::GetTabDrawnText(int index) const {
  const CFolderTabItem* item = GetTabAt(index);
  return item ? item->GetDrawnText() : std::string();
}

// A tab whose new text still sorts between its neighbours stays where it is, so that
// tabs of equal texts keep their order.
bool CFolderTabCtrl::SortsAt(int index, const std::string& text) const {
  if (IsTabPinned(index)) return true;
  if (index > GetPinnedCount() && CompareNoCase(m_display[index - 1]->GetText(), text) > 0) return false;
  return index + 1 >= GetTabCount() || CompareNoCase(text, m_display[index + 1]->GetText()) <= 0;
}

BOOL CFolderTabCtrl::GetTabRect(RECT* rect, int index) const {
  const CFolderTabItem* item = GetTabAt(index);
  if (!item || !rect) return FALSE;
  *rect = item->GetRect();
  const int offset = GetScrollOffset();
  if (m_vertical)
    ::OffsetRect(rect, 0, offset);
  else
    ::OffsetRect(rect, offset, 0);
  return TRUE;
}

void CFolderTabCtrl::RedrawTab(int index, BOOL erase) {
  RECT r;
  if (m_hWnd && GetTabRect(&r, index)) InvalidateRect(&r, erase);
}

void CFolderTabCtrl::RedrawFrom(int index) {
  if (!m_hWnd) return;
  RECT area = GetClientRect();
  RECT before{};
  if (index > 0 && GetTabRect(&before, index - 1)) {
    if (m_vertical)
      area.top = std::max(area.top, before.top);
    else
      area.left = std::max(area.left, before.left);
  }
  InvalidateRect(&area, TRUE);
}

// The buttons are drawn through one DC of the strip that does not clip them out and then
// marked painted: a button's own paint costs a paint message, a DC of its own and a caret
// hide and show, each a round trip to the server under Wine. Without that DC they paint
// themselves.
void CFolderTabCtrl::PaintNow() {
  if (!m_hWnd) return;
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
  const kit::WindowDC dc(m_hWnd, DCX_CACHE | DCX_CLIPSIBLINGS);
  for (CFolderButton* button : {&m_backButton, &m_forwardButton}) {
    const HWND b = button->GetSafeHwnd();
    if (!button->HasVisibleStyle()) continue;
    if (dc) {
      RECT r = button->GetWindowRect();
      ScreenToClient(&r);
      const kit::SavedDC saved(dc.get());
      ::IntersectClipRect(dc.get(), r.left, r.top, r.right, r.bottom);
      button->DrawAt(dc.get(), r);
    }
    ::RedrawWindow(b, nullptr, nullptr, dc ? RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE : RDW_UPDATENOW);
  }
}

void CFolderTabCtrl::SetTabOrder(int mode) {
  const int old = m_tabOrder;
  m_tabOrder = mode;
  if (mode == old) return;
  if (mode == TO_MRU_RIGHTMOST) {
    SetCurTab(m_curTab, TRUE);
    return;
  }
  CFolderTabItem* current = GetTabAt(m_curTab);
  m_display = m_pinned;
  for (const auto& item : m_insertion)
    if (!item->IsPinned()) m_display.push_back(item.get());
  if (mode == TO_ALPHABETIC) {
    // Inserting each in order of adding before the first text not less than it is a
    // stable sort of the reversed order: among equal texts the newest comes first.
    const auto unpinned = m_display.begin() + GetPinnedCount();
    std::reverse(unpinned, m_display.end());
    std::stable_sort(unpinned, m_display.end(), TabLess);
  }
  m_curTab = current ? IndexOfTab(current) : 0;
  LayoutTabs();
  if (GetTabCount() > 1) m_access.Notify(EVENT_OBJECT_REORDER, -1);
  SetCurTab(m_curTab, TRUE);
}

CFolderTabItem* CFolderTabCtrl::GetTabAt(int index) const {
  CatchUpSide();
  if (index < 0 || index >= GetTabCount()) return nullptr;
  return Placed(index);
}

int CFolderTabCtrl::IndexOfTab(const CFolderTabItem* item) const {
  return static_cast<int>(std::find(m_display.begin(), m_display.end(), item) - m_display.begin());
}

int CFolderTabCtrl::TabFromPoint(int x, int y) const {
  if (m_display.empty()) return -1;
  RECT area = GetClientRect();
  if (m_vertical)
    area.top += m_buttonExtent;
  else
    area.left += m_buttonExtent;
  if (!::PtInRect(&area, POINT{x, y})) return -1;
  const int offset = GetScrollOffset();
  if (m_vertical)
    y -= offset;
  else
    x -= offset;
  if (const CFolderTabItem* current = GetTabAt(m_curTab); current && current->HitTest(x, y)) return m_curTab;
  // The boxes that hold the point along the strip are one or two neighbours; the later one
  // lies over the earlier.
  const int along = m_vertical ? y : x;
  const int first = FirstTabEndingAfter(along);
  const auto starts = m_starts.begin();
  const int last = static_cast<int>(std::upper_bound(starts, starts + GetTabCount(), along) - starts) - 1;
  for (int i = last; i >= first; --i)
    if (Placed(i)->HitTest(x, y)) return i;
  return -1;
}

// Where stepping back, then forward, one tab at a time would stop; the strip is redrawn
// once instead of at every step, which across hundreds of tabs was most of a selection.
void CFolderTabCtrl::ScrollIntoView(int index) {
  const int room = ClientFarEdge() - m_buttonExtent;
  const int targetEnd = m_starts[index] + Extent(index);
  // The first start from which the tab's far edge is on view; the starts grow along the strip.
  const auto starts = m_starts.begin();
  const int first = static_cast<int>(
      std::partition_point(starts + std::min(m_firstVisible, index), starts + index,
                           [targetEnd, room](int start) { return targetEnd - start > room; }) -
      starts);
  if (first == m_firstVisible) return;
  m_firstVisible = first;
  if (m_hWnd) Invalidate(TRUE);
  UpdateScrollButtons();
  OnTabsMoved();
}

void CFolderTabCtrl::ScrollForward() {
  if (m_firstVisible >= GetTabCount() - 1) return;
  ++m_firstVisible;
  if (m_hWnd) Invalidate(TRUE);
  UpdateScrollButtons();
  OnTabsMoved();
}

void CFolderTabCtrl::ScrollBack() {
  if (m_firstVisible <= 0) return;
  --m_firstVisible;
  if (m_hWnd) Invalidate(TRUE);
  UpdateScrollButtons();
  OnTabsMoved();
}

// A press activates its tab at once, as before dragging existed; where dragging is on, the
// same press may then carry the tab to another place.
void CFolderTabCtrl::OnLButtonDown(int x, int y) {
  if (IsOverListButton(x, y)) {
    StartListPress();
    return;
  }
  if (OnCloseBoxDown(x, y)) return;
  const int index = TabFromPoint(x, y);
  const CFolderTabItem* item = GetTabAt(index);
  ClickTab(index);
  if (!item || !m_dragEnabled || !m_hWnd || IndexOfTab(item) >= GetTabCount()) return;
  m_drag.Arm(item, POINT{x, y}, !CanDragTabs());
  ::SetCapture(m_hWnd);
  m_inputRouter.OnCaptureTaken();
}

void CFolderTabCtrl::OnMButtonUp(int x, int y) {
  const int pressed = std::exchange(m_middleTab, -1);
  const int index = TabFromPoint(x, y);
  if (index >= 0 && index == pressed) OnTabMiddleClick(index);
}

void CFolderTabCtrl::OnMouseWheel(int delta, BOOL horizontal) {
  if (horizontal) {
    if (m_vertical) return;
    delta = -delta;  // tilting right moves on, as turning towards the user does
  }
  m_wheelRest += delta;
  for (; m_wheelRest >= WHEEL_DELTA; m_wheelRest -= WHEEL_DELTA) ScrollBack();
  for (; m_wheelRest <= -WHEEL_DELTA; m_wheelRest += WHEEL_DELTA)
    if (CanScrollForward()) ScrollForward();
}

void CFolderTabCtrl::ClickTab(int index) {
  if (index < 0 || index >= GetTabCount() || index == m_curTab) return;
  ActivateTab(index);
}

void CFolderTabCtrl::SwitchToTab(int index) {
  if (index < 0 || index >= GetTabCount() || (index == m_curTab && IsWindowVisible())) return;
  ActivateTab(index);
}

void CFolderTabCtrl::ActivateTab(int index) {
  const int prev = m_curTab;
  if (!OnActivateTab(index)) SetCurTab(index, FALSE);
  OnTabActivated(prev);
}

void CFolderTabCtrl::OnRButtonDown(int x, int y) {
  const int index = TabFromPoint(x, y);
  if (index >= 0) OnTabMenu(index, x, y);
}

std::string CFolderTabCtrl::GetAccessibleName() const {
  return "Tabs";
}

BOOL CFolderTabCtrl::OnActivateTab(int) {
  return FALSE;
}
BOOL CFolderTabCtrl::OnTabActivated(int) {
  return FALSE;
}
BOOL CFolderTabCtrl::OnTabMenu(int, int, int) {
  return FALSE;
}
void CFolderTabCtrl::OnTabMiddleClick(int) {}

void CFolderTabCtrl::OnPaint() {
  kit::PaintDC dc(m_hWnd);
  Paint(dc.get());
}

void CFolderTabCtrl::Paint(HDC dc) {
  RECT clip{};
  const int area = ::GetClipBox(dc, &clip);
  // A paint may come with nothing left to draw (a strip that moved was sent one whose area
  // was empty): every tab would be clipped away, hundreds of them in a long strip.
  if (area == NULLREGION) return;
  const RECT* bounds = area != ERROR && clip.right > clip.left ? &clip : nullptr;
  PaintTabs(dc, bounds);
  // Over the tabs scrolled out of view beneath it, as the arrow windows lie over theirs.
  if (RECT list{}; GetListButtonRect(&list))
    DrawButtonFace(dc, list, ButtonGlyph::List, m_vertical, m_listPressed, FALSE);
}

void CFolderTabCtrl::PaintTabs(HDC dc, const RECT* clip) {
  const int offset = GetScrollOffset();
  POINT oldOrigin{};
  ::OffsetViewportOrgEx(dc, m_vertical ? 0 : offset, m_vertical ? offset : 0, &oldOrigin);
  // Tabs wholly outside the area to paint are skipped: the pixels are the same and a
  // strip of hundreds of tabs paints only the few it shows. The area may be two tabs far
  // apart (the current tab moving along the group strip): a tab inside their bounding box
  // is drawn only when it meets the area itself.
  RECT layoutClip{};
  int from = 0, to = GetTabCount();
  if (clip) {
    layoutClip = *clip;
    ::OffsetRect(&layoutClip, m_vertical ? 0 : -offset, m_vertical ? -offset : 0);
    // Only the tabs along the area are looked at.
    from = FirstTabEndingAfter(m_vertical ? layoutClip.top : layoutClip.left);
    const auto starts = m_starts.begin();
    to = static_cast<int>(
        std::lower_bound(starts + from, starts + to, m_vertical ? layoutClip.bottom : layoutClip.right) -
        starts);
  }
  auto shows = [&](const CFolderTabItem* item) {
    RECT ignored;
    return !clip ||
           (::IntersectRect(&ignored, &item->GetRect(), &layoutClip) && ::RectVisible(dc, &item->GetRect()));
  };
  HFONT normal = GetTabFontHandle(m_vertical, FALSE);
  for (int i = from; i < to; ++i)
    if (i != m_curTab && shows(Placed(i))) m_display[i]->Draw(dc, normal, FALSE, GetCloseBoxLook(i));
  if (const CFolderTabItem* current = GetTabAt(m_curTab))
    current->Draw(dc, GetTabFontHandle(m_vertical, TRUE), TRUE, GetCloseBoxLook(m_curTab));
  PaintInnerEdge(dc);
  PaintDropMark(dc);
  ::SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
}

// The edge facing the documents, broken over the current tab so that it looks joined to
// them; with STRIP_BORDER the other three edges too. In layout coordinates.
void CFolderTabCtrl::PaintInnerEdge(HDC dc) const {
  const RECT client = GetClientRect();
  const int offset = GetScrollOffset();
  RECT c = m_vertical ? RECT{0, 0, client.right, client.bottom - offset}
                      : RECT{0, 0, client.right - offset, client.bottom};
  RECT s;
  if (const CFolderTabItem* current = GetTabAt(m_curTab))
    s = current->GetRect();
  else  // no tabs: an empty gap at the start, so the line runs unbroken
    s = m_vertical ? RECT{c.left, c.top, c.right, c.top} : RECT{c.left, c.top, c.left, c.bottom};
  if (m_flip) {
    // Mirror both across the thickness: the inner edge is then the bottom row or left column.
    for (RECT* r : {&c, &s}) {
      if (m_vertical)
        *r = RECT{r->right - 1, r->top, r->left + 1, r->bottom};
      else
        *r = RECT{r->left, r->bottom - 1, r->right, r->top + 1};
    }
  }
  const BOOL border = (m_stripStyle & STRIP_BORDER) != 0;
  const kit::SelectObjectGuard pen(dc, ::GetStockObject(BLACK_PEN));
  if (m_vertical) {
    Line(dc, s.right - 1, s.bottom, c.right - 1, c.bottom);
    if (border) {
      ::MoveToEx(dc, c.right - 1, c.bottom - 1, nullptr);
      ::LineTo(dc, c.left, c.bottom - 1);
      ::LineTo(dc, c.left, c.top);
      ::LineTo(dc, c.right - 1, c.top);
      ::LineTo(dc, s.right - 1, s.top);
    } else {
      Line(dc, c.right - 1, c.top, s.right - 1, s.top);
    }
  } else {
    Line(dc, s.right, s.top, c.right, c.top);
    if (border) {
      ::MoveToEx(dc, c.right - 1, c.top, nullptr);
      ::LineTo(dc, c.right - 1, c.bottom - 1);
      ::LineTo(dc, c.left, c.bottom - 1);
      ::LineTo(dc, c.left, c.top);
      ::LineTo(dc, s.left, s.top);
    } else {
      Line(dc, c.left, c.top, s.left, s.top);
    }
  }
}
