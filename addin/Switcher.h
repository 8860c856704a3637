#pragma once
// The Ctrl+Tab switcher: while the option is on, Ctrl+Tab (or Ctrl+Shift+Tab) in the IDE's
// frame opens the list of every window in most-recently-used order; the list then takes the
// keys itself and releasing Ctrl activates its choice. A thread keyboard hook sees each key
// once and passes every other key on untouched.
#include <windows.h>

namespace switcher {

// HKEY_CURRENT_USER "Software\Tessaly\Keys", REG_DWORD "Ctrl Tab": 0 off, else on (the default).
constexpr char kKey[] = "Software\\Tessaly\\Keys";
constexpr char kValue[] = "Ctrl Tab";
bool IsEnabled();

// Hooks the calling thread's keys when the option is on; Stop unhooks.
void Start();
void Stop();
bool IsStarted();

}  // namespace switcher
