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

# The socket on which the program listens for later starts, in a private runtime folder of the
# test's own, named after the program's configuration folder.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=$XDG_RUNTIME_DIR/vellumark-$(printf '%s' "$XDG_CONFIG_HOME/Vellumark/Vellumark" | sha256sum | cut -c1-16)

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

# Waits at most ten seconds for the program to end; its exit code in $status, 255 when it still
# ran (it is then killed).
wait_for_end() {
  for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    wait "$pid"
    status=255
    return
  fi
  wait "$pid"
  status=$?
}

for signal in TERM INT HUP; do
  start_offscreen env
  kill -s "$signal" "$pid"
  wait_for_end
  if [ "$status" -eq 0 ]; then pass "SIG$signal ends the program with exit code 0"
  else fail "SIG$signal: exit code $status (255: it still ran)"; fi
done

# A storm of quit signals never freezes the program, and signals that keep coming while it ends
# do not change its exit code. Both ways of sending: a burst, and a loop until it has gone.
start_offscreen env
for ((n = 0; n < 5000; n++)); do kill -s TERM "$pid" 2>/dev/null || break; done
wait_for_end
if [ "$status" -eq 0 ]; then pass "a burst of 5000 SIGTERMs ends the program with exit code 0"
else fail "a burst of SIGTERMs: exit code $status (255: it froze)"; fi
start_offscreen env
while kill -s TERM "$pid" 2>/dev/null; do :; done
wait_for_end
if [ "$status" -eq 0 ]; then pass "SIGTERM until the program has gone: exit code 0"
else fail "SIGTERM until the program has gone: exit code $status (255: it froze)"; fi

# Starts at the same moment give one program: the others hand over to it and end with 0.
starters=()
for ((n = 0; n < 6; n++)); do
  QT_QPA_PLATFORM=offscreen "$program" 2>/dev/null &
  starters+=($!)
done
# The ones that hand over end within seconds; a loaded machine may take longer.
running=("${starters[@]}")
for ((tries = 0; tries < 200 && ${#running[@]} > 1; tries++)); do
  sleep 0.1
  running=()
  for starter in "${starters[@]}"; do kill -0 "$starter" 2>/dev/null && running+=("$starter"); done
done
sleep 1 # one more second: none that is left ends on its own
running=()
for starter in "${starters[@]}"; do kill -0 "$starter" 2>/dev/null && running+=("$starter"); done
if [ "${#running[@]}" -eq 1 ]; then pass "six simultaneous starts leave one program running"
else fail "six simultaneous starts leave ${#running[@]} programs running"; fi
for starter in "${starters[@]}"; do kill -s TERM "$starter" 2>/dev/null; done
for starter in "${starters[@]}"; do wait "$starter"; done

# Without a private folder for its socket (the runtime folder open to all, and the program's own
# folder in the temporary folder made by someone else), the program still starts, on its own.
if [ "$(id -u)" -eq 0 ]; then
  hostile_tmp=$scratch/hostile-tmp
  mkdir -p "$hostile_tmp/vellumark-0"
  chmod 1777 "$hostile_tmp"
  chown 65534 "$hostile_tmp/vellumark-0"
  chmod 777 "$hostile_tmp/vellumark-0"
  chmod 755 "$XDG_RUNTIME_DIR"
  QT_QPA_PLATFORM=offscreen TMPDIR=$hostile_tmp "$program" 2>"$scratch/stderr" &
  pid=$!
  sleep 2
  if kill -0 "$pid" 2>/dev/null && [ -z "$(ls -A "$hostile_tmp/vellumark-0")" ]; then
    pass "a folder someone else made is not used, and the program starts"
  else
    fail "with a folder someone else made the program did not start, or used it: $(cat "$scratch/stderr")"
  fi
  kill -s TERM "$pid"
  wait_for_end
  chmod 700 "$XDG_RUNTIME_DIR"
else
  echo "SKIP: a folder made by another user needs root to make"
fi

# The clipboard keeper takes its text only from the program's pipe: a file named to it is neither
# read nor deleted, and anything else on its standard input ends it at once with code 1, before
# it reaches a display.
keep=(--keep-clipboard)
printf 'notes the user keeps\n' >"$scratch/notes.txt"
keeper_refuses() { # description, expected code, command...
  local description=$1 expected=$2 code
  shift 2
  timeout 20 "$@" >/dev/null 2>&1
  code=$?
  if [ "$code" -eq "$expected" ]; then pass "keeper: $description"; else fail "keeper: $description: exit code $code"; fi
}
keeper_refuses "a file named to it" 2 env DISPLAY=:77 "$program" "${keep[@]}" "$scratch/notes.txt"
[ -f "$scratch/notes.txt" ] && pass "keeper: the file named to it is still there" || fail "keeper: deleted the file named to it"
keeper_refuses "a plain file on standard input" 1 sh -c "DISPLAY=:77 '$program' --keep-clipboard <'$scratch/notes.txt'"
[ -f "$scratch/notes.txt" ] && pass "keeper: the file on standard input is still there" || fail "keeper: deleted its standard input"
keeper_refuses "a device on standard input" 1 sh -c "DISPLAY=:77 '$program' --keep-clipboard </dev/zero"
keeper_refuses "an endless pipe" 1 sh -c "head -c 100000000 /dev/zero | DISPLAY=:77 '$program' --keep-clipboard"
keeper_refuses "an empty pipe" 1 sh -c ": | DISPLAY=:77 '$program' --keep-clipboard"
keeper_refuses "a text cut short" 1 sh -c "printf 'vellumark-clipboard 10\nabc' | DISPLAY=:77 '$program' --keep-clipboard"
keeper_refuses "an empty text" 1 sh -c "printf 'vellumark-clipboard 0\n' | DISPLAY=:77 '$program' --keep-clipboard"
keeper_refuses "a text beyond the bound" 1 sh -c "printf 'vellumark-clipboard 99999999999\n' | DISPLAY=:77 '$program' --keep-clipboard"
keeper_refuses "a pipe that stays silent" 1 sh -c "sleep 8 | DISPLAY=:77 '$program' --keep-clipboard"
# A complete text gets as far as the display (here one that does not exist: code 1 with its line).
output=$(printf 'vellumark-clipboard 3\nabc' | DISPLAY=:77 "$program" --keep-clipboard 2>&1)
if [ "$output" = 'Vellumark cannot reach X display ":77".' ]; then pass "keeper: a complete text goes on to the display"
else fail "keeper: a complete text: $output"; fi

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
