#!/usr/bin/env bash
# --help and --version answer on the terminal with exit code 0, with no display at all.
# Usage: terminal_answers.sh PATH_TO_VELLUMARK VERSION
set -uo pipefail
program=$1
version=$2
failures=0
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

check() { # description, expected exit code, pattern, command...
  local description=$1 code=$2 pattern=$3 output status
  shift 3
  output=$("$@" 2>&1)
  status=$?
  if [ "$status" -eq "$code" ] && grep -Eq -- "$pattern" <<<"$output"; then
    echo "PASS: $description"
  else
    echo "FAIL: $description: exit code $status, output: $output"
    failures=$((failures + 1))
  fi
}

check "--version" 0 "^Vellumark $version\$" "$program" --version
check "-v" 0 "^Vellumark $version\$" "$program" -v
check "--help" 0 "Usage: .*vellumark \\[options\\]" "$program" --help
check "--help lists --version" 0 "--version" "$program" --help
check "no display and no option" 1 "needs a graphical display" "$program"

# The command is a Qt Core program: it loads none of the libraries of a window (Qt Gui, Qt
# Widgets, X11, OpenGL, fontconfig); the window is a program of its own.
if command -v ldd >/dev/null; then
  window_libraries=$(ldd "$program" | grep -Eo 'lib(Qt6(Gui|Widgets|Svg|Network)|X11|xcb|GL|OpenGL|GLX|fontconfig|freetype)[^ ]*' | sort -u)
  if [ -z "$window_libraries" ]; then echo "PASS: the command links no window library"
  else echo "FAIL: the command links $window_libraries"; failures=$((failures + 1)); fi
fi

# The commands run with no display: the arclist block as a fresh window generates it, byte for
# byte, and a template from standard input checked.
expected=$(dirname "$0")/../e2e/expected/arclist-initial.txt
if "$program" tag arclist | cmp -s - "$expected"; then echo "PASS: tag arclist writes the window's block"
else echo "FAIL: tag arclist differs from $expected"; failures=$((failures + 1)); fi
output=$(printf "{dede:arclist keyword='it's'}x{/dede:arclist}" | "$program" check - 2>&1)
status=$?
if [ "$status" -eq 1 ] && grep -q '^<stdin>:1:26: error: ' <<<"$output"; then echo "PASS: check - reads standard input"
else echo "FAIL: check -: exit code $status, output: $output"; failures=$((failures + 1)); fi
check "check on a clean text" 0 "^$" sh -c "printf '{dede:field.title/}' | '$program' check -"
check "rules lists the rules" 0 "^missing-slash +error +" "$program" rules
check "check --explain tells a rule" 0 "^missing-slash \\(error\\): " "$program" check --explain missing-slash
check "check --explain a mistyped rule" 2 "did you mean \"missing-slash\"" "$program" check --explain missing-slsh

echo "terminal answers: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
