#pragma once
// The Ctrl+Tab switcher: while the option is on, Ctrl+Tab (or Ctrl+Shift+Tab) in the IDE's
// frame opens the list of every window in most-recently-used order; the list then takes the
// keys itself and releasing Ctrl activates its choice. A thread keyboard hook sees each key
// once and passes every other key on untouched.
#include <windows.h>

namespace switcher {

// The option (tabsettings::kCtrlTabValue) is read at each Ctrl+Tab, so that a change in
// the Options dialog holds at once.
bool IsEnabled();

// Hooks the calling thread's keys; Stop unhooks.
void Start();
void Stop();
bool IsStarted();

}  // namespace switcher
