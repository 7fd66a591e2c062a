#!/usr/bin/env bash
# Writes resources/checker/php-functions.txt: the names of PHP's built-in functions, one a line,
# sorted. The template checker reads it to tell whether a function= attribute calls something
# PHP knows. Needs the PHP command line (Debian's php-cli); the list depends on the PHP version
# and its extensions, so the committed file is the one to trust, not a fresh run elsewhere.
# Run it from anywhere: bash tools/make_php_functions.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/resources/checker/php-functions.txt"

if ! command -v php >/dev/null; then
    echo "php is not installed (Debian: apt-get install php-cli)" >&2
    exit 1
fi

# get_defined_functions()["internal"] lists the functions compiled into PHP and its loaded
# extensions, in lower case. LC_ALL=C keeps the sort order the same on every machine.
php -r 'foreach (get_defined_functions()["internal"] as $f) echo $f, "\n";' | LC_ALL=C sort > "$out"
echo "$(wc -l < "$out") names written to $out"
