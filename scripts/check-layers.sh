#!/usr/bin/env bash
# Checks the layer order of src/: a folder includes only itself and the folders before it
# (device, display, skin, widgets, app, oracle, skintool), and only the device layer sees a
# backend. SDL and src/device/sdl/ belong to the SDL backend; src/device/headless/ to the
# headless backend and the skin kit (src/skintool/), which runs on it and uses SDL's picture
# and sound decoders as libraries (never as a backend); device/backend.h and
# device/internal.h to the device layer and its backends. Files directly in src/ are the
# programs' entry files and may include any system folder.
#
# Usage: check-layers.sh [ROOT]   (ROOT holds src/; default: the project's root)
# Prints each wrong include as FILE:LINE: error: ..., then a count; exits 1 when there is one.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

layers=(device display skin widgets app oracle skintool)

rank_of() {
    local i
    for i in "${!layers[@]}"; do
        if [ "${layers[$i]}" = "$1" ]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

# The folders a file in FOLDER may include, for the message.
allowed_for() {
    local rank="$1" i list=""
    for ((i = 0; i <= rank; ++i)); do
        list+="${list:+, }${layers[$i]}"
    done
    echo "$list"
}

# Prints the reason FILE (relative to src/) may not include TARGET, or nothing.
check_include() {
    local file="$1" kind="$2" target="$3"
    local folder="${file%%/*}" sub=""
    [ "$folder" = "$file" ] && folder=""  # an entry file directly in src/
    if [ "$folder" = device ]; then
        sub="${file#device/}"
        sub="${sub%%/*}"
        [ "$sub" = "${file#device/}" ] && sub=""  # a file of the device core itself
    fi

    if [ "$kind" = "<" ]; then
        case "$target" in
            SDL.h | SDL_* | SDL2/*)
                [ "$folder/$sub" = device/sdl ] || [ "$folder" = skintool ] ||
                    echo "includes <$target>: only src/device/sdl/ and src/skintool/ see SDL"
                ;;
        esac
        return
    fi

    case "$target" in
        */*) ;;
        *) return ;;  # beside the file itself
    esac
    local to="${target%%/*}"
    local to_rank
    to_rank="$(rank_of "$to")"
    if [ "$to_rank" -lt 0 ]; then
        echo "includes \"$target\": $to/ is no folder of src/"
        return
    fi
    case "$target" in
        device/sdl/*)
            [ "$folder/$sub" = device/sdl ] || echo "includes \"$target\": only the SDL backend sees src/device/sdl/"
            return
            ;;
        device/headless/*)
            [ "$folder/$sub" = device/headless ] || [ "$folder" = skintool ] ||
                echo "includes \"$target\": only the headless backend and skintool see src/device/headless/"
            return
            ;;
        device/backend.h | device/internal.h)
            [ "$folder" = device ] || echo "includes \"$target\": only the device layer and its backends see it"
            return
            ;;
    esac
    [ -z "$folder" ] && return
    local rank
    rank="$(rank_of "$folder")"
    if [ "$rank" -lt 0 ]; then
        echo "$folder/ is no layer: add it to the layer order in scripts/check-layers.sh"
    elif [ "$to_rank" -gt "$rank" ]; then
        echo "includes \"$target\": $folder/ may include only $(allowed_for "$rank")"
    fi
}

findings=()
while IFS= read -r path; do
    file="${path#src/}"
    while IFS=: read -r line text; do
        [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\<\"])([^\>\"]+)[\>\"] ]] || continue
        reason="$(check_include "$file" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")"
        [ -n "$reason" ] && findings+=("$path:$line: error: $reason")
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$path" || true)
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)

if [ ${#findings[@]} -gt 0 ]; then
    printf '%s\n' "${findings[@]}"
    echo "${#findings[@]} wrong include(s)"
    exit 1
fi
