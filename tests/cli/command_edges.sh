#!/usr/bin/env bash
# The commands at the edges of their surroundings: a standard output that cannot be written (a
# full device, a closed stdout) ends with a message and a non-zero exit code; "check" refuses
# what is not a regular file (FIFO, device) without waiting on it, walks folders, takes a closed
# standard input for one that cannot be read, bounds standard input, opens a file whose name is
# not valid UTF-8 and writes the name back byte for byte, honours "--", fixes standard input onto
# standard output, and holds little memory for a large template full of findings.
# Usage: command_edges.sh PATH_TO_VELLUMARK
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
failures=0
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-edges.XXXXXX")
writer=
cleanup() {
  [ -n "$writer" ] && kill "$writer" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
# A program that holds more than this has gone wrong already; the bound keeps a regression from
# taking the machine's memory with it (GNU time still reports the peak it reached).
ulimit -v $((4 * 1024 * 1024))

pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A template with one error on line 1 (a summary field without its slash), and a clean one.
faulty=$scratch/faulty.htm
printf '{dede:field.description}\n' >"$faulty"
clean=$scratch/clean.htm
printf '{dede:field.title/}\n' >"$clean"

# Runs the program with its stdout to $output ("closed": none at all) and its stderr in
# $scratch/err; expects the exit code and a pattern on stderr.
# description, expected exit code, stderr pattern, then the arguments.
output=/dev/null
expect() {
  local description=$1 code=$2 pattern=$3 status
  shift 3
  if [ "$output" = closed ]; then "$program" "$@" 2>"$scratch/err" >&-
  else "$program" "$@" 2>"$scratch/err" >"$output"; fi
  status=$?
  if [ "$status" -eq "$code" ] && grep -Eq -- "$pattern" "$scratch/err"; then pass "$description"
  else fail "$description: exit code $status, stderr: $(cat "$scratch/err")"; fi
}

# Every command's output, written to a device that is always full.
if [ -w /dev/full ]; then
  output=/dev/full
  while IFS='|' read -r description arguments; do
    read -ra words <<<"$arguments"
    expect "$description to /dev/full" 1 "standard output could not be written" "${words[@]}"
  done <<EOF
tag arclist|tag arclist
snippet --list|snippet --list
snippet entry|snippet content/title
--help|--help
--version|--version
tag --help|tag --help
check, text|check $faulty
check, JSON|check --format=json $faulty
check, clean file in JSON|check --format=json $clean
EOF
else
  echo "SKIP: no /dev/full"
fi
output=closed
expect "tag arclist with stdout closed" 1 "standard output could not be written" tag arclist
expect "check with stdout closed" 1 "standard output could not be written" check "$faulty"
output=/dev/null

# Standard input closed, and standard input that never ends.
expect "check - with stdin closed" 2 "<stdin>: cannot be read" check - <&-
status=0
head -c $((256 * 1024 * 1024 + 1)) /dev/zero | "$program" check - 2>"$scratch/err" >/dev/null || status=$?
if [ "$status" -eq 2 ] && grep -q "<stdin>: larger than 256 MiB" "$scratch/err"; then pass "stdin over 256 MiB is refused"
else fail "stdin over 256 MiB: exit code $status, stderr: $(cat "$scratch/err")"; fi

# --fix on standard input: the fixed text on standard output, as it came but for the fix (GBK,
# CR LF), and what is left on standard error.
status=0
printf '\xd0\xc2{dede:field.description}\r\n{dede:list row=1}x{/dede:list}\r\n' \
  | "$program" check --fix - >"$scratch/out" 2>"$scratch/err" || status=$?
printf '\xd0\xc2{dede:field.description/}\r\n{dede:list row=1}x{/dede:list}\r\n' >"$scratch/expected"
if [ "$status" -eq 0 ] && cmp -s "$scratch/out" "$scratch/expected" \
  && grep -q '^<stdin>:2:12: warning: .*\[unknown-attribute\]$' "$scratch/err" \
  && grep -q '^vellumark check: fixed 1 finding in 1 file$' "$scratch/err"; then pass "check --fix - writes the fixed text to stdout"
else fail "check --fix -: exit code $status, stdout: $(od -c "$scratch/out"), stderr: $(cat "$scratch/err")"; fi

# What is not a regular file. The FIFO has a writer that would hand it a clean template, so that a
# check that read it would say clean; refused, the writer still waits for a reader and is ended.
expect "a character device" 2 "/dev/zero: is a character device" check /dev/zero
mkfifo "$scratch/fifo"
printf '{dede:field.title/}' >"$scratch/fifo" &
writer=$!
expect "a FIFO" 2 "fifo: is a FIFO" check "$scratch/fifo"
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
writer=

# A folder: its templates below it, in name order; a hidden folder is skipped, a link back up is
# walked once, and a link to nothing is named on stderr (exit code 2, in JSON with its problem).
# A file whose bytes are not valid in the encoding named cannot be checked either.
tree=$scratch/tree
mkdir -p "$tree/sub" "$tree/.svn"
cp "$faulty" "$tree/b.htm"
cp "$faulty" "$tree/sub/a.html"
cp "$faulty" "$tree/.svn/c.htm"
cp "$clean" "$tree/sub/clean.htm"
ln -s .. "$tree/sub/up"
status=0
"$program" check "$tree" >"$scratch/out" 2>"$scratch/err" || status=$?
if [ "$status" -eq 1 ] && [ "$(cut -d: -f1 "$scratch/out" | tr '\n' ' ')" = "$tree/b.htm $tree/sub/a.html " ] && [ ! -s "$scratch/err" ]; then
  pass "a folder is walked in name order, once"
else fail "a folder: exit code $status, stdout: $(cat "$scratch/out"), stderr: $(cat "$scratch/err")"; fi
ln -s nowhere.htm "$tree/sub/gone.htm"
expect "a folder with a link to nothing" 2 "sub/gone.htm: cannot be read" check "$tree"
status=0
"$program" check --format json "$tree" >"$scratch/out" 2>"$scratch/err" || status=$?
if [ "$status" -eq 2 ] && grep -q '"problem": "cannot be read' "$scratch/out"; then pass "the link to nothing is in the JSON"
else fail "a link to nothing in JSON: exit code $status, stdout: $(cat "$scratch/out")"; fi
rm "$tree/sub/gone.htm"
printf '<p>\xd0\xc2\xce\xc5</p>\n' >"$tree/sub/gbk.htm"
expect "GBK bytes read as UTF-8" 2 "sub/gbk.htm: not valid in the encoding named" check --encoding utf-8 "$tree"
status=0
"$program" check --encoding gbk "$tree" >"$scratch/out" 2>"$scratch/err" || status=$?
if [ "$status" -eq 1 ] && [ ! -s "$scratch/err" ]; then pass "GBK bytes read as GBK"
else fail "GBK bytes read as GBK: exit code $status, stderr: $(cat "$scratch/err")"; fi

# A name in GBK bytes (新闻.htm) on a UTF-8 system: opened, and written back as the same bytes.
gbkName=$scratch/$(printf '\xd0\xc2\xce\xc5.htm')
cp "$faulty" "$gbkName"
printf '%s:1:1: error: ' "$gbkName" >"$scratch/expected"
status=0
"$program" check "$gbkName" >"$scratch/out" 2>"$scratch/err" || status=$?
if [ "$status" -eq 1 ] && cmp -s -n "$(stat -c %s "$scratch/expected")" "$scratch/expected" "$scratch/out"; then
  pass "a GBK-named file is checked and named as given"
else fail "a GBK-named file: exit code $status, stdout: $(cat "$scratch/out"), stderr: $(cat "$scratch/err")"; fi

# "--" ends the options: "-h" is then a file; "-" is still standard input.
(
  cd "$scratch" || exit 1
  cp faulty.htm ./-h
  status=0
  "$program" check -- -h >out 2>err || status=$?
  if [ "$status" -eq 1 ] && grep -q '^-h:1:1: error: ' out; then echo "PASS: check -- -h checks the file -h"
  else echo "FAIL: check -- -h: exit code $status, stdout: $(cat out), stderr: $(cat err)"; exit 1; fi
  status=0
  "$program" check -- - <faulty.htm >out 2>err || status=$?
  if [ "$status" -eq 1 ] && grep -q '^<stdin>:1:1: error: ' out; then echo "PASS: check -- - reads standard input"
  else echo "FAIL: check -- -: exit code $status, stdout: $(cat out), stderr: $(cat err)"; exit 1; fi
) || failures=$((failures + 1))

# Peak memory on a 50 MB template full of findings stays under six times its size: the findings
# are written as they are found, not gathered first. Read with GNU time where it is installed.
if [ -x /usr/bin/time ]; then
  line="<li>{dede:arclist row='x' titlelen=30}[field:title/]{/dede:arclist} {dede:field.description} {dede:global.\$cfg_webname/} 新闻</li>"
  size=$((50 * 1000 * 1000))
  yes "$line" | head -c "$size" >"$scratch/large.htm"
  for format in text json; do
    status=0
    /usr/bin/time -f '%M' -o "$scratch/peak" "$program" check --format="$format" "$scratch/large.htm" \
      >/dev/null 2>&1 || status=$?
    peak=$(($(tail -n 1 "$scratch/peak") * 1024))
    if [ "$status" -ne 1 ]; then fail "check --format=$format on 50 MB: exit code $status"
    elif [ "$peak" -lt $((6 * size)) ]; then pass "check --format=$format on 50 MB peaks at $((peak / 1000000)) MB"
    else fail "check --format=$format on 50 MB peaks at $((peak / 1000000)) MB, over $((6 * size / 1000000)) MB"; fi
  done
else
  echo "SKIP: peak memory (no /usr/bin/time)"
fi

echo "command edges: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
