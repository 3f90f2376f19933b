#!/usr/bin/env bash
# Counts the machine instructions of one full round of four computer sides on KALDMERE under
# callgrind: the computer player's turns (aiTurn inclusive) over ROUNDS rounds after a warm-up
# round, per round. The driver mixes no sound and paints no map, so the figure is the computer
# player's work and what it asks of the rules; the share of the game's instructions the count
# leaves out (turn starts, loading, the driver) is reported beside it, and what sound and drawing
# still cost, which should be next to nothing. Deterministic for a given build and seed.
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
# shellcheck disable=SC2206
sim=(--root "$work" --scenario KALDMERE --computer all --ai-level "$level" --seed "$seed" ${OPTIONS:-})
# Prints: the whole run's instructions, the computer's turns', and sound's and drawing's.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$build/tools/dv3-sim" "${sim[@]}" \
    --turns "$1" >/dev/null 2>"$work/vg.log"
  callgrind_annotate --inclusive=yes "$work/cg.out" 2>/dev/null | awk '
    function n(s) { gsub(",", "", s); return s + 0 }
    /PROGRAM TOTALS/ && !total { total = n($1) }
    /:aiTurn\(unsigned short\) / && !ai { ai = n($1) }
    /=>/ { next }
    /AudioMixer::(mix|skip)\(/ && $2 ~ /^\(/ && !seen[$0]++ { media += n($1) }
    /MapView::render\(\) / && $2 ~ /^\(/ && !seen[$0]++ { media += n($1) }
    END { printf "%d %d %d\n", total, ai, media }'
}
read -r warmTotal warmAi warmMedia <<<"$(count 1)"
read -r total ai media <<<"$(count $((rounds + 1)))"
per=$(((ai - warmAi) / rounds))
echo "instructions per round of four computer sides: $per (rounds $rounds, seed $seed, level $level)"
awk -v t=$((total - warmTotal)) -v a=$((ai - warmAi)) -v m=$((media - warmMedia)) 'BEGIN {
  printf "left out of the count: %.1f %% of those rounds; sound and drawing: %.2f %%\n",
    (t > 0 ? 100 * (t - a) / t : 0), (t > 0 ? 100 * m / t : 0) }'
echo "goal: under 1000000000"
