#!/usr/bin/env bash
# The test command: set-up, both builds (warnings are errors), then every test under Wine.
set -euo pipefail
TSY_ROOT=$(cd "$(dirname "$0")/.." && pwd)
TSY_BUILD_ROOT=${TSY_BUILD_ROOT:-$TSY_ROOT/build}
"$TSY_ROOT/scripts/setup.sh"
source "$TSY_ROOT/scripts/configure.sh"
source "$TSY_ROOT/scripts/wine-env.sh"

# The folders use each other in one direction only, and every source is formatted by
# .clang-format (a few seconds, before the builds).
"$TSY_ROOT/scripts/check-layers.sh"
"$TSY_ROOT/scripts/check-format.sh"

tsy_build i686 -DTSY_WERROR=ON
# The 64-bit build keeps the product, the host and the benchmark 64-bit clean; the tests run
# on the product's 32-bit target only.
tsy_build x86_64 -DTSY_WERROR=ON -DTSY_TESTS=OFF

# Tests that need the display to themselves run in a session of their own.
keeper="$TSY_BUILD_ROOT/i686/tests/keeper/desktop_keeper.exe"
tsy_wine_start "$TSY_BUILD_ROOT/i686" --fresh --xvfb --name desktop
tsy_wine_keep "$keeper"
export TSY_DESKTOP_PREFIX="$WINEPREFIX" TSY_DESKTOP_DISPLAY="$DISPLAY"
tsy_wine_start "$TSY_BUILD_ROOT/i686" --fresh --xvfb
tsy_wine_keep "$keeper"
# Every test runs under Wine's heap checking (scripts/wine-run.sh); TSY_HEAPCHECK=0 runs
# without it.
export TSY_HEAPCHECK=${TSY_HEAPCHECK:-1}
status=0
ctest --test-dir "$TSY_BUILD_ROOT/i686" -j"$(nproc)" --output-on-failure --timeout 120 "$@" || status=$?
tsy_wine_stop
exit $status
