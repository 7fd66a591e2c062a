#!/usr/bin/env bash
# The vellumark command beside its floor (command_floor: a Qt Core program printing one line):
# instructions from exec to exit (callgrind, repeatable on a busy machine) and peak memory, for
# "tag arclist", "snippet" and "check" on a small file, each as a ratio to the floor.
# Usage: bench/command_bench.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: command_bench.sh BUILD_FOLDER}
program=$build/src/vellumark
floor=$build/bench/command_floor
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf "{dede:arclist row='10' titlelen='30'}<li>[field:title/]</li>{/dede:arclist}\n" >"$scratch/small.htm"

instructions() { # command...
  valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" >/dev/null 2>"$scratch/log"
  sed -n 's/.*Collected : //p' "$scratch/log" | tr -d ' '
}
peak_kb() { # command...
  /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1
}

floor_ir=$(instructions "$floor")
floor_kb=$(peak_kb "$floor")
printf '%-28s %14s %8s %10s %8s\n' figure instructions ratio "peak kB" ratio
printf '%-28s %14s %8s %10s %8s\n' "floor (Qt Core, one line)" "$floor_ir" 1.00 "$floor_kb" 1.00
for run in "tag arclist" "snippet content/title" "check $scratch/small.htm"; do
  read -r -a words <<<"$run"
  ir=$(instructions "$program" "${words[@]}")
  kb=$(peak_kb "$program" "${words[@]}")
  printf '%-28s %14s %8.2f %10s %8.2f\n' "vellumark ${words[0]}" "$ir" "$(bc -l <<<"$ir / $floor_ir")" \
    "$kb" "$(bc -l <<<"$kb / $floor_kb")"
done
