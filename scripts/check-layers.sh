#!/usr/bin/env bash
# Checks who may include whom in src/. Every file belongs to one room, and a room includes
# only the rooms its rule names:
#
#   display skin widgets app oracle   the program's layers, in this order: each includes the
#                                     device's interface (src/device/*.h, device/display_kit/)
#                                     and the layers before it; no host, setup or backend
#                                     header and no platform header
#   skintool                          the skin kit: every layer, device/setup/, the host
#                                     headers (device/host/*.h), the headless backend it runs
#                                     on, and SDL's headers (its picture and sound decoders)
#   src/*.cpp                         the programs' entry files: the layers and device/setup/
#   device/, device/display_kit/      the device core: its interface, setup/, host/*.h and
#                                     backends/*.h
#   device/setup/                     the same as the core
#   device/host/                      device/host/*.h and the device's interface
#   device/host/posix/, host/win32/   device/host/*.h, the device's interface and their own
#                                     folder; <windows.h> and its kin only in host/win32/
#   device/backends/                  the core's headers and backends/*.h
#   device/backends/NAME/             the same, and its own folder: never another backend's;
#                                     <SDL.h> only in sdl/, <windows.h> only in win32/,
#                                     <emscripten.h> only in web/
#
# Usage: check-layers.sh [ROOT]   (ROOT holds src/; default: the project's root)
# Prints each wrong include as FILE:LINE: error: ..., then a count; exits 1 when there is one.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

layers=(display skin widgets app oracle skintool)
backends=(sdl web win32 headless)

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

is_backend() {
    local b
    for b in "${backends[@]}"; do
        [ "$b" = "$1" ] && return 0
    done
    return 1
}

