#include "tabstrip/MiddleEllipsis.h"

#include <algorithm>
#include <vector>

namespace middleellipsis {

namespace {

// Byte offsets of the character boundaries, 0 and the size included (multibyte-aware).
std::vector<size_t> Boundaries(const std::string& text) {
  std::vector<size_t> bounds{0};
  const char* begin = text.c_str();
  for (const char* p = begin; *p;) {
    const char* next = ::CharNextA(p);
    if (next == p) break;
    bounds.push_back(static_cast<size_t>(next - begin));
    p = next;
  }
  if (bounds.back() != text.size()) bounds.push_back(text.size());
  return bounds;
}

// The most characters n (0..limit) for which fits(n) holds; fits grows false with n.
template <typename Fits>
size_t MostThatFit(size_t limit, Fits fits) {
  size_t lo = 0, hi = limit;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace

int Width(HDC dc, const std::string& text) {
  SIZE size{};
  if (text.empty() || !::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size))
    return 0;
  return size.cx;
}

std::string Fit(HDC dc, const std::string& text, int maxWidth, int* width) {
  const int whole = Width(dc, text);
  if (whole <= maxWidth) {
    if (width) *width = whole;
    return text;
  }
  const std::vector<size_t> bounds = Boundaries(text);
  const size_t chars = bounds.size() - 1;
  auto head = [&](size_t n) { return text.substr(0, bounds[n]); };
  auto tail = [&](size_t n) { return text.substr(bounds[chars - n]); };
  const int room = maxWidth - Width(dc, kEllipsis);

  // The end gets half the room, or more to keep the whole extension.
  const size_t dot = text.rfind('.');
  const int extension = dot == std::string::npos ? 0 : Width(dc, text.substr(dot));
  const int tailRoom = std::min(room, std::max(room / 2, extension));
  const size_t tailChars = MostThatFit(chars - 1, [&](size_t n) { return Width(dc, tail(n)) <= tailRoom; });
  const int headRoom = room - Width(dc, tail(tailChars));
  size_t headChars =
      MostThatFit(chars - 1 - tailChars, [&](size_t n) { return Width(dc, head(n)) <= headRoom; });

  std::string result = head(headChars) + kEllipsis + tail(tailChars);
  int resultWidth = Width(dc, result);
  // Kerning across the joins can add a pixel or two: give up head characters until it fits.
  while (resultWidth > maxWidth && headChars > 0) {
    result = head(--headChars) + kEllipsis + tail(tailChars);
    resultWidth = Width(dc, result);
  }
  if (width) *width = resultWidth;
  return result;
}

}  // namespace middleellipsis
