#!/usr/bin/env bash
# Plays network games of dv3-sim processes on 127.0.0.1, every side a person advancing on its
# nearest city ("* S advance" for each side S), and counts the games that fell out of step.
#   tools/run-lockstep.sh [BUILD_DIR]
# Settings by environment (defaults in brackets):
#   PLAYERS   player counts, 2-8, one game series per count ["4"; say "2 3 4 5 6 7 8"]
#   ROUNDS    rounds per game [10]          RUNS      games per player count [10]
#   SCENARIO  @TEST or a scenario folder of BUILD_DIR/game [@TEST]
#   COMPUTER  sides the computer plays, as --computer takes them [none; say 1,3]
#   JOBS      games at once [1]             TIMEOUT   dv3-sim's --timeout [20]
#   OPTIONS   more dv3-sim options for every process    KEEP      a folder for the failed games' logs
# One line per game: its exit codes (host first) and the round the first machine fell out of step;
# then the totals. Exit 0 when every game stayed in step and every process exited 0, else 1.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
sim=$build/tools/dv3-sim
players_list=${PLAYERS:-4}
rounds=${ROUNDS:-10}
runs=${RUNS:-10}
scenario=${SCENARIO:-@TEST}
jobs=${JOBS:-1}
timeout=${TIMEOUT:-20}
[ -x "$sim" ] || { echo "no $sim: build first" >&2; exit 2; }
for n in $players_list; do
  [[ $n =~ ^[2-8]$ ]] || { echo "PLAYERS: $n is not a count from 2 to 8" >&2; exit 2; }
done
for v in "$rounds" "$runs" "$jobs" "$timeout"; do
  [[ $v =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS, RUNS, JOBS and TIMEOUT take whole numbers above 0" >&2; exit 2; }
done
if [ "$scenario" != "@TEST" ] && [ ! -d "$build/game/SCENARIO/$scenario" ]; then
  echo "no scenario $scenario in $build/game" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for s in 0 1 2 3 4 5 6 7; do echo "* $s advance"; done >"$work/advance.txt"
# shellcheck disable=SC2206
common=(--scenario "$scenario" --turns "$rounds" --timeout "$timeout" --script "$work/advance.txt" ${OPTIONS:-})
[ -n "${COMPUTER:-}" ] && common+=(--computer "$COMPUTER")
# A guard against a hang well beyond --timeout: a process that outlives it is killed (exit 137).
limit=$((timeout * 4 + rounds * 10))

# Each machine in a game folder of its own: the built-in game needs none, a scenario a copy.
new_root() {
  mkdir -p "$1"
  if [ "$scenario" != "@TEST" ]; then cp -r "$build/game/." "$1/"; fi
}

# One game: N processes in folder $2; writes "codes round" to $2/result.
play() {
  local n=$1 dir=$2 port="" i
  for ((i = 0; i < n; i++)); do new_root "$dir/m$i"; done
  timeout -s KILL "$limit" "$sim" --root "$dir/m0" "${common[@]}" --host 0 --players "$n" \
    >"$dir/m0.out" 2>"$dir/m0.err" &
  local pids=($!)
  for ((i = 0; i < 100; i++)); do
    port=$(sed -n 's/^listening on //p' "$dir/m0.out" 2>/dev/null || true)
    [ -z "$port" ] || break
    sleep 0.1
  done
  for ((i = 1; i < n; i++)); do
    if [ -n "$port" ]; then
      timeout -s KILL "$limit" "$sim" --root "$dir/m$i" "${common[@]}" --join "127.0.0.1:$port" \
        >"$dir/m$i.out" 2>"$dir/m$i.err" &
      pids+=($!)
    fi
  done
  local codes="" code
  for pid in "${pids[@]}"; do
    code=0
    wait "$pid" || code=$?
    codes+="${codes:+,}$code"
  done
  [ -n "$port" ] || codes+=" (the host never listened)"
  # The earliest round any machine names as out of step; - when none.
  local round
  round=$(sed -n 's/.*out of step.* from round \([0-9]*\).*/\1/p' "$dir"/m*.err 2>/dev/null | sort -n | sed -n 1p || true)
  echo "$codes ${round:--}" >"$dir/result"
}

total=0
bad=0
for n in $players_list; do
  out_of_step=0
  failed=0
  for ((run = 1; run <= runs; run += jobs)); do
    for ((r = run; r < run + jobs && r <= runs; r++)); do
      play "$n" "$work/p$n-$r" &
    done
    wait
    for ((r = run; r < run + jobs && r <= runs; r++)); do
      { read -r codes round <"$work/p$n-$r/result"; } 2>/dev/null || { codes="(no result)"; round=-; }
      echo "players $n run $r: exit codes $codes, out of step from round $round"
      if [ "$round" != "-" ]; then out_of_step=$((out_of_step + 1)); fi
      if [[ ! $codes =~ ^0(,0)*$ ]] || [ "$round" != "-" ]; then
        failed=$((failed + 1))
        if [ -n "${KEEP:-}" ]; then
          mkdir -p "$KEEP/p$n-$r"
          cp "$work/p$n-$r"/m*.out "$work/p$n-$r"/m*.err "$KEEP/p$n-$r/"
        fi
      fi
    done
  done
  echo "players $n: $out_of_step of $runs games out of step; $failed of $runs failed (out of step or an exit code not 0)"
  total=$((total + runs))
  bad=$((bad + failed))
done
echo "in all: $bad of $total games failed (scenario $scenario, $rounds rounds${COMPUTER:+, computer $COMPUTER})"
[ "$bad" -eq 0 ]
