#pragma once
// The one seam through which the system starts outside programs (Explorer, the browser).
// Tests replace the handler to see the exact request without starting anything.
#include <windows.h>
// After windows.h: it needs its types.
#include <shellapi.h>

#include <functional>

namespace kit {

using LaunchHandler = std::function<BOOL(SHELLEXECUTEINFOA&)>;

// ShellExecuteExA, or the handler installed for tests.
BOOL Launch(SHELLEXECUTEINFOA& info);
// Installs a replacement (an empty function restores ShellExecuteExA); returns the old one.
LaunchHandler SetLaunchHandler(LaunchHandler handler);

}  // namespace kit
