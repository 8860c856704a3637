/*
 * Shows a search field above a virtual list and hands the row picked to a callback. Open stores
 * the rows, builds the windows and then filters; each edit filters again into m_shown, whose
 * entries index m_rows, and the list asks for its texts through notifications. Clicks, Enter and,
 * in switcher mode, the release of Ctrl post one message that leads to ChooseSelected. At most one
 * popup is current, held in g_open, and the object deletes itself once its window is gone, so
 * nothing may touch its members after Close.
 */
#include "tabstrip/WindowListPopup.h"

#include <commctrl.h>

#include <algorithm>

#include "kit/Handles.h"
#include "kit/Module.h"
#include "tabstrip/LockMark.h"
#include "tabstrip/StripMetrics.h"
#include "tabstrip/WindowFilter.h"

namespace {

constexpr char kClass[] = "TSY_WindowList";
constexpr UINT kEditId = 1, kListId = 2;
constexpr int kVisibleRows = 20;
// Posted to choose: the list must not go inside a message of its own children.
constexpr UINT kChooseMessage = WM_APP + 0x61;
CWindowListPopup* g_open = nullptr;

void DestroyImageList(HIMAGELIST images) {
  ::ImageList_Destroy(images);
}
using unique_himagelist = kit::UniqueHandle<HIMAGELIST, DestroyImageList>;

// One picture, the strips' lock, that the read-only rows show before their names; the list
// view owns the list once it has it.
HIMAGELIST MakeLockImages() {
  // The picture is at least 12 scaled pixels high even when the lock is smaller.
  const int side = lockmark::Extent(), height = std::max(lockmark::Height(), stripmetrics::Scale(12));
  unique_himagelist images(::ImageList_Create(side, height, ILC_COLOR24 | ILC_MASK, 1, 0));
  kit::unique_hdc dc(::CreateCompatibleDC(nullptr));
  const kit::WindowDC screen(nullptr);
  kit::unique_hbitmap bitmap(::CreateCompatibleBitmap(screen.get(), side, height));
  if (!images || !dc || !bitmap) return nullptr;
  // The background colour that AddMasked turns transparent; the lock is drawn in the window text
  // colour over it.
  constexpr COLORREF kClear = RGB(255, 0, 255);
  {
    // The inner block ends the selection before AddMasked, which needs a bitmap that is not
    // selected into a DC.
    const kit::SelectObjectGuard keep(dc.get(), bitmap.get());
    kit::unique_hbrush clear(::CreateSolidBrush(kClear));
    const RECT all{0, 0, side, height};
    ::FillRect(dc.get(), &all, clear.get());
    lockmark::Draw(dc.get(), POINT{lockmark::Width() / 2, height / 2}, ::GetSysColor(COLOR_WINDOWTEXT));
  }
  if (::ImageList_AddMasked(images.get(), bitmap.get(), kClear) < 0) return nullptr;
  return images.release();
}

}  // namespace

CWindowListPopup* CWindowListPopup::Current() {
  return g_open;
}

int CWindowListPopup::Width() {
  return stripmetrics::Scale(480);
}

void CWindowListPopup::CloseAny() {
  if (g_open) g_open->Close();
}

BOOL CWindowListPopup::Open(HWND owner, POINT at, const std::string& title, std::vector<Row> rows,
                            int selected, Choose choose, bool switcher) {
  CloseAny();
  auto popup = std::unique_ptr<CWindowListPopup>(new CWindowListPopup());
  popup->m_switcher = switcher;
  // The rows must be in place before Make, which looks through them to decide on the lock picture
  // and the group column.
  popup->m_rows = std::move(rows);
  popup->m_choose = std::move(choose);
  if (!popup->Make(owner, at, title)) return FALSE;
  g_open = popup.release();  // deleted after its window goes
  g_open->Refilter();
  // Comes after Refilter, which selects the first row. The index counts shown rows, where closed
  // ones stand last, not places in the rows passed in.
  g_open->Select(selected);
  return TRUE;
}

