#!/usr/bin/env bash
# Counts the machine instructions of one full round of four computer sides on KALDMERE under
# callgrind: only the computer player's turns are counted (from aiTurn in), over ROUNDS rounds after
# a warm-up round, and the figure per round is printed. Deterministic for a given build and seed.
#   tools/count-ai-round.sh [BUILD_DIR]     ROUNDS=3 SEED=1 LEVEL=3 override the defaults; OPTIONS adds
#   dv3-sim options (say OPTIONS="--quests 1 --diplomacy 1 --hidden-map 1" for every phase at work)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-3}
seed=${SEED:-1}
level=${LEVEL:-3}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/game/." "$work/"
# Every computer turn of the first round is played outside the count, then ROUNDS rounds inside it.
# shellcheck disable=SC2206
sim=(--root "$work" --scenario KALDMERE --computer all --ai-level "$level" --seed "$seed" ${OPTIONS:-})
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --collect-atstart=no \
    --toggle-collect='aiTurn*' "$build/tools/dv3-sim" "${sim[@]}" --turns "$1" >/dev/null 2>"$work/vg.log"
  callgrind_annotate "$work/cg.out" 2>/dev/null | awk '/PROGRAM TOTALS/ && !done {gsub(",", "", $1); print $1; done = 1}'
}
warm=$(count 1)
total=$(count $((rounds + 1)))
per=$(((total - warm) / rounds))
echo "instructions per round of four computer sides: $per (rounds $rounds, seed $seed, level $level)"
echo "goal: under 1000000000"
