#!/usr/bin/env bash
# Runs every fuzz target of BUILD for SECONDS each, all at once, starting from the committed
# corpus, and prints per target the executions done and the findings (inputs that crashed,
# leaked, ran out of memory or ran past 30 s), which are kept under BUILD/findings/TARGET/.
# FUZZ_FORK=N runs N fuzzing processes per target instead of one.
# Usage: fuzz.sh BUILD SECONDS [TARGET...]
set -uo pipefail
build=$1
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target built: tests/fuzz/fuzz_NAME.
  for program in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$program" ] && targets+=("${program##*/fuzz_}")
  done
fi
source_corpus="$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/corpus"

fork=${FUZZ_FORK:-0}

# The longest input each target makes: a font carries three files, the form a whole picture.
max_len() {
  case $1 in
    font) echo 16384 ;;
    form | check | picture) echo 65536 ;;
    *) echo 32768 ;;
  esac
}

for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  parallel=()
  [ "$fork" -gt 0 ] && parallel=(-fork="$fork")
  # The work corpus grows with what the fuzzer finds; the committed seeds stay as they are.
  "$build/tests/fuzz/fuzz_$t" "$build/corpus/$t" "$source_corpus/$t" "${parallel[@]}" \
    -max_total_time="$seconds" -timeout=30 -report_slow_units=30 -malloc_limit_mb=512 \
    -rss_limit_mb=2048 -max_len="$(max_len "$t")" -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
    >"$build/fuzz-$t.log" 2>&1 &
done
wait

# Executions: the last progress line of a fork run (its parent's own statistics count none),
# or the final statistics of one process.
executions() {
  local count
  count=$(grep -o '^#[0-9]*:' "$1" | tr -d '#:' | tail -1)
  [ -z "$count" ] &&
    count=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$1" | grep -o '[0-9]*$' | tail -1)
  echo "$count"
}

status=0
for t in "${targets[@]}"; do
  runs=$(executions "$build/fuzz-$t.log")
  findings=$(find "$build/findings/$t" -type f | wc -l)
  printf '%-7s %12s executions, %s findings\n' "$t" "${runs:-?}" "$findings"
  if [ "$findings" -ne 0 ] || [ -z "$runs" ]; then
    status=1
    echo "        see $build/fuzz-$t.log and $build/findings/$t/"
  fi
done
exit $status
