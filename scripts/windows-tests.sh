#!/usr/bin/env bash
# Runs the Windows build's tests under wine in a wine prefix made for this run and removed
# after it: the cross-built unit tests through ctest, then the program and its installer end
# to end (the Linux test program test_wine, on private X servers of its own).
#
# Usage: windows-tests.sh WINDOWS_BUILD TEST_WINE
set -euo pipefail
build="$1"
driver="$2"
wine_dir=/usr/lib/wine

prefix="$(mktemp -d "${TMPDIR:-/tmp}/oraculix-wine-XXXXXX")"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
    "$wine_dir/wineserver" -k >/dev/null 2>&1 || true
    "$wine_dir/wineserver" -w >/dev/null 2>&1 || true
    rm -rf "$prefix"
}
trap finish EXIT

# wine's server and services outlive the program that started them and keep its standard
# output open, so ctest would wait for them: they start here, on /dev/null, and stay up for
# the whole run.
"$wine_dir/wineserver" -p </dev/null >/dev/null 2>&1
"$wine_dir/wine64" wineboot --init </dev/null >/dev/null 2>&1

(cd "$build" && ctest --output-on-failure -j "${JOBS:-2}")
"$driver"
