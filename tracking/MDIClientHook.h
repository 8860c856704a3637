#pragma once
// The hook on the IDE's MDI client: follows every MDI child through creation, caption
// changes and destruction, and places the strips beside the MDI client.
#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "filetabs/ClosedWindows.h"
#include "filetabs/StripOwner.h"
#include "filetabs/TabSettings.h"
#include "filetabs/TabStates.h"
#include "kit/SubclassWnd.h"

class CFileTab;
class CGroupTab;
class CSuperButton;
class CIdeLink;
class CMDIViewHook;
class CWnd;
class CWindowRecord;

class CMDIClientHook : public CSubclassWnd, public CStripOwner {
 public:
  CMDIClientHook();
  ~CMDIClientHook() override;

  // Creates the strips and the corner button in the MDI client's parent and adds the open
  // MDI children, the topmost first. The hook must already be attached to the MDI client.
  BOOL Install(CIdeLink* link);
  // Removes every window from the strips, deletes the view hooks and destroys the strips.
  void Uninstall();

  void AddWindow(HWND hwnd);
  // At the window's WM_DESTROY: its tab and record go. The window is only beginning to be
  // destroyed and still sends messages through its view hook, so the hook is kept on the
  // deferred list and deleted by the next FlushDeferred.
  void RemoveWindow(HWND hwnd);
  void FlushDeferred();
  // Places the strips for the MDI client's proposed position and shrinks that position by
  // the strips' thickness on two sides.
  void LayoutStrips(WINDOWPOS* pos);
  // The flags that place a strip at to (parent coordinates) during LayoutStrips: one going
  // over the MDI client's present place is hidden until the MDI client has moved.
  UINT ShownStripFlags(HWND strip, const RECT& to, UINT flags) override;
  // Where the file strips go, in the MDI client's parent's coordinates: along the side of
  // the MDI client the options choose (the placeholder's place until the first layout).
  RECT FileRow() const override;
  // After a docking change: the MDI client and the strips take the place the frame last
  // gave them, without the frame laying out its other windows (which stay where they are);
  // the frame lays out again when that place is not known.
  void LayOutAgain() override;

  // What the strips ask of their owner.
  CIdeLink* Link() const override { return m_pLink; }
  StripLook& Look(StripKind kind) override { return kind == StripKind::File ? m_fileLook : m_groupLook; }
  BOOL& KeepTabColours() override { return m_keepTabColours; }
  tabsettings::KnownValues& KnownSettings() override { return m_knownSettings; }
  HWND FrameWindow() const override;
  CIdeTabStrip* GroupStrip() const override;
  void ForEachFileStrip(const std::function<void(CFileTab&)>& visit, Placeholder placeholder) override;
  CClosedWindows& ClosedWindows() override { return m_closedWindows; }
  CTabStates& TabStates() override { return m_tabStates; }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

  size_t GetViewHookCount() const { return m_viewHooks.size(); }
  size_t GetDeferredCount() const { return m_deferred.size(); }

  std::unique_ptr<CFileTab> m_pFileTab;  // placeholder file strip, shown while there is no group
  std::unique_ptr<CGroupTab> m_pGroupTab;
  std::unique_ptr<CSuperButton> m_pSuperButton;  // the button where the strips meet
  CIdeLink* m_pLink = nullptr;                   // null while not installed
  tabsettings::KnownValues m_knownSettings;      // what the strips' options hold in the registry

 private:
  // Outlives the connections: a document closed before an unload can be reopened after.
  CClosedWindows m_closedWindows;
  // Read at a connection's first tab, forgotten at its end.
  CTabStates m_tabStates;
  friend class CMDIViewHook;
  StripLook m_fileLook;   // flipped: at the top of the MDI client
  StripLook m_groupLook;  // flipped: at its right
  BOOL m_keepTabColours = FALSE;
  // Fills m_scanned with the IDE's windows that are tracked: framed and titled.
  void ScanWindows();
  // Tracks the windows the scans found and then makes their tabs, in the scans' order.
  void AddScanned();
  // A window's view hook and record; its tab is made apart.
  CWindowRecord* TrackWindow(HWND hwnd, const std::string& caption);
  void MakeTab(CWindowRecord* record);
  void DeleteStrips();
  // Takes every shown strip and the corner button out of view without a repaint; returns
  // the places they held, in the frame's client coordinates, for RepaintFrame.
  std::vector<RECT> TakeStripsOutOfView();
  void RepaintFrame(const std::vector<RECT>& places);
  // The corner button and the strips in view, by their style (the frame may be hidden).
  std::vector<HWND> ShownStrips() const;
  void PaintUncovered(HWND frame);
  void SyncPlaceholder();
  // Where the MDI client stands and where it goes, in its parent's coordinates.
  struct MdiMove {
    RECT from{}, to{};
    bool carriesPicture = false;   // a move at the same size
    bool repaintsWindows = false;  // a new place that does not carry the picture
  };
  MdiMove ProposedMove(const WINDOWPOS& pos, int strip) const;
  void RememberFrameArea(const WINDOWPOS& pos);
  RECT InParent(HWND hwnd) const;
  void PlaceShown(CWnd& wnd, const RECT& to, UINT flags);
  void ShowStripsSteppedAside();
  void FindStripsOnTop();
  // Under Wine the MDI client's first move after its windows have all painted costs several
  // times what a later one costs; a frame change pays that when the loop is idle, so that the
  // user's next docking change does not.
  void PrimeNextMove();
  void PrimeNextMoveLater();
  void CancelPrime();
  UINT_PTR PrimeTimerId() const { return reinterpret_cast<UINT_PTR>(this); }

  std::list<std::unique_ptr<CMDIViewHook>> m_viewHooks;  // one per tracked window
  // Each tracked window's hook in m_viewHooks, so that a close finds it without a search.
  std::unordered_multimap<HWND, std::list<std::unique_ptr<CMDIViewHook>>::iterator> m_hookOf;
  std::list<std::unique_ptr<CMDIViewHook>> m_deferred;  // of windows being destroyed
  HWND m_hFirstWindow = nullptr;                        // the window the start-up scan added first
  struct Scanned {
    HWND hwnd;
    std::string caption;
  };
  std::vector<Scanned> m_scanned;    // what the start-up scan found, in order
  BOOL m_bAdding = FALSE;            // installed (not uninstalling)
  BOOL m_bLaidOut = FALSE;           // the strips have been placed since Install
  BOOL m_bAreaKnown = FALSE;         // m_frameArea holds the frame's last layout
  RECT m_frameArea{};                // the MDI client's place before the strips' part
  MdiMove m_move;                    // during LayoutStrips
  std::vector<HWND> m_steppedAside;  // hidden until the MDI client has moved
  std::vector<HWND> m_onTop;         // siblings known to lie over the MDI client
  BOOL m_bOnTopKnown = FALSE;        // m_onTop holds since the MDI client's last Z change
  BOOL m_bPriming = FALSE;           // the frame change of PrimeNextMove is on
};
