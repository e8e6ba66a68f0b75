#!/usr/bin/env bash
# Builds the Debian package of the committed tree twice, in two folders of different names and
# depths, and compares the two .deb files byte for byte: the package holds no trace of where it
# was built. Slow (two Release builds), so not part of make test; `make deps` first.
#
# Usage: check-reproducible.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for folder in a second-build/in-a-deeper-folder; do
    mkdir -p "$work/$folder"
    git archive HEAD | tar -x -C "$work/$folder"
    make -C "$work/$folder" --no-print-directory -o deps deb JOBS="$jobs" >"$work/$(basename "$folder").log" 2>&1 ||
        { cat "$work/$(basename "$folder").log" >&2; exit 1; }
done
first=("$work"/a/build-deb/oraculix_*.deb)
second=("$work"/second-build/in-a-deeper-folder/build-deb/oraculix_*.deb)
if cmp -s "${first[0]}" "${second[0]}"; then
    echo "check-reproducible: $(basename "${first[0]}") is the same from both folders"
else
    echo "check-reproducible: $(basename "${first[0]}") differs between the two folders" >&2
    exit 1
fi
