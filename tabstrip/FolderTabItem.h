#pragma once
// One tab of a folder tab strip: text, text colour, box along the strip and the region of
// its trapezoid outline. What the tab shows may add to the text: a lock before it for a
// read-only document, a grey suffix after it that tells it from tabs of the same text, and
// a middle cut of a text too long for the strip. Beside it, the process-wide tab colour memory (tab text ->
// colour, in memory only) and the default text colour given to tabs with no remembered colour.
#include <windows.h>

#include <string>

#include "kit/Handles.h"

// What a tab keeps room for at its far end (the end of its text in reading order).
enum class TabEndMark { None, CloseBox, Pin };
// How a close box looks: hidden on a tab neither current nor under the pointer.
enum class CloseBoxLook { Hidden, Normal, Hot, Pressed };

class CFolderTabItem {
 public:
  // Takes the text and the strip's flags; the colour comes from the colour memory, else the
  // given default. The memory then holds text -> the item's colour. A tab whose text does
  // not tell it from others (a folder's last part) is remembered by a colour key of its own
  // instead, which a change of text leaves as it is.
  CFolderTabItem(const std::string& text, COLORREF defaultColor, BOOL vertical, BOOL flip,
                 const std::string& colorKey = std::string());
  virtual ~CFolderTabItem();
  CFolderTabItem(const CFolderTabItem&) = delete;
  CFolderTabItem& operator=(const CFolderTabItem&) = delete;

  const std::string& GetText() const { return m_text; }
  // A different text moves the colour memory entry from the old text to the new one.
  void SetText(const std::string& text);
  COLORREF GetTextColor() const { return m_textColor; }
  // A different colour is taken and remembered for the text.
  void SetTextColor(COLORREF color);
  // Drawn after the text in the grey text colour; empty for none.
  const std::string& GetSuffix() const { return m_suffix; }
  void SetSuffix(const std::string& suffix);
  // A lock drawn before the text.
  BOOL IsReadOnly() const { return m_readOnly; }
  void SetReadOnly(BOOL readOnly);
  // A pinned tab keeps to the start of its strip; the strip sets this and the pin mark.
  BOOL IsPinned() const { return m_pinned; }
  void SetPinned(BOOL pinned) { m_pinned = pinned; }
  // The text with its suffix, as a reader or a list names the tab (never cut).
  std::string GetDisplayName() const;
  // The text as drawn: cut in the middle when the tab would be longer than allowed.
  const std::string& GetShownText() const { return m_shown; }
  // The close box or pin at the tab's far end; the tab is longer by its room.
  TabEndMark GetEndMark() const { return m_endMark; }
  void SetEndMark(TabEndMark mark);
  // The end mark's square in layout coordinates; FALSE without one.
  BOOL GetEndMarkRect(RECT* rect) const;
  // The suffix as drawn: shortened, or dropped, before the text is ever cut.
  const std::string& GetShownSuffix() const { return m_shownSuffix; }
  // What the tab draws, as a reader would read it: lock aside, the shown text and suffix.
  std::string GetDrawnText() const;
  BOOL IsVertical() const { return m_vertical; }
  BOOL IsFlipped() const { return m_flip; }
  // Another side of the strip: the outline is built again at the next layout.
  void SetFlip(BOOL flip);

  // Measures the text with the DC's current font, places the box at the position along the
  // strip and builds outline and region. Returns the extent along the strip (width + 22).
  int BuildShape(HDC dc, int position);
  // As BuildShape, but measures only when the text changed or fontStamp differs from the
  // stamp of the last measurement; the region is rebuilt only when the box changed. A
  // strip passes a stamp that changes whenever its measuring font changes.
  int BuildShape(HDC dc, int position, unsigned fontStamp);
  // As the stamped BuildShape, with at most maxTextWidth for what is drawn between the
  // margins; a longer text is cut in the middle.
  int BuildShape(HDC dc, int position, unsigned fontStamp, int maxTextWidth);
  // What the last BuildShape does but the placing: measures and fits as needed and returns
  // the extent along the strip. A strip that keeps its tabs' positions itself places each
  // tab with MoveTo only when it is read.
  int Layout(HDC dc, unsigned fontStamp, int maxTextWidth);
  // Places the box at the position along the strip: a box of the same size only moves (its
  // region is moved along, nothing measured or built).
  void MoveTo(int position) { PlaceShape(position); }
  // Measures as Layout does, fits nothing and returns the extent the tab would have uncut.
  int FullExtent(HDC dc, unsigned fontStamp);
  // The uncut extent as the last Layout or FullExtent found it.
  int GetFullExtent() const { return m_fullExtent; }
  // Whether the stamped BuildShape would measure (and so needs a DC with the font).
  BOOL NeedsMeasure(unsigned fontStamp) const;
  BOOL NeedsMeasure(unsigned fontStamp, int maxTextWidth) const;
  // The four outline points for a box in this item's orientation.
  void GetOutline(const RECT& rect, POINT points[4]) const;
  // Draws the tab in layout coordinates; returns its far edge (right, or bottom). A close
  // box draws as box says (hidden unless given); a pin always.
  int Draw(HDC dc, HFONT font, BOOL current) const;
  int Draw(HDC dc, HFONT font, BOOL current, CloseBoxLook box) const;

  // The box in layout coordinates (the first tab starts at 0; scrolling not applied).
  const RECT& GetRect() const { return m_rect; }
  HRGN GetRegion() const { return m_region.get(); }
  // Whether a point in layout coordinates lies in the tab's region.
  BOOL HitTest(int x, int y) const;
  // Width of what the tab draws between its margins as last measured (-1 before the first
  // measurement): the text alone unless a lock, a suffix or a cut changes it.
  int GetTextWidth() const { return m_textWidth; }

 private:
  int MeasureText(HDC dc) const;
  void Measure(HDC dc);
  void Fit(HDC dc, int maxTextWidth);
  int FullWidth() const;
  void PlaceShape(int position);
  void DrawContent(HDC dc, const RECT& textBox, COLORREF back) const;
  void DrawEndMark(HDC dc, BOOL current, CloseBoxLook box) const;

  std::string m_text;
  std::string m_suffix;
  std::string m_shown;  // the text as drawn
  std::string m_shownSuffix;
  BOOL m_readOnly = FALSE;
  TabEndMark m_endMark = TabEndMark::None;
  BOOL m_pinned = FALSE;
  int m_nameWidth = 0;   // the whole text
  int m_shownWidth = 0;  // m_shown
  int m_suffixWidth = 0;
  int m_shownSuffixWidth = 0;
  int m_fitLimit = -1;  // the limit m_shown was fitted to; -1: fit again
  int m_fullExtent = 0;
  COLORREF m_textColor;
  std::string m_colorKey;  // empty: the text
  BOOL m_vertical;
  BOOL m_flip;
  RECT m_rect{};
  kit::unique_hrgn m_region;
  int m_textWidth = -1;
  unsigned m_fontStamp = 0;
  bool m_measured = false;
};

// The process-wide default tab text colour (black until an owner loads its setting).
COLORREF GetDefaultTabTextColor();
void SetDefaultTabTextColor(COLORREF color);

// The process-wide tab colour memory.
BOOL LookupTabColor(const std::string& text, COLORREF* color);
size_t GetTabColorMemorySize();
// Empties the memory: the add-in does it when it unloads, tests between cases.
void ClearTabColorMemory();
