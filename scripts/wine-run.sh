#!/usr/bin/env bash
# CTest's emulator: runs one test program under Wine. Tests that use what a display's
# processes share (real input, the foreground, the clipboard) carry TSY_SESSION=desktop and
# run in the desktop session's own prefix and display when the test command started one,
# away from the windows of the tests running beside them.
if [ "${TSY_SESSION:-}" = desktop ] && [ -n "${TSY_DESKTOP_PREFIX:-}" ]; then
  export WINEPREFIX="$TSY_DESKTOP_PREFIX" DISPLAY="$TSY_DESKTOP_DISPLAY"
fi
[ "${TSY_HEAPCHECK:-0}" = 1 ] || exec wine "$@"

# Heap checking (the test command sets TSY_HEAPCHECK=1): Wine fills freed blocks with
# FEEEFEEE and checks block tails and free blocks, so a use of freed memory crashes or is
# reported instead of reading what happened to be left there. The programs a test starts
# (idehost.exe) inherit the setting and write to the same output. The test fails on any
# report of a fault, also when the program itself ended well:
#   err:heap            a block overrun, a freed block written to, a bad pointer freed
#   err:seh             an exception Wine swallowed in a window procedure or callback, or a
#                       crash (a freed read inside a message often lands here)
#   FEEEF... / FDDDF... an access at or near a poisoned address (freed memory read as a pointer)
# warn+heap is what turns the checking on. No warn:heap line is benign here: in the suite's
# runs Wine prints none at all (nor any err:heap or err:seh line), so there is nothing to let
# pass, and any such line fails the test as a fault.
export WINEDEBUG=-all,err+heap,warn+heap,err+seh
out=$(mktemp)
{
  wine "$@" 2>&1 1>&3 3>&- | tee "$out" >&2
  status=${PIPESTATUS[0]}
} 3>&1
faults=$(grep -aiE ':(err|warn):(heap|seh):|access to (0x)?(feeef|fdddf)[0-9a-f]{3}\b|address (0x)?(feeef|fdddf)[0-9a-f]{3}\b' "$out")
rm -f "$out"
if [ -n "$faults" ]; then
  {
    echo "wine-run: Wine reported a heap fault (the test fails for it):"
    echo "$faults" | head -n 20
  } >&2
  [ "$status" = 0 ] && status=70
fi
exit "$status"
