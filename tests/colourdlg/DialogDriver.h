#pragma once
// Drives modal UI as a user would: a loop ticker runs the steps in order while the dialog,
// pop-up or menu runs its own loop. A step returns true when it is done; steps never block
// (they post their clicks and keys). Past the time limit the driver cancels whatever is open.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Sandbox.h"

namespace colourtest {

class StepDriver {
 public:
  using Step = std::function<bool()>;
  explicit StepDriver(std::vector<Step> steps, DWORD timeoutMs = 30000);
  ~StepDriver();
  bool finished() const { return next_ == steps_.size(); }
  bool timedOut() const { return timedOut_; }

 private:
  bool Tick();

  std::vector<Step> steps_;
  size_t next_ = 0;
  DWORD start_, timeout_;
  bool timedOut_ = false;
  testing_support::LoopTicker ticker_;
};

// A visible top-level window of this thread with the class (and caption, when given).
HWND FindThreadWindow(const char* className, const char* caption = nullptr);
// The colour pop-up while it is open.
HWND FindPopup();
// Posts a click to a button (BM_CLICK), and key presses to a window.
void Click(HWND button);
void Key(HWND hwnd, UINT vk);
// The share of the window's pixels (as PrintWindow draws it) for which pred holds.
int CountPixels(HWND hwnd, const std::function<bool(BYTE r, BYTE g, BYTE b)>& pred, int* total = nullptr);

}  // namespace colourtest
