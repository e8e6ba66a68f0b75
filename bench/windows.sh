#!/usr/bin/env bash
# The Windows program under wine against a bare Win32 program, both on a private Xvfb, in a
# wine prefix made for the run:
#  - first frame: from start until the window's pixels are on the X server (median of 11
#    starts, the program and the bare program by turns, and the median of the ratios)
#  - idle: CPU of the program's own process over 20 s with nothing changing (wine's server
#    and services are not counted: they are the system's)
#  - tick: CPU of the program's process per reveal tick at zoom 1, 2 and 3 (tap the answer
#    area, 800 ms fade), as a share of the 41 ms period, and the periods the frame log shows
#  - resident size: after 10 and after 200 taps on the answer area (REVEALS), 0.9 s apart
# Usage: windows.sh WINDOWS_BUILD BENCH_BUILD
set -euo pipefail

windows=$(cd "$1" && pwd)
probe=$(cd "$2" && pwd)/bench/probe
here=$(cd "$(dirname "$0")" && pwd)
idle_seconds=${IDLE_SECONDS:-20}
first_frame_runs=${FIRST_FRAME_RUNS:-11}
wine_dir=/usr/lib/wine

work=$(mktemp -d)
pids=()
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 300); do [ -e /proc/"$1" ] || return 0; sleep 0.01; done
  kill -9 "$1" 2>/dev/null || true
}
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
  "$wine_dir/wineserver" -k >/dev/null 2>&1 || true
  "$wine_dir/wineserver" -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2000x2000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

# The prefix is made on the X server it then shows its windows on; its first window is
# slower than any later one, and is left out.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
"$wine_dir/wineserver" -p </dev/null >/dev/null 2>&1
"$wine_dir/wine64" wineboot --init </dev/null >/dev/null 2>&1

mkdir -p "$work/default"
cp -r "$here/../skins/default/." "$work/default/"
cp "$windows/installed/oraculix.exe" "$work/default/oraculix.exe"
program=$work/default/oraculix.exe
bare=$windows/bare_win32.exe

