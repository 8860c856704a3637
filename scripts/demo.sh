#!/usr/bin/env bash
# The demo command: set-up, the 32-bit build, the IDE (DIR/idehost.exe) with Tessaly
# installed by its setup program, silently (DIR/IDE/TSY.dll, DIR/IDE/TSYEx.pkg, the add-in
# registered), and the IDE started on the sample project in examples/.
#   scripts/demo.sh          the IDE on your display when DISPLAY works, else the tour
#   scripts/demo.sh --tour   the headless tour under Xvfb even when a display works
# The tour plays examples/tour.txt and writes its PNGs to build/screenshots.
set -euo pipefail
TSY_ROOT=$(cd "$(dirname "$0")/.." && pwd)
TSY_BUILD_ROOT=${TSY_BUILD_ROOT:-$TSY_ROOT/build}
export TSY_ROOT TSY_BUILD_ROOT

tour=0
case "${1:-}" in
  "") ;;
  --tour) tour=1 ;;
  *) echo "usage: scripts/demo.sh [--tour]" >&2; exit 2 ;;
esac

"$TSY_ROOT/scripts/setup.sh"
source "$TSY_ROOT/scripts/configure.sh"
source "$TSY_ROOT/scripts/wine-env.sh"

build="$TSY_BUILD_ROOT/i686"
stage="$TSY_BUILD_ROOT/stage"
shots="$TSY_BUILD_ROOT/screenshots"
examples="$TSY_ROOT/examples"
files=(main.cpp Shapes.cpp Shapes.h App.rc resource.h Makefile)

# A path as Wine's Z: drive (the whole Unix file system) names it.
winpath() {
  local p; p=$(realpath -m "$1")
  printf 'Z:%s' "${p//\//\\}"
}

tsy_build i686
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
setup="$build/installer/Tessaly-$version-setup.exe"
[ -f "$setup" ] || { echo "demo: the build made no $setup (is makensis installed?)" >&2; exit 1; }
rm -rf "$stage"
mkdir -p "$stage"
cp "$build/host/idehost.exe" "$stage/"

if [ "$tour" = 0 ] && [ -n "${DISPLAY:-}" ] && timeout 10 xwd -root -silent -out /dev/null 2>/dev/null; then
  interactive=1
else
  interactive=0
fi

host_pid=""
demo_stop() {
  if [ -n "$host_pid" ]; then kill -CONT "$host_pid" 2>/dev/null || true; fi
  tsy_wine_stop
}

# The tour's prefix gets Xvfb's unmanaged windows; the one on your display keeps its
# window manager.
if [ "$interactive" = 1 ]; then
  tsy_wine_start "$build" --name demo
else
  tsy_wine_start "$build" --xvfb --name demo-tour
fi
trap demo_stop EXIT
trap 'exit 130' INT TERM
# Wine draws caption and scroll bar buttons with Marlett; this Wine finds its own copy
# (fonts-wine) only in the prefix's Fonts folder.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d "$fonts" ] && [ ! -e "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi

# /D= names the IDE's folder; it has to come last and unquoted.
if ! wine "$setup" /S "/D=$(winpath "$stage")"; then
  echo "demo: the setup program $setup failed" >&2
  exit 1
fi
for f in idehost.exe IDE/TSY.dll IDE/TSYEx.pkg "IDE/Uninstall Tessaly.exe"; do
  [ -f "$stage/$f" ] || { echo "demo: the installation has no $f" >&2; exit 1; }
done

cd "$examples"
if [ "$interactive" = 1 ]; then
  log="$TSY_BUILD_ROOT/demo.log"
  echo "demo: idehost.exe with Tessaly is open on $DISPLAY; close it to end the demo"
  status=0
  wine "$stage/idehost.exe" --log "$(winpath "$log")" "${files[@]}" || status=$?
  grep '^error:' "$log" >&2 || true
  exit $status
fi

rm -rf "$shots"
mkdir -p "$shots"
export TOUR_SHOTS; TOUR_SHOTS=$(winpath "$shots")

# The tree of same-named headers the tour opens last: every file its lines name under {tree}.
tree="$stage/tree"
while read -r rel; do
  rel=${rel//\\//}
  mkdir -p "$tree/$(dirname "$rel")"
  printf '// %s\r\n' "$rel" >"$tree/$rel"
done < <(grep -v '^#' "$examples/tour.txt" | grep -o '{tree}\\[^" ]*' | sed 's/^{tree}.//')
export TOUR_TREE; TOUR_TREE=$(winpath "$tree")

# The tab positions come from a dump of the same files opened the same way (those of the
# tree, opened after the last click, left out).
{
  grep '^open ' "$examples/tour.txt" | grep -v '{tree}'
  echo "dump $TOUR_SHOTS\\layout.txt"
  echo quit
} >"$shots/layout-script.txt"
wine "$stage/idehost.exe" --script "$(winpath "$shots/layout-script.txt")" \
  --log "$(winpath "$shots/layout.log")" || true
if [ ! -s "$shots/layout.txt" ]; then
  echo "demo: idehost wrote no layout dump (see $shots/layout.log)" >&2
  exit 1
fi

# {shots} becomes the screenshot folder, {tree} the tree's, {NAME} the middle of tab NAME,
# {CLASS} the middle of the first window of that class and {list:STRIP} the middle of that
# strip's list button; the dump's lines
#   window DEPTH CLASS "TEXT" LEFT TOP WIDTH HEIGHT visible|hidden
#   tab INDEX "NAME" LEFT TOP WIDTH HEIGHT selected|unselected shown|offscreen
# give them in the frame's client coordinates.
awk '
  FNR == NR {
    # A file strip: its list button is the third square along it, after the two arrows.
    if ($1 == "window" && $3 == "TSY_FolderTab") { sx = $5; sy = $6; sh = $8 }
    if ($1 == "tab-list" && match($0, /"([^"\\]|\\.)*"/))
      at["list:" substr($0, RSTART + 1, RLENGTH - 2)] = int(sx + 2.5 * sh) " " int(sy + sh / 2)
    if ($1 == "tab" && match($0, /"([^"\\]|\\.)*"/)) {
      name = substr($0, RSTART + 1, RLENGTH - 2)
      split(substr($0, RSTART + RLENGTH), f, " ")
      at[name] = int(f[1] + f[3] / 2) " " int(f[2] + f[4] / 2)
    } else if ($1 == "window" && !($3 in at) && match($0, /"([^"\\]|\\.)*"/)) {
      split(substr($0, RSTART + RLENGTH), f, " ")
      at[$3] = int(f[1] + f[3] / 2) " " int(f[2] + f[4] / 2)
    }
    next
  }
  /^#/ { print; next }
  {
    s = $0; out = ""
    while ((i = index(s, "{")) > 0 && (j = index(substr(s, i), "}")) > 0) {
      key = substr(s, i + 1, j - 2)
      if (key == "shots") value = ENVIRON["TOUR_SHOTS"]
      else if (key == "tree") value = ENVIRON["TOUR_TREE"]
      else if (key in at) value = at[key]
      else { print "demo: the layout has no tab " key > "/dev/stderr"; bad = 1; value = "" }
      out = out substr(s, 1, i - 1) value
      s = substr(s, i + j)
    }
    print out s
  }
  END { exit bad }
