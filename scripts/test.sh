#!/usr/bin/env bash
# Installs what is missing and runs every test. First the program is built
# (build/test), and the script tests run the real program: on a terminal, end to end under Xvfb,
# the HTML5 slideshow in headless Chromium, the language server in Neovim and Emacs (and in VS Code
# once scripts/test-editors.sh has installed code-server into build/editors-cache), and the packages. Beside them the Qt Test programs (unit
# and widget tests, offscreen) are built once, with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/sanitize, with Clang), and then run. Last, a short run of the libFuzzer programs (build/fuzz,
# also built with Clang beside the script tests), side by side. A failing test does not stop the
# later parts; the last line counts what passed and failed, and the exit status is 1 when anything
# failed.
set -euo pipefail
cd "$(dirname "$0")/.."

# A header for each part, with the seconds since the start.
section() {
  printf '\n==== %s ==== [%d s]\n\n' "$*" "$SECONDS"
}

passed=0
failed=0
failures=()

# Adds the counts of a ctest run to the totals, from the closing line of its output in LOG ("100%
# tests passed, 0 tests failed out of 43") and its exit STATUS.
count_ctest() {
  local part=$1 log=$2 status=$3
  local closing count=0 bad=0
  closing=$(grep -E '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [[ $closing =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    bad=${BASH_REMATCH[1]}
    count=${BASH_REMATCH[2]}
  fi
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    bad=1 # ctest failed without a test failing (no tests found, a bad option)
    count=$((count + 1))
  fi
  passed=$((passed + count - bad))
  failed=$((failed + bad))
  [ "$bad" -eq 0 ] || failures+=("$part")
}

# Runs the given ctest command, its output also kept in LOG, and adds its counts to the totals.
run_ctest() {
  local part=$1 log=$2
  shift 2
  local status=0
  "$@" 2>&1 | tee "$log" || status=$?
  count_ctest "$part" "$log" "$status"
}

section "Installing what is missing"
bash scripts/install-deps.sh build test

# What every build here shares: compiler warnings in our own code fail the build in CI; each
# library compiles as a few unity batches (a file that includes several sources) rather than a
# source at a time, and lld links.
common_options=(-G Ninja -DVELLUMARK_WERROR="${CI:+ON}" -DCMAKE_UNITY_BUILD=ON
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)

section "Building the program and the script tests' helpers (build/test)"
# Optimised as released, with line tables only. The Qt Test programs are built once, in the
# sanitizer build below, and run there. The benchmarks (bench/) are left out: no test runs them,
# and "cmake --build build/test --target vellumark_benchmarks" builds them.
cmake -S . -B build/test "${common_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DVELLUMARK_TEST_PROGRAMS=OFF \
  -DVELLUMARK_BENCHMARKS_IN_ALL=OFF >/dev/null
cmake --build build/test -j "$(nproc)"

section "Script tests (build/test) while the sanitizer and fuzz builds are made"
# The script tests spend much of their time waiting on other processes (Xvfb, a browser, a
# packager), so the sanitizer and fuzz builds take the cores they leave. Their output is
# shown once the tests and the builds are done.
script_status=0
ctest --test-dir build/test --output-on-failure -j "$(nproc)" >build/test/ctest.log 2>&1 &
script_tests=$!
trap 'kill "$script_tests" 2>/dev/null || true' EXIT # the build failed: the tests are not waited for

# Clang, with no optimisation (-O0) and line tables only (-g1): the reports' stack traces name
# file and line, and Clang compiles these sources with the sanitizers in less than half the time
# GCC takes.
CC=clang CXX=clang++ cmake -S . -B build/sanitize "${common_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DVELLUMARK_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j "$(nproc)" --target vellumark_test_programs

# The fuzz programs too, while the script tests still leave cores idle: optimised a little (-O1,
# as libFuzzer's own advice has it) and with line tables only, which builds faster than -O2 -g.
CC=clang CXX=clang++ cmake -S fuzz -B build/fuzz "${common_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
cmake --build build/fuzz -j "$(nproc)"


wait "$script_tests" || script_status=$?
trap - EXIT
section "Script tests: the real program, end to end, in a browser, packaged (build/test)"
cat build/test/ctest.log
count_ctest "script tests" build/test/ctest.log "$script_status"

# Any memory error, leak or undefined behaviour ends the test program with a report. Leaks in
# third-party libraries that our code cannot free are listed in tests/sanitize/lsan.supp.
sanitizer_env=(
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1:strict_string_checks=1:detect_stack_use_after_return=1
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  LSAN_OPTIONS=suppressions="$PWD/tests/sanitize/lsan.supp":print_suppressions=0
)

section "Qt Test programs under the sanitizers (build/sanitize)"
run_ctest "Qt Test programs" build/sanitize/ctest.log \
  env "${sanitizer_env[@]}" ctest --test-dir build/sanitize --output-on-failure -j "$(nproc)" -LE script

# Every program runs at once, for as long as gives each about 6 seconds of a core (its seed corpus
# is read in well under that).
fuzz_programs=(fuzz_numbers fuzz_composers fuzz_checker fuzz_fix fuzz_preferences fuzz_ini fuzz_instance_request)
cores=$(nproc)
fuzz_seconds=$(((6 * ${#fuzz_programs[@]} + cores - 1) / cores))
((fuzz_seconds >= 12)) || fuzz_seconds=12

section "Fuzzing, ${#fuzz_programs[@]} programs side by side for $fuzz_seconds seconds (build/fuzz)"
# Each program starts from a copy of its committed corpus, so what it finds stays out of the
# source tree. A crash is kept in build/fuzz/crashes/: add it to fuzz/corpus/<program>/ once the
# bug is fixed.
mkdir -p build/fuzz/logs build/fuzz/crashes
fuzz_dir=$(mktemp -d build/fuzz/run.XXXXXX)
trap 'rm -rf "$fuzz_dir"' EXIT

# Runs one program for its time; its exit status is left in $fuzz_dir/<program>.status.
fuzz() {
  local program=$1 status=0
  cp -r "fuzz/corpus/$program" "$fuzz_dir/$program"
  mkdir -p "$fuzz_dir/$program-artifacts"
  env "${sanitizer_env[@]}" "build/fuzz/$program" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$fuzz_dir/$program-artifacts/" "$fuzz_dir/$program" \
    >"build/fuzz/logs/$program.log" 2>&1 || status=$?
  echo "$status" >"$fuzz_dir/$program.status"
}

# Reports one program's run and adds it to the totals.
report_fuzz() {
  local program=$1 status runs
  status=$(cat "$fuzz_dir/$program.status")
  if [ "$status" -eq 0 ]; then
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "build/fuzz/logs/$program.log" | grep -Eo '[0-9]+$' || echo '?')
    echo "$program: passed, $runs inputs"
    passed=$((passed + 1))
  else
    tail -n 60 "build/fuzz/logs/$program.log"
    cp "$fuzz_dir/$program-artifacts/"* build/fuzz/crashes/ 2>/dev/null || true
    echo "$program: FAILED (exit status $status); the input is in build/fuzz/crashes/, the log in build/fuzz/logs/$program.log"
    failed=$((failed + 1))
    failures+=("$program")
  fi
}

for program in "${fuzz_programs[@]}"; do
  fuzz "$program" &
done
wait
for program in "${fuzz_programs[@]}"; do
  report_fuzz "$program"
done

section "Summary"
if [ "$failed" -ne 0 ]; then
  echo "Failed: ${failures[*]}"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
