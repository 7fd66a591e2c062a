#!/usr/bin/env bash
# Installs from Debian's packages whatever of the given groups is missing: "build" (compiler,
# CMake, Qt 6 and its Chinese translation, a CJK font so that Chinese captions never draw as
# boxes), "test" (Xvfb, a tray host and X tools for the end-to-end test; the X DAMAGE library the
# start-up benchmark watches the window with; the packaging tools;
# Chromium and Python for the HTML5 slideshow's browser test and the language server's; Neovim for
# its built-in LSP client on the language server, Emacs and eglot for theirs, ripgrep for the
# VS Code test's code-server (in place of the one it would download) and make for the native
# modules it builds; Clang and its runtime libraries,
# libFuzzer among them, for the fuzz programs; lld, the linker the test command's builds use;
# npm, to pack the VS Code extension, unless an npm is already on PATH from elsewhere; acl, whose
# setfacl gives the safe-write test a file with an ACL to keep; Qt's MySQL and SQLite drivers, to
# read a site's database, and a MariaDB server and client the site tests start and load their
# own fixture with).
# Installs nothing when all is there.
set -euo pipefail

build_packages=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n fonts-wqy-microhei
  libqt6sql6-mysql libqt6sql6-sqlite)
test_packages=(xvfb xdotool xclip x11-utils trayer desktop-file-utils appstream dpkg-dev file chromium python3 pkg-config libxcb-damage0-dev
  parcellite clang libclang-rt-dev lld neovim emacs-nox elpa-eglot ripgrep make acl mariadb-server-core mariadb-client)

wanted=()
for group in "$@"; do
  case "$group" in
    build) wanted+=("${build_packages[@]}") ;;
    test)
      wanted+=("${test_packages[@]}")
      command -v npm >/dev/null || wanted+=(npm)
      ;;
    *) echo "install-deps.sh: unknown group '$group' (build or test)" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing from Debian's packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
