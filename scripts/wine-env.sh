# Sourced by the test and demo commands: a Wine prefix inside the build folder, a virtual X
# display and one persistent wineserver, all stopped by process id when the caller exits.
#   tsy_wine_start BUILD_DIR [--fresh] [--xvfb]
# exports WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES (and DISPLAY with --xvfb).

TSY_XVFB_PID=""
TSY_WINESERVER_PID=""

tsy_wine_stop() {
  if [ -n "$TSY_WINESERVER_PID" ]; then
    # Our server ends the prefix's own processes (Wine's services) with it.
    wineserver -k >/dev/null 2>&1 || true
    kill "$TSY_WINESERVER_PID" 2>/dev/null || true
    wait "$TSY_WINESERVER_PID" 2>/dev/null || true
    TSY_WINESERVER_PID=""
  fi
  if [ -n "$TSY_XVFB_PID" ]; then
    kill "$TSY_XVFB_PID" 2>/dev/null || true
    wait "$TSY_XVFB_PID" 2>/dev/null || true
    TSY_XVFB_PID=""
  fi
}

tsy_wine_start() {
  local build; build=$(realpath -m "$1"); shift
  local fresh=0 xvfb=0
  for a in "$@"; do
    case "$a" in
      --fresh) fresh=1 ;;
      --xvfb) xvfb=1 ;;
    esac
  done
  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap tsy_wine_stop EXIT
  if [ "$xvfb" = 1 ]; then
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    TSY_XVFB_PID=$!
    for _ in $(seq 1 100); do
      [ -s "$fdfile" ] && break
      sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
  fi
  if [ "$fresh" = 1 ]; then rm -rf "$WINEPREFIX"; fi
  mkdir -p "$WINEPREFIX"
  wineserver -p -f >/dev/null 2>&1 &
  TSY_WINESERVER_PID=$!
  sleep 0.3
  # Also on an existing prefix: Wine's background services start here, with their output
  # going nowhere, instead of inside the first test (where they would hold its pipe open).
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || true
  else
    wineboot >/dev/null 2>&1 || true
  fi
  if [ "$xvfb" = 1 ]; then
    # Xvfb runs no window manager: Wine would wait about 2 s for one at every captioned
    # window it unmaps. Unmanaged windows need no manager.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  fi
}
