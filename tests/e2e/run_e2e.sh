#!/usr/bin/env bash
# End-to-end test of the real program: Xvfb, the trayer tray host, the program itself; clicks
# with xdotool, the clipboard read with xclip from another process while the program runs.
# Ends only the processes it started, by their ids; every wait is bounded.
#
# Usage: run_e2e.sh PATH_TO_VELLUMARK
set -uo pipefail

program=$1
expected_dir=$(dirname "$0")/expected
pids=()
failures=0

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP PIPE

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }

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

for ((n = 90; n < 140; n++)); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
export DISPLAY=:$n
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
retry 100 xdpyinfo || { echo "FAIL: Xvfb did not start on $DISPLAY"; exit 1; }

trayer --edge bottom --align right --widthtype pixel --width 120 --height 28 --transparent false >/dev/null 2>&1 &
pids+=($!)
retry 100 xdotool search --name '^panel$' || { echo "FAIL: the tray host did not start"; exit 1; }

"$program" 2>/dev/null &
program_pid=$!
pids+=("$program_pid")

main_window() { xdotool search --onlyvisible --name '^Vellumark$' | while read -r w; do
  [[ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')" =~ ^627x(5[7-9][0-9]|6[0-9][0-9])$ ]] && echo "$w"; done | head -1; }
has_main_window() { [ -n "$(main_window)" ]; }
retry 150 has_main_window || { echo "FAIL: the main window did not appear"; exit 1; }
window=$(main_window)
read -r win_x win_y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
pass "main window \"Vellumark\" shown at $win_x,$win_y"

# Controls are placed relative to the tab control, which lies 4 pixels below the menu bar.
menu_bar=20
click_on_tabs() { xdotool mousemove $((win_x + $1)) $((win_y + menu_bar + 4 + $2)) click 1; sleep 0.3; }

clipboard_hex() { xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null | od -An -v -tx1 | tr -d ' \n'; }
file_hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
text_hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }

# Waits for the confirmation box of a copy button and answers it with Return.
dismiss_message() {
  local box="" tries=0
  while [ -z "$box" ] && [ $((tries++)) -lt 50 ]; do
    box=$(xdotool search --onlyvisible --name '^Vellumark$' | grep -vx "$window" | head -1)
    [ -n "$box" ] || sleep 0.1
  done
  [ -n "$box" ] || { fail "no confirmation box after copying"; return; }
  xdotool windowfocus --sync "$box" key Return
  retry 50 sh -c "! xdotool search --onlyvisible --name '^Vellumark\$' | grep -qx $box"
}

expect_clipboard() { # description, expected hex
  local got
  got=$(clipboard_hex)
  if [ "$got" = "$2" ]; then pass "$1: clipboard holds $(( ${#2} / 2 )) bytes as expected"
  else fail "$1: clipboard holds ${got:0:200}..., expected ${2:0:200}..."; fi
}

# Header tag: 单选框_网站名称 (group 6,30; radio 8,24), then 按钮_头尾复制 (7,70, 83x30).
click_on_tabs $((6 + 8 + 20)) $((30 + 24 + 8))
click_on_tabs $((6 + 7 + 41)) $((30 + 70 + 15))
expect_clipboard "header tag" "$(text_hex '{dede:global.cfg_webname/}')"
dismiss_message

source "$(dirname "$0")/pages_e2e.sh"

# The tray icon is embedded in the tray host's panel.
panel=$(xdotool search --name '^panel$' | head -1)
icon=$(xwininfo -tree -id "$panel" | grep -m1 '"Vellumark"')
if [ -n "$icon" ]; then pass "tray icon embedded in the tray host"; else fail "no tray icon in the tray host"; fi
read -r icon_w icon_h icon_x icon_y < <(echo "$icon" | sed -n 's/.* \([0-9]*\)x\([0-9]*\)+-\{0,1\}[0-9]*+-\{0,1\}[0-9]* *+\([0-9]*\)+\([0-9]*\).*/\1 \2 \3 \4/p')

# A context click on it pops up ProgramMenu; its third item "关闭" ends the program with code 0.
xdotool mousemove $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2)) click 3
menu=""
tries=0
while [ -z "$menu" ] && [ $((tries++)) -lt 50 ]; do
  menu=$(xdotool search --onlyvisible --class vellumark | while read -r w; do
    size=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')
    [ "$w" != "$window" ] && [ "$size" != "${icon_w}x${icon_h}" ] && echo "$w"; done | head -1)
  [ -n "$menu" ] || sleep 0.1
done
if [ -n "$menu" ]; then
  read -r menu_x menu_y < <(xdotool getwindowgeometry "$menu" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  read -r menu_w menu_h < <(xdotool getwindowgeometry "$menu" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  pass "ProgramMenu popped up from the tray icon (${menu_w}x${menu_h} at $menu_x,$menu_y)"
  # The pop-up holds the keyboard: Down three times reaches "关闭", Return chooses it.
  xdotool key Down Down Down Return
  if retry 100 sh -c "! kill -0 $program_pid"; then
    wait "$program_pid"
    code=$?
    if [ "$code" -eq 0 ]; then pass "\"关闭\" ended the program with exit code 0"; else fail "exit code $code after \"关闭\""; fi
  else
    fail "the program still runs after \"关闭\""
  fi
else
  fail "no pop-up menu after a context click on the tray icon"
fi

echo "e2e: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
