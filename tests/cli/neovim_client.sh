#!/usr/bin/env bash
# Headless Neovim's built-in LSP client on "vellumark lsp", set up by the README's own init.lua
# (copied from README.md, the program found on PATH): the diagnostics it shows are the findings of
# "vellumark check", the quick fix applies, a hover answers, the omnifunc completes a tag name
# after "{dede:arc", a field after "[field:ti" and the paging snippet on an empty line (in a buffer
# of LF lines: its lines with LF, no CR, no NUL), and the server ends with code 0 when Neovim stops
# it. Each step's whole buffer is compared with what it must hold (tests/editors/editor_steps.sh).
# Usage: neovim_client.sh PATH_TO_VELLUMARK
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
session=$here/neovim_session.lua
source "$here/../editors/editor_steps.sh"
readme=$here/../../README.md
if ! command -v nvim >/dev/null; then
  echo "FAIL: nvim is not installed (scripts/install-deps.sh test)"
  exit 1
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-nvim.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8 HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_STATE_HOME=$scratch/state
export PATH=$(dirname "$program"):$PATH

# The README's init.lua: the indented block after the line that starts "Neovim (".
mkdir -p "$scratch/config/nvim"
readme_block "$readme" 'Neovim (' >"$scratch/config/nvim/init.lua"
if ! grep -q "'vellumark', 'lsp'" "$scratch/config/nvim/init.lua"; then
  echo "FAIL: README.md has no Neovim init.lua that starts vellumark lsp"
  exit 1
fi

template=$scratch/列表.htm
write_template "$template"
write_expected_buffers "$scratch" "$program"

expected=$("$program" check "$template")
expected+=$'\nactions: 1\nhover: **{dede:arclist}**\nexit code: 0'
TEMPLATE=$template OUTPUT=$scratch \
  timeout 120 nvim --headless -n -i NONE "$template" -c "luafile $session" >/dev/null 2>"$scratch/stderr"
failed=0
seen=$(cat "$scratch/seen.txt" 2>/dev/null)
if [ "$seen" = "$expected" ]; then
  echo "PASS: Neovim's LSP client saw what vellumark check reports, applied the fix, showed the hover"
else
  echo "FAIL: Neovim's LSP client saw"
  echo "$seen"
  echo "--- instead of"
  echo "$expected"
  cat "$scratch/stderr"
  failed=1
fi
# Neovim's lines end each with a newline in the files as the buffer's do.
for step in "${editor_steps[@]}"; do
  [ -f "$scratch/$step.txt" ] && echo >>"$scratch/$step.txt"
done
compare_buffers "$scratch" "Neovim" || failed=1
exit "$failed"
