#include "tabstrip/FolderTabItem.h"

#include <algorithm>
#include <climits>
#include <map>

#include "tabstrip/HintColour.h"
#include "tabstrip/LockMark.h"
#include "tabstrip/MiddleEllipsis.h"
#include "tabstrip/StripMetrics.h"
#include "tabstrip/TabOptions.h"

namespace {

// The marker the IDE appends to the caption of a modified document.
const char kModifiedMark[] = " *";

// Text to colour. Entries outlive their items, so a tab closed and opened again under the same
// text gets its colour back.
std::map<std::string, COLORREF>& ColorMemory() {
  static std::map<std::string, COLORREF> memory;
  return memory;
}

COLORREF g_defaultTextColor = RGB(0, 0, 0);

void SolidLine(HDC dc, POINT from, POINT to) {
  ::MoveToEx(dc, from.x, from.y, nullptr);
  ::LineTo(dc, to.x, to.y);
}

// Between a name and its grey suffix.
int SuffixGap() {
  return stripmetrics::Scale(6);
}
// The square of a close box or pin at a tab's far end, and its gap before it: the gap
// between a name and its hint.
int EndMarkSide() {
  return stripmetrics::Scale(10);
}
int EndMarkExtent(TabEndMark mark) {
  return mark == TabEndMark::None ? 0 : EndMarkSide() + SuffixGap();
}

// A cross of two diagonal strokes inset from the box's corners.
void DrawCross(HDC dc, const RECT& box, COLORREF color) {
  const int inset = stripmetrics::Scale(2), width = std::max(1, stripmetrics::Scale(1));
  kit::unique_hpen pen(::CreatePen(PS_SOLID, width, color));
  const kit::SelectObjectGuard keep(dc, pen.get());
  const int l = box.left + inset, t = box.top + inset, r = box.right - inset - 1, b = box.bottom - inset - 1;
  // LineTo leaves out the last pixel: one more keeps both strokes whole.
  ::MoveToEx(dc, l, t, nullptr);
  ::LineTo(dc, r + 1, b + 1);
  ::MoveToEx(dc, l, b, nullptr);
  ::LineTo(dc, r + 1, t - 1);
}

// A pushpin seen from the side: a head, a cross bar and a needle down the middle.
void DrawPin(HDC dc, const RECT& box, COLORREF color) {
  kit::unique_hbrush brush(::CreateSolidBrush(color));
  const int w = box.right - box.left, h = box.bottom - box.top, unit = std::max(1, stripmetrics::Scale(1));
  const int cx = box.left + w / 2;
  const RECT pieces[] = {
      {box.left + w / 4, box.top, box.right - w / 4, box.top + h / 2},               // head
      {box.left + unit, box.top + h / 2, box.right - unit, box.top + h / 2 + unit},  // bar
      {cx - unit / 2, box.top + h / 2 + unit, cx - unit / 2 + unit, box.bottom},     // needle
  };
  for (const RECT& r : pieces) ::FillRect(dc, &r, brush.get());
}

}  // namespace

COLORREF GetDefaultTabTextColor() {
  return g_defaultTextColor;
}
// Items that exist keep their colour; their owner has to recolour them itself.
void SetDefaultTabTextColor(COLORREF color) {
  g_defaultTextColor = color;
}

// The colour pointer may be null when only presence matters; it is left untouched when the text is
// unknown.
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

CFolderTabItem::CFolderTabItem(const std::string& text, COLORREF defaultColor, BOOL vertical, BOOL flip,
                               const std::string& colorKey)
    : m_text(text),
      m_shown(text),
      m_textColor(defaultColor),
      m_colorKey(colorKey),
      m_vertical(vertical),
      m_flip(flip) {
  auto& memory = ColorMemory();
  const std::string& key = m_colorKey.empty() ? m_text : m_colorKey;
  if (auto it = memory.find(key); it != memory.end()) {
    m_textColor = it->second;
  } else if (auto marked = memory.find(key + kModifiedMark); m_colorKey.empty() && marked != memory.end()) {
    // The window was known with the modified mark; its colour moves to the plain text.
    m_textColor = marked->second;
    memory.erase(marked);
  }
  memory[key] = m_textColor;
}

CFolderTabItem::~CFolderTabItem() = default;

