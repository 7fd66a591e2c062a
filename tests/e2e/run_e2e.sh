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

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-e2e.XXXXXX")

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  for pid in $(our_keepers); do kill "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
# The clipboard keepers that the programs this test started have left: those that run with this
# test's own configuration folder. By their ids, never by a pattern alone.
our_keepers() {
  local pid
  for pid in $(pgrep -f -- "vellumark-window --keep-clipboard"); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "XDG_CONFIG_HOME=$scratch/config" && echo "$pid"
  done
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

export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
# The program's remembered place and page go to a configuration folder of this test's own.
export XDG_CONFIG_HOME=$scratch/config
# Temporary files, and the folder for the single-instance socket, of this test's own too.
export TMPDIR=$scratch/tmp
mkdir "$TMPDIR"

# Xvfb picks a free display number itself and writes it into the file when it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
retry 100 test -s "$scratch/display" || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -1 "$scratch/display")
retry 100 xdpyinfo || { echo "FAIL: Xvfb on $DISPLAY does not answer"; exit 1; }

start_tray_host() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 28 --transparent false >/dev/null 2>&1 &
  tray_pid=$!
  pids+=("$tray_pid")
}
start_tray_host
# A tray host that exits before it shows its panel (seen once on a loaded machine) is started again.
tray_shown() { xdotool search --name '^panel$'; }
retry 100 tray_shown || { kill -0 "$tray_pid" 2>/dev/null || start_tray_host; retry 200 tray_shown; } \
  || { echo "FAIL: the tray host did not start"; exit 1; }

"$program" 2>/dev/null &
program_pid=$!
pids+=("$program_pid")