BOOL CWindowListPopup::Make(HWND owner, POINT at, const std::string& title) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = kit::ResourceModule();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClass;
  if (!RegisterClassOnce(wc)) return FALSE;
  const int width = Width(), field = stripmetrics::Scale(22), row = stripmetrics::Scale(18);
  // At 96 DPI this is 22 + 18 * 20 + 8 = 390 pixels.
  const int height = field + row * kVisibleRows + stripmetrics::Scale(8);
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires; a popup wider than the work area starts at its left edge.
  const int left = std::clamp<int>(at.x, work.left, std::max<int>(work.left, work.right - width));
  const int top = std::clamp<int>(at.y, work.top, std::max<int>(work.top, work.bottom - height));
  if (!CreateEx(WS_EX_TOOLWINDOW, kClass, title.c_str(), WS_POPUP | WS_BORDER | WS_CLIPCHILDREN,
                RECT{left, top, left + width, top + height}, owner, 0))
    return FALSE;
  const RECT c = GetClientRect();
  HINSTANCE instance = kit::ResourceModule();
  m_edit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                             c.right, field, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)),
                             instance, nullptr);
  m_list = ::CreateWindowExA(0, WC_LISTVIEWA, "Windows",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                 LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER,
                             0, field, c.right, c.bottom - field, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), instance, nullptr);
  if (!m_edit || !m_list) return FALSE;
  const HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  ::SendMessageA(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageA(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageA(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  // Without a read-only row no image list is set.
  if (std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.readOnly; }))
    ::SendMessageA(m_list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(MakeLockImages()));
  const bool groups =
      std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return !r.group.empty(); });
  // The 4 pixels taken off keep the columns narrower than the list. A client width of 400 gives
  // 180, 136 and 80 with groups, or 220 and 176 without; the third width is then unused.
  const int widths[] = {c.right * (groups ? 45 : 55) / 100, c.right * (groups ? 35 : 45) / 100 - 4,
                        c.right * 20 / 100};
  for (int i = 0; i < (groups ? 3 : 2); ++i) {
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = widths[i];
    ::SendMessageA(m_list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  // From here on the field's keys pass through CSearchField::WindowProc first.
  m_field.HookWindow(m_edit);
  ShowWindow(SW_SHOW);
  ::SetForegroundWindow(m_hWnd);
  ::SetFocus(m_edit);
  return TRUE;
}

void CWindowListPopup::Refilter() {
  std::vector<windowfilter::Candidate> candidates;
  candidates.reserve(m_rows.size());
  for (const Row& r : m_rows) candidates.push_back({r.name, r.folder});
  char typed[256] = {};
  ::GetWindowTextA(m_edit, typed, sizeof(typed));
  // The text read is cut at 255 characters, the buffer less its terminating null.
  m_shown = windowfilter::Filter(candidates, typed);
  // Open windows come before closed files, and the filter's ranking holds within each part: an
  // open folder match precedes a closed name match.
  std::stable_partition(m_shown.begin(), m_shown.end(),
                        [this](int i) { return m_rows[i].closedPath.empty(); });
  ::SendMessageA(m_list, LVM_SETITEMCOUNT, m_shown.size(), 0);
  // The old selection may point at another row or past the end now, so each filtering starts again
  // at the top.
  Select(0);
  ::InvalidateRect(m_list, nullptr, TRUE);
}

// Searching from -1 covers the list from its first row; the result is -1 when nothing is selected.
int CWindowListPopup::GetSelected() const {
  return static_cast<int>(::SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CWindowListPopup::Select(int index) {
  if (m_shown.empty()) return;
  // Out-of-range indexes go to the nearest end, so a caller need not know how many rows passed the
  // filter.
  index = std::clamp(index, 0, static_cast<int>(m_shown.size()) - 1);
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(m_list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
  ::SendMessageA(m_list, LVM_ENSUREVISIBLE, index, FALSE);
}

void CWindowListPopup::Step(int step) {
  const int count = static_cast<int>(m_shown.size());
  if (count == 0) return;
  // Wraps round at both ends. Adding count makes the remainder non-negative: with 5 rows, a step
  // of -1 from row 0 gives (-1 + 5) % 5 = 4. No selection counts as row 0.
  Select(((std::max(GetSelected(), 0) + step) % count + count) % count);
}

void CWindowListPopup::ChooseSelected() {
  const int selected = GetSelected();
  // Enter with no match closes the popup without calling back.
  if (selected < 0 || selected >= static_cast<int>(m_shown.size())) {
    Close();
    return;
  }
  // Row and callback are copied because Close destroys the window and with it this object; the
  // lines after it may use only locals.
  const Row row = m_rows[m_shown[selected]];
  Choose choose = m_choose;
  Close();  // the list goes first, so that the IDE's activation lands on its frame
  if ((row.window || !row.closedPath.empty()) && choose) choose(row);
}

void CWindowListPopup::Close() {
  if (m_closing) return;
  // Set before the window goes: destroying it deactivates it, and WM_ACTIVATE must not post
  // another close then.
  m_closing = true;
  DestroyWindow();
}

void CWindowListPopup::PostNcDestroy() {
  // A popup opened later may already be the current one, so only its own entry is cleared.
  if (g_open == this) g_open = nullptr;
  delete this;
}

BOOL CWindowListPopup::OnNotify(NMHDR* header) {
  if (header->idFrom != kListId) return FALSE;
  if (header->code == LVN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    const int index = info->item.iItem;
    // A request for a row outside the filtered list is answered as handled with nothing filled in.
    if (index < 0 || index >= static_cast<int>(m_shown.size())) return TRUE;
    const Row& r = m_rows[m_shown[index]];
    const int column = info->item.iSubItem;
    // Only the first column can show the lock, picture 0 of the image list.
    if (info->item.mask & LVIF_IMAGE) info->item.iImage = column == 0 && r.readOnly ? 0 : I_IMAGENONE;
    if (!(info->item.mask & LVIF_TEXT)) return TRUE;
    // The columns are name, hint and group; the copy below cuts the text to the buffer the list
    // supplies.
    std::string text = column == 0 ? r.name : column == 1 ? r.hint : r.group;
    m_texts.assign(1, std::move(text));
    lstrcpynA(info->item.pszText, m_texts[0].c_str(), info->item.cchTextMax);
    return TRUE;
  }
  if (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RETURN) {
    const auto* act = reinterpret_cast<NMITEMACTIVATE*>(header);
    // NM_RETURN brings a plain NMHDR with no item, so iItem is read for clicks only. A click below
    // the last row has a negative item and chooses nothing.
    if (header->code != NM_RETURN && act->iItem < 0) return TRUE;
    if (header->code != NM_RETURN) Select(act->iItem);
    ::PostMessageA(m_hWnd, kChooseMessage, 0, 0);
    return TRUE;
  }
  return FALSE;
}

LRESULT CWindowListPopup::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // Each change of the search text filters the list anew.
      if (LOWORD(wp) == kEditId && HIWORD(wp) == EN_CHANGE) Refilter();
      return 0;
    case WM_NOTIFY:
      if (OnNotify(reinterpret_cast<NMHDR*>(lp))) return 0;
      break;
    case WM_ACTIVATE:
      // A click elsewhere closes the list with nothing chosen.
      if (LOWORD(wp) == WA_INACTIVE && !m_closing) ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case kChooseMessage:
      ChooseSelected();
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(msg, wp, lp);
}

// The search field keeps the typing; the moving keys go to the list, Enter and Escape end.
LRESULT CWindowListPopup::CSearchField::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // In switcher mode Tab and Shift+Tab step through the rows while Ctrl is held, and letting Ctrl
  // go chooses.
  if (m_owner.m_switcher) {
    if (msg == WM_KEYDOWN && wp == VK_TAB) {
      m_owner.Step(::GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
      return 0;
    }
    if (msg == WM_KEYUP && wp == VK_CONTROL) {
      ::PostMessageA(m_owner.m_hWnd, kChooseMessage, 0, 0);
      return 0;
    }
    // Handling the key press does not stop its translated character, which would otherwise reach
    // the edit control.
    if (msg == WM_CHAR && wp == '\t') return 0;
  }
  if (msg == WM_KEYDOWN) {
    switch (wp) {
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT:
      case VK_HOME:
      // The list moves its own selection by these keys while the focus stays in the field.
      case VK_END:
        ::SendMessageA(m_owner.m_list, WM_KEYDOWN, wp, lp);
        return 0;
      case VK_RETURN:
        ::PostMessageA(m_owner.m_hWnd, kChooseMessage, 0, 0);
        return 0;
      case VK_ESCAPE:
        ::PostMessageA(m_owner.m_hWnd, WM_CLOSE, 0, 0);
        return 0;
      default:
        break;
    }
  }
  if (msg == WM_CHAR && (wp == '\r' || wp == 27)) return 0;  // no beep
  // Asks a dialog-style message loop to leave Tab, Enter and Escape to this field, adding to what
  // the edit control wants.
  if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS | CSubclassWnd::WindowProc(msg, wp, lp);
  return CSubclassWnd::WindowProc(msg, wp, lp);
}