void CFolderTabItem::SetText(const std::string& text) {
  if (text == m_text) return;
  if (m_colorKey.empty()) {
    auto& memory = ColorMemory();
    memory.erase(m_text);
    memory[text] = m_textColor;
  }
  m_text = text;
  m_shown = text;
  m_measured = false;
}

void CFolderTabItem::SetSuffix(const std::string& suffix) {
  if (suffix == m_suffix) return;
  m_suffix = suffix;
  m_measured = false;
}

// Compared by truth value, since a BOOL may hold any nonzero number. The lock changes the full
// width, so the name has to be fitted again.
void CFolderTabItem::SetReadOnly(BOOL readOnly) {
  if (!readOnly == !m_readOnly) return;
  m_readOnly = readOnly ? TRUE : FALSE;
  m_measured = false;
}

std::string CFolderTabItem::GetDisplayName() const {
  return m_suffix.empty() ? m_text : m_text + "  " + m_suffix;
}

void CFolderTabItem::SetTextColor(COLORREF color) {
  if (color == m_textColor) return;
  m_textColor = color;
  ColorMemory()[m_colorKey.empty() ? m_text : m_colorKey] = color;
}

void CFolderTabItem::SetFlip(BOOL flip) {
  if (!flip == !m_flip) return;
  m_flip = flip;
  // The box can stay identical while the slants change sides, and PlaceShape would then keep the
  // old region; dropping it forces a new one. Until then HitTest fails.
  m_region.reset();
}

int CFolderTabItem::MeasureText(HDC dc) const {
  RECT r{0, 0, 0, 0};
  ::DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &r, DT_CALCRECT);
  return r.right - r.left;
}

void CFolderTabItem::Measure(HDC dc) {
  m_nameWidth = MeasureText(dc);
  m_suffixWidth = m_suffix.empty() ? 0 : middleellipsis::Width(dc, m_suffix);
  // No real limit equals -1, so the next BuildShape is bound to call Fit with the new widths.
  m_fitLimit = -1;
}

int CFolderTabItem::FullWidth() const {
  return (m_readOnly ? lockmark::Extent() : 0) + m_nameWidth +
         (m_suffix.empty() ? 0 : SuffixGap() + m_suffixWidth) + EndMarkExtent(m_endMark);
}

void CFolderTabItem::SetEndMark(TabEndMark mark) {
  if (mark == m_endMark) return;
  m_endMark = mark;
  m_fitLimit = -1;  // another length: the text is fitted again
}

// At the end of the text as it reads: the right of a horizontal tab, the top of one that
// reads upwards, the bottom of one that reads downwards; centred across the tab.
BOOL CFolderTabItem::GetEndMarkRect(RECT* rect) const {
  if (m_endMark == TabEndMark::None || !rect) return FALSE;
  const int side = EndMarkSide(), margin = stripmetrics::TextMargin();
  const int across = (stripmetrics::Thickness() - side) / 2;
  if (!m_vertical) {
    const int right = m_rect.right - margin;
    *rect = RECT{right - side, m_rect.top + across, right, m_rect.top + across + side};
  } else {
    const int top = m_flip ? m_rect.bottom - margin - side : m_rect.top + margin;
    *rect = RECT{m_rect.left + across, top, m_rect.left + across + side, top + side};
  }
  return TRUE;
}

// A tab too long shortens its suffix first, drops it next, and only then cuts the name in
// the middle: the name is never cut while a suffix shows. The lock and the end mark keep
// their room.
void CFolderTabItem::Fit(HDC dc, int maxTextWidth) {
  m_fitLimit = maxTextWidth;
  const int lock = (m_readOnly ? lockmark::Extent() : 0) + EndMarkExtent(m_endMark);
  m_shown = m_text;
  m_shownWidth = m_nameWidth;
  m_shownSuffix = m_suffix;
  m_shownSuffixWidth = m_suffixWidth;
  if (FullWidth() > maxTextWidth && dc) {
    const int room = maxTextWidth - lock - m_nameWidth - SuffixGap();
    // A suffix cut to less than a few letters tells nothing: it goes.
    const int least = middleellipsis::Width(dc, "...wx");
    if (!m_suffix.empty() && room >= least) {
      m_shownSuffix = middleellipsis::Fit(dc, m_suffix, room, &m_shownSuffixWidth);
    } else {
      m_shownSuffix.clear();
      m_shownSuffixWidth = 0;
      if (lock + m_nameWidth > maxTextWidth)
        m_shown = middleellipsis::Fit(dc, m_text, std::max(maxTextWidth - lock, 0), &m_shownWidth);
    }
  }
  m_textWidth = lock + m_shownWidth + (m_shownSuffix.empty() ? 0 : SuffixGap() + m_shownSuffixWidth);
}

