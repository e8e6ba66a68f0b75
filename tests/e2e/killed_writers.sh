#!/usr/bin/env bash
# The kit's writers killed at every file call, and refused by file systems that keep no
# links, modes or owners or are mounted read-only, all through strace's fault injection:
# a font's three files are afterwards the old set or the new one, never some of each, once
# the next command has looked at the folder; what a killed writer left is named by check and
# removed by the next writer; `new` into an empty folder leaves it empty or the whole skin.
#
# Usage: killed_writers.sh OK-SKIN [FACE.ttf]
set -uo pipefail

kit=$1
face=${2:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
command -v strace >/dev/null || { echo "strace is not installed (scripts/install-deps.sh test)"; exit 77; }
[ -r "$face" ] || { echo "no face at $face"; exit 77; }
# The sanitizers' leak check cannot run under ptrace; the kills are what is tested here.
export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs a command that may be killed, without the shell's note of the kill; its status.
killed() { bash -c '"$@"; exit $?' killed "$@" 2>/dev/null; }
sums() { (cd "$1" && md5sum font_main.bmp font_main.ini font_main.rcs 2>/dev/null | tr '\n' ' '); }
hidden() { (cd "$1" && ls -A | grep '^\.' | sort | tr '\n' ' '); }

echo "Yes" >"$work/answers.txt"
# The old set (14 px) and the new one (15 px), as whole sets.
"$kit" new "$work/skin" >/dev/null || exit 1
"$kit" font "$face" "$work/skin/font_main" --size 14 --floating >/dev/null || exit 1
cp -a "$work/skin" "$work/old"
"$kit" font "$face" "$work/skin/font_main" --size 15 --floating >/dev/null || exit 1
old=$(sums "$work/old")
new=$(sums "$work/skin")
[ "$old" != "$new" ] || { echo "the two sizes give the same font"; exit 1; }

# Every call of each kind that the writer makes, killed in turn, until a run is not killed.
for call in rename link unlink fsync fchmod; do
  for ((n = 1; n < 400; n++)); do
    rm -rf "$work/skin" && cp -a "$work/old" "$work/skin"
    killed strace -f -qq -o /dev/null -e inject=$call:signal=KILL:when=$n \
      "$kit" font "$face" "$work/skin/font_main" --size 15 --floating >/dev/null 2>&1
    status=$?
    left=$(hidden "$work/skin")
    checked=$("$kit" check "$work/skin" 2>&1)
    now=$(sums "$work/skin")
    if [ "$now" != "$old" ] && [ "$now" != "$new" ]; then
      fail "$call #$n: after check the font is neither the old set nor the new one"
    fi
    if [ "$status" -eq 0 ] && [ "$now" != "$new" ]; then
      fail "$call #$n: the writer said it was done and the new set is not there"
    fi
    if [ -n "$left" ] && [[ "$left" == *oraculix-set* ]] &&
      ! grep -q "oraculix-skin check: .*\(completed\|put back\)" <<<"$checked"; then
      fail "$call #$n: check did not say what it did with the journal it found ($left)"
    fi
    for name in $(hidden "$work/skin"); do
      grep -qF "$name: warning: " <<<"$checked" || fail "$call #$n: check does not name $name"
    done
    # The next writer in the folder removes every leftover.
    "$kit" answers "$work/answers.txt" "$work/skin/x.mui" --name X >/dev/null 2>&1
    [ -z "$(hidden "$work/skin")" ] || fail "$call #$n: the next writer left $(hidden "$work/skin")"
    [ "$status" -eq 0 ] && break
  done
  echo "$call: $((n - 1)) kills"
done

# A set whose backups cannot be hard links (FAT, some network file systems), whose last file
# then cannot be moved: every old file stays as it was.
rm -rf "$work/skin" && cp -a "$work/old" "$work/skin"
said=$(strace -f -qq -o /dev/null -e inject=link,linkat:error=EPERM -e inject=rename:error=EIO:when=3 \
  "$kit" font "$face" "$work/skin/font_main" --size 15 --floating 2>&1 >/dev/null)
[ "$(sums "$work/skin")" = "$old" ] || fail "without links a failed set left new files: $said"
[ -z "$(hidden "$work/skin")" ] || fail "without links a failed set left $(hidden "$work/skin")"

# Volumes that keep no modes (fchmod: EPERM on FAT, ENOSYS on some FUSE file systems) or
# no owners: the files are written all the same.
for refusal in fchmod:error=EPERM fchmod:error=ENOSYS fchown:error=EPERM fchownat:error=EPERM; do
  rm -rf "$work/skin" && cp -a "$work/old" "$work/skin"
  said=$(strace -f -qq -o /dev/null -e inject=$refusal \
    "$kit" font "$face" "$work/skin/font_main" --size 15 --floating 2>&1 >/dev/null)
  [ "$(sums "$work/skin")" = "$new" ] || fail "$refusal: the font was not written: $said"
  said=$(strace -f -qq -o /dev/null -e inject=$refusal \
    "$kit" answers "$work/answers.txt" "$work/skin/fresh.mui" --name X 2>&1 >/dev/null)
  [ -f "$work/skin/fresh.mui" ] || fail "$refusal: a new file was not written: $said"
done

# A volume mounted read-only: one line that says so, and no advice to force what cannot be.
rm -rf "$work/skin" && cp -a "$work/old" "$work/skin"
chmod 0444 "$work/skin/font_main.ini"
for force in "" --force; do
  said=$(strace -f -qq -o /dev/null -e inject=faccessat,faccessat2:error=EROFS \
    "$kit" font "$face" "$work/skin/font_main" --size 15 --floating $force 2>&1 >/dev/null)
  [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] || fail "read-only volume $force: not one line: $said"
  [[ "$said" == *"Read-only file system"* ]] || fail "read-only volume $force: $said"
  [[ "$said" != *--force* ]] || fail "read-only volume $force: advises --force: $said"
done
[ "$(sums "$work/skin")" = "$old" ] || fail "read-only volume: the font changed"

# new into an empty folder, killed at each of its moves: the folder is left empty, and the
# command run again makes the skin; nothing is left beside it.
for ((n = 1; n < 20; n++)); do
  rm -rf "$work/place" && mkdir -p "$work/place/empty"
  killed strace -f -qq -o /dev/null -e inject=rename:signal=KILL:when=$n \
    "$kit" new "$work/place/empty" >/dev/null 2>&1
  status=$?
  count=$(find "$work/place/empty" -mindepth 1 | wc -l)
  if [ "$status" -ne 0 ] && [ "$count" -ne 0 ]; then
    fail "new killed at rename #$n left $count entries in the folder"
  fi
  "$kit" new "$work/place/empty" >/dev/null 2>&1 || [ "$status" -eq 0 ] ||
    fail "new killed at rename #$n: run again it refuses the folder"
  [ -f "$work/place/empty/OraculixMainForm.ini" ] || fail "new #$n: no skin afterwards"
  [ -z "$(hidden "$work/place")" ] || fail "new #$n: left $(hidden "$work/place") beside it"
  [ "$status" -eq 0 ] && break
done

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all kept"
