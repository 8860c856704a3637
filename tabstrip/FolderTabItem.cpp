#include "tabstrip/FolderTabItem.h"

#include <map>

#include "tabstrip/TabOptions.h"

namespace {

// The marker the IDE appends to the caption of a modified document.
const char kModifiedMark[] = " *";

std::map<std::string, COLORREF>& ColorMemory() {
  static std::map<std::string, COLORREF> memory;
  return memory;
}

COLORREF g_defaultTextColor = RGB(0, 0, 0);

void SolidLine(HDC dc, POINT from, POINT to) {
  ::MoveToEx(dc, from.x, from.y, nullptr);
  ::LineTo(dc, to.x, to.y);
}

}  // namespace

COLORREF GetDefaultTabTextColor() {
  return g_defaultTextColor;
}
void SetDefaultTabTextColor(COLORREF color) {
  g_defaultTextColor = color;
}

BOOL LookupTabColor(const std::string& text, COLORREF* color) {
  auto& memory = ColorMemory();
  auto it = memory.find(text);
  if (it == memory.end()) return FALSE;
  if (color) *color = it->second;
  return TRUE;
}

size_t GetTabColorMemorySize() {
  return ColorMemory().size();
}
void ClearTabColorMemory() {
  ColorMemory().clear();
}

CFolderTabItem::CFolderTabItem(const std::string& text, COLORREF defaultColor, BOOL vertical, BOOL flip)
    : m_text(text), m_textColor(defaultColor), m_vertical(vertical), m_flip(flip) {
  auto& memory = ColorMemory();
  if (auto it = memory.find(text); it != memory.end()) {
    m_textColor = it->second;
  } else if (auto marked = memory.find(text + kModifiedMark); marked != memory.end()) {
    // The window was known with the modified mark; its colour moves to the plain text.
    m_textColor = marked->second;
    memory.erase(marked);
  }
  memory[m_text] = m_textColor;
}

CFolderTabItem::~CFolderTabItem() = default;

void CFolderTabItem::SetText(const std::string& text) {
  if (text == m_text) return;
  auto& memory = ColorMemory();
  memory.erase(m_text);
  m_text = text;
  memory[m_text] = m_textColor;
  m_measured = false;
}

void CFolderTabItem::SetTextColor(COLORREF color) {
  if (color == m_textColor) return;
  m_textColor = color;
  ColorMemory()[m_text] = color;
}

int CFolderTabItem::MeasureText(HDC dc) const {
  RECT r{0, 0, 0, 0};
  ::DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &r, DT_CALCRECT);
  return r.right - r.left;
}

int CFolderTabItem::BuildShape(HDC dc, int position) {
  m_textWidth = MeasureText(dc);
  m_measured = false;  // measured outside any font stamp: the stamped variant measures again
  m_region.reset();
  PlaceShape(position);
  return m_textWidth + 2 * TAB_TEXT_MARGIN;
}

BOOL CFolderTabItem::NeedsMeasure(unsigned fontStamp) const {
  return !m_measured || fontStamp != m_fontStamp;
}

int CFolderTabItem::BuildShape(HDC dc, int position, unsigned fontStamp) {
  if (NeedsMeasure(fontStamp)) {
    m_textWidth = MeasureText(dc);
    m_fontStamp = fontStamp;
    m_measured = true;
  }
  PlaceShape(position);
  return m_textWidth + 2 * TAB_TEXT_MARGIN;
}

void CFolderTabItem::PlaceShape(int position) {
  const int length = m_textWidth + 2 * TAB_TEXT_MARGIN;
  RECT r = m_vertical ? RECT{0, position, TAB_STRIP_THICKNESS, position + length}
                      : RECT{position, 0, position + length, TAB_STRIP_THICKNESS};
  if (m_region) {
    if (::EqualRect(&r, &m_rect)) return;
    // Same size elsewhere along the strip: moving the region gives the same pixels as
    // building it again, without a new region.
    if (r.right - r.left == m_rect.right - m_rect.left && r.bottom - r.top == m_rect.bottom - m_rect.top) {
      ::OffsetRgn(m_region.get(), r.left - m_rect.left, r.top - m_rect.top);
      m_rect = r;
      return;
    }
  }
  m_rect = r;
  POINT points[4];
  GetOutline(m_rect, points);
  m_region.reset(::CreatePolygonRgn(points, 4, WINDING));
}

