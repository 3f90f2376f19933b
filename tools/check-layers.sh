#!/usr/bin/env bash
# The folders' layering, from their includes: each folder below the game includes only itself and
# the folders under it. Fails, naming each file and include, when one reaches higher.
#   platform/  platform/
#   engine/    engine/ platform/
#   shell/     shell/ engine/ platform/ (its program entry points *_main.cpp link the whole game)
#   world/     world/ engine/ platform/
# The game folders above (rules, mapscreen, ai, dialogs, setup, net) may include any of these and
# each other. Usage: check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
game="rules|mapscreen|ai|dialogs|setup|net|tools|tests|bench|fuzz"
declare -A above=(
  [platform]="engine|shell|world|$game"
  [engine]="shell|world|$game"
  [shell]="world|$game"
  [world]="shell|$game"
)
status=0
for folder in platform engine shell world; do
  [ -d "$root/$folder" ] || continue
  while IFS= read -r hit; do
    echo "layering: $hit (${folder}/ includes only what lies under it)" >&2
    status=1
  done < <(grep -rnE --include='*.cpp' --include='*.h' --exclude='*_main.cpp' \
             "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(${above[$folder]})/" "$root/$folder" |
           sed "s#^$root/##")
done
exit $status
