#!/usr/bin/env bash
# Packaging tests, run on a finished build folder.
#
#   run_packaging.sh install BUILD_DIR VERSION
#     Installs into a staging folder, checks the freedesktop layout and validates the desktop
#     entry and the AppStream metainfo.
#   run_packaging.sh deb BUILD_DIR VERSION
#     Builds the Debian package with cpack, checks its control fields and contents, unpacks it
#     and starts the unpacked program under Xvfb: its main window appears, and the menu item
#     "关闭" ends it with exit code 0.
#
# Scratch folders are removed at the end; only processes started here are ended, by their ids;
# every wait is bounded.
set -uo pipefail

mode=$1
build=$2
version=$3
app_id=io.github.vellumark.Vellumark
icon_sizes=(16 22 24 32 48 64 128 256)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-packaging.XXXXXX")
pids=()
failures=0

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP PIPE

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }
finish() {
  echo "$mode: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
  [ "$failures" -eq 0 ]
  exit
}

# Runs a command until it succeeds, at most $1 tenths of a second.
retry() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Checks an installed tree below PREFIX (the staging folder, or usr/ of the unpacked package):
# every file in its freedesktop place, and both validators content with the files.
check_layout() {
  local prefix=$1 missing=0 file
  local files=(bin/vellumark lib/vellumark/vellumark-window "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$app_id.svg" share/bash-completion/completions/vellumark
    share/man/man1/vellumark.1)
  for size in "${icon_sizes[@]}"; do files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
  for file in "${files[@]}"; do
    [ -f "$prefix/$file" ] || { fail "$file is not installed"; missing=1; }
  done
  [ "$missing" -eq 0 ] && pass "all ${#files[@]} files installed in their places"
  [ -x "$prefix/bin/vellumark" ] || fail "bin/vellumark is not executable"
  [ -x "$prefix/lib/vellumark/vellumark-window" ] || fail "lib/vellumark/vellumark-window is not executable"
  # The window program's pictures are PNG files made at build time: it links no Qt Svg, so its
  # start loads no SVG renderer.
  local svg_libraries
  svg_libraries=$(ldd "$prefix/lib/vellumark/vellumark-window" | grep -Eo 'libQt6Svg[^ ]*' | sort -u)
  if [ -z "$svg_libraries" ]; then pass "the window program links no Qt Svg"
  else fail "the window program links $svg_libraries"; fi

  # Each theme icon is a PNG of its folder's size.
  for size in "${icon_sizes[@]}"; do
    file="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$file" ] || continue
    file -b "$file" | grep -q "^PNG image data, $size x $size," || fail "$file is not a $size x $size PNG: $(file -b "$file")"
  done

  local desktop="$prefix/share/applications/$app_id.desktop"
  local metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
  local output
  if output=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$output" ]; then
    pass "desktop-file-validate: no findings"
  else
    fail "desktop-file-validate: $output"
  fi
  # --strict turns warnings and infos into failures; pedantic hints stay hints.
  if output=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
    pass "appstreamcli validate --strict: passed"
  else
    fail "appstreamcli validate: $output"
  fi
  # The same on the whole tree, which also checks the metainfo against its desktop entry.
  if output=$(appstreamcli validate-tree --no-net --strict "$prefix" 2>&1); then
    pass "appstreamcli validate-tree --strict: passed"
  else
    fail "appstreamcli validate-tree: $output"
  fi

  # The desktop entry names the installed icon and program; the metainfo launches the entry and
  # carries the project's version.
  local icon exec
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  exec=$(sed -n 's/^Exec=//p' "$desktop")
  [ "$icon" = "$app_id" ] || fail "the desktop entry's Icon=$icon is not the installed icon $app_id"
  [ "$exec" = vellumark ] || fail "the desktop entry's Exec=$exec is not the installed program vellumark"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
  grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" \
    || fail "the metainfo has no release $version"
  grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
}

install_layout() {
  local staging=$scratch/staging
  if ! cmake --install "$build" --prefix "$staging" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    fail "cmake --install failed"
    finish
  fi
  pass "cmake --install into a staging folder"
  check_layout "$staging"
  finish
}