main_window() { xdotool search --onlyvisible --name '^Vellumark$' | while read -r w; do
  [[ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')" =~ ^([0-9]+)x([0-9]+)$ ]] \
    && [ "${BASH_REMATCH[1]}" -ge 500 ] && [ "${BASH_REMATCH[2]}" -ge 400 ] && echo "$w"; done | head -1; }
has_main_window() { [ -n "$(main_window)" ]; }
retry 150 has_main_window || { echo "FAIL: the main window did not appear"; exit 1; }
window=$(main_window)
read -r win_x win_y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
pass "main window \"Vellumark\" shown at $win_x,$win_y"

# The window is driven from the keyboard, as its users can: the finder (Ctrl+K), the current
# page's generate (Ctrl+Return) and copy (Ctrl+Shift+C), Ctrl+1 to Ctrl+7 for the pages.
keys() { xdotool windowfocus --sync "$window" key --delay 50 "$@"; sleep 0.3; }
finder_pick() { keys ctrl+k; xdotool type --delay 50 "$1"; sleep 0.3; keys Return; }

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

# Header tag: the pick found by the text it writes, then the copy button beside its box, the next
# stop of the Tab key.
finder_pick cfg_webname
keys Tab space
expect_clipboard "header tag" "$(text_hex '{dede:global.cfg_webname/}')"
dismiss_message

source "$(dirname "$0")/pages_e2e.sh"

# The tray icon is embedded in the tray host's panel.
panel=$(xdotool search --name '^panel$' | head -1)
icon=$(xwininfo -tree -id "$panel" | grep -m1 '"Vellumark"')
if [ -n "$icon" ]; then pass "tray icon embedded in the tray host"; else fail "no tray icon in the tray host"; fi
read -r icon_w icon_h icon_x icon_y < <(echo "$icon" | sed -n 's/.* \([0-9]*\)x\([0-9]*\)+-\{0,1\}[0-9]*+-\{0,1\}[0-9]* *+\([0-9]*\)+\([0-9]*\).*/\1 \2 \3 \4/p')

# A context click on the tray icon pops up ProgramMenu; its third item "关闭" ends the program
# with code 0.
close_by_tray_menu() {
  xdotool mousemove $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2)) click 3
  local menu="" tries=0
  while [ -z "$menu" ] && [ $((tries++)) -lt 50 ]; do
    menu=$(xdotool search --onlyvisible --class vellumark | while read -r w; do
      size=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')
      [ "$w" != "$window" ] && [ "$size" != "${icon_w}x${icon_h}" ] && echo "$w"; done | head -1)
    [ -n "$menu" ] || sleep 0.1
  done
  [ -n "$menu" ] || { fail "no pop-up menu after a context click on the tray icon"; return; }
  local menu_x menu_y menu_w menu_h code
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
}

# Starts the program; its output and error go to the file given, if any.
start_program() {
  if [ $# -gt 0 ]; then
    "$program" >"$1" 2>&1 &
  else
    "$program" 2>/dev/null &
  fi
  program_pid=$!
  pids+=("$program_pid")
  retry 150 has_main_window || { fail "the main window did not appear"; return 1; }
  window=$(main_window)
  read -r win_x win_y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
}

close_by_tray_menu

# The text copied last stays on the clipboard after the program has ended.
sleep 0.5
expect_clipboard "after the program ended" "$(file_hex "$expected_dir/slideshow-initial.txt")"

# A second run opens on the page the first one showed last, the slideshow page: its buttons
# answer at once.
if start_program; then
  # Another program takes the clipboard first (the keeper of the first run's text then ends), so
  # that what is read below was copied by this run.
  printf 'taken' | xclip -selection clipboard -i
  for ((i = 0; i < 50; i++)); do [ -z "$(our_keepers)" ] && break; sleep 0.1; done
  keys ctrl+Return ctrl+shift+c
  expect_clipboard "second run, on the page shown last" "$(file_hex "$expected_dir/slideshow-initial.txt")"
  dismiss_message

  # Hidden to the tray with Ctrl+H (the hide button's action), the window comes
  # back when the program is started again; that second process ends with code 0.
  xdotool windowmove "$window" 120 90
  retry 50 sh -c "xdotool getwindowgeometry $window | grep -q 'Position: 120,90'"
  read -r win_x win_y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  keys ctrl+h
  if retry 50 sh -c "! xdotool search --onlyvisible --name '^Vellumark\$' | grep -qx $window"; then
    pass "Ctrl+H hid the window"
  else
    fail "Ctrl+H did not hide the window"
  fi
  timeout 20 "$program" >/dev/null 2>&1
  code=$?
  if [ "$code" -eq 0 ]; then pass "a second start ended with exit code 0"; else fail "a second start ended with code $code"; fi
  if retry 50 has_main_window && [ "$(xdotool search --onlyvisible --name '^Vellumark$' | wc -l)" -eq 1 ]; then
    pass "the second start showed the running window, and no other"
  else
    fail "the running window was not shown, or a second one appeared"
  fi
  kill -0 "$program_pid" 2>/dev/null || fail "the first program ended"
  close_by_tray_menu
fi

# A third run opens where the second one was closed. SIGTERM ends it as "关闭" does, and the
# header tag it copied stays on the clipboard.
if start_program; then
  if [ "$win_x,$win_y" = "120,90" ]; then pass "the window opened where it was last closed (120,90)"
  else fail "the window opened at $win_x,$win_y, not where it was last closed (120,90)"; fi
  keys ctrl+1
  finder_pick cfg_webname
  keys Tab space
  dismiss_message
  kill -TERM "$program_pid"
  if retry 100 sh -c "! kill -0 $program_pid"; then
    wait "$program_pid"
    code=$?
    if [ "$code" -eq 0 ]; then pass "SIGTERM ended the program with exit code 0"; else fail "exit code $code after SIGTERM"; fi
  else
    fail "the program still runs after SIGTERM"
  fi
  sleep 0.5
  expect_clipboard "after SIGTERM" "$(text_hex '{dede:global.cfg_webname/}')"
  keepers=$(our_keepers | wc -l)
  if [ "$keepers" -eq 1 ]; then pass "one process keeps the clipboard"; else fail "$keepers processes keep the clipboard"; fi
fi

# The keeper holds nothing of the program open: whoever reads the program's output (a pipe to
# tee, a $(…) in a script) sees its end as soon as the program has ended, while the keeper goes
# on serving the text; and nothing of the text is left in the temporary folder.
mkfifo "$scratch/output"
cat "$scratch/output" >/dev/null &
reader_pid=$!
pids+=("$reader_pid")
if start_program "$scratch/output"; then
  finder_pick cfg_webname
  keys Tab space
  dismiss_message
  close_by_tray_menu
  if retry 50 sh -c "! kill -0 $reader_pid"; then pass "the program's output ends with the program, not with its keeper"
  else fail "the program's output stays open after the program ended"; fi
  sleep 0.5
  expect_clipboard "after the program whose output was read ended" "$(text_hex '{dede:global.cfg_webname/}')"
  leftovers=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name '*clipboard*' | wc -l)
  if [ "$leftovers" -eq 0 ]; then pass "nothing of the copied text in the temporary folder"
  else fail "$leftovers files of the copied text in the temporary folder"; fi
fi

# Killed outright, the program leaves nothing that stops the next start.
if start_program; then
  kill -9 "$program_pid"
  wait "$program_pid" 2>/dev/null
  if start_program; then
    pass "after kill -9 the next start shows its window"
    # Hidden to the tray, the window comes back when the tray host goes away, and the icon
    # returns with a new tray host.
    keys ctrl+h
    retry 50 sh -c "! xdotool search --onlyvisible --name '^Vellumark\$' | grep -qx $window"
    kill "$tray_pid"
    if retry 50 has_main_window; then pass "the hidden window came back when the tray host went away"
    else fail "the window stayed hidden without a tray host"; fi
    start_tray_host
    retry 100 xdotool search --name '^panel$'
    panel=$(xdotool search --name '^panel$' | head -1)
    if retry 100 sh -c "xwininfo -tree -id $panel | grep -q '\"Vellumark\"'"; then pass "the tray icon returned with a new tray host"
    else fail "no tray icon in the new tray host"; fi
    icon=$(xwininfo -tree -id "$panel" | grep -m1 '"Vellumark"')
    read -r icon_w icon_h icon_x icon_y < <(echo "$icon" | sed -n 's/.* \([0-9]*\)x\([0-9]*\)+-\{0,1\}[0-9]*+-\{0,1\}[0-9]* *+\([0-9]*\)+\([0-9]*\).*/\1 \2 \3 \4/p')
    close_by_tray_menu
  fi
fi

# With a clipboard manager from Debian running, the copied text survives the program just the same.
parcellite -n >/dev/null 2>&1 &
manager_pid=$!
pids+=("$manager_pid")
sleep 1
if start_program; then
  finder_pick cfg_webname
  keys Tab space
  dismiss_message
  close_by_tray_menu
  sleep 0.5
  expect_clipboard "with a clipboard manager, after the program ended" "$(text_hex '{dede:global.cfg_webname/}')"
fi
kill "$manager_pid" 2>/dev/null

echo "e2e: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
