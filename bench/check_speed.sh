#!/usr/bin/env bash
# "vellumark check" on a folder of templates beside its floor, "wc -l" on the same files (*.htm and
# *.html below the folder, listed beforehand, so the floor does not walk the folder as check does): the medians of RUNS runs of each, taken in turns so
# that a busy machine weighs on both alike, in wall-clock time and in processor time (user and
# system, of the command and its children: steadier on a busy machine), and their ratios.
# Usage: bench/check_speed.sh BUILD_FOLDER TEMPLATE_FOLDER [RUNS]
set -euo pipefail
build=${1:?usage: check_speed.sh BUILD_FOLDER TEMPLATE_FOLDER [RUNS]}
folder=${2:?usage: check_speed.sh BUILD_FOLDER TEMPLATE_FOLDER [RUNS]}
runs=${3:-21}
program=$(cd "$build" && pwd)/src/vellumark
cd "$folder"

# Milliseconds the command takes, wall clock then processor time, its output thrown away (check
# exits 1 when it finds errors).
measure() {
  local start end cpu
  start=$(date +%s%N)
  cpu=$(/usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -n 1)
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(awk '{ printf "%d", ($1 + $2) * 1000 }' <<<"$cpu")"
}
median() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

list=$(mktemp)
trap 'rm -f "$list"' EXIT
find . \( -name '*.htm' -o -name '*.html' \) -print0 >"$list"
files=$(tr -cd '\0' <"$list" | wc -c)
lines=$(xargs -0 -a "$list" cat | wc -l)
check_times=()
floor_times=()
for ((run = 0; run < runs; ++run)); do
  check_times+=("$(measure "$program" check .)")
  floor_times+=("$(measure xargs -0 -a "$list" wc -l)")
done
column_median() { # column
  printf '%s\n' "${@:2}" | awk -v c="$1" '{ print $c }' | median
}
check_wall=$(column_median 1 "${check_times[@]}")
check_cpu=$(column_median 2 "${check_times[@]}")
floor_wall=$(column_median 1 "${floor_times[@]}")
floor_cpu=$(column_median 2 "${floor_times[@]}")
printf '%d files, %d lines, median of %d runs each\n' "$files" "$lines" "$runs"
printf '%-22s %10s %10s\n' "" "wall ms" "cpu ms" "wc -l (floor)" "$floor_wall" "$floor_cpu" \
  "vellumark check" "$check_wall" "$check_cpu"
printf '%-22s %10.2f %10.2f\n' ratio "$(bc -l <<<"$check_wall / ($floor_wall + 0.0001)")" \
  "$(bc -l <<<"$check_cpu / ($floor_cpu + 0.0001)")"
