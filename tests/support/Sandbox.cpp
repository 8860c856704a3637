/*
 * Gives tests a registry of their own, temporary folders, and a way to press a dialog's button
 * while the thread is held in a modal loop. A LoopTicker is reached by its own thread timer and by
 * one message-filter hook that all live tickers share, set with the first and removed with the
 * last. ModalAnswer sits on such a ticker: each tick searches the thread's dialogs for its button
 * and, once found, sends the click. Timers, hook and searches belong to the calling thread, so
 * tickers must be made and destroyed on one thread.
 */
#include "support/Sandbox.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "kit/Strings.h"

namespace testing_support {

RegistrySandbox::RegistrySandbox() {
  char name[64];
  // Process id and tick count keep test programs running side by side apart: process 1234 at tick
  // 5000 gets Software\TsyTestSandbox\1234-5000.
  std::snprintf(name, sizeof(name), "Software\\TsyTestSandbox\\%lu-%lu", ::GetCurrentProcessId(),
                ::GetTickCount());
  root_ = name;
  // The sandbox lives under the real HKCU, opened before the override takes effect.
  ::RegCreateKeyA(HKEY_CURRENT_USER, (root_ + "\\HKCU").c_str(), hkcu_.put());
  ::RegCreateKeyA(HKEY_CURRENT_USER, (root_ + "\\HKCR").c_str(), hkcr_.put());
  ::RegOverridePredefKey(HKEY_CURRENT_USER, hkcu_.get());
  ::RegOverridePredefKey(HKEY_CLASSES_ROOT, hkcr_.get());
}

// The overrides go first: while they hold, root_ would be looked up inside the sandbox's own HKCU
// and the real key would not be found for deletion.
RegistrySandbox::~RegistrySandbox() {
  ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
  hkcu_.reset();
  hkcr_.reset();
  ::SHDeleteKeyA(HKEY_CURRENT_USER, root_.c_str());
}

bool SetKeyAccess(const char* keyPath, DWORD access) {
  kit::unique_hkey key;
  // Asks only for the right to read and change the permissions. A key's owner keeps that right
  // even under an empty list, so access can be given back after a call with 0.
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, WRITE_DAC | READ_CONTROL, key.put()) != ERROR_SUCCESS)
    return false;
  BYTE sidBuffer[SECURITY_MAX_SID_SIZE];
  DWORD sidSize = sizeof(sidBuffer);
  if (!::CreateWellKnownSid(WinWorldSid, nullptr, sidBuffer, &sidSize)) return false;
  BYTE aclBuffer[256];
  auto* acl = reinterpret_cast<PACL>(aclBuffer);
  if (!::InitializeAcl(acl, sizeof(aclBuffer), ACL_REVISION)) return false;
  // With access 0 no entry is added. An empty list denies everyone, whereas a null one would let
  // everyone in.
  if (access && !::AddAccessAllowedAce(acl, ACL_REVISION, access, sidBuffer)) return false;
  SECURITY_DESCRIPTOR sd;
  ::InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  ::SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
  // Permissions are checked when a key is opened, so handles already open keep the access they
  // have.
  return ::RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, &sd) == ERROR_SUCCESS;
}

