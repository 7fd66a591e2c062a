#!/usr/bin/env bash
# The bash completion completes commands, kinds, options, items, rule ids and snippet ids from the
# program's own answers; the manual page made from the help texts reads without warnings and has
# a section for every command and every tag kind.
# Usage: completion_and_manual.sh PATH_TO_VELLUMARK COMPLETION_SCRIPT MANUAL_PAGE
set -uo pipefail
program=$1
completion=$2
manual=$3
failures=0
export LC_ALL=C.UTF-8

# The completions for the words after the program's name, the last being the one completed.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vellumark; printf "%s\n" "${COMPREPLY[@]}"' \
    completion "$completion" "$program" "$@" | sort
}

expect() { # description, expected completions (one per line), words...
  local description=$1 expected=$2 got
  shift 2
  got=$(complete_words "$@")
  if [ "$got" = "$(sort <<<"$expected")" ]; then echo "PASS: $description"
  else echo "FAIL: $description: got [$got], expected [$expected]"; failures=$((failures + 1)); fi
}

expect "a command from its start" "tag" ta
expect "every command and the program's options" $'check\nlsp\nrender\nrules\nsite\nsnippet\ntag\n--help\n--version' ""
expect "a tag kind" "html5-slideshow" tag html
expect "every tag kind" $'arclist\nlist\nchannel\naddfields\nslideshow\nhtml5-slideshow\n--help' tag ""
expect "a tag kind's options" $'--rows' tag arclist --ro
expect "the slideshow's options" $'--width\n--height\n--pictures\n--column-id\n--charset\n--lf\n--help' tag html5-slideshow --
expect "a choice's items, by index and by text" $'0\n顶级栏目\n1\n同级栏目\n2\n下级栏目' tag channel --type ""
expect "an input box's value is not completed" "" tag arclist --rows ""
expect "an option after a value" $'--order\n--order-way' tag arclist --rows 5 --ord
expect "an option after --lf" $'--style' tag arclist --lf --sty
expect "a site's charset" $'gbk\nutf-8' tag list --charset ""
expect "check's charset" $'utf-8' check --charset u
expect "a rule id after --explain" "missing-slash" check --explain missing-s
expect "check's options" $'--color' check --col
expect "colour choices" $'auto\nalways' check --color a
expect "the language server's options" $'--encoding' lsp --enc
expect "the language server's encoding" $'gbk' lsp --encoding g
expect "a snippet id" "content/title" snippet content/ti
expect "snippet's options" $'--list\n--lf' snippet --l
expect "a page after --page" "SQL调用整理" snippet --page SQL
expect "site's column tree" "columns" site col
expect "site's options" $'--site' site --si
expect "site's formats" $'text\njson' site --format ""
expect "check's site options" $'--site' check --sit
expect "render's options" $'--aid' render --a
expect "render's page option after a value" $'--page' render page.htm --aid 3 --pa

# The manual page (UTF-8, as its first line says): roff without warnings, every command and kind in a section of its own.
if ! command -v groff >/dev/null; then
  echo "SKIP: groff is not installed; the manual page is not read"
else
  warnings=$(groff -k -man -Tutf8 -ww -z "$manual" 2>&1)
  if [ -z "$warnings" ]; then echo "PASS: groff reads the manual page without a warning"
  else echo "FAIL: groff warns: $warnings"; failures=$((failures + 1)); fi
  rendered=$(groff -k -man -Tutf8 -P-cbou "$manual" 2>/dev/null)
  commands=$("$program" --help | sed -n '/^Commands/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p' | sort -u)
  kinds=$("$program" tag --help | sed -n '/^Kinds:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p')
  [ "$(wc -w <<<"$commands")" -eq 7 ] || { echo "FAIL: the help lists the commands [$commands]"; failures=$((failures + 1)); }
  for name in $commands $kinds; do
    if grep -Eq "^   $name\$" <<<"$rendered"; then echo "PASS: the manual page has a section on $name"
    else echo "FAIL: the manual page has no section on $name"; failures=$((failures + 1)); fi
  done
  for usage in "Usage: vellumark check" "Usage: vellumark tag html5-slideshow [options]" "--color auto|always|never"; do
    grep -Fq -- "$usage" <<<"$rendered" || { echo "FAIL: the manual page lacks \"$usage\""; failures=$((failures + 1)); }
  done
fi

echo "completion and manual: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
