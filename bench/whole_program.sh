#!/usr/bin/env bash
# The whole program against a bare SDL program, both under a private Xvfb:
#  - first frame: from start until the window's pixels are on the X server (median of 21
#    starts, the program and the bare program by turns, with the spread and the median of
#    each start's ratio to the bare start beside it)
#  - resident size once the first frame is shown
#  - tick: CPU of the main thread per reveal tick (tap the answer area, 800 ms fade), by screen
#    and zoom, and how close each tick comes to its 41 ms period, the present's own time too;
#    CPU and context switches of the whole process per 41 ms period over the reveal, and its
#    CPU over the whole reveal until it is quiet again
#  - idle: CPU and wakeups (context switches of all threads) over 20 s with nothing changing,
#    on X11 and on Wayland (weston nested in the same Xvfb, when it is installed) side by side
# Usage: whole_program.sh BENCH_BUILD_DIR [PROGRAM]   (PROGRAM: another build of oraculix)
set -euo pipefail

build=$(cd "$1" && pwd)
program=${2:-$build/oraculix}
here=$(cd "$(dirname "$0")" && pwd)
skins=$here/../skins
idle_seconds=${IDLE_SECONDS:-20}
# The skins' answerEffectTime: the reveal lasts this long after the tap.
reveal_seconds=0.8
# Starts of the program and of the bare program for the first-frame figure.
first_frame_runs=${FIRST_FRAME_RUNS:-21}
probe=$build/bench/probe
bare=$build/bench/bare_sdl
shim=$build/bench/libpresent_log.so

work=$(mktemp -d)
pids=()
# Ends a started program (or the X server) and waits until it is gone (the next start must
# not find it). Defined before the clean-up, which needs it however early the script ends.
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 200); do [ -e /proc/"$1" ] || return 0; sleep 0.01; done
}
cleanup() {
  # The programs first, then their X server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
  rm -rf "$work"
}
trap cleanup EXIT

# --- a private X server ----------------------------------------------------------------------
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2000x2000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy

for skin in default vga; do
  mkdir -p "$work/$skin"
  cp -r "$skins/$skin/." "$work/$skin/"
  cp "$program" "$work/$skin/oraculix"
done

