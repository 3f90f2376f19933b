#!/usr/bin/env bash
# The root .clang-tidy over the production code (not tests, benchmarks or fuzz targets), from the
# compile commands of a configured build. Fails on any finding.
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$runner" -p "$build" -j "$jobs" -quiet \
  "^$root/(platform|engine|shell|world|rules|mapscreen|ai|dialogs|setup|net|tools)/.*\.cpp$" >"$log" 2>&1 || status=$?
# Only the findings, not the runner's progress lines.
grep -v -E '^(Running clang-tidy|[0-9]+ warnings?( and [0-9]+ errors?)? generated|Suppressed [0-9]+ warnings|Use -header-filter|clang-tidy(-[0-9]+)? .*-p=)' "$log" || true
[ "$status" -eq 0 ] && echo "clang-tidy: no findings"
exit "$status"
