#pragma once
// Test helpers shared by the test programs.
#include <windows.h>

#include <functional>
#include <string>

#include "kit/Handles.h"

namespace testing_support {

// Redirects HKEY_CURRENT_USER and HKEY_CLASSES_ROOT onto fresh temporary keys for the life
// of the object, and deletes those keys afterwards.
class RegistrySandbox {
 public:
  RegistrySandbox();
  ~RegistrySandbox();
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

 private:
  std::string root_;
  kit::unique_hkey hkcu_, hkcr_;
};

// Gives everyone exactly `access` to HKCU\keyPath (KEY_READ: not writable; 0: not even
// readable).
bool SetKeyAccess(const char* keyPath, DWORD access);

// Dispatches every queued message of this thread (with a short settle for posted ones).
void PumpMessages(DWORD settleMs = 0);
// Pumps until pred() holds or timeoutMs passes; returns pred(). The limit only ends a
// failing wait: a loaded machine can take seconds for what is quick when idle.
template <typename Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs = 20000) {
  DWORD start = ::GetTickCount();
  while (!pred()) {
    if (::GetTickCount() - start > timeoutMs) return pred();
    PumpMessages();
    ::Sleep(5);
  }
  return true;
}

// A temporary folder deleted with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }  // ends without a backslash
  std::string File(const std::string& name, const std::string& contents = "") const;

 private:
  std::string path_;
};

// A dialog of the thread that waits for an answer: shown, or modal and not shown yet. A
// modal loop shows a dialog made without WS_VISIBLE only once its queue is empty, which a
// busy machine (timers due at every turn) can put off indefinitely.
bool IsDialogAwaitingAnswer(HWND hwnd);
// A push button whose style makes it shown (it may lie in a dialog not shown yet).
bool IsPushButton(HWND hwnd);
// A window with such a button among its children: a question, not the splash.
bool HasPushButton(HWND hwnd);
// The popup menu this thread shows, or null. Tests run side by side on one desktop: another
// program's menu must not pass for this one's.
HWND ThreadMenuWindow();

// Calls tick from a thread timer and at every message a modal loop of the thread (dialog,
// message box, menu) takes. A timer message is made only while the queue is empty, so a
// stream of other messages could put a timer-only tick off for good. At each loop message
// the tickers are called oldest first until one returns true (it acted: a dialog it
// answers must not be taken by the next one too). A tick never runs inside itself.
class LoopTicker {
 public:
  LoopTicker(UINT intervalMs, std::function<bool()> tick);
  ~LoopTicker();
  LoopTicker(const LoopTicker&) = delete;
  LoopTicker& operator=(const LoopTicker&) = delete;

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  static LRESULT CALLBACK OnLoopMessage(int code, WPARAM wp, LPARAM lp);
  bool Tick();
  std::function<bool()> tick_;
  UINT_PTR timer_ = 0;
  bool ticking_ = false;
};

// Presses the button with the given text (case and '&' ignored) in the next dialog or
// message box the thread shows; records the dialog's caption and texts.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::string button);
  bool answered() const { return answered_; }
  const std::string& caption() const { return caption_; }
  const std::string& texts() const { return texts_; }

 private:
  bool TryAnswer();
  std::string button_, caption_, texts_;
  bool answered_ = false;
  LoopTicker ticker_;
};

}  // namespace testing_support
