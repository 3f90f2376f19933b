#!/usr/bin/env bash
# Starts the best program that exists in the build folder, in the game folder it runs from.
set -euo pipefail
build=${1:-build}
shift || true
game_dir="$build/game"
# The music disc is the folder DISC of the game folder, drive D: unless DV3_DRIVES names the drives.
if [ -x "$build/tools/dv3-data" ]; then
  "$build/tools/dv3-data" --out "$game_dir" --disc "$game_dir/DISC"
fi
if [ -x "$build/shell/dravans3" ]; then
  cd "$game_dir" && exec "../shell/dravans3" "$@"
fi
if [ -x "$build/tools/dv3-sim" ]; then
  echo "The windowed game is not built yet; running the headless driver on the default scenario."
  cd "$game_dir" && exec "../tools/dv3-sim" "$@"
fi
echo "Dravans 3 cannot start yet: neither the game nor the headless driver has been built."
echo "Run 'make test' to build and check what exists."