void CFolderTabItem::GetOutline(const RECT& r, POINT p[4]) const {
  const LONG L = r.left, T = r.top, R = r.right, B = r.bottom;
  const LONG s = TAB_SLANT;
  if (!m_vertical && !m_flip) {
    p[0] = {L, T}, p[1] = {L + s, B}, p[2] = {R - s, B}, p[3] = {R, T};
  } else if (!m_vertical) {
    p[0] = {L, B}, p[1] = {L + s, T}, p[2] = {R - s, T}, p[3] = {R, B};
  } else if (!m_flip) {
    p[0] = {R, T}, p[1] = {L, T + s}, p[2] = {L, B - s}, p[3] = {R, B};
  } else {
    p[0] = {L, T}, p[1] = {R, T + s}, p[2] = {R, B - s}, p[3] = {L, B};
  }
}

BOOL CFolderTabItem::HitTest(int x, int y) const {
  POINT pt{x, y};
  // The region lies within the box: the box test spares most region look-ups.
  return m_region && ::PtInRect(&m_rect, pt) && ::PtInRegion(m_region.get(), x, y);
}

int CFolderTabItem::Draw(HDC dc, HFONT font, BOOL current) const {
  if (m_region) ::FillRgn(dc, m_region.get(), ::GetSysColorBrush(current ? COLOR_WINDOW : COLOR_BTNFACE));

  POINT p[4];
  GetOutline(m_rect, p);
  if (m_vertical) {
    --p[0].x, --p[3].x;
    if (m_flip) --p[1].x, --p[2].x;
  } else {
    --p[1].y, --p[2].y, --p[3].y;
    if (m_flip) ++p[1].y, ++p[2].y;
  }

  kit::unique_hpen shadowPen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
  HGDIOBJ blackPen = ::GetStockObject(BLACK_PEN);
  HGDIOBJ oldPen = ::SelectObject(dc, blackPen);
  SolidLine(dc, p[0], p[1]);
  ::SelectObject(dc, shadowPen.get());
  SolidLine(dc, p[1], p[2]);
  ::SelectObject(dc, blackPen);
  SolidLine(dc, p[2], p[3]);
  if (!current) {
    ::SelectObject(dc, shadowPen.get());
    if (m_vertical)
      SolidLine(dc, {p[2].x, p[2].y - 1}, {p[3].x, p[3].y - 1});
    else
      SolidLine(dc, {p[2].x - 1, p[2].y}, {p[3].x - 1, p[3].y});
  }
  ::SelectObject(dc, oldPen);

  RECT t = m_rect;
  if (m_vertical)
    ::InflateRect(&t, -1, -TAB_TEXT_MARGIN);
  else
    ::InflateRect(&t, -TAB_TEXT_MARGIN, -1);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = ::SetTextAlign(dc, TA_CENTER | TA_TOP);
  const COLORREF oldColor = ::SetTextColor(dc, m_textColor);
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  const int cx = t.left + (t.right - t.left) / 2;
  const int cy = t.top + (t.bottom - t.top) / 2;
  const int len = static_cast<int>(m_text.size());
  if (!m_vertical)
    ::TextOutA(dc, cx, t.top, m_text.c_str(), len);
  else if (!m_flip)
    ::TextOutA(dc, t.left, cy, m_text.c_str(), len);
  else
    ::TextOutA(dc, t.right, cy, m_text.c_str(), len);
  if (oldFont) ::SelectObject(dc, oldFont);
  ::SetTextColor(dc, oldColor);
  ::SetTextAlign(dc, oldAlign);
  ::SetBkMode(dc, oldMode);
  return m_vertical ? m_rect.bottom : m_rect.right;
}
