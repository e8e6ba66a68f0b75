#!/usr/bin/env bash
# Runs the pixel, font, drawing and shipped-frame tests on an x86-64 processor model that
# qemu-x86_64 emulates: MODEL TEST_SKIN TEST_WIDGETS TEST_ORACLE. Exit 77 (skipped) with the
# reason where that cannot be done, and where the model's AVX-512 is not emulated (QEMU 7.2
# runs Skylake-Server as AVX2): the tests have then passed without the AVX-512 kernels.
set -uo pipefail
model=$1
shift
if [ "$(uname -m)" != x86_64 ]; then
  echo "not run on $model: this machine is not an x86-64"
  exit 77
fi
if ! command -v qemu-x86_64 >/dev/null 2>&1; then
  echo "not run on $model: qemu-x86_64 is not installed (Debian package qemu-user)"
  exit 77
fi
filters=("Pixel*:Font*" "Drawing.*" "ShippedFrames.*")
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
for i in 0 1 2; do
  # QEMU warns of each host feature its TCG lacks; the tests' own output is what counts.
  qemu-x86_64 -cpu "$model" "${@:i+1:1}" --gtest_filter="${filters[i]}" 2>&1 |
    grep -v "TCG doesn't support requested feature" | tee -a "$output"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
done
[ $status -eq 0 ] || exit 1
notRun=$(grep -o "not run, this processor has .*" "$output" | head -1)
echo "on $model: ${notRun:-every kernel run}"
if [ "$model" = Skylake-Server ] && [ -n "$notRun" ]; then
  echo "the AVX-512 kernels were not run: $(qemu-x86_64 --version | head -1) emulates no AVX-512"
  exit 77
fi
