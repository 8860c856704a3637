/*
 * Sizes, shortens and paints one tab. Layout stores the caption to show and the rectangle, and
 * TextRect and Draw work from those results, so Layout has to run before drawing and again after a
 * change of text, position or width limit. The HDC form of Layout only supplies GDI measurements
 * to the other form, which needs no device context itself.
 */
#include "package/WorkspaceTabItem.h"

#include <utility>

#include "kit/Handles.h"

namespace {

constexpr int kIconLeft = 3;
constexpr int kIconTop = 5;
// kTextLeft + kTextRight must equal kTextPadding (6 + 3 = 9), or a tab at its natural width would
// clip its caption or leave a gap after it.
constexpr int kTextLeft = 6;  // after the icon
constexpr int kTextRight = 3;
constexpr int kTextTop = 6;

// Measures with whatever font dc has selected, so the caller must have selected ANSI_VAR_FONT, the
// one Draw uses, for the widths to match.
int MeasureWithDc(HDC dc, const std::string& text) {
  RECT r{};
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

}  // namespace

void DrawPolyline(HDC dc, HPEN pen, std::initializer_list<POINT> points) {
  if (points.size() == 0) return;
  kit::SelectObjectGuard use(dc, pen);
  auto it = points.begin();
  ::MoveToEx(dc, it->x, it->y, nullptr);
  for (++it; it != points.end(); ++it) ::LineTo(dc, it->x, it->y);
}

int IconWidthOf(HIMAGELIST images) {
  int cx = 0, cy = 0;
  if (!images || !::ImageList_GetIconSize(images, &cx, &cy)) return 0;
  return cx;
}

CWorkspaceTabItem::CWorkspaceTabItem(int image, std::string text) : m_image(image), m_text(std::move(text)) {}

CWorkspaceTabItem::~CWorkspaceTabItem() = default;

int CWorkspaceTabItem::Layout(HDC dc, HIMAGELIST images, int x, int y, int maxWidth) {
  return Layout([dc](const std::string& s) { return MeasureWithDc(dc, s); }, IconWidthOf(images), x, y,
                maxWidth);
}

int CWorkspaceTabItem::Layout(const TextMeasure& measure, int iconWidth, int x, int y, int maxWidth) {
  m_displayText = m_text;
  m_naturalWidth = measure(m_text) + iconWidth + kTextPadding;
  // With text 40, icon 16 and padding 9 the natural width is 65: a limit of 80 gives a 65-pixel
  // rectangle and returns 66, while a limit of exactly 65 already takes the cutting path.
  if (m_naturalWidth < maxWidth) {
    m_rect = RECT{x, y, x + m_naturalWidth, y + kTabHeight};
    return m_naturalWidth + 1;
  }
  // The first candidate that reaches the width, so its trailing spaces fall outside the
  // clipped text rectangle; a text too short to reach it keeps its longest candidate.
  std::string candidate;
  for (size_t k = 1; k <= m_text.size(); ++k) {
    candidate = m_text.substr(0, k) + kCutSuffix;
    if (measure(candidate) + iconWidth + kTextPadding >= maxWidth) break;
  }
  m_displayText = candidate.empty() ? std::string(kCutSuffix) : candidate;
  m_rect = RECT{x, y, x + maxWidth - 1, y + kTabHeight};
  return maxWidth;
}

RECT CWorkspaceTabItem::TextRect(int iconWidth) const {
  return RECT{m_rect.left + iconWidth + kTextLeft, m_rect.top + kTextTop, m_rect.right - kTextRight,
              m_rect.bottom + kTextTop};
}

int CWorkspaceTabItem::Draw(HDC dc, HIMAGELIST images) const {
  const RECT& r = m_rect;
  const int l = r.left, t = r.top, rt = r.right, b = r.bottom;
  ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));

  kit::unique_hpen highlight(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT)));
  kit::unique_hpen shadow(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
  kit::unique_hpen black(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
  DrawPolyline(dc, highlight.get(), {{l, t}, {l, b - 2}});
  DrawPolyline(
      dc, shadow.get(),
      {{l + 1, b - 2}, {l + 1, b - 1}, {rt - 2, b - 1}, {rt - 2, b - 2}, {rt - 1, b - 2}, {rt - 1, t}});
  // This edge lies on column rt and row b, just outside the filled rectangle; the extra pixel in
  // Layout's return value keeps column rt free of the next tab.
  DrawPolyline(dc, black.get(), {{l + 2, b}, {rt - 2, b}, {rt, b - 2}, {rt, t}});

  const int iconWidth = IconWidthOf(images);
  if (rt - l - kIconLeft >= iconWidth) {
    if (images && m_image >= 0)
      ::ImageList_Draw(images, m_image, dc, l + kIconLeft, t + kIconTop, ILD_NORMAL);
    kit::SelectObjectGuard font(dc, ::GetStockObject(ANSI_VAR_FONT));
    RECT text = TextRect(iconWidth);
    ::DrawTextA(dc, m_displayText.c_str(), static_cast<int>(m_displayText.size()), &text, DT_SINGLELINE);
  }
  return rt;
}
