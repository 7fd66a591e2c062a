#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Vellumark needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  exit 1
fi
bash scripts/install-deps.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target vellumark
exec build/release/src/vellumark