deb_package() {
  if ! (cd "$build" && cpack -G DEB -B "$scratch/cpack") >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    fail "cpack -G DEB failed"
    finish
  fi
  local debs=("$scratch"/cpack/*.deb)
  local deb=${debs[0]}
  [ "${#debs[@]}" -eq 1 ] && [ -f "$deb" ] || { fail "cpack made no single .deb: ${debs[*]}"; finish; }
  pass "cpack built $(basename "$deb")"

  # Control fields: the name and version, dependencies found from the linked libraries, the font,
  # the SQL drivers (plugins: loaded, not linked).
  local field value failures_before=$failures
  for field in Package Version Section Maintainer; do
    printf '%s: %s\n' "$field" "$(dpkg-deb -f "$deb" "$field")"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = vellumark ] || fail "Package is not vellumark"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
  [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"
  value=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $value"
  for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6sql6 libqt6sql6-mysql libqt6sql6-sqlite libc6 libstdc\\+\\+6 qt6-translations-l10n; do
    echo "$value" | grep -Eq "(^|, )$package( |,|$)" || fail "Depends lacks $package"
  done
  echo "$value" | grep -Fq "fonts-wqy-microhei | fonts-noto-cjk" || fail "Depends lacks a Chinese font"
  echo "$value" | grep -Eq "(^|, )libqt6svg6( |,|$)" && fail "Depends has libqt6svg6, which the programs do not link"
  # Every entry owned by root, as it will be on the installed system.
  dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1; print } END { exit bad }' \
    || fail "entries not owned by root/root"
  [ "$failures" -eq "$failures_before" ] && pass "control fields and ownership as expected"

  local root=$scratch/unpacked
  dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x failed"; finish; }
  check_layout "$root/usr"
  for packed in bin/vellumark lib/vellumark/vellumark-window; do
    file -b "$root/usr/$packed" | grep -q ', stripped' \
      || fail "the packed $packed is not stripped: $(file -b "$root/usr/$packed")"
  done

  start_unpacked "$root/usr/bin/vellumark" "$root/usr/share/applications/$app_id.desktop"
  finish
}

# Starts the unpacked program on an Xvfb display of its own (no window manager, no tray host),
# waits for its main window, then chooses "关闭" from the window's menu.
start_unpacked() {
  local program=$1 desktop=$2
  export LC_ALL=C.UTF-8
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  export XDG_CONFIG_HOME=$scratch/config # never the user's remembered place and page
  # Xvfb picks a free display number itself and writes it into the file when it accepts clients.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  pids+=($!)
  display_known() { [ -s "$scratch/display" ]; }
  retry 100 display_known || { fail "Xvfb did not start"; finish; }
  export DISPLAY=:$(head -1 "$scratch/display")
  retry 100 xdpyinfo || { fail "Xvfb on $DISPLAY does not answer"; finish; }

  "$program" 2>"$scratch/program.log" &
  local program_pid=$!
  pids+=("$program_pid")

  main_window() { xdotool search --onlyvisible --name '^Vellumark$' | while read -r w; do
    [[ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')" =~ ^([0-9]+)x([0-9]+)$ ]] \
      && [ "${BASH_REMATCH[1]}" -ge 500 ] && [ "${BASH_REMATCH[2]}" -ge 400 ] && echo "$w"; done | head -1; }
  has_main_window() { [ -n "$(main_window)" ]; }
  retry 150 has_main_window || { fail "the main window did not appear"; cat "$scratch/program.log"; finish; }
  local window win_x win_y
  window=$(main_window)
  read -r win_x win_y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  pass "main window \"Vellumark\" shown at $win_x,$win_y"

  # Launchers match windows to the desktop entry by the window's class.
  local wm_class startup_class
  wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
  startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  if [ "$wm_class" = "$startup_class" ]; then pass "window class $wm_class matches StartupWMClass"
  else fail "window class \"$wm_class\" differs from StartupWMClass \"$startup_class\""; fi

  # The menu bar's one menu "程序菜单" sits at the window's top left.
  xdotool mousemove $((win_x + 30)) $((win_y + 10)) click 1
  local menu="" tries=0
  while [ -z "$menu" ] && [ $((tries++)) -lt 50 ]; do
    menu=$(xdotool search --onlyvisible --class vellumark | grep -vx "$window" | head -1)
    [ -n "$menu" ] || sleep 0.1
  done
  [ -n "$menu" ] || { fail "no pop-up menu after clicking \"程序菜单\""; finish; }
  local menu_x menu_y menu_w menu_h
  read -r menu_x menu_y < <(xdotool getwindowgeometry "$menu" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  read -r menu_w menu_h < <(xdotool getwindowgeometry "$menu" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  pass "\"程序菜单\" popped up (${menu_w}x${menu_h} at $menu_x,$menu_y)"

  # The pop-up holds the keyboard: Down three times reaches "关闭", Return chooses it.
  xdotool key Down Down Down Return
  if retry 100 sh -c "! kill -0 $program_pid"; then
    wait "$program_pid"
    local code=$?
    if [ "$code" -eq 0 ]; then pass "\"关闭\" ended the program with exit code 0"
    else fail "exit code $code after \"关闭\""; fi
  else
    fail "the program still runs after \"关闭\""
  fi
}

case "$mode" in
  install) install_layout ;;
  deb) deb_package ;;
  *) echo "usage: run_packaging.sh install|deb BUILD_DIR VERSION" >&2; exit 2 ;;
esac
