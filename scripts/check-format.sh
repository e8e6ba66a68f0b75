#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as the project's .clang-format says
# (the reference is Debian's clang-format). Prints what differs and exits 1 otherwise.
#
# Usage: check-format.sh         check
#        check-format.sh --fix   format the files in place
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed: run make deps" >&2
    exit 1
fi

mapfile -t files < <(find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) |
    LC_ALL=C sort)

if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi

# One run finds the files; each is then shown as a diff.
mapfile -t unformatted < <(clang-format --dry-run "${files[@]}" 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | uniq)

if [ ${#unformatted[@]} -gt 0 ]; then
    for file in "${unformatted[@]}"; do
        clang-format --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" - || true
    done
    printf '%s: error: not formatted\n' "${unformatted[@]}"
    echo "${#unformatted[@]} file(s) not formatted: run scripts/check-format.sh --fix"
    exit 1
fi
