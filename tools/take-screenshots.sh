#!/usr/bin/env bash
# Plays tools/screenshots/docs.script (and map-1024.script and map-play-1024.script on a 1024 x 768 screen) in the game on the headless backend, in a copy of the game
# folder, takes the combat view's battle from its test, and writes the screenshots into docs/ as PNG.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/game/." "$work/"
(cd "$work" && "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/docs.script")
# The map screen once more on a 1024 x 768 screen.
(cd "$work" && echo "1024 768 8" > SCREEN.INI &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/map-1024.script" &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/map-play-1024.script" && rm SCREEN.INI)
# A battle in the combat view at 1024 x 768: the test that plays one over the first scenario's map
# saves it.
"$build/tests/test_tools" --gtest_filter='CombatViewScreen.ABattlePlaysToItsResult*' >/dev/null
cp "$build/screenshots/combat-view.bmp" "$work/"
mkdir -p "$root/docs"
for shot in "$work"/*.bmp; do
  name=$(basename "$shot" .bmp)
  "$build/tools/dv3-png" "$shot" "$root/docs/$name.png"
  echo "docs/$name.png"
done
