#include "support/Sandbox.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>

namespace testing_support {

RegistrySandbox::RegistrySandbox() {
  char name[64];
  std::snprintf(name, sizeof(name), "Software\\TsyTestSandbox\\%lu-%lu", ::GetCurrentProcessId(),
                ::GetTickCount());
  root_ = name;
  // The sandbox lives under the real HKCU, opened before the override takes effect.
  ::RegCreateKeyA(HKEY_CURRENT_USER, (root_ + "\\HKCU").c_str(), hkcu_.put());
  ::RegCreateKeyA(HKEY_CURRENT_USER, (root_ + "\\HKCR").c_str(), hkcr_.put());
  ::RegOverridePredefKey(HKEY_CURRENT_USER, hkcu_.get());
  ::RegOverridePredefKey(HKEY_CLASSES_ROOT, hkcr_.get());
}

RegistrySandbox::~RegistrySandbox() {
  ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
  hkcu_.reset();
  hkcr_.reset();
  ::SHDeleteKeyA(HKEY_CURRENT_USER, root_.c_str());
}

void PumpMessages(DWORD settleMs) {
  DWORD start = ::GetTickCount();
  do {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    if (settleMs) ::Sleep(1);
  } while (::GetTickCount() - start < settleMs);
}

TempDir::TempDir() {
  char base[MAX_PATH];
  ::GetTempPathA(MAX_PATH, base);
  char name[MAX_PATH];
  static int counter = 0;
  std::snprintf(name, sizeof(name), "%stsy-%lu-%d", base, ::GetCurrentProcessId(), ++counter);
  path_ = name;
  ::CreateDirectoryA(path_.c_str(), nullptr);
}

TempDir::~TempDir() {
  std::string from = path_ + '\0';
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  ::SHFileOperationA(&op);
}

std::string TempDir::File(const std::string& name, const std::string& contents) const {
  std::string p = path_ + "\\" + name;
  std::ofstream(p, std::ios::binary) << contents;
  return p;
}

namespace {
std::map<UINT_PTR, ModalAnswer*>& Timers() {
  static std::map<UINT_PTR, ModalAnswer*> t;
  return t;
}

std::string Plain(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct ButtonSearch {
  std::string want;
  HWND button = nullptr;
  std::string texts;
};

BOOL CALLBACK FindButton(HWND child, LPARAM lp) {
  auto* s = reinterpret_cast<ButtonSearch*>(lp);
  char text[512] = {}, cls[32] = {};
  ::GetWindowTextA(child, text, sizeof(text));
  ::GetClassNameA(child, cls, sizeof(cls));
  if (text[0]) {
    if (!s->texts.empty()) s->texts += "|";
    s->texts += text;
  }
  if (!s->button && _stricmp(cls, "Button") == 0 && Plain(text) == s->want) s->button = child;
  return TRUE;
}

struct DialogSearch {
  std::string want;
  HWND found = nullptr;
  ButtonSearch buttons;
};

// Every visible dialog of the thread is looked at, not only the first: another one (a second
// box waiting for its own answer, a modeless dialog) may lie above the one with the button.
BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<DialogSearch*>(lp);
  char cls[16] = {};
  ::GetClassNameA(hwnd, cls, sizeof(cls));
  if (std::string(cls) != "#32770" || !IsDialogAwaitingAnswer(hwnd)) return TRUE;
  ButtonSearch bs{s->want, nullptr, {}};
  ::EnumChildWindows(hwnd, FindButton, reinterpret_cast<LPARAM>(&bs));
  if (!bs.button) return TRUE;
  s->found = hwnd;
  s->buttons = std::move(bs);
  return FALSE;
}
}  // namespace

bool IsPushButton(HWND hwnd) {
  char cls[16] = {};
  ::GetClassNameA(hwnd, cls, sizeof(cls));
  const LONG style = ::GetWindowLongA(hwnd, GWL_STYLE);
  const LONG type = style & BS_TYPEMASK;
  return _stricmp(cls, "Button") == 0 && (style & WS_VISIBLE) &&
         (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

static BOOL CALLBACK FindPushButton(HWND child, LPARAM lp) {
  if (!IsPushButton(child)) return TRUE;
  *reinterpret_cast<bool*>(lp) = true;
  return FALSE;
}

// A hidden dialog counts only while it has buttons and its owner is disabled: a modal one
// not shown yet, not a modeless one put away (the splash stays hidden after its time).
bool IsDialogAwaitingAnswer(HWND hwnd) {
  if (::IsWindowVisible(hwnd)) return true;
  const HWND owner = ::GetWindow(hwnd, GW_OWNER);
  if (!::IsWindowEnabled(hwnd) || !owner || ::IsWindowEnabled(owner)) return false;
  bool buttons = false;
  ::EnumChildWindows(hwnd, FindPushButton, reinterpret_cast<LPARAM>(&buttons));
  return buttons;
}

ModalAnswer::ModalAnswer(std::string button) : button_(Plain(std::move(button))) {
  timer_ = ::SetTimer(nullptr, 0, 50, OnTimer);
  Timers()[timer_] = this;
}

ModalAnswer::~ModalAnswer() {
  if (timer_) {
    ::KillTimer(nullptr, timer_);
    Timers().erase(timer_);
  }
}

void CALLBACK ModalAnswer::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Timers().find(id);
  if (it == Timers().end()) return;
  ModalAnswer* self = it->second;
  DialogSearch ds{self->button_, nullptr, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&ds));
  if (!ds.found) return;
  const ButtonSearch& bs = ds.buttons;
  char caption[256] = {};
  ::GetWindowTextA(ds.found, caption, sizeof(caption));
  self->caption_ = caption;
  self->texts_ = bs.texts;
  self->answered_ = true;
  ::KillTimer(nullptr, id);
  Timers().erase(id);
  self->timer_ = 0;
  ::SendMessageA(ds.found, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(bs.button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(bs.button));
}

}  // namespace testing_support
