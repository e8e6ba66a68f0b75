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
# The fonts of the other code pages, each in its own folder.
for page in 1250 1251 1253 1254 1257; do
  for file in font_default.ini font_default.bmp font_main.ini font_main.bmp font_main.rcs; do
    skin_files+=("fonts-$page/$file")
  done
done

# Everything is made in a scratch folder first and put in place only when every generator
# succeeded, so that a failure leaves every file of the tree as it was. Every skin is made
# even when one fails, so that one run names every problem of both.
stage="$(mktemp -d "${TMPDIR:-/tmp}/make-skins.XXXXXX")"
trap 'rm -rf "$stage"' EXIT

# Runs one generator; on failure records it in failed, so that the others still run.
failed=()
generate() {
  local what="$1"
  shift
  "$@" || failed+=("$what")
}

for skin in default vga; do
  out="$stage/$skin"
  mkdir -p "$out/languages"
  generate "$skin: make_fonts" "$bin/make_fonts" "$out" "$skin" "$faces"
  generate "$skin: make_bitmaps" "$bin/make_bitmaps" "$out" "$skin"
  generate "$skin: make_sound" "$bin/make_sound" "$out"
  generate "$skin: make_languages" "$bin/make_languages" "$out" "$skin" "$root/data/languages"
done
mkdir -p "$stage/icons"
generate "make_icons" "$bin/make_icons" "$stage/icons/hicolor" "$stage/icons/window_icon.inc" \
  "$stage/icons/oraculix.ico"

if [ ${#failed[@]} -eq 0 ]; then
  for skin in default vga; do
    for file in "${skin_files[@]}"; do
      [ -f "$stage/$skin/$file" ] || failed+=("$skin: $file was not made")
    done
  done
fi
if [ ${#failed[@]} -gt 0 ]; then
  for what in "${failed[@]}"; do
    echo "make-skins: failed: $what (its reasons are above)" >&2
  done
  echo "make-skins: no file was changed" >&2
  exit 1
fi

# Each file is copied beside its place and renamed over it, so that none is ever half written.
install_file() {
  cp "$1" "$2.new" && mv -f "$2.new" "$2"
}
for skin in default vga; do
  out="$root/skins/$skin"
  mkdir -p "$out/languages"
  for file in "${skin_files[@]}"; do
    install_file "$stage/$skin/$file" "$out/$file"
  done
  # A shipped language no longer in data/languages/ goes; files of no commit stay.
  for mui in "$out"/languages/*.mui; do
    [ -f "$mui" ] || continue
    [ -f "$stage/$skin/languages/${mui##*/}" ] && continue
    if git -C "$root" ls-files --error-unmatch -- "$mui" >/dev/null 2>&1; then
      rm -f "$mui"
    fi
  done
done
for size in 512 256 192 128 64 48 32 16; do
  mkdir -p "$root/data/icons/hicolor/${size}x${size}/apps"
  install_file "$stage/icons/hicolor/${size}x${size}/apps/oraculix.png" \
    "$root/data/icons/hicolor/${size}x${size}/apps/oraculix.png"
done
install_file "$stage/icons/window_icon.inc" "$root/src/device/backends/sdl/window_icon.inc"
install_file "$stage/icons/oraculix.ico" "$root/data/icons/oraculix.ico"
echo "make-skins: skins/default, skins/vga and the icons are up to date"
