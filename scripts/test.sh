#!/usr/bin/env bash
# Installs what is missing, builds the program, the tests and the benchmark, and runs every
# test: unit and widget tests on the offscreen platform, then the end-to-end and packaging
# tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh build test
# Compiler warnings in our own code fail the build in CI.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMARK_WERROR="${CI:+ON}" >/dev/null
cmake --build build/test -j "$(nproc)"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