' "$shots/layout.txt" "$examples/tour.txt" >"$shots/tour.txt"

menus=()
while read -r _ path; do
  name=${path##*\\}
  menus+=("${name%.txt}")
done < <(grep '^menu-dump ' "$shots/tour.txt")

log="$shots/tour.log"
wine "$stage/idehost.exe" --script "$(winpath "$shots/tour.txt")" --log "$(winpath "$log")" &
host_pid=$!

# A popup menu lives inside the one script command that opens it, so the harness cannot
# photograph it: the demo does, from the X side, once the harness has written the menu's
# dump (that happens while it is open). The host is held still for the picture, which is
# taken again should the menu not be painted yet (an unpainted window shows as a black
# block), and is cut to the frame and the menu, the empty root around them transparent.
menus_closed() { grep -c '^menu: ' "$log" 2>/dev/null || true; }
# Only inside the frame (idehost's default place, the screen's top left 1024 x 768) is black
# never the root's.
black_block() {
  [ "$(convert "$1" -crop 1024x768+0+0 +repage -fill white +opaque black -scale 64x48 \
        -format '%[fx:minima==0]' info:)" = 1 ]
}
menu_picture() {
  local name=$1 closed
  local root="$shots/$name-root.miff"
  until [ -s "$shots/$name.txt" ] || ! kill -0 "$host_pid" 2>/dev/null; do sleep 0.005; done
  [ -s "$shots/$name.txt" ] || return 0
  closed=$(menus_closed)
  for _ in 1 2 3 4 5; do
    kill -STOP "$host_pid" 2>/dev/null || break
    # The harness logs the menu's closing before the menu goes: not logged, still open.
    if [ "$(menus_closed)" != "$closed" ]; then
      kill -CONT "$host_pid" 2>/dev/null || true
      break
    fi
    import -window root "$root" 2>/dev/null || true
    kill -CONT "$host_pid" 2>/dev/null || true
    if [ -s "$root" ] && ! black_block "$root"; then
      convert "$root" -alpha set -bordercolor black -border 1 -fill none -draw 'color 0,0 floodfill' \
        -trim +repage "$shots/$name.png" || true
      break
    fi
    sleep 0.02
  done
  rm -f "$root"
}
for name in "${menus[@]}"; do menu_picture "$name"; done

# The harness closes the menus and dialogs it meets, so the tour ends by itself; a host
# that hangs all the same is ended after two minutes.
for _ in $(seq 1 1200); do
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done
if kill "$host_pid" 2>/dev/null; then echo "demo: the tour did not end within two minutes" >&2; fi
status=0
wait "$host_pid" || status=$?
host_pid=""

if [ "$status" != 0 ]; then echo "demo: idehost ended with status $status" >&2; fi
if grep '^error:' "$log" >&2; then status=1; fi
expected=()
while read -r path; do expected+=("$shots/${path##*\\}"); done \
  < <(sed -n -e 's/^screenshot //p' -e 's/^answer .* --screenshot //p' "$shots/tour.txt")
for name in "${menus[@]}"; do expected+=("$shots/$name.png"); done
mapfile -t expected < <(printf '%s\n' "${expected[@]}" | sort)
written=0
for png in "${expected[@]}"; do
  if [ -s "$png" ]; then
    # A menu's picture comes with its items as text, which the harness wrote.
    menu_text="${png%.png}.txt"
    if [ -s "$menu_text" ]; then echo "$png $menu_text"; else echo "$png"; fi
    written=$((written + 1))
  else
    echo "demo: no $png" >&2
    status=1
  fi
done
[ "$written" -gt 0 ] || status=1
# Each step of the tour shows something new: two pictures alike mean a step changed nothing.
if [ "$written" -gt 0 ]; then
  alike=$(for png in "${expected[@]}"; do [ -s "$png" ] && md5sum "$png"; done | sort | uniq -w32 -D | awk '{print $2}')
  if [ -n "$alike" ]; then
    echo "demo: these pictures are alike:" $alike >&2
    status=1
  fi
fi
exit $status
