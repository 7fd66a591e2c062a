#!/usr/bin/env bash
# The VS Code extension packed as a .vsix with vsce, as its README tells a user to: the package
# holds the manifest, the script and the language client it needs, and not the packing tools.
# npm installs into a folder of the build keyed on the lock file's hash, so that a later run with
# the same lock file reuses it; the source tree is left as it is.
# Usage: vscode_package.sh EXTENSION_SOURCE_FOLDER WORK_FOLDER
# Exits 77 (skipped) when npm is not installed.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work_root=$2
if ! command -v npm >/dev/null; then
  echo "SKIP: npm is not installed (scripts/install-deps.sh test)"
  exit 77
fi

lock_hash=$(sha256sum "$source_dir/package-lock.json" | cut -c1-16)
work=$work_root/$lock_hash
mkdir -p "$work_root"
for old in "$work_root"/*; do
  [ "$old" = "$work" ] || rm -rf "$old"
done
mkdir -p "$work"
# The extension's files as they stand in the source tree; node_modules stays from the last run.
tar -C "$source_dir" --exclude=./node_modules --exclude='*.vsix' -cf - . | tar -C "$work" -xf -
cd "$work"
if [ ! -f node_modules/.installed ]; then
  rm -rf node_modules
  # No install scripts: packing needs neither keytar's build nor vsce-sign's download.
  npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  touch node_modules/.installed
fi

rm -f vellumark.vsix
npx --no -- vsce package --allow-missing-repository --out vellumark.vsix </dev/null

python3 - vellumark.vsix <<'CHECK'
import sys, zipfile
names = set(zipfile.ZipFile(sys.argv[1]).namelist())
wanted = ['extension/package.json', 'extension/extension.js', 'extension/readme.md', 'extension/LICENSE.txt',
          'extension/language-configuration.json', 'extension/syntaxes/dedecms-html.tmLanguage.json',
          'extension/node_modules/vscode-languageclient/package.json',
          'extension/node_modules/vscode-languageclient/node.js']
missing = [name for name in wanted if name not in names]
unwanted = sorted(name for name in names
                  if name.startswith(('extension/node_modules/@vscode/vsce/', 'extension/package-lock.json',
                                      'extension/.npmrc')))
if missing or unwanted:
    print('FAIL: the .vsix lacks', missing, 'and holds', unwanted[:5])
    sys.exit(1)
print('PASS: the .vsix holds the extension and vscode-languageclient,', len(names), 'files')
CHECK