# CPU nanoseconds of all threads of a process (scheduler statistics, exact to the nanosecond).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
# The same of the main thread alone: the one that runs the timers, draws and presents (the
# sound plays on SDL's audio thread).
main_cpu_ns() { awk '{print $1}' /proc/"$1"/task/"$1"/schedstat; }
# Context switches, voluntary and not, of all threads.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/ctxt_switches/ {s += $2} END {print s + 0}'
}
# utime + stime in clock ticks, from /proc/PID/stat.
stat_ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
rss_kb() { awk '/^VmRSS/ {print $2}' /proc/"$1"/status; }
threads() { ls /proc/"$1"/task | wc -l; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# The 25th percentile, the median and the 75th percentile of numbers one a line, linearly
# interpolated between the nearest ranks.
quartiles() {
  sort -g | awk '{v[NR] = $1}
    function at(q,   r, i) { r = 1 + (NR - 1) * q; i = int(r); return v[i] + (r - i) * (v[i + 1] - v[i]) }
    END { printf "%s %s %s\n", at(0.25), at(0.5), at(0.75) }'
}

# start_program SKIN SCREEN ZOOM [LOG]: starts the program, prints "PID FIRST_FRAME_MS".
# With LOG, the preloaded library logs its frames there; without, it runs as shipped.
start_program() {
  if [ $# -ge 4 ]; then
    env HANDHELD_SCREEN="$2" HANDHELD_ZOOM="$3" ORACULIX_PRESENT_LOG="$4" LD_PRELOAD="$shim" \
      "$probe" first-frame Oraculix "$work/$1/oraculix"
  else
    env HANDHELD_SCREEN="$2" HANDHELD_ZOOM="$3" "$probe" first-frame Oraculix "$work/$1/oraculix"
  fi
}
start_bare() { "$probe" first-frame Oraculix "$bare" "$1" "$2" "$3"; }

# --- first frame and resident size -----------------------------------------------------------
# One start of KIND (program or bare) at ZOOM: prints "FIRST_FRAME_MS RSS_KB THREADS".
one_start() {
  local kind=$1 zoom=$2 pid ms rss count
  if [ "$kind" = program ]; then
    read -r pid ms < <(start_program default 240x320 "$zoom")
  else
    read -r pid ms < <(start_bare 240 320 "$zoom")
  fi
  sleep 0.5
  rss=$(rss_kb "$pid")
  count=$(threads "$pid")
  stop "$pid"
  echo "$ms $rss $count"
}

# Starts the program and the bare program by turns, each pair in the other order than the
# one before, so that both meet the same load; writes each pair's "PROGRAM_MS BARE_MS" to
# $work/first_frames and prints "RSS THREADS BARE_RSS BARE_THREADS".
first_frames() {
  local zoom=$1 i ms bms prss pcount brss bcount
  : >"$work/first_frames"
  for ((i = 0; i < first_frame_runs; i++)); do
    if ((i % 2 == 0)); then
      read -r ms prss pcount < <(one_start program "$zoom")
      read -r bms brss bcount < <(one_start bare "$zoom")
    else
      read -r bms brss bcount < <(one_start bare "$zoom")
      read -r ms prss pcount < <(one_start program "$zoom")
    fi
    echo "$ms $bms" >>"$work/first_frames"
  done
  echo "$prss $pcount $brss $bcount"
}

# --- reveal ticks ----------------------------------------------------------------------------
# tick SKIN SCREEN ZOOM: prints "CPU_US_PER_TICK TICKS FIRST_TICK_MS WORST_PERIOD_ERROR_MS".
tick() {
  local skin=$1 screen=$2 zoom=$3 log="$work/present.log" pid ms x y w h
  read -r pid ms < <(start_program "$skin" "$screen" "$zoom" "$log")
  read -r x y w h < <("$probe" place "$pid" Oraculix)
  local sw=${screen%x*} sh=${screen#*x}
  # The middle of the answer area (the crystal ball), in root coordinates.
  local tx=$((x + w / 2)) ty=$((y + (h - sh * zoom) / 2 + (sh * 145 / 320) * zoom))
  sleep 1.2
  local results=()
  for _ in 1 2 3; do
    : >"$log"
    local before=$(main_cpu_ns "$pid")
    # The whole process over the reveal: every thread's CPU and context switches.
    local c0=$(cpu_ns "$pid") s0=$(switches "$pid") t0=$(date +%s%N)
    "$probe" tap "$tx" "$ty"
    sleep "$reveal_seconds"
    local c1=$(cpu_ns "$pid") s1=$(switches "$pid") t1=$(date +%s%N)
    sleep 0.2
    local after=$(main_cpu_ns "$pid")
    # The whole reveal: until the program has long been quiet again.
    sleep 1.2
    local c2=$(cpu_ns "$pid")
    results+=("$(awk -v cpu=$((after - before)) -v pcpu=$((c1 - c0)) -v psw=$((s1 - s0)) \
                     -v wall=$((t1 - t0)) -v reveal=$((c2 - c0)) '
      $1 == "U" && !tap { tap = $2 }
      $1 == "T" && tap { passes++; passCpu += $2 }
      $1 == "P" && tap && $2 > tap + 5000 {
        n++; present += $3; if ($3 > slowest) slowest = $3
        if (n == 1) first = ($2 - tap) / 1000
        else { e = ($2 - last) / 1000 - 41; if (e < 0) e = -e; if (e > worst) worst = e
               periods++; if (e <= 1) onTime++ }
        last = $2 }
      END { if (n) printf "%.0f %.0f %d %.1f %.2f %.0f %.0f %d/%d %.0f %.1f %.1f\n", cpu / 1000 / n,
                          (passes ? passCpu / passes : -1), n, first, worst, present / n, slowest,
                          onTime, periods, pcpu / 1000 * 41e6 / wall, psw * 41e6 / wall,
                          reveal / 1e6 }' "$log")")
  done
  stop "$pid"
  # The run with the median CPU per tick.
  printf '%s\n' "${results[@]}" | sort -n | sed -n 2p
}

# --- idle ------------------------------------------------------------------------------------
# idle PID: prints "CPU_PERCENT WAKEUPS_PER_SECOND STAT_PERCENT" over idle_seconds.
idle() {
  local pid=$1 c0 s0 t0 c1 s1 t1
  c0=$(cpu_ns "$pid"); s0=$(switches "$pid"); t0=$(stat_ticks "$pid")
  sleep "$idle_seconds"
  c1=$(cpu_ns "$pid"); s1=$(switches "$pid"); t1=$(stat_ticks "$pid")
  awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v d="$idle_seconds" \
    -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.3f %.1f %.2f\n", c / 1e9 / d * 100, s / d, t / hz / d * 100 }'
}

echo "Whole program: $program"
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores, $(uname -r)"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

read -r program_rss program_threads bare_rss bare_threads < <(first_frames 3)
read -r p25 p50 p75 < <(awk '{print $1}' "$work/first_frames" | quartiles)
read -r b25 b50 b75 < <(awk '{print $2}' "$work/first_frames" | quartiles)
read -r r25 r50 r75 < <(awk '{print $1 / $2}' "$work/first_frames" | quartiles)
printf '%-34s %12s %12s %8s\n' "start (240x320, zoom 3)" "program" "bare SDL" "ratio"
awk -v p="$p50" -v b="$b50" -v n="$first_frame_runs" \
  'BEGIN { printf "%-34s %10.1fms %10.1fms %7.2fx\n", "first frame on screen (median of " n ")", p, b, p / b }'
awk -v p25="$p25" -v p75="$p75" -v b25="$b25" -v b75="$b75" \
  'BEGIN { printf "%-34s %5.1f-%4.1fms %5.1f-%4.1fms\n", "  25th to 75th percentile", p25, p75, b25, b75 }'
awk -v r25="$r25" -v r50="$r50" -v r75="$r75" \
  'BEGIN { printf "  each start to the bare start beside it: median %.2fx, 25th to 75th percentile %.2f-%.2fx\n", r50, r25, r75 }'
awk -v p="$program_rss" -v b="$bare_rss" 'BEGIN { printf "%-34s %10.1fMB %10.1fMB %7.2fx\n", "resident size", p / 1024, b / 1024, p / b }'
printf '%-34s %12s %12s\n' "threads" "$program_threads" "$bare_threads"
echo

echo "CPU per tick: of the main thread from the tap to the end of the reveal, per tick, the waiting"
echo "loop included. Its own: CPU of the loop's passes that ran a tick (timer, drawing, present)."
echo "Present: wall time of SDL's call that sends the frame to the display server."
echo "Periods: of the 41 ms between two ticks, how many came within 1 ms, and the worst."
echo "Process: CPU of all threads and their context switches over the reveal (from the tap"
echo "to ${reveal_seconds}s after it), per 41 ms tick period, the waiting included. Reveal: CPU of"
echo "all threads from the tap until 2.2 s after it, the program long quiet again."
printf '%-18s %12s %9s %8s %11s %16s %17s %15s %9s %9s\n' "reveal tick" "CPU per tick" "its own" \
  "of 41ms" "first tick" "periods, worst" "present mean/max" "process/41ms" "switches" "reveal"
for config in "default 240x320 1" "default 240x320 2" "default 240x320 3" \
              "vga 480x640 1" "vga 480x640 2" "vga 480x640 3"; do
  read -r skin screen zoom <<<"$config"
  read -r us own n first worst pmean pmax ontime pcpu psw reveal < <(tick "$skin" "$screen" "$zoom")
  awk -v s="$screen zoom $zoom" -v us="$us" -v own="$own" -v f="$first" -v w="$worst" \
    -v pm="$pmean" -v px="$pmax" -v ok="$ontime" -v pc="$pcpu" -v sw="$psw" -v r="$reveal" \
    'BEGIN { printf "%-18s %10dus %7dus %7.2f%% %9.1fms %6s %7.2fms %9dus/%dus %6dus %5.2f%% %9.1f %7.1fms\n",
             s, us, own, own / 410, f, ok, w, pm, px, pc, pc / 410, sw, r }'
done
echo

# The same tick with the pixel loops held to each instruction-set level this processor runs
# (ORACULIX_CPU), at zoom 1: what the kernels of each level change in the whole program.
echo "Reveal tick's own CPU by the pixel loops' level (ORACULIX_CPU), zoom 1:"
for level in plain sse2 avx2 avx512; do
  case $level in plain) flag=fpu ;; avx512) flag=avx512bw ;; *) flag=$level ;; esac
  grep -qw "$flag" /proc/cpuinfo || continue
  for config in "default 240x320" "vga 480x640"; do
    read -r skin screen <<<"$config"
    read -r _ own _ < <(ORACULIX_CPU=$level tick "$skin" "$screen" 1)
    printf '  %-7s %-12s %7dus\n' "$level" "$screen" "$own"
  done
