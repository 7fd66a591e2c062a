#!/usr/bin/env bash
# The HTML5 slideshow block in a real browser. Three blocks are composed (the initial inputs with
# serials 1 and 2, and empty sizes with serial 3), their arclist loops filled in by hand for three
# made-up documents with local pictures (make_fixture.py), and the page opened in headless
# Chromium in virtual time, so that the four-second interval passes at once and always the same
# way. harness.js checks the page through its own DOM and writes its results into the page, which
# --dump-dom prints. Three runs: scripts on; reduced motion asked for; the blocks without their
# scripts. Chromium's log must hold no console message. Last, screenshots of the pages as they
# load, left with the fixture in OUTPUT_FOLDER.
# Usage: run_slideshow_browser.sh PATH_TO_COMPOSE_HTML5_SLIDESHOW OUTPUT_FOLDER
set -uo pipefail
composer=$1
output=$2
here=$(cd "$(dirname "$0")" && pwd)
passed=0
failed=0

pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
finish() {
  echo "slideshow browser: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
  exit
}

chromium=$(command -v chromium || true)
if [ -z "$chromium" ]; then
  fail "Chromium is not installed (bash scripts/install-deps.sh test)"
  finish
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$output"

# Headless Chromium as root, with a profile and a home of its own in the temporary folder, no
# network of its own and a time limit. Its log goes to the file given first.
browse() {
  local log=$1
  shift
  HOME="$work/home" timeout 90 "$chromium" --headless=new --no-sandbox --disable-gpu \
    --user-data-dir="$(mktemp -d "$work/profile.XXXXXX")" --no-first-run --no-default-browser-check \
    --disable-extensions --disable-sync --disable-background-networking --disable-component-update \
    --hide-scrollbars --mute-audio --enable-logging=stderr --v=0 "$@" 2>"$log"
}

# One run of the harness: the page with the run's name as its hash, and flags for Chromium.
run_checks() {
  local run=$1 page=$2
  shift 2
  local dom="$work/$run.dom.html" log="$work/$run.log"
  if ! browse "$log" --window-size=1000,400 --virtual-time-budget=30000 "$@" --dump-dom "file://$work/$page#$run" >"$dom"; then
    fail "$run: Chromium did not finish: $(tail -n 3 "$log")"
    return
  fi
  local results
  results=$(python3 - "$dom" <<'EOF'
import html, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
found = re.search(r'<pre id="result">(.*?)</pre>', text, re.S)
print(html.unescape(found.group(1)) if found else "")
EOF
)
  if ! grep -qx done <<<"$results"; then
    fail "$run: the checks did not finish within the time budget"
  fi
  local line
  while IFS= read -r line; do
    case "$line" in
      PASS:*) pass "$run: ${line#PASS: }" ;;
      FAIL:*) fail "$run: ${line#FAIL: }" ;;
    esac
  done <<<"$results"
  if grep -q ':CONSOLE' "$log"; then
    fail "$run: the console has messages: $(grep ':CONSOLE' "$log" | head -n 5)"
  else
    pass "$run: the console has no message"
  fi
}

# One block: width, height, number of pictures and serial, as the window would pass them.
blocks=()
compose() {
  local block="$work/block$4.txt"
  "$composer" "$@" >"$block" || { fail "the composer failed for '$1' '$2' '$3' $4"; finish; }
  blocks+=("$block")
}
compose 280 192 5 1
compose 280 192 5 2
compose "" "" 5 3
if ! python3 "$here/make_fixture.py" "$work" "$here/harness.js" "${blocks[@]}"; then
  fail "the fixture could not be built"
  finish
fi

run_checks moving page.html
run_checks calm page.html --force-prefers-reduced-motion
run_checks noscript noscript.html

# The pages as they load, for a look: the first slide of each block with its title, and with the
# scripts the buttons and dots.
for page in page noscript; do
  screenshot="$output/slideshow-$page.png"
  rm -f "$screenshot"
  browse "$work/$page-shot.log" --virtual-time-budget=1500 --window-size=950,240 --screenshot="$screenshot" \
    "file://$work/$page.html#shot"
  if [ "$(head -c 8 "$screenshot" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; then
    pass "screenshot in $screenshot"
  else
    fail "no screenshot of $page.html: $(tail -n 3 "$work/$page-shot.log")"
  fi
done
cp "$work"/page.html "$work"/noscript.html "$work"/p*.svg "$output"/

finish