std::string CFolderTabItem::GetDrawnText() const {
  return m_shownSuffix.empty() ? m_shown : m_shown + "  " + m_shownSuffix;
}

int CFolderTabItem::BuildShape(HDC dc, int position) {
  Measure(dc);
  Fit(dc, INT_MAX);
  m_measured = false;  // measured outside any font stamp: the stamped variant measures again
  m_region.reset();
  PlaceShape(position);
  return m_textWidth + 2 * stripmetrics::TextMargin();
}

BOOL CFolderTabItem::NeedsMeasure(unsigned fontStamp) const {
  return !m_measured || fontStamp != m_fontStamp;
}

// Tells whether BuildShape will need a device context. A changed limit that the full text fits
// answers FALSE although the shown name may grow back, because Fit restores the whole name without
// measuring.
BOOL CFolderTabItem::NeedsMeasure(unsigned fontStamp, int maxTextWidth) const {
  return NeedsMeasure(fontStamp) || (maxTextWidth != m_fitLimit && FullWidth() > maxTextWidth);
}

int CFolderTabItem::BuildShape(HDC dc, int position, unsigned fontStamp) {
  return BuildShape(dc, position, fontStamp, INT_MAX);
}

int CFolderTabItem::BuildShape(HDC dc, int position, unsigned fontStamp, int maxTextWidth) {
  const int extent = Layout(dc, fontStamp, maxTextWidth);
  PlaceShape(position);
  return extent;
}

int CFolderTabItem::FullExtent(HDC dc, unsigned fontStamp) {
  if (NeedsMeasure(fontStamp)) {
    Measure(dc);
    m_fontStamp = fontStamp;
    m_measured = true;
  }
  m_fullExtent = FullWidth() + 2 * stripmetrics::TextMargin();
  return m_fullExtent;
}

int CFolderTabItem::Layout(HDC dc, unsigned fontStamp, int maxTextWidth) {
  FullExtent(dc, fontStamp);
  if (maxTextWidth != m_fitLimit) Fit(dc, maxTextWidth);
  return m_textWidth + 2 * stripmetrics::TextMargin();
}