done
echo

# --- the program on Wayland: weston nested in the same Xvfb (its X11 backend) -----------------
# start_on_wayland: prints the program's pid once it has run a while; nothing without weston.
start_on_wayland() {
  command -v weston >/dev/null || return 0
  local runtime="$work/runtime" socket=oraculix-bench
  mkdir -m 0700 "$runtime"
  XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY= weston --backend=x11-backend.so \
    --shell=kiosk-shell.so --socket="$socket" --no-config --idle-time=0 \
    >"$work/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -S "$runtime/$socket" ] && break; sleep 0.05; done
  [ -S "$runtime/$socket" ] || return 0
  env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland \
    HANDHELD_SCREEN=240x320 HANDHELD_ZOOM=3 "$work/default/oraculix" >"$work/wayland.log" 2>&1 &
  pids+=($!)
  echo $!
}

read -r pid _ < <(start_program default 240x320 3); pids+=("$pid")
read -r bpid _ < <(start_bare 240 320 3); pids+=("$bpid")
wpid=$(start_on_wayland)
sleep 2
idle "$pid" >"$work/idle.program" &
first=$!
idle "$bpid" >"$work/idle.bare" &
second=$!
if [ -n "$wpid" ] && [ -e /proc/"$wpid" ]; then
  wthreads=$(threads "$wpid")
  idle "$wpid" >"$work/idle.wayland" &
  wait $!
else
  echo "- - -" >"$work/idle.wayland"
  wthreads=-
fi
wait "$first" "$second"
read -r pc pw ps <"$work/idle.program"
read -r bc bw bs <"$work/idle.bare"
read -r wc ww ws <"$work/idle.wayland"
# A figure, or "-" where the program did not run on Wayland (no weston).
figure() { if [ "$2" = - ]; then printf '%12s' -; else printf "$1" "$2"; fi; }
printf '%-34s %12s %12s %12s\n' "idle over ${idle_seconds}s (240x320, zoom 3)" "program X11" "Wayland" "bare SDL"
printf '%-34s %11.3f%% %s %11.3f%%\n' "CPU of one core (schedstat)" "$pc" "$(figure '%11.3f%%' "$wc")" "$bc"
printf '%-34s %11.2f%% %s %11.2f%%\n' "CPU of one core (/proc/PID/stat)" "$ps" "$(figure '%11.2f%%' "$ws")" "$bs"
printf '%-34s %10.1f/s %s %10.1f/s\n' "wakeups (context switches)" "$pw" "$(figure '%10.1f/s' "$ww")" "$bw"
printf '%-34s %12s %12s\n' "threads" "$(threads "$pid")" "$wthreads"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
