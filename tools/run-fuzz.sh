#!/usr/bin/env bash
# Builds every fuzz target and runs each for the given number of seconds (default 60).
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
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/corpus/${name#fuzz_}"
  echo "-- $name for ${seconds}s"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  ASAN_OPTIONS=detect_leaks=1 "$t" -max_total_time="$seconds" -print_final_stats=1 "${args[@]}" 2>&1 | tail -n 8
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$name failed"; exit 1; }
done
