#!/usr/bin/env bash
# On a terminal (a pseudo-terminal made by script(1)) check's findings and the messages are
# coloured, unless NO_COLOR is set or --color=never is given; piped, the bytes are plain. Help is
# wrapped to the terminal's width (COLUMNS), and to 80 columns when piped.
# Usage: terminal_output.sh PATH_TO_VELLUMARK
set -uo pipefail
program=$1
failures=0
export LC_ALL=C.UTF-8
unset NO_COLOR COLUMNS

if ! script -qec true /dev/null >/dev/null 2>&1; then
  echo "SKIP: script(1) cannot make a pseudo-terminal here"
  exit 0
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellumark-terminal.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
template=$scratch/index.htm
printf '{dede:field.description}\n' >"$template"

# What the command writes on a terminal, as bytes, CR LF made LF by the terminal undone.
on_terminal() {
  script -qec "$(printf '%q ' "$@")" /dev/null </dev/null | tr -d '\r'
}

verdict() { # description, whether it held
  if [ "$2" = yes ]; then echo "PASS: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

escape=$'\e'
red="${escape}[31merror${escape}[0m"
output=$(on_terminal "$program" check "$template")
verdict "the severity is red on a terminal" "$([[ $output == *": $red: "* ]] && echo yes)"
verdict "the rule is dim on a terminal" "$([[ $output == *"${escape}[2m[missing-slash]${escape}[0m"* ]] && echo yes)"
output=$(NO_COLOR=1 on_terminal "$program" check "$template")
verdict "NO_COLOR keeps the terminal plain" "$([[ $output != *"$escape"* && $output == *": error: "* ]] && echo yes)"
output=$(NO_COLOR= on_terminal "$program" check "$template")
verdict "an empty NO_COLOR does not" "$([[ $output == *": $red: "* ]] && echo yes)"
output=$(on_terminal "$program" check --color=never "$template")
verdict "--color=never keeps the terminal plain" "$([[ $output != *"$escape"* ]] && echo yes)"
output=$("$program" check "$template")
verdict "piped, no colour" "$([[ $output != *"$escape"* && $output == *": error: "* ]] && echo yes)"
output=$("$program" check --color=always "$template")
verdict "piped with --color=always, colour" "$([[ $output == *": $red: "* ]] && echo yes)"
output=$(on_terminal "$program" check --format=xml "$template")
verdict "a message's prefix bold red on a terminal" \
  "$([[ $output == "${escape}[1;31mvellumark check:${escape}[0m unknown format"* ]] && echo yes)"

widest() { awk '{ if (length($0) > n) n = length($0) } END { print n }'; }
verdict "help wrapped to COLUMNS on a terminal" \
  "$([ "$(COLUMNS=60 on_terminal "$program" check --help | widest)" -le 60 ] && echo yes)"
verdict "help wrapped to 80 columns when piped" \
  "$([ "$(COLUMNS=60 "$program" check --help | widest)" -gt 60 ] && [ "$("$program" check --help | widest)" -le 80 ] && echo yes)"

echo "terminal output: $((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
