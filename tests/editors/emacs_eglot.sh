#!/usr/bin/env bash
# Emacs 28 with eglot on "vellumark lsp", set up by the README's own lines for init.el (the program
# found on PATH), in "emacs --batch": flymake shows the findings of "vellumark check", the quick
# fix applies, completion at point gives a tag name after "{dede:arc", a field after "[field:ti"
# and the paging snippet on an empty line (LF lines: no CR), and the server is gone after
# eglot-shutdown. Each step's whole buffer is compared with what it must hold (editor_steps.sh).
# Usage: emacs_eglot.sh PATH_TO_VELLUMARK
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/editor_steps.sh"
if ! command -v emacs >/dev/null; then
  echo "FAIL: emacs is not installed (scripts/install-deps.sh test)"
  exit 1
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-emacs.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8 HOME=$scratch
export PATH=$(dirname "$program"):$PATH

# The README's lines for init.el: the indented block after the line that starts "Emacs (".
readme_block "$here/../../README.md" 'Emacs (' >"$scratch/init.el"
if ! grep -q '"vellumark" "lsp"' "$scratch/init.el"; then
  echo "FAIL: README.md has no eglot setup that starts vellumark lsp"
  exit 1
fi

template=$scratch/列表.htm
write_template "$template"
write_expected_buffers "$scratch" "$program"
# Flymake's text is the source and the rule before the message.
expected=$("$program" check "$template" | sed -E 's/^.*:([0-9]+:[0-9]+): (error|warning|note): (.*) \[([a-z0-9-]+)\]$/\1: \2: vellumark [\4]: \3/')
expected+=$'\nactions: 1\nserver running: nil'

TEMPLATE=$template OUTPUT=$scratch timeout 120 emacs --batch -l "$scratch/init.el" \
  -l "$here/emacs_session.el" >"$scratch/log" 2>&1
failed=0
seen=$(cat "$scratch/seen.txt" 2>/dev/null)
if [ "$seen" = "$expected" ]; then
  echo "PASS: eglot showed what vellumark check reports, applied the fix, shut the server down"
else
  echo "FAIL: eglot saw"
  echo "$seen"
  echo "--- instead of"
  echo "$expected"
  tail -n 30 "$scratch/log"
  failed=1
fi
compare_buffers "$scratch" "Emacs" || failed=1
exit "$failed"
