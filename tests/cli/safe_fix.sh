#!/usr/bin/env bash
# "check --fix" on the real program while another program changes the file at the moments just
# before and just after the new file takes its name (reached through VELLUMARK_TEST_EXCHANGE_PAUSE:
# the program says "before PATH" or "after PATH" on the FIFO "ask" and waits for a line on
# "answer"); links to folders --fix must not follow; folders that cannot be searched and paths
# past the system's longest, which are said, not passed over; --diff's output; control characters
# in a file's name; a full disk.
# Usage: safe_fix.sh PATH_TO_VELLUMARK
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
failures=0
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-safe-fix.XXXXXX")
runner=
cleanup() {
  [ -n "$runner" ] && kill "$runner" 2>/dev/null
  mountpoint -q "$scratch/small" 2>/dev/null && umount "$scratch/small"
  chmod -R u+rwx "$scratch" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8

pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A template with one fix to make (a summary field's slash), and the same fixed.
fixable='{dede:field.title}\n'
fixed='{dede:field.title/}\n'
finding=': error: '

pause=$scratch/pause
mkdir "$pause" && mkfifo "$pause/ask" "$pause/answer"

# Runs check --fix FILE in the background, stopping at the moments around the exchange.
fix_in_background() {
  VELLUMARK_TEST_EXCHANGE_PAUSE=$pause "$program" check --fix "$@" >"$scratch/out" 2>"$scratch/err" &
  runner=$!
}

# at MOMENT COMMAND...: waits (10 s at most) for the program to reach the moment, runs the
# command there, and lets the program go on.
at() {
  local moment=$1 line
  shift
  if ! line=$(timeout 10 head -n 1 "$pause/ask"); then
    fail "the program did not reach the moment '$moment'"
    return 1
  fi
  [ "${line%% *}" = "$moment" ] || fail "expected the moment '$moment', the program said '$line'"
  "$@"
  timeout 10 bash -c 'echo go >"$1"' _ "$pause/answer" || fail "the program did not wait after '$moment'"
}

# The background run's exit code, in $status.
finish() {
  status=0
  wait "$runner" || status=$?
  runner=
}

# check NAME CONTENT_FILE EXPECTED(printf format): the file's bytes are the expected ones.
same_bytes() {
  cmp -s "$1" <(printf "$2")
}

site=$scratch/site
mkdir "$site"
file=$site/index.htm
outside=$scratch/outside.txt

# A link to a file outside swapped in just before the exchange: the exchange is undone, the
# file outside is untouched, and the run says so and fails.
printf "$fixable" >"$file"
printf 'not yours\n' >"$outside"
swap_in_link() { rm "$file" && ln -s "$outside" "$file"; }
fix_in_background "$file"
at before swap_in_link && at after true
finish
if [ "$status" -eq 2 ] && [ "$(cat "$outside")" = "not yours" ] && [ -L "$file" ] \
  && [ "$(cat "$scratch/err")" = "vellumark check: $file: changed since it was read; not written
vellumark check: fixed 0 findings in 0 files" ] && [ "$(ls -A "$site")" = index.htm ]; then
  pass "a link swapped in before the exchange: refused, the file outside untouched"
else fail "a link swapped in: exit code $status, outside: $(cat "$outside"), stderr: $(cat "$scratch/err"), folder: $(ls -lA "$site")"; fi
rm -f "$file"

# A line appended by another program just before the exchange: refused, nothing lost.
printf "$fixable" >"$file"
fix_in_background "$file"
at before sh -c 'printf "appended\n" >>"$1"' _ "$file" && at after true
finish
if [ "$status" -eq 2 ] && same_bytes "$file" "${fixable}appended\n" \
  && grep -qx "vellumark check: $file: changed since it was read; not written" "$scratch/err" \
  && [ "$(ls -A "$site")" = index.htm ]; then
  pass "a line appended before the exchange: refused, the line kept"
else fail "a line appended before the exchange: exit code $status, file: $(od -c "$file"), stderr: $(cat "$scratch/err")"; fi

# A line appended just after the exchange by a program that holds the old file open: seen when
# what was swapped out is compared with what was read, the exchange undone, nothing lost.
printf "$fixable" >"$file"
exec 3>>"$file"
fix_in_background "$file"
at before true && at after sh -c 'printf "appended\n" >&3'
finish
exec 3>&-
if [ "$status" -eq 2 ] && same_bytes "$file" "${fixable}appended\n" \
  && grep -qx "vellumark check: $file: changed since it was read; not written" "$scratch/err"; then
  pass "a line appended to the open file after the exchange: refused, the line kept"
else fail "a line appended after the exchange: exit code $status, file: $(od -c "$file"), stderr: $(cat "$scratch/err")"; fi

# Nobody else acting: fixed, through the same two moments.
printf "$fixable" >"$file"
fix_in_background "$file"
at before true && at after true
finish
if [ "$status" -eq 0 ] && same_bytes "$file" "$fixed" && [ "$(cat "$scratch/err")" = "vellumark check: fixed 1 finding in 1 file" ]; then
  pass "left alone at both moments: fixed"
else fail "left alone: exit code $status, file: $(od -c "$file"), stderr: $(cat "$scratch/err")"; fi

# Without the variable the program does not stop (the test would hang otherwise).
printf "$fixable" >"$file"
status=0
timeout 10 "$program" check --fix "$file" >/dev/null 2>&1 || status=$?
if [ "$status" -eq 0 ] && same_bytes "$file" "$fixed"; then pass "no pause without VELLUMARK_TEST_EXCHANGE_PAUSE"
else fail "without the variable: exit code $status"; fi

# --fix FOLDER does not go through a link to a folder elsewhere; check FOLDER does.
elsewhere=$scratch/elsewhere
mkdir "$elsewhere"
printf "$fixable" >"$elsewhere/other.htm"
printf "$fixable" >"$file"
ln -s "$elsewhere" "$site/linked"
status=0
"$program" check --fix "$site" >"$scratch/out" 2>"$scratch/err" || status=$?
if [ "$status" -eq 2 ] && same_bytes "$elsewhere/other.htm" "$fixable" && same_bytes "$file" "$fixed" \
  && [ "$(cat "$scratch/err")" = "vellumark check: $site/linked: is a symbolic link to a folder, which --fix does not follow; not checked
vellumark check: fixed 1 finding in 1 file" ]; then
  pass "--fix FOLDER: a link to a folder is not followed, and said"
else fail "--fix through a folder link: exit code $status, stderr: $(cat "$scratch/err")"; fi
status=0
"$program" check "$site" >"$scratch/out" 2>"$scratch/err" || status=$?
if [ "$status" -eq 1 ] && grep -q "^$site/linked/other.htm:1:1$finding" "$scratch/out"; then pass "check FOLDER follows the link"
else fail "check FOLDER through a link: exit code $status, stdout: $(cat "$scratch/out")"; fi
rm "$site/linked"

# Folders another user cannot look into: one they cannot list, one they can list but not search;
# and another user's file.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: folders that cannot be searched (needs root to run the program as another user)"
elif ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  echo "SKIP: folders that cannot be searched (setpriv cannot change to user 65534 here)"
else
  chmod 755 "$scratch"
  tree=$scratch/tree
  mkdir -p "$tree/open" "$tree/locked" "$tree/listonly/sub"
  printf "$fixed" >"$tree/open/a.htm"
  printf "$fixed" >"$tree/locked/b.htm"
  printf "$fixed" >"$tree/listonly/sub/c.htm"
  chmod 755 "$tree" "$tree/open" && chmod 644 "$tree/open/a.htm"
  chmod 700 "$tree/locked"
  chmod 744 "$tree/listonly"
  for option in "" --fix; do
    status=0
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "$program" check $option "$tree" >"$scratch/out" 2>"$scratch/err" \
      || status=$?
    if [ "$status" -eq 2 ] \
      && grep -qx "vellumark check: $tree/listonly: cannot be searched (Permission denied)" "$scratch/err" \
      && grep -qx "vellumark check: $tree/locked: cannot be read (Permission denied)" "$scratch/err"; then
      pass "check${option:+ $option} as another user: folders that cannot be listed or searched are said, exit code 2"
    else fail "check${option:+ $option} as another user: exit code $status, stderr: $(cat "$scratch/err")"; fi
  done
  # Root's file, writable by all, in a folder all may write to: another user's --fix would
  # make it theirs, so it is not written.
  shared=$scratch/shared
  mkdir "$shared" && chmod 777 "$shared"
  printf "$fixable" >"$shared/index.htm" && chmod 666 "$shared/index.htm"
  status=0
  setpriv --reuid=65534 --regid=65534 --clear-groups -- "$program" check --fix "$shared/index.htm" >/dev/null 2>"$scratch/err" \
    || status=$?
  if [ "$status" -eq 2 ] && same_bytes "$shared/index.htm" "$fixable" && [ "$(stat -c %u "$shared/index.htm")" = 0 ] \
    && [ "$(ls -A "$shared")" = index.htm ] \
    && grep -qx "vellumark check: $shared/index.htm: belongs to another user (uid 0), and a file written now would belong to this one; not written" "$scratch/err"; then
    pass "--fix as another user on root's writable file: refused, the file still root's"
  else fail "--fix on another user's file: exit code $status, owner $(stat -c %u "$shared/index.htm"), stderr: $(cat "$scratch/err")"; fi
  chmod 700 "$scratch"
fi

# A folder deeper than the longest path the system takes.
deep=$scratch/deep
mkdir "$deep"
part=$(printf 'd%.0s' $(seq 200))
(cd "$deep" && for _ in $(seq 25); do mkdir "$part" && cd "$part" || exit 1; done && printf "$fixable" >index.htm) 2>/dev/null
for option in "" --fix; do
  status=0
  "$program" check $option "$deep" >"$scratch/out" 2>"$scratch/err" || status=$?
  if [ "$status" -eq 2 ] && grep -q "^vellumark check: $deep/$part/.*: cannot be read (File name too long)$" "$scratch/err"; then
    pass "check${option:+ $option}: a path past PATH_MAX is said, exit code 2"
  else fail "check${option:+ $option} on a path past PATH_MAX: exit code $status, stderr: $(cut -c 1-300 "$scratch/err")"; fi
done
rm -rf "$deep" 2>/dev/null || (cd "$deep" && rm -rf "$part")

# --diff: the unified diff on standard output, nothing written.
diffed=$scratch/diff.htm
printf '<html>\r\n<title>{dede:global.$cfg_webname/}</title>\r\n<p>a</p>\r\n{dede:field.description}' >"$diffed"
cp "$diffed" "$scratch/diff.before"
status=0
"$program" check --fix --diff "$diffed" >"$scratch/out" 2>"$scratch/err" || status=$?
printf -- '--- %s\n+++ %s\n@@ -1,4 +1,4 @@\n <html>\r\n-<title>{dede:global.$cfg_webname/}</title>\r\n+<title>{dede:global.cfg_webname/}</title>\r\n <p>a</p>\r\n-{dede:field.description}\n\\ No newline at end of file\n+{dede:field.description/}\n\\ No newline at end of file\n' \
  "$diffed" "$diffed" >"$scratch/expected"
if [ "$status" -eq 0 ] && cmp -s "$scratch/out" "$scratch/expected" && cmp -s "$diffed" "$scratch/diff.before" \
  && [ "$(cat "$scratch/err")" = "vellumark check: would fix 2 findings in 1 file; nothing written" ]; then
  pass "--fix --diff prints the diff and writes nothing"
else fail "--fix --diff: exit code $status, stdout: $(od -c "$scratch/out" | head -20), stderr: $(cat "$scratch/err")"; fi
if ! command -v patch >/dev/null; then echo "SKIP: the diff applied by patch (patch is not installed)"
elif (cd "$scratch" && cp diff.before diff.htm && patch -s diff.htm <out && "$program" check --fix diff.before >/dev/null 2>&1 \
  && cmp -s diff.htm diff.before); then pass "the diff applied by patch gives what --fix writes"
else fail "the diff applied by patch differs from what --fix writes"; fi

# A name with ESC and BEL: escaped on the terminal's streams, never written as it is.
named=$scratch/$'\e]0;pwned\a\e[31mred.htm'
printf "$fixable" >"$named"
status=0
"$program" check "$named" "$named.missing" >"$scratch/out" 2>"$scratch/err" || status=$?
if [ "$status" -eq 2 ] && grep -qF "$scratch/\\x1b]0;pwned\\x07\\x1b[31mred.htm:1:1$finding" "$scratch/out" \
  && grep -qxF "vellumark check: $scratch/\\x1b]0;pwned\\x07\\x1b[31mred.htm.missing: cannot be read (No such file or directory)" "$scratch/err" \
  && ! grep -q $'[\e\a]' "$scratch/out" "$scratch/err"; then
  pass "control characters in a name are escaped"
else fail "control characters in a name: exit code $status, stdout: $(od -c "$scratch/out" | head -5), stderr: $(od -c "$scratch/err" | head -5)"; fi

# A full disk: said in words, the file left whole, nothing left beside it.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: a full disk (mounting a small file system needs root)"
elif ! { mkdir "$scratch/small" && mount -t tmpfs -o size=64k vellumark-test "$scratch/small"; } 2>/dev/null; then
  echo "SKIP: a full disk (no small file system can be mounted here)"
else
  full=$scratch/small/index.htm
  for _ in $(seq 2000); do printf '{dede:field.title}\n'; done >"$full"
  cp "$full" "$scratch/full.before"
  status=0
  "$program" check --fix "$full" >/dev/null 2>"$scratch/err" || status=$?
  if [ "$status" -eq 2 ] && cmp -s "$full" "$scratch/full.before" && [ "$(ls -A "$scratch/small")" = index.htm ] \
    && grep -qx "vellumark check: $full: no space left on device; not written" "$scratch/err"; then
    pass "a full disk: no space left on device, the file whole"
  else fail "a full disk: exit code $status, stderr: $(cat "$scratch/err"), folder: $(ls -lA "$scratch/small")"; fi
  umount "$scratch/small"
fi

echo "safe fix: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
