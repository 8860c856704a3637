#pragma once
// What the strips ask of the window that makes and places them (the MDI-client hook): its
// IDE link, the look options of each kind of strip, where the file strips go, a new layout
// after a docking change, and the other file strips. The strips include nothing above them:
// this is the one way up.
#include <windows.h>

#include <functional>

#include "filetabs/TabSettings.h"

class CClosedWindows;
class CTabStates;
class CFileTab;
class CIdeLink;
class CIdeTabStrip;

// The two kinds of strip, each with options of its own.
enum class StripKind { File, Group };

// The side and border options of one kind of strip. flipped: a file strip at the top of
// the MDI client, the group strip at its right.
struct StripLook {
  BOOL flipped = FALSE;
  BOOL border = FALSE;
};

class CStripOwner {
 public:
  // Every strip and the corner button are this many pixels thick at 96 DPI...
  static constexpr int kStripSize = 16;
  // ... and this many at the system DPI, which is what the MDI client leaves them.
  static int StripSize();

  // Null while the strips are not installed.
  virtual CIdeLink* Link() const = 0;
  virtual StripLook& Look(StripKind kind) = 0;
  // "Keep Tab Colours" (off by default): each document's tab colour is kept across starts.
  // The group strip reads and stores it with its own options (grouping::kGroupingKey), so
  // it holds the stored value from the group strip's making on.
  virtual BOOL& KeepTabColours() = 0;
  // What the strips' options hold in the registry.
  virtual tabsettings::KnownValues& KnownSettings() = 0;
  // The main frame: the parent of the MDI client and of every strip; null when unknown.
  virtual HWND FrameWindow() const = 0;
  // Where the file strips go, in the frame's coordinates.
  virtual RECT FileRow() const = 0;
  // The flags that place a shown strip at to (frame coordinates) during a layout.
  virtual UINT ShownStripFlags(HWND strip, const RECT& to, UINT flags) = 0;
  // After a docking change: the strips take their new sides.
  virtual void LayOutAgain() = 0;
  // The group strip, null when there is none.
  virtual CIdeTabStrip* GroupStrip() const = 0;
  // Every group's file strip, the spare ones the group strip keeps, and the placeholder strip
  // last when asked for.
  enum class Placeholder { Skip, Include };
  virtual void ForEachFileStrip(const std::function<void(CFileTab&)>& visit, Placeholder placeholder) = 0;
  // The documents whose windows closed lately, kept across connections.
  virtual CClosedWindows& ClosedWindows() = 0;
  // What the tabs of each document keep across starts.
  virtual CTabStates& TabStates() = 0;

 protected:
  ~CStripOwner() = default;
};
