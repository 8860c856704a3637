/*
 * Turns mouse, wheel and keyboard requests into INPUT records and injects them with SendInput, so
 * they travel the system's input path instead of being messages to one window. The mouse functions
 * first place the cursor and then send events without coordinates, which act where the cursor
 * stands. The key functions reach whichever window has the focus, and key names pass through
 * LookUp in lower case. Except for a drag, a request goes out as one batch, which SendInput does
 * not let other input interleave.
 */
#include "host/InputSender.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "kit/Strings.h"

namespace host {
namespace {

// dx and dy stay 0 without MOUSEEVENTF_ABSOLUTE, so even a move event leaves the cursor where
// SetCursorPos put it.
INPUT MouseInput(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  return in;
}

INPUT KeyInput(WORD vk, WORD scan, DWORD flags) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = flags;
  return in;
}

void Send(std::vector<INPUT>& inputs) {
  if (!inputs.empty()) ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

struct KeyName {
  const char* name;
  WORD vk;
  bool extended;
};

// Names are in lower case because the callers lower the text first. The extended flag tells the
// navigation keys from their twins on the numeric keypad, which share the virtual key codes.
const KeyName kKeys[] = {
    {"pagedown", VK_NEXT, true},    {"next", VK_NEXT, true},       {"pageup", VK_PRIOR, true},
    {"prior", VK_PRIOR, true},      {"home", VK_HOME, true},       {"end", VK_END, true},
    {"left", VK_LEFT, true},        {"right", VK_RIGHT, true},     {"up", VK_UP, true},
    {"down", VK_DOWN, true},        {"insert", VK_INSERT, true},   {"delete", VK_DELETE, true},
    {"del", VK_DELETE, true},       {"tab", VK_TAB, false},        {"enter", VK_RETURN, false},
    {"return", VK_RETURN, false},   {"esc", VK_ESCAPE, false},     {"escape", VK_ESCAPE, false},
    {"space", VK_SPACE, false},     {"backspace", VK_BACK, false}, {"ctrl", VK_CONTROL, false},
    {"control", VK_CONTROL, false}, {"shift", VK_SHIFT, false},    {"alt", VK_MENU, false},
};

bool LookUp(const std::string& name, WORD* vk, bool* extended) {
  *extended = false;
  // The virtual key codes of letters and digits are their upper-case ASCII codes: "a" gives 'A',
  // 0x41.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    *vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    return true;
  }
  // A lone "f" was already taken as a letter above. "f5" gives VK_F1 + 4.
  if (name.size() >= 2 && name[0] == 'f' && std::all_of(name.begin() + 1, name.end(), ::isdigit)) {
    const int n = std::stoi(name.substr(1));
    // VK_F1 to VK_F24 are consecutive, so "f0" and "f25" name no key.
    if (n < 1 || n > 24) return false;
    *vk = static_cast<WORD>(VK_F1 + n - 1);
    return true;
  }
  for (const auto& k : kKeys) {
    if (name == k.name) {
      *vk = k.vk;
      *extended = k.extended;
      return true;
    }
  }
  return false;
}

}  // namespace

void ClickScreen(POINT pt) {
  ::SetCursorPos(pt.x, pt.y);
  std::vector<INPUT> in{MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)};
  Send(in);
}

void SendMouse(HWND frame, int x, int y, MouseAction action) {
  POINT pt{x, y};
  ::ClientToScreen(frame, &pt);
  ::SetCursorPos(pt.x, pt.y);
  std::vector<INPUT> in{MouseInput(MOUSEEVENTF_MOVE)};  // a move at the same place: WM_MOUSEMOVE there
  switch (action) {
    case MouseAction::Click:
      in.push_back(MouseInput(MOUSEEVENTF_LEFTDOWN));
      in.push_back(MouseInput(MOUSEEVENTF_LEFTUP));
      break;
    case MouseAction::RightClick:
      in.push_back(MouseInput(MOUSEEVENTF_RIGHTDOWN));
      in.push_back(MouseInput(MOUSEEVENTF_RIGHTUP));
      break;
    case MouseAction::MiddleClick:
      in.push_back(MouseInput(MOUSEEVENTF_MIDDLEDOWN));
      in.push_back(MouseInput(MOUSEEVENTF_MIDDLEUP));
      break;
    case MouseAction::DoubleClick:
      // Two clicks in one batch at the same place fall within the double-click time, so the system
      // makes a double click of them.
      for (int i = 0; i < 2; ++i) {
        in.push_back(MouseInput(MOUSEEVENTF_LEFTDOWN));
        in.push_back(MouseInput(MOUSEEVENTF_LEFTUP));
      }
      break;
    // The move queued above is the whole action.
    case MouseAction::Hover:
      break;
  }
  Send(in);
}

