#!/usr/bin/env bash
# "vellumark lsp" as an editor runs it, over pipes: a faulty template's diagnostics equal the
# findings of "vellumark check" on the same file (its folder's settings and its comments
# applied), shutdown and exit end with code 0; a closed input ends the server with code 1;
# malformed messages are answered; a client that closes the server's output ends it with code
# 1, not by SIGPIPE; a 10 MB document does not hang it; --encoding names the charset headers are
# measured in.
# Usage: language_server.sh PATH_TO_VELLUMARK
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
session=$(dirname "$0")/language_server_session.py
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-lsp.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
failures=0

mkdir -p "$scratch/my site/templets"
printf '[rules]\nbyte-length=off\nunknown-attribute=error\n' >"$scratch/my site/.vellumark.ini"
template="$scratch/my site/templets/列表😀.htm"
cat >"$template" <<'TEMPLATE'
<!-- vellumark-disable-next-line missing-slash -->
{dede:field.description}
新闻😀：{dede:arclist row='5' titlelen='30' orderby='pubdat' colour='red'}[field:title/]{/dede:arclist}
{dede:field.title}
TEMPLATE

run() {
  if ! timeout 120 python3 "$session" "$program" "$@"; then
    echo "FAIL: scenario $1"
    failures=$((failures + 1))
  fi
}
run check "$template"
run eof
run garbage
run closed
run large
run encoding
exit $((failures > 0))
