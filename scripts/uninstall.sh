#!/bin/sh
# uninstall.sh BUILD: removes the files BUILD's last install put in place (install_files.txt,
# where they really went, DESTDIR included), then each folder an install made
# (install_folders.txt) that is left empty, deepest first. Refuses, removing nothing, when a
# file is no longer the one installed (changed, installed again from elsewhere) or belongs to
# a package.
set -eu
build=${1:?usage: uninstall.sh BUILD}
files=$build/install_files.txt
folders=$build/install_folders.txt
refuse() {
    echo "uninstall: $1; nothing removed" >&2
    exit 1
}
if [ ! -f "$files" ]; then
    echo "uninstall: nothing to remove: $files does not exist (install first)" >&2
    exit 1
fi

# Every file is checked before any is removed. One that is gone is left out.
set --
while IFS= read -r line; do
    hash=${line%%  *}
    file=${line#*  }
    [ -e "$file" ] || [ -L "$file" ] || continue
    if [ -L "$file" ] || [ ! -f "$file" ] || [ "$(sha256sum <"$file")" != "$hash  -" ]; then
        refuse "$file is not the file the last install put there"
    fi
    set -- "$@" "$file"
done <"$files"
if [ $# -gt 0 ] && command -v dpkg-query >/dev/null 2>&1; then
    owner=$(dpkg-query -S "$@" 2>/dev/null | head -n 1 || true)
    if [ -n "$owner" ]; then
        refuse "${owner#*: } belongs to the package ${owner%%: *}"
    fi
fi

for file in "$@"; do
    echo "Removing $file"
    rm -f "$file"
done
rm -f "$files"
[ -f "$folders" ] || exit 0
sort -r "$folders" | while IFS= read -r folder; do
    if [ -n "$folder" ] && [ -d "$folder" ] && [ ! -L "$folder" ] &&
        rmdir "$folder" 2>/dev/null; then
        echo "Removing $folder/"
    fi
done
# The folders still holding files of another install (a live one beside a staged one) stay
# noted, for the uninstall of that one.
left=$(while IFS= read -r folder; do
    if [ -d "$folder" ]; then echo "$folder"; fi
done <"$folders")
if [ -n "$left" ]; then
    echo "$left" >"$folders"
else
    rm -f "$folders"
fi
