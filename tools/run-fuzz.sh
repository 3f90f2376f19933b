#!/usr/bin/env bash
# Builds every fuzz target and runs them side by side, each for the given number of seconds (default 60).
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
make fuzz FUZZ_BUILD="$build"
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets yet"
  exit 0
fi
# The targets' scratch game folders in memory where the machine has it: file creation and removal on
# disk cost the scenario target a third of its runs.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
logs="$build/fuzz-logs"
mkdir -p "$logs"
pids=()
names=()
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  args=("$corpus")
  seeds="fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && args+=("$seeds")
  ASAN_OPTIONS=detect_leaks=1 "$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 "${args[@]}" >"$logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "-- ${names[$i]}: clean for ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$logs/${names[$i]}.log" | grep -o '[0-9]*$') runs)"
  else
    echo "-- ${names[$i]}: FAILED"
    tail -n 40 "$logs/${names[$i]}.log"
    failed=1
  fi
done
exit $failed
