#pragma once
// The hook on one tracked MDI child: reports caption changes and answers the caption
// probe through which the IDE's window objects are matched to window handles.
#include <string>

#include "kit/SubclassWnd.h"

class CMDIClientHook;

class CMDIViewHook : public CSubclassWnd {
public:
  explicit CMDIViewHook(CMDIClientHook* owner) : m_pOwner(owner) {}
  ~CMDIViewHook() override;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnCaptionChanged(const char* text);
  void OnWindowActivate();

  CMDIClientHook* m_pOwner;
};