# The room of a path relative to src/ (a file, or a quoted include's target): device,
# setup, host, host/posix, host/win32, backends, backend/NAME, layer/NAME, entry, or
# unknown/FOLDER.
room_of() {
    local path="$1" rest
    case "$path" in
        */*) ;;
        *)
            echo entry
            return
            ;;
    esac
    case "$path" in
        device/display_kit/*) echo device ;;
        device/setup/*) echo setup ;;
        device/host/posix/*) echo host/posix ;;
        device/host/win32/*) echo host/win32 ;;
        device/host/*/*) echo "unknown/${path%/*}" ;;
        device/host/*) echo host ;;
        device/backends/*/*)
            rest="${path#device/backends/}"
            if is_backend "${rest%%/*}"; then
                echo "backend/${rest%%/*}"
            else
                echo "unknown/device/backends/${rest%%/*}"
            fi
            ;;
        device/backends/*) echo backends ;;
        device/*/*)
            rest="${path#device/}"
            echo "unknown/device/${rest%%/*}"
            ;;
        device/*) echo device ;;
        *)
            if [ "$(rank_of "${path%%/*}")" -ge 0 ]; then
                echo "layer/${path%%/*}"
            else
                echo "unknown/${path%%/*}"
            fi
            ;;
    esac
}

# The reason a file of room FROM may not include a platform header, or nothing.
check_system_header() {
    local from="$1" target="$2"
    case "$target" in
        SDL.h | SDL_* | SDL2/*)
            [ "$from" = backend/sdl ] || [ "$from" = layer/skintool ] ||
                echo "includes <$target>: only src/device/backends/sdl/ and src/skintool/ see SDL"
            ;;
        windows.h | windowsx.h | winuser.h | winbase.h | mmsystem.h | shellapi.h | shlobj.h | \
            bcrypt.h | commctrl.h)
            [ "$from" = backend/win32 ] || [ "$from" = host/win32 ] ||
                echo "includes <$target>: only src/device/backends/win32/ and src/device/host/win32/ see Windows"
            ;;
        emscripten.h | emscripten/*)
            [ "$from" = backend/web ] ||
                echo "includes <$target>: only src/device/backends/web/ sees Emscripten"
            ;;
    esac
}

# The reason a file of room FROM may not include a header of room TO, or nothing.
check_room() {
    local from="$1" to="$2" target="$3"
    case "$to" in
        unknown/*)
            echo "includes \"$target\": ${to#unknown/}/ is no folder of src/"
            return
            ;;
        entry)
            echo "includes \"$target\": an entry file of src/ is included by no one"
            return
            ;;
    esac
    case "$from" in
        layer/*)
            local layer="${from#layer/}" rank
            rank="$(rank_of "$layer")"
            case "$to" in
                device) return ;;
                layer/*)
                    if [ "$(rank_of "${to#layer/}")" -gt "$rank" ]; then
                        local i list="device"
                        for ((i = 0; i <= rank; ++i)); do list+=", ${layers[$i]}"; done
                        echo "includes \"$target\": $layer/ may include only $list"
                    fi
                    return
                    ;;
            esac
            if [ "$layer" = skintool ]; then
                case "$to" in
                    setup | host | backend/headless) return ;;
                    backend/*) echo "includes \"$target\": the skin kit runs on the headless backend alone" ;;
                    *) echo "includes \"$target\": the skin kit sees the host through device/host/*.h alone" ;;
                esac
                return
            fi
            case "$to" in
                setup) echo "includes \"$target\": the program's layers see the device's interface, not how it is set up (device/setup/)" ;;
                host | host/*) echo "includes \"$target\": only the device layer and the skin kit see the host (device/host/)" ;;
                *) echo "includes \"$target\": only the device layer sees its backends (device/backends/)" ;;
            esac
            ;;
        entry)
            case "$to" in
                device | setup | layer/*) ;;
                *) echo "includes \"$target\": an entry file sees the layers and device/setup/ alone" ;;
            esac
            ;;
        device | setup | backends)
            case "$to" in
                device | setup | host | backends) ;;
                host/*) echo "includes \"$target\": the host's own folders are for device/host/ alone" ;;
                layer/*) echo "includes \"$target\": the device layer sees nothing of the layers above it" ;;
                *) echo "includes \"$target\": the device core never sees a backend's own files" ;;
            esac
            ;;
        host)
            case "$to" in
                device | host) ;;
                *) echo "includes \"$target\": device/host/ stands below the rest of the device: it sees device/host/*.h alone" ;;
            esac
            ;;
        host/*)
            case "$to" in
                device | host) ;;
                "$from") ;;
                host/*) echo "includes \"$target\": one host's files never see another's" ;;
                *) echo "includes \"$target\": device/host/ stands below the rest of the device: it sees device/host/*.h alone" ;;
            esac
            ;;
        backend/*)
            case "$to" in
                device | setup | host | backends) ;;
                "$from") ;;
                backend/*) echo "includes \"$target\": a backend never sees another backend's files" ;;
                layer/*) echo "includes \"$target\": the device layer sees nothing of the layers above it" ;;
                *) echo "includes \"$target\": the host's own folders are for device/host/ alone" ;;
            esac
            ;;
    esac
}

check_include() {
    local file="$1" kind="$2" target="$3" from
    from="$(room_of "$file")"
    case "$from" in
        unknown/device/* | unknown/device/host/*)
            echo "${from#unknown/}/ is no room of the device: add its rule to scripts/check-layers.sh"
            return
            ;;
        unknown/*)
            echo "${from#unknown/}/ is no layer: add it to the layer order in scripts/check-layers.sh"
            return
            ;;
    esac
    if [ "$kind" = "<" ]; then
        check_system_header "$from" "$target"
        return
    fi
    case "$target" in
        */*) ;;
        *) return ;;  # beside the file itself
    esac
    check_room "$from" "$(room_of "$target")" "$target"
}

findings=()
while IFS= read -r path; do
    file="${path#src/}"
    while IFS=: read -r line text; do
        [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\<\"])([^\>\"]+)[\>\"] ]] || continue
        reason="$(check_include "$file" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")"
        [ -n "$reason" ] && findings+=("$path:$line: error: $reason")
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$path" || true)
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | LC_ALL=C sort)

if [ ${#findings[@]} -gt 0 ]; then
    printf '%s\n' "${findings[@]}"
    echo "${#findings[@]} wrong include(s)"
    exit 1
fi
