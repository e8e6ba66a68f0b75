#!/usr/bin/env bash
# Makes oraculix-VERSION.tar.gz at the root of the tree: every committed file under the folder
# oraculix-VERSION/, so that the tarball builds and passes `make test` on its own. Outside a
# git checkout (an unpacked tarball) it packs the tree as it is, build folders left out.
set -euo pipefail
cd "$(dirname "$0")/.."
version="${1:?usage: make-dist.sh VERSION}"
name="oraculix-$version"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    if ! git diff --quiet HEAD -- 2>/dev/null; then
        echo "make-dist: uncommitted changes are left out of $name.tar.gz" >&2
    fi
    git archive --format=tar.gz --prefix="$name/" -o "$name.tar.gz" HEAD
else
    tar --exclude="./build*" --exclude="./oraculix-*.tar.gz" --exclude="./.cache" \
        --transform="s|^\.|$name|" -czf "/tmp/$name.tar.gz.$$" .
    mv "/tmp/$name.tar.gz.$$" "$name.tar.gz"
fi
echo "make-dist: $name.tar.gz"
