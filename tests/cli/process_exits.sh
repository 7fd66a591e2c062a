#!/usr/bin/env bash
# How the program ends when things around it go wrong: a display it cannot reach gives one plain
# line and exit code 1 (no abort, no core); SIGTERM, SIGINT and SIGHUP end it as "关闭" does,
# with exit code 0; with no font for Simplified Chinese it says so on stderr and still starts.
# Runs on the offscreen platform where a window is needed: no X server.
# Usage: process_exits.sh PATH_TO_VELLUMARK
set -uo pipefail
program=$1
failures=0
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-exits.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config # a program of its own, never the user's
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

unreachable() { # description, expected line, environment...
  local description=$1 expected=$2 output status
  shift 2
  output=$(env "$@" "$program" 2>&1)
  status=$?
  if [ "$status" -eq 1 ] && [ "$output" = "$expected" ]; then pass "$description"
  else fail "$description: exit code $status, output: $output"; fi
}
unreachable "a dead X display" 'Vellumark cannot reach X display ":77".' DISPLAY=:77
unreachable "xcb named without a display" \
  'Vellumark cannot reach a display for platform "xcb" (DISPLAY is not set).' QT_QPA_PLATFORM=xcb
unreachable "a Wayland display without its plugin" \
  'Vellumark cannot reach Wayland display "wayland-9".' WAYLAND_DISPLAY=wayland-9

# The socket on which the program listens for later starts, named after its configuration folder.
socket=${TMPDIR:-/tmp}/vellumark-$(printf '%s' "$XDG_CONFIG_HOME/Vellumark/Vellumark" | sha256sum | cut -c1-16)

# Starts the program offscreen and waits until it listens for later starts: its loop runs.
start_offscreen() {
  QT_QPA_PLATFORM=offscreen "$@" "$program" 2>"$scratch/stderr" &
  pid=$!
  for ((i = 0; i < 100; i++)); do
    [ -S "$socket" ] && break
    sleep 0.1
  done
  [ -S "$socket" ] || fail "the program did not start listening"
}

for signal in TERM INT HUP; do
  start_offscreen env
  kill -s "$signal" "$pid"
  for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "SIG$signal: the program still runs"
    kill -9 "$pid"
  fi
  wait "$pid"
  status=$?
  if [ "$status" -eq 0 ]; then pass "SIG$signal ends the program with exit code 0"
  else fail "SIG$signal: exit code $status"; fi
done

# A fontconfig configuration that knows no font at all.
cat >"$scratch/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/nonexistent</dir><cachedir>CACHE</cachedir></fontconfig>
CONF
sed -i "s|CACHE|$scratch/fontcache|" "$scratch/fonts.conf"
start_offscreen env FONTCONFIG_FILE="$scratch/fonts.conf"
kill -s TERM "$pid"
wait "$pid"
status=$?
if [ "$status" -eq 0 ] && grep -q "no installed font covers Simplified Chinese" "$scratch/stderr"; then
  pass "without a Chinese font the program warns and still runs"
else
  fail "no font warning (exit code $status): $(cat "$scratch/stderr")"
fi

echo "process exits: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
