#!/usr/bin/env bash
# Headless Neovim's built-in LSP client on "vellumark lsp", as a user would set it up: the
# diagnostics it shows are the findings of "vellumark check", a quick fix applies, a hover
# answers, and the server ends with code 0 when Neovim stops it.
# Usage: neovim_client.sh PATH_TO_VELLUMARK
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
session=$(cd "$(dirname "$0")" && pwd)/neovim_session.lua
if ! command -v nvim >/dev/null; then
  echo "FAIL: nvim is not installed (scripts/install-deps.sh test)"
  exit 1
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-nvim.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8 HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_STATE_HOME=$scratch/state

template=$scratch/列表.htm
cat >"$template" <<'TEMPLATE'
<ul>
新闻😀：{dede:arclist row='5' orderby='pubdat'}<li>[field:title/]</li>{/dede:arclist}
</ul>
{dede:field.title}
TEMPLATE

expected=$("$program" check "$template")
expected+=$'\nactions: 1\nfixed: {dede:field.title/}\nhover: **{dede:arclist}**\nexit code: 0'
VELLUMARK=$program TEMPLATE=$template OUTPUT=$scratch/seen \
  timeout 120 nvim --headless --clean -n -i NONE -c "luafile $session" >/dev/null 2>"$scratch/stderr"
seen=$(cat "$scratch/seen" 2>/dev/null)
if [ "$seen" = "$expected" ]; then
  echo "PASS: Neovim's LSP client saw what vellumark check reports"
  exit 0
fi
echo "FAIL: Neovim's LSP client saw"
echo "$seen"
echo "--- instead of"
echo "$expected"
cat "$scratch/stderr"
exit 1
