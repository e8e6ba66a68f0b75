#!/usr/bin/env bash
# Finds the aligned AVX moves (vmovaps, vmovapd, vmovdqa, vmovdqa32, vmovdqa64) whose memory
# operand is on the stack, in Windows objects, libraries or programs. Windows x64 keeps the
# stack aligned to 16 bytes only, so such a move of a 32- or 64-byte register may fault;
# the MinGW build has the assembler write every one as its unaligned twin
# (cmake/mingw-w64.cmake) and this check shows that none is left. Silent and 0 when clean;
# otherwise each move as FILE: ADDRESS: INSTRUCTION, a count, and 1.
#
# Usage: check-stack-moves.sh OBJDUMP FILE...
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: check-stack-moves.sh OBJDUMP FILE..." >&2
    exit 2
fi
objdump="$1"
shift

found=0
for file in "$@"; do
    # One instruction a line: "  1400a3c5:	vmovdqa %ymm0,0x20(%rsp)"; an archive's members are
    # named by lines of their own, which hold no tab.
    listing="$("$objdump" -d --no-show-raw-insn "$file")"
    moves="$(grep -E $'\t''vmov(aps|apd|dqa|dqa32|dqa64)[[:space:]].*\(%[re](sp|bp)[),]' \
        <<<"$listing" || true)"
    [ -n "$moves" ] || continue
    while IFS= read -r line; do
        address="${line%%:*}"
        echo "$file: ${address//[[:space:]]/}: $(sed 's/^[^\t]*\t//' <<<"$line")"
        found=$((found + 1))
    done <<<"$moves"
done
if [ "$found" -gt 0 ]; then
    echo "check-stack-moves: $found aligned vector move(s) on the stack" >&2
    exit 1
fi
