#!/bin/bash
# Writes src/device/codepage_tables.h: the upper halves (0x80 to 0xFF) of the single-byte code
# pages the program draws, as the C library's iconv maps them. A byte iconv leaves undefined
# is 0 in the table. Run from the root of the tree; the output is committed, and the device
# tests compare it with iconv again byte for byte.
set -euo pipefail
out=src/device/codepage_tables.h
pages=(1252 1250 1251 1253 1254 1257)
names=(Western "Central European" Cyrillic Greek Turkish Baltic)
{
    echo "// Made by tools/codepages/make-codepage-tables.sh from iconv's tables; do not edit."
    echo "// Bytes 0x00 to 0x7F are ASCII in every one; 0 marks a byte the code page leaves undefined."
    echo "#pragma once"
    echo
    echo "#include <array>"
    echo
    echo "namespace device::codepages {"
    echo
    for i in "${!pages[@]}"; do
        page=${pages[$i]}
        echo "// Windows-$page (${names[$i]})."
        echo "constexpr std::array<char16_t, 128> kHigh$page = {"
        for row in $(seq 128 8 255); do
            line="   "
            for byte in $(seq "$row" $((row + 7))); do
                hex=$(printf '%02x' "$byte")
                code=$(printf "\\x$hex" | iconv -f "CP$page" -t UTF-16BE 2>/dev/null |
                       od -An -tx1 | tr -d ' \n' || true)
                [ -n "$code" ] || code=0000
                line="$line 0x${code^^},"
            done
            echo "$line  // 0x$(printf '%02X' "$row")"
        done
        echo "};"
        echo
    done
    echo "}  // namespace device::codepages"
} >"$out"
