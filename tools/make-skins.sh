#!/usr/bin/env bash
# Rebuilds every generated file of the shipped skins (skins/default for the 240x320
# screen, skins/vga for 480x640) and the program's icons, from scratch.
#
#   tools/make-skins.sh <folder of the built generators> [folder of the DejaVu faces]
#
# `make skins` builds the generators and runs this.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:?usage: make-skins.sh <folder of the built generators> [face folder]}"
faces="${2:-/usr/share/fonts/truetype/dejavu}"

# Everything a skin folder holds; all of it is generated. The languages are those of
# data/languages/, one CODE.txt each.
skin_files=(
  resources.ini background.bmp button.bmp label.bmp OraculixMainForm.ini
  fonts.ini font_default.ini font_default.bmp font_main.ini font_main.bmp font_main.rcs
  current.mui answer.wav
)
for text in "$root"/data/languages/*.txt; do
  skin_files+=("languages/$(basename "$text" .txt).mui")
done

# Every skin is made even when the answers of one do not all fit, so that one run names every
# answer that does not.
unfit=()
for skin in default vga; do
  out="$root/skins/$skin"
  mkdir -p "$out/languages"
  rm -f "$out"/languages/*.mui
  for file in "${skin_files[@]}"; do
    rm -f "$out/$file"
  done
  "$bin/make_fonts" "$out" "$skin" "$faces"
  "$bin/make_bitmaps" "$out" "$skin"
  "$bin/make_sound" "$out"
  "$bin/make_languages" "$out" "$skin" "$root/data/languages" || { unfit+=("$skin"); continue; }
  for file in "${skin_files[@]}"; do
    [ -f "$out/$file" ] || { echo "make-skins: $skin/$file was not made" >&2; exit 1; }
  done
done

if [ ${#unfit[@]} -gt 0 ]; then
  echo "make-skins: answers above do not fit the ball of: ${unfit[*]}" >&2
  exit 1
fi

for size in 512 256 192 128 64 48 32 16; do
  rm -f "$root/data/icons/hicolor/${size}x${size}/apps/oraculix.png"
done
rm -f "$root/src/device/backends/sdl/window_icon.inc"
"$bin/make_icons" "$root/data/icons/hicolor" "$root/src/device/backends/sdl/window_icon.inc" \
  "$root/data/icons/oraculix.ico"
echo "make-skins: skins/default, skins/vga and the icons are up to date"
