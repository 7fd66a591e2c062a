#!/usr/bin/env bash
# The language server in VS Code, for real: installs code-server (VS Code in a browser, from npm)
# and puppeteer-core into a cache in the build folder, then runs the test that drives it from
# Debian's Chromium with the project's .vsix installed (tests/editors/vscode_editor.sh). Once the
# cache is there, the test command (scripts/test.sh, through ctest) runs that test too.
#
# code-server 4.89.1 is the last release that runs on Node.js 18, Debian 12's; it is pinned even
# where a newer Node.js is installed, so that a green run here means a green run on Debian's. Its
# install scripts are not run (they download what the registries do not hold): instead its VS Code
# gets its own dependencies without scripts, the native modules the server needs are built
# against the installed Node.js (its headers, no download), and Debian's rg stands in for the
# ripgrep binary VS Code would download.
#
# Usage: scripts/test-editors.sh [BUILD_FOLDER]   (default build/test, configured and built as
# the test command does when it is missing)
# Environment: VELLUMARK_EDITORS_CACHE, the cache folder (default build/editors-cache).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/test}
cache=${VELLUMARK_EDITORS_CACHE:-$root/build/editors-cache}
code_server_version=4.89.1
puppeteer_version=24.43.1

bash scripts/install-deps.sh build test

node_major=$(node --version | sed -E 's/^v([0-9]+).*/\1/')
[ "$node_major" -ge 18 ] || { echo "test-editors.sh: Node.js 18 or later is needed, not $(node --version)" >&2; exit 1; }
# The headers native modules build against: those of the installed Node.js.
node_prefix=$(dirname "$(dirname "$(readlink -f "$(command -v node)")")")
if [ ! -f "$node_prefix/include/node/node_api.h" ] && [ "$node_prefix" = /usr ] && command -v apt-get >/dev/null; then
  # Debian's Node.js keeps its headers in a package of their own.
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libnode-dev
fi
if [ ! -f "$node_prefix/include/node/node_api.h" ]; then
  echo "test-editors.sh: no Node.js headers in $node_prefix/include/node (Debian: apt-get install libnode-dev)" >&2
  exit 1
fi

stamp="$cache/installed"
wanted="code-server $code_server_version, puppeteer-core $puppeteer_version, node $(node --version)"
if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  echo "Installing code-server $code_server_version and puppeteer-core $puppeteer_version into $cache"
  rm -rf "$cache"
  mkdir -p "$cache"
  cd "$cache"
  echo '{ "name": "vellumark-editors-cache", "private": true }' >package.json
  npm install --ignore-scripts --no-audit --no-fund --loglevel=error \
    "code-server@$code_server_version" "puppeteer-core@$puppeteer_version"
  export npm_config_nodedir=$node_prefix npm_config_build_from_source=true
  # code-server's own native module: the password hashing it loads at start.
  npm rebuild argon2 --no-audit --no-fund --loglevel=error
  cd node_modules/code-server/lib/vscode
  npm install --ignore-scripts --legacy-peer-deps --omit=dev --no-audit --no-fund --loglevel=error
  # The server's native modules: logging, the watchdog on its parent, terminals.
  npm rebuild @vscode/spdlog native-watchdog node-pty --no-audit --no-fund --loglevel=error
  # What code-server's install script would do: VS Code looks for its modules in
  # node_modules.asar, and for rg in @vscode/ripgrep/bin.
  ln -sfn node_modules node_modules.asar
  mkdir -p node_modules/@vscode/ripgrep/bin
  ln -sfn "$(command -v rg)" node_modules/@vscode/ripgrep/bin/rg
  # What the built-in extensions share: TypeScript, which the HTML language server loads.
  cd extensions
  npm install --ignore-scripts --omit=dev --no-audit --no-fund --loglevel=error
  cd "$root"
  echo "$wanted" >"$stamp"
fi

if [ ! -x "$build/src/vellumark" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMARK_TEST_PROGRAMS=OFF >/dev/null
fi
cmake --build "$build" --target vellumark -j "$(nproc)"
ctest --test-dir "$build" -R '^vscode_editor$' --output-on-failure
