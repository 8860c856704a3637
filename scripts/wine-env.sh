# Sourced by the test and demo commands: Wine sessions, each a prefix inside the build
# folder with one persistent wineserver and, with --xvfb, its own virtual X display; all
# are stopped by process id when the caller exits.
#   tsy_wine_start BUILD_DIR [--fresh] [--xvfb] [--name NAME]
# The prefix is BUILD_DIR/wineprefix (BUILD_DIR/wineprefix-NAME with a name). Exports
# WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES (and DISPLAY with --xvfb) for the session just
# started.

TSY_WINE_PREFIXES=()
TSY_WINE_SERVER_PIDS=()
TSY_XVFB_PIDS=()
TSY_KEEPER_PIDS=()

tsy_wine_stop() {
  local i
  for i in "${TSY_KEEPER_PIDS[@]}"; do kill "$i" 2>/dev/null || true; done
  for i in "${!TSY_WINE_SERVER_PIDS[@]}"; do
    # Each server ends its prefix's own processes (Wine's services) with it.
    WINEPREFIX="${TSY_WINE_PREFIXES[$i]}" wineserver -k >/dev/null 2>&1 || true
    kill "${TSY_WINE_SERVER_PIDS[$i]}" 2>/dev/null || true
    wait "${TSY_WINE_SERVER_PIDS[$i]}" 2>/dev/null || true
  done
  for i in "${TSY_XVFB_PIDS[@]}"; do
    kill "$i" 2>/dev/null || true
    wait "$i" 2>/dev/null || true
  done
  TSY_WINE_PREFIXES=()
  TSY_WINE_SERVER_PIDS=()
  TSY_XVFB_PIDS=()
  TSY_KEEPER_PIDS=()
}

# tsy_wine_keep KEEPER_EXE: starts the desktop keeper in the session just started, with
# its output going nowhere, and waits until its window exists.
tsy_wine_keep() {
  local ready; ready=$(mktemp -u)
  wine "$1" "$(winepath -w "$ready" 2>/dev/null)" </dev/null >/dev/null 2>&1 &
  TSY_KEEPER_PIDS+=($!)
  for _ in $(seq 1 600); do
    [ -e "$ready" ] && break
    sleep 0.1
  done
  rm -f "$ready"
}

tsy_start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  TSY_XVFB_PIDS+=($!)
  for _ in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}

tsy_wine_start() {
  local build; build=$(realpath -m "$1"); shift
  local fresh=0 xvfb=0 prefix="$build/wineprefix"
  while [ $# -gt 0 ]; do
    case "$1" in
      --fresh) fresh=1 ;;
      --xvfb) xvfb=1 ;;
      --name) prefix="$build/wineprefix-$2"; shift ;;
    esac
    shift
  done
  # winedbg off: a crashing test ends at once with its exit code instead of waiting in it.
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  trap tsy_wine_stop EXIT
  if [ "$xvfb" = 1 ]; then tsy_start_xvfb; fi
  if [ "$fresh" = 1 ]; then rm -rf "$WINEPREFIX"; fi
  mkdir -p "$WINEPREFIX"
  wineserver -p -f >/dev/null 2>&1 &
  TSY_WINE_SERVER_PIDS+=($!)
  TSY_WINE_PREFIXES+=("$WINEPREFIX")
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