# CPU nanoseconds of all threads of a process, and of its main thread alone (the one that
# runs the timers, draws and presents; wine's own threads and the sound's are the others).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
main_ns() { awk '{print $1}' /proc/"$1"/task/"$1"/schedstat 2>/dev/null || echo 0; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# --- first frame ---------------------------------------------------------------------------
# A new prefix sets itself up while its first programs start: those starts are left out.
warm_up() {
  local pid ms
  for _ in 1 2 3; do
    read -r pid ms < <("$probe" first-frame Oraculix "$wine_dir/wine64" "$@" 2>/dev/null)
    stop "$pid"
    if [ "$ms" != -1 ]; then return 0; fi
  done
  echo "windows.sh: the first starts in a new prefix show no window" >&2
}
warm_up "$bare" 240 320 1
HANDHELD_ZOOM=1 warm_up "$program"
: >"$work/first_frames"
for ((i = 0; i < first_frame_runs; i++)); do
  read -r pid ms < <(HANDHELD_ZOOM=1 "$probe" first-frame Oraculix "$wine_dir/wine64" "$program")
  stop "$pid"
  read -r bpid bms < <("$probe" first-frame Oraculix "$wine_dir/wine64" "$bare" 240 320 1)
  stop "$bpid"
  echo "$ms $bms" >>"$work/first_frames"
done
program_ms=$(awk '{print $1}' "$work/first_frames" | median)
bare_ms=$(awk '{print $2}' "$work/first_frames" | median)
ratio=$(awk '{print $1 / $2}' "$work/first_frames" | median)

# --- idle ----------------------------------------------------------------------------------
read -r pid _ < <(HANDHELD_ZOOM=1 "$probe" first-frame Oraculix "$wine_dir/wine64" "$program")
pids+=("$pid")
sleep 2
c0=$(cpu_ns "$pid")
sleep "$idle_seconds"
c1=$(cpu_ns "$pid")
stop "$pid"
idle=$(awk -v c="$((c1 - c0))" -v s="$idle_seconds" 'BEGIN {printf "%.3f", c / (s * 1e9) * 100}')

# --- reveal ticks at zoom 1, 2 and 3 --------------------------------------------------------
log=$work/frames.log
# The presents after offset $1 of the frame log (records of eight 32-bit words, a present's
# followed by its frame): the time of each.
presents() {
  local offset=$1 size kind time w h
  size=$(stat -c %s "$log")
  while [ $((offset + 32)) -le "$size" ]; do
    read -r kind time _ _ _ _ w h < <(od -An -v -t d4 -j "$offset" -N 32 "$log" | tr "\n" " "; echo)
    offset=$((offset + 32))
    if [ "$kind" = 1 ]; then
      offset=$((offset + w * h * 2))
      echo "$time"
    fi
  done
}
# One reveal at ZOOM: prints "MAIN_MS_PER_TICK PROCESS_MS_PER_TICK TICKS MEAN_PERIOD WORST".
reveal_ticks() {
  local zoom=$1 pid x y w h before c0 c1 m0 m1 ticks mean worst
  rm -f "$log"
  read -r pid _ < <(HANDHELD_ZOOM=$zoom ORACULIX_FRAME_LOG="$log" \
    "$probe" first-frame Oraculix "$wine_dir/wine64" "$program" 2>/dev/null)
  pids+=("$pid")
  sleep 1
  read -r x y w h < <("$probe" place "$pid" Oraculix)
  before=$(stat -c %s "$log")
  c0=$(cpu_ns "$pid")
  m0=$(main_ns "$pid")
  "$probe" tap $((x + w / 2)) $((y + h * 45 / 100))
  sleep 1.2
  c1=$(cpu_ns "$pid")
  m1=$(main_ns "$pid")
  stop "$pid"
  read -r ticks mean worst < <(presents "$before" | awk '{ if (NR > 1) { p = $1 - last; sum += p; if (p > w) w = p }
                                                 last = $1 }
                                               END { printf "%d %.1f %d\n", NR, (NR > 1 ? sum / (NR - 1) : 0), w }')
  awk -v c="$((c1 - c0))" -v m="$((m1 - m0))" -v n="$ticks" -v mean="$mean" -v worst="$worst" \
    'BEGIN {printf "%.3f %.3f %d %s %s\n", (n > 0 ? m / n / 1e6 : -1), (n > 0 ? c / n / 1e6 : -1), n, mean, worst}'
}
for zoom in 1 2 3; do
  reveal_ticks "$zoom" >"$work/ticks.$zoom"
done

# --- resident size over 200 reveals ---------------------------------------------------------
reveals=${REVEALS:-200}
rss_kb() { awk '/^VmRSS/ {print $2}' /proc/"$1"/status; }
read -r pid _ < <(HANDHELD_ZOOM=1 "$probe" first-frame Oraculix "$wine_dir/wine64" "$program")
pids+=("$pid")
sleep 1
read -r x y w h < <("$probe" place "$pid" Oraculix)
for ((i = 1; i <= reveals; i++)); do
  "$probe" tap $((x + w / 2)) $((y + h * 45 / 100))
  sleep 0.9
  if [ "$i" = 10 ]; then rss_early=$(rss_kb "$pid"); fi
done
rss_late=$(rss_kb "$pid")
stop "$pid"

echo "The Windows program under wine ($("$wine_dir/wine64" --version 2>/dev/null)), against a bare Win32 program"
printf '%-34s %10s %10s %8s\n' "" "program" "bare" "ratio"
printf '%-34s %8s ms %8s ms %8s\n' "first frame (median of $first_frame_runs)" "$program_ms" "$bare_ms" "$ratio"
printf '%-34s %9s%%\n' "idle CPU over ${idle_seconds} s" "$idle"
for zoom in 1 2 3; do
  read -r main_tick per_tick ticks mean worst <"$work/ticks.$zoom"
  printf '%-34s %7s ms %9s%% of 41 ms (%s ticks, period mean %s ms, worst %s ms)\n' \
    "main thread's CPU per tick, zoom $zoom" "$main_tick" \
    "$(awk -v t="$main_tick" 'BEGIN {printf "%.2f", t / 41 * 100}')" "$ticks" "$mean" "$worst"
  printf '%-34s %7s ms %9s%% of 41 ms\n' "  the whole process's" "$per_tick" \
    "$(awk -v t="$per_tick" 'BEGIN {printf "%.2f", t / 41 * 100}')"
done
printf '%-34s %8s kB after 10, %s kB after %s\n' "resident size over $reveals taps" \
  "$rss_early" "$rss_late" "$reveals"
