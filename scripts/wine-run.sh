#!/usr/bin/env bash
# CTest's emulator: runs one test program under Wine. Tests that use what a display's
# processes share (real input, the foreground, the clipboard) carry TSY_SESSION=desktop and
# run in the desktop session's own prefix and display when the test command started one,
# away from the windows of the tests running beside them.
if [ "${TSY_SESSION:-}" = desktop ] && [ -n "${TSY_DESKTOP_PREFIX:-}" ]; then
  export WINEPREFIX="$TSY_DESKTOP_PREFIX" DISPLAY="$TSY_DESKTOP_DISPLAY"
fi
exec wine "$@"