void SendDrag(HWND frame, POINT from, POINT to, const std::function<void()>& hold) {
  ::ClientToScreen(frame, &from);
  ::ClientToScreen(frame, &to);
  // Each step is a move of its own at its place, so the window sees the way the mouse took
  // (the drag threshold first, then every point across the strip).
  auto moveTo = [](POINT pt, DWORD buttons) {
    ::SetCursorPos(pt.x, pt.y);
    std::vector<INPUT> in{MouseInput(MOUSEEVENTF_MOVE)};
    // With buttons 0 the step is a plain move.
    if (buttons) in.push_back(MouseInput(buttons));
    Send(in);
  };
  moveTo(from, MOUSEEVENTF_LEFTDOWN);
  const int steps = 8;
  // Multiplying before dividing keeps the fractions until the end, and the last step lands exactly
  // on the target. From x 100 to 180 the steps are 110, 120 and so on up to 180.
  for (int i = 1; i <= steps; ++i)
    moveTo(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, 0);
  if (hold) hold();
  // Sets the cursor to the target again, so the release happens there even if hold moved it.
  moveTo(to, MOUSEEVENTF_LEFTUP);
}

void SendWheel(HWND frame, int x, int y, int notches, bool horizontal) {
  POINT pt{x, y};
  ::ClientToScreen(frame, &pt);
  ::SetCursorPos(pt.x, pt.y);
  std::vector<INPUT> in{MouseInput(MOUSEEVENTF_MOVE)};
  // The sign gives the direction and the size gives the count: -3 sends three events of
  // -WHEEL_DELTA, and 0 sends just the move.
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
    INPUT notch = MouseInput(horizontal ? MOUSEEVENTF_HWHEEL : MOUSEEVENTF_WHEEL);
    // mouseData is unsigned, so a backward notch is stored as the two's complement that the system
    // reads as negative.
    notch.mi.mouseData = static_cast<DWORD>(notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA);
    in.push_back(notch);
  }
  Send(in);
}

void SendText(const std::string& text) {
  std::vector<INPUT> in;
  for (wchar_t c : kit::Widen(text)) {
    // With KEYEVENTF_UNICODE the scan field carries the UTF-16 unit and the virtual key must be 0.
    // A character outside the basic plane is two units, each with its own press and release.
    in.push_back(KeyInput(0, c, KEYEVENTF_UNICODE));
    in.push_back(KeyInput(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
  Send(in);
}

bool SendKey(const std::string& key, bool up) {
  std::string lower = key;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  WORD vk = 0;
  bool extended = false;
  if (!LookUp(lower, &vk, &extended)) return false;
  // One event goes out, so a key pressed here stays down until a second call with up set.
  std::vector<INPUT> in{KeyInput(vk, 0, (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0))};
  Send(in);
  return true;
}

bool SendKeys(const std::string& keys) {
  std::string lower = keys;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::vector<WORD> modifiers;
  WORD key = 0;
  bool extended = false;
  size_t start = 0;
  // "ctrl+shift+pagedown" yields "ctrl" with start moving to 5, then "shift" with start moving to
  // 11, then "pagedown" as the key. "ctrl+" leaves an empty last part, which LookUp rejects.
  while (start <= lower.size()) {
    const size_t plus = lower.find('+', start);
    const std::string part =
        lower.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    const bool last = plus == std::string::npos;
    if (!last) {
      if (part == "ctrl" || part == "control")
        modifiers.push_back(VK_CONTROL);
      else if (part == "shift")
        modifiers.push_back(VK_SHIFT);
      else if (part == "alt")
        modifiers.push_back(VK_MENU);
      else
        return false;
      start = plus + 1;
      continue;
    }
    if (!LookUp(part, &key, &extended)) return false;
    break;
  }
  // Nothing is sent before the whole text is parsed, so a bad name leaves no modifier held down.
  std::vector<INPUT> in;
  for (WORD m : modifiers) in.push_back(KeyInput(m, 0, 0));
  const DWORD ext = extended ? KEYEVENTF_EXTENDEDKEY : 0;
  in.push_back(KeyInput(key, 0, ext));
  in.push_back(KeyInput(key, 0, ext | KEYEVENTF_KEYUP));
  // Releases in reverse order of pressing: ctrl down, shift down, the key, shift up, ctrl up.
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    in.push_back(KeyInput(*it, 0, KEYEVENTF_KEYUP));
  Send(in);
  return true;
}

}  // namespace host
