#pragma once
// The splash: the product artwork alone, without a frame, centred on the screen (or sitting
// on the host's window), hiding itself after three one-second ticks.
#include <windows.h>

#include "kit/Dialog.h"

class CSplashWnd : public CPixieDlg {
 public:
  static constexpr UINT kTemplateId = 136;
  static constexpr UINT kPictureId = 1007;
  static constexpr UINT_PTR kTimerEvent = 1;
  static constexpr UINT kTimerPeriodMs = 1000;

  CSplashWnd();
  ~CSplashWnd() override;

  // Creates the splash modeless (hidden until shown). A splash window left from an earlier
  // connection is destroyed first, so every connection gets a fresh one.
  BOOL Create(HWND parent = nullptr);

  UINT_PTR m_nTimerID = 0;  // 0 while no timer runs
  UINT m_nTickLimit = 3;
  UINT m_nTickCount = 0;
  HWND m_picture = nullptr;  // control 1007

 protected:
  BOOL OnInitDialog() override;
  BOOL OnDialogMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void OnTimer(UINT_PTR id);
  void OnDestroy();
};
