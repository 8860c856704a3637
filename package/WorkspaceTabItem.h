#pragma once
// One tab of the workspace strip: its icon, its caption and how it is drawn at its width.
#include <windows.h>
// The image list functions need the Windows types first.
#include <commctrl.h>

#include <functional>
#include <initializer_list>
#include <string>

class CWorkspaceTabItem {
 public:
  // Width in pixels of a text in the strip font.
  using TextMeasure = std::function<int(const std::string&)>;

  static constexpr int kTabHeight = 23;
  static constexpr int kTextPadding = 9;  // natural width = text + icon + this
  static constexpr const char* kCutSuffix = "...  ";

  CWorkspaceTabItem(int image, std::string text);
  virtual ~CWorkspaceTabItem();

  // Places the tab at (x, y), cutting its text when it reaches maxWidth; returns the
  // distance to the next tab's left edge.
  int Layout(HDC dc, HIMAGELIST images, int x, int y, int maxWidth);
  int Layout(const TextMeasure& measure, int iconWidth, int x, int y, int maxWidth);
  // Draws the tab in its rectangle; returns its right edge.
  int Draw(HDC dc, HIMAGELIST images) const;

  // The rectangle the text is drawn in (clipped to it).
  RECT TextRect(int iconWidth) const;

  int m_image = -1;
  std::string m_text;
  std::string m_displayText;
  RECT m_rect{};
  int m_naturalWidth = 0;
};

// Width of an image of the list, 0 without a list.
int IconWidthOf(HIMAGELIST images);
// MoveTo the first point, LineTo the others (end points exclusive), with pen selected.
void DrawPolyline(HDC dc, HPEN pen, std::initializer_list<POINT> points);
