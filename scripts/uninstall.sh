#!/bin/sh
# uninstall.sh BUILD [PREFIX]: removes the files BUILD's install into DESTDIR (taken from the
# environment, as install takes it) and PREFIX put in place, then each folder that install made
# and that is left empty, deepest first. Without PREFIX, the one install BUILD knows of.
# Each install root has its record in BUILD/installs/, named after a hash of the root: KEY.files
# (the root, the root with its links resolved, DESTDIR, the prefix, then "HASH  PATH" a file) and
# KEY.folders (the root, then the folders the install made).
# Refuses, in one line and removing nothing, when a file is no longer the one installed (changed,
# installed again from elsewhere) or belongs to a package, when a line names anything outside the
# root, when a folder on the way from the root is now a link, and, run as root, when the record
# is not root's own (anyone who could write it could name any file).
set -eu
usage="usage: uninstall.sh BUILD [PREFIX] (DESTDIR from the environment)"
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ -z "$1" ]; then
    echo "uninstall: $usage" >&2
    exit 2
fi
build=$1
records=$build/installs
refuse() {
    echo "uninstall: $1; nothing removed" >&2
    exit 1
}
# A path made absolute and plain (no ".", "..", "//"), without resolving any link.
plain() {
    realpath -ms -- "$1"
}
# The root a record names; nothing when the record is gone: an uninstall into another root,
# run from the same build at the same time, may remove its record between the listing of the
# records and the reading of this one.
root_of() {
    sed -n '1s/^root //p' "$1" 2>/dev/null || true
}

# The record of the root asked for, or the only one there is.
roots=""
for candidate in "$records"/*.files; do
    given=$(root_of "$candidate")
    [ -z "$given" ] || roots="$roots${roots:+, }$given"
done
record=""
if [ $# -eq 2 ]; then
    wanted=$(plain "${DESTDIR:-}$2")
    for candidate in "$records"/*.files; do
        [ -f "$candidate" ] || continue
        given=$(root_of "$candidate")
        if [ -n "$given" ] && [ "$(plain "$given")" = "$wanted" ]; then
            record=${candidate%.files}
        fi
    done
    if [ -z "$record" ]; then
        echo "uninstall: nothing to remove: $build holds no install into $wanted${roots:+ (it holds $roots)}" >&2
        exit 1
    fi
else
    set -- "$records"/*.files
    if [ ! -f "$1" ]; then
        echo "uninstall: nothing to remove: $build holds no install (install first)" >&2
        exit 1
    fi
    if [ $# -gt 1 ]; then
        echo "uninstall: $build holds installs into $roots: name one (DESTDIR=... uninstall.sh $build PREFIX)" >&2
        exit 1
    fi
    record=${1%.files}
fi
files=$record.files
folders=$record.folders
if [ "$(id -u)" = 0 ]; then
    for kept in "$files" "$folders"; do
        if [ -e "$kept" ] && [ "$(stat -c %u -- "$kept")" != 0 ]; then
            refuse "$kept is not root's own, so it may name any file"
        fi
    done
fi

root=$(root_of "$files")
if [ -z "$root" ] || [ "$(plain "$root")" != "$root" ]; then
    refuse "$files names no install root"
fi
below=${root%/}/
# The root itself must still lead where the install went; links above it are the system's own.
physical=$(sed -n '2s/^physical //p' "$files")
if [ -d "$root" ]; then
    now=$(cd -P -- "$root" && pwd -P)
    [ "$now" = "$physical" ] || refuse "$root now leads to $now, not to $physical where the install went"
fi
# Walks from the root down to $1's folder ($1 itself too when $2 is "self"): prints "link PATH"
# for the first of them that is a link, "gone" when one no longer exists, nothing otherwise.
walk() {
    rest=${1#"$below"}
    at=${root%/}
    while :; do
        case $rest in
        */*) ;;
        *) [ "${2:-}" = self ] || return 0 ;;
        esac
        at=$at/${rest%%/*}
        if [ -L "$at" ]; then
            echo "link $at"
            return 0
        fi
        if [ ! -d "$at" ]; then
            echo gone
            return 0
        fi
        case $rest in
        */*) rest=${rest#*/} ;;
        *) return 0 ;;
        esac
    done
}

# Every line is checked before anything is removed. A file that is gone is left out.
set --
line_number=0
while IFS= read -r line; do
    line_number=$((line_number + 1))
    [ "$line_number" -gt 4 ] || continue
    hash=${line%%  *}
    file=${line#*  }
    case $hash in
    *[!0-9a-f]*) refuse "line $line_number of $files is not \"HASH  PATH\"" ;;
    esac
    if [ ${#hash} -ne 64 ] || [ "$file" = "$line" ]; then
        refuse "line $line_number of $files is not \"HASH  PATH\""
    fi
    case $file in
    "$below"?*) ;;
    *) refuse "$file lies outside the install's root $root" ;;
    esac
    [ "$(plain "$file")" = "$file" ] || refuse "$file lies outside the install's root $root"
    way=$(walk "$file")
    case $way in
    "link "*) refuse "${way#link } is a link the install did not make" ;;
    gone) continue ;;
    esac
    [ -e "$file" ] || [ -L "$file" ] || continue
    if [ -L "$file" ] || [ ! -f "$file" ] || [ "$(sha256sum <"$file")" != "$hash  -" ]; then
        refuse "$file is not the file the last install put there"
    fi
    set -- "$@" "$file"
done <"$files"
# A folder noted is below the root, or one above it that the install made on its way there.
made=""
if [ -f "$folders" ]; then
    [ "$(root_of "$folders")" = "$root" ] || refuse "$folders belongs to another install root"
    made=$(sed 1d "$folders")
fi
while IFS= read -r folder; do
    [ -n "$folder" ] || continue
    [ "$(plain "$folder")" = "$folder" ] || refuse "$folder lies outside the install's root $root"
    case $folder in
    "$root") ;;
    "$below"?*)
        way=$(walk "$folder" self)
        case $way in
        "link "*) refuse "${way#link } is a link the install did not make" ;;
        esac
        ;;
    *)
        case $below in
        "${folder%/}"/*) ;;
        *) refuse "$folder lies outside the install's root $root" ;;
        esac
        ;;
    esac
done <<EOF_MADE
$made
EOF_MADE
if [ $# -gt 0 ] && command -v dpkg-query >/dev/null 2>&1; then
    owner=$(dpkg-query -S "$@" 2>/dev/null | head -n 1 || true)
    if [ -n "$owner" ]; then
        refuse "${owner#*: } belongs to the package ${owner%%: *}"
    fi
fi

for file in "$@"; do
    echo "Removing $file"
    rm -f -- "$file"
done
rm -f -- "$files"
[ -f "$folders" ] || exit 0
printf '%s\n' "$made" | sort -r | while IFS= read -r folder; do
    if [ -n "$folder" ] && [ -d "$folder" ] && [ ! -L "$folder" ] &&
        rmdir -- "$folder" 2>/dev/null; then
        echo "Removing $folder/"
    fi
done
# The folders still holding files of another install (a live one beside a staged one) stay
# noted, for the uninstall of that one.
left=$(printf '%s\n' "$made" | while IFS= read -r folder; do
    if [ -n "$folder" ] && [ -d "$folder" ]; then echo "$folder"; fi
done)
if [ -n "$left" ]; then
    printf 'root %s\n%s\n' "$root" "$left" >"$folders.new" && mv -f -- "$folders.new" "$folders"
else
    rm -f -- "$folders"
fi
rmdir -- "$records" 2>/dev/null || true
