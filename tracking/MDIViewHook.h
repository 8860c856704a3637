#pragma once
// The hook on one tracked MDI child: reports caption changes and answers the caption
// probe through which the IDE's window objects are matched to window handles.
#include <string>

#include "kit/SubclassWnd.h"

class CMDIClientHook;

class CMDIViewHook : public CSubclassWnd {
 public:
  explicit CMDIViewHook(CMDIClientHook* owner) : m_pOwner(owner) {}
  // Hooks hwnd and remembers it as the tracked window, which stays known after the window
  // is gone and the hook has let go of it.
  void Track(HWND hwnd);
  ~CMDIViewHook() override;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnCaptionChanged(const char* text);
  void OnWindowActivate();

  CMDIClientHook* m_pOwner;
  HWND m_hTracked = nullptr;

 private:
  void OnGetText();
};