// Keeps the region in step with m_rect: both stay, both move, or both are rebuilt. A box going
// from 100-180 to 120-200 just shifts its region by 20.
void CFolderTabItem::PlaceShape(int position) {
  const int length = m_textWidth + 2 * stripmetrics::TextMargin();
  const int thickness = stripmetrics::Thickness();
  RECT r = m_vertical ? RECT{0, position, thickness, position + length}
                      : RECT{position, 0, position + length, thickness};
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

// Points 0 and 3 end the long side, which spans the whole box; 1 and 2 end the short side, drawn
// in by the slant. A horizontal unflipped box of 80 by 16 with a slant of 8 gives (0,0), (8,16),
// (72,16), (80,0). Draw depends on this order.
void CFolderTabItem::GetOutline(const RECT& r, POINT p[4]) const {
  const LONG L = r.left, T = r.top, R = r.right, B = r.bottom;
  const LONG s = stripmetrics::Slant();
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

// Neighbouring boxes overlap by their slants, so the region decides. Without one, before the first
// BuildShape or after a flip, nothing is hit.
BOOL CFolderTabItem::HitTest(int x, int y) const {
  POINT pt{x, y};
  // The region lies within the box: the box test spares most region look-ups.
  return m_region && ::PtInRect(&m_rect, pt) && ::PtInRegion(m_region.get(), x, y);
}

int CFolderTabItem::Draw(HDC dc, HFONT font, BOOL current) const {
  return Draw(dc, font, current, CloseBoxLook::Hidden);
}

int CFolderTabItem::Draw(HDC dc, HFONT font, BOOL current, CloseBoxLook box) const {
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
  // Selected after the shadow pen is made, so that the DC has its own pen back before the
  // shadow pen is deleted; the pens in between are switched in place.
  const kit::SelectObjectGuard pen(dc, blackPen);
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

  RECT t = m_rect;
  const int margin = stripmetrics::TextMargin();
  if (m_vertical)
    ::InflateRect(&t, -1, -margin);
  else
    ::InflateRect(&t, -margin, -1);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = ::SetTextAlign(dc, TA_CENTER | TA_TOP);
  const COLORREF oldColor = ::SetTextColor(dc, m_textColor);
  {
    const kit::SelectObjectGuard selected(dc, font);
    DrawContent(dc, t, ::GetSysColor(current ? COLOR_WINDOW : COLOR_BTNFACE));
    DrawEndMark(dc, current, box);
  }
  ::SetTextColor(dc, oldColor);
  ::SetTextAlign(dc, oldAlign);
  ::SetBkMode(dc, oldMode);
  return m_vertical ? m_rect.bottom : m_rect.right;
}

// Each piece (lock, text, suffix) is centred on its own place along the strip, so that a
// plain text lands exactly where a single centred text does. Vertical text reads upwards,
// or downwards when flipped, and its pieces follow the reading direction.
void CFolderTabItem::DrawContent(HDC dc, const RECT& t, COLORREF back) const {
  // The end mark keeps its own square and gap at the far end; the rest is centred before it.
  const int mark = EndMarkExtent(m_endMark);
  const int total = m_textWidth - mark;
  const int cx = t.left + (t.right - t.left - (m_vertical ? 0 : mark)) / 2;
  const int cy = t.top + (t.bottom - t.top) / 2 + (!m_vertical ? 0 : m_flip ? -mark / 2 : mark / 2);
  auto along = [&](int offset, int width) {
    if (!m_vertical) return cx - total / 2 + offset + width / 2;
    if (!m_flip) return cy + total / 2 - offset - width / 2;
    return cy - total / 2 + offset + width / 2;
  };
  auto textAt = [&](int position, const std::string& text) {
    const int len = static_cast<int>(text.size());
    if (!m_vertical)
      ::TextOutA(dc, position, t.top, text.c_str(), len);
    else if (!m_flip)
      ::TextOutA(dc, t.left, position, text.c_str(), len);
    else
      ::TextOutA(dc, t.right, position, text.c_str(), len);
  };
  if (!m_readOnly && m_shownSuffix.empty() && m_endMark == TabEndMark::None) {
    textAt(m_vertical ? cy : cx, m_shown);
    return;
  }
  int offset = 0;
  if (m_readOnly) {
    const int centre = along(0, lockmark::Width());
    lockmark::Draw(dc, m_vertical ? POINT{cx, centre} : POINT{centre, cy}, m_textColor);
    offset += lockmark::Extent();
  }
  textAt(along(offset, m_shownWidth), m_shown);
  offset += m_shownWidth;
  if (!m_shownSuffix.empty()) {
    offset += SuffixGap();
    const COLORREF textColor = ::SetTextColor(dc, hintcolour::For(m_textColor, back));
    textAt(along(offset, m_shownSuffixWidth), m_shownSuffix);
    ::SetTextColor(dc, textColor);
  }
}

// Hot and pressed boxes are filled behind their cross, as the caption buttons of a window
// are; a pin is drawn in the text colour.
void CFolderTabItem::DrawEndMark(HDC dc, BOOL current, CloseBoxLook box) const {
  RECT r{};
  if (!GetEndMarkRect(&r)) return;
  if (m_endMark == TabEndMark::Pin) {
    DrawPin(dc, r, m_textColor);
    return;
  }
  switch (box) {
    case CloseBoxLook::Hidden:
      return;
    case CloseBoxLook::Normal:
      DrawCross(dc, r, ::GetSysColor(current ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      return;
    case CloseBoxLook::Hot:
    case CloseBoxLook::Pressed:
      ::FillRect(dc, &r, ::GetSysColorBrush(box == CloseBoxLook::Hot ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
      DrawCross(dc, r, ::GetSysColor(COLOR_WINDOW));
      return;
  }
}
