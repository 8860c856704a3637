#!/usr/bin/env bash
# The long random-session run: scripts/stress.sh [STEPS] (default 100000) builds the 32-bit
# target and runs that many random steps (sessions of TSY_STRESS_SESSION steps, seeds from
# TSY_STRESS_FIRST_SEED) under Wine, outside CTest's time limit. TSY_STRESS_KNOWN_FAULTS=1
# includes the faults still open. A failing session prints its seed and a replay script.
set -euo pipefail
TSY_ROOT=$(cd "$(dirname "$0")/.." && pwd)
TSY_BUILD_ROOT=${TSY_BUILD_ROOT:-$TSY_ROOT/build}
"$TSY_ROOT/scripts/setup.sh"
source "$TSY_ROOT/scripts/configure.sh"
source "$TSY_ROOT/scripts/wine-env.sh"

tsy_build i686 -DTSY_WERROR=ON
tsy_wine_start "$TSY_BUILD_ROOT/i686" --xvfb --name stress
cd "$TSY_BUILD_ROOT/i686/tests/stress"
TSY_STRESS_STEPS=${1:-100000} wine ./stress_tests.exe --gtest_filter='RandomSession.*'