void PumpMessages(DWORD settleMs) {
  DWORD start = ::GetTickCount();
  // The body runs at least once, so settleMs 0 empties the queue a single time. With 10 it keeps
  // emptying it for about 10 ms, sleeping between passes.
  do {
    MSG msg;
    // The null window also takes messages that belong to no window, such as the timers LoopTicker
    // sets.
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
  // GetTempPathA ends its path with a backslash, so none is added. The counter tells folders of
  // one process apart: tsy-1234-1, tsy-1234-2.
  std::snprintf(name, sizeof(name), "%stsy-%lu-%d", base, ::GetCurrentProcessId(), ++counter);
  path_ = name;
  ::CreateDirectoryA(path_.c_str(), nullptr);
}

TempDir::~TempDir() {
  // The shell takes a list of names ended by two nulls: one is appended here, c_str() supplies the
  // other.
  std::string from = path_ + '\0';
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  ::SHFileOperationA(&op);
}

std::string TempDir::File(const std::string& name, const std::string& contents) const {
  std::string p = path_ + "\\" + name;
  // The unnamed stream is closed at the end of this statement, so the contents are written out
  // before the path is returned.
  std::ofstream(p, std::ios::binary) << contents;
  return p;
}

namespace {
// The live tickers, oldest first, and the thread's message-filter hook while there are any.
struct Tickers {
  std::vector<LoopTicker*> all;
  std::map<UINT_PTR, LoopTicker*> byTimer;
  HHOOK filter = nullptr;
};
Tickers& TheTickers() {
  static Tickers t;
  return t;
}

// Brings button texts to one form for comparison: "&Yes" and "YES" both become "yes". The cast is
// needed because tolower is undefined for negative characters.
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
  // The first match is kept, but the enumeration goes on to the end so that texts gathers every
  // child's text, as in "Yes|No|Save changes?".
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
  // A new search for each dialog, so texts of one without the button do not end up in the answer's
  // record.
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
  // The style bit is read because IsWindowVisible would say no for a button in a dialog not shown
  // yet. The type test leaves out check boxes and group boxes, which share the class.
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

bool HasPushButton(HWND hwnd) {
  bool buttons = false;
  ::EnumChildWindows(hwnd, FindPushButton, reinterpret_cast<LPARAM>(&buttons));
  return buttons;
}

namespace {

BOOL CALLBACK FindShownMenu(HWND hwnd, LPARAM lp) {
  if (!::IsWindowVisible(hwnd) || kit::GetClassNameString(hwnd) != "#32768") return TRUE;
  *reinterpret_cast<HWND*>(lp) = hwnd;
  return FALSE;
}

}  // namespace

HWND ThreadMenuWindow() {
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindShownMenu, reinterpret_cast<LPARAM>(&found));
  return found;
}

// A hidden dialog counts only while it has buttons and its owner is disabled: a modal one
// not shown yet, not a modeless one put away (the splash stays hidden after its time).
bool IsDialogAwaitingAnswer(HWND hwnd) {
  // A visible dialog counts even without buttons; the tests below are for hidden ones only.
  if (::IsWindowVisible(hwnd)) return true;
  const HWND owner = ::GetWindow(hwnd, GW_OWNER);
  if (!::IsWindowEnabled(hwnd) || !owner || ::IsWindowEnabled(owner)) return false;
  return HasPushButton(hwnd);
}

LoopTicker::LoopTicker(UINT intervalMs, std::function<bool()> tick) : tick_(std::move(tick)) {
  Tickers& t = TheTickers();
  // Without a window the system picks the timer id, and the callback gets nothing but that id;
  // byTimer leads from it back to the object.
  timer_ = ::SetTimer(nullptr, 0, intervalMs, OnTimer);
  t.byTimer[timer_] = this;
  if (!t.filter) t.filter = ::SetWindowsHookExA(WH_MSGFILTER, OnLoopMessage, nullptr, ::GetCurrentThreadId());
  t.all.push_back(this);
}

LoopTicker::~LoopTicker() {
  Tickers& t = TheTickers();
  ::KillTimer(nullptr, timer_);
  t.byTimer.erase(timer_);
  t.all.erase(std::remove(t.all.begin(), t.all.end(), this), t.all.end());
  if (t.all.empty() && t.filter) {
    ::UnhookWindowsHookEx(t.filter);
    t.filter = nullptr;
  }
}

bool LoopTicker::Tick() {
  // The tick may open another modal loop, whose messages come back here. Returning false then lets
  // the next ticker have its turn, so a second ModalAnswer can answer a box opened by the first
  // one's click.
  if (ticking_) return false;
  ticking_ = true;
  const bool acted = tick_();
  ticking_ = false;
  return acted;
}

void CALLBACK LoopTicker::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto& byTimer = TheTickers().byTimer;
  // KillTimer leaves timer messages already queued, so an id may arrive after its ticker is gone;
  // it is then ignored.
  if (auto it = byTimer.find(id); it != byTimer.end()) it->second->Tick();
}

LRESULT CALLBACK LoopTicker::OnLoopMessage(int code, WPARAM wp, LPARAM lp) {
  if (code >= 0) {
    // A tick may end a ticker (or make one): each is looked up again before its turn.
    const std::vector<LoopTicker*> waiting = TheTickers().all;
    for (LoopTicker* ticker : waiting) {
      const auto& all = TheTickers().all;
      if (std::find(all.begin(), all.end(), ticker) != all.end() && ticker->Tick()) break;
    }
  }
  // The message is passed on even after a tick acted, so the modal loop still handles it. The
  // first argument is ignored by the system.
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

ModalAnswer::ModalAnswer(std::string button)
    : button_(Plain(std::move(button))), ticker_(50, [this] { return TryAnswer(); }) {}

// Answers one dialog in its lifetime. False leaves the turn to the next ticker, true ends the
// round.
bool ModalAnswer::TryAnswer() {
  if (answered_) return false;
  DialogSearch ds{button_, nullptr, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&ds));
  if (!ds.found) return false;
  const ButtonSearch& bs = ds.buttons;
  char caption[256] = {};
  ::GetWindowTextA(ds.found, caption, sizeof(caption));
  caption_ = caption;
  texts_ = bs.texts;
  // Caption, texts and this flag are set before the click, since the dialog may be gone, or
  // another one opened, by the time SendMessageA returns.
  answered_ = true;
  ::SendMessageA(ds.found, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(bs.button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(bs.button));
  return true;
}

}  // namespace testing_support
