#!/usr/bin/env bash
# Plays tools/screenshots/docs.script (and map-1024.script, map-play-1024.script, capture-1024.script and
# menus-1024.script on a 1024 x 768 screen) in the game on the headless backend, in a copy of the game
# folder, takes the combat view's battle from its test, and writes the screenshots into docs/ as PNG,
# those of the rules' windows into docs/windows/ with the windows their tests open at 1024 x 768
# (build/screenshots/).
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
# A city taken in battle, into docs/windows/.
mkdir -p "$work/windows"
(cd "$work" && echo "1024 768 8" > SCREEN.INI &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/capture-1024.script" &&
  mv city_capture.bmp plunder_result.bmp windows/ && rm SCREEN.INI)
# The command panel's city, hero and reports menus, the kills report and the stack bonus popup.
(cd "$work" && echo "1024 768 8" > SCREEN.INI &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/menus-1024.script" &&
  mv city_menu.bmp hero_menu.bmp reports_menu.bmp kills_report.bmp kills_report_side2.bmp stack_bonus.bmp windows/ &&
  rm SCREEN.INI)
# The tutorial's introduction and tips into docs/, the information windows into docs/windows/.
(cd "$work" && "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/info-windows.script" &&
  mv scenario_menu.bmp about_scenario.bmp about_game.bmp windows/ && cp tip-hero.bmp windows/tip.bmp)
# The credits and the illustrated viewer with its page's picture, from the tests that open them.
DV3_DIALOG_SCREENSHOTS="$work/windows" "$build/tests/test_dialogs" \
  --gtest_filter='CreditsShow.AClick*:TextViewers.TheIllustrated*' >/dev/null
# Last, since it turns a switch of the mini-map off in the preferences.
(cd "$work" && echo "1024 768 8" > SCREEN.INI &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/map-display-1024.script" &&
  mv map_display_options.bmp windows/ && rm SCREEN.INI)
# The start-up window that a network game's settings file opens, in each of its states.
(cd "$work" && printf 'NET\r\nHarbour\r\nAnna\r\n' > NET.INI &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/startup.script" &&
  mv startup-*.bmp windows/ && rm NET.INI)
mkdir -p "$root/docs"
for shot in "$work"/*.bmp; do
  name=$(basename "$shot" .bmp)
  "$build/tools/dv3-png" "$shot" "$root/docs/$name.png"
  echo "docs/$name.png"
done
# The other rules' windows, each opened over the first scenario by its test (none left from an earlier run).
windows="buy_production mercenaries army_advance vectoring vector_group army_info army_menu hero_info unit_info stack_dialog
  get_quest quest_choice quest_reward hero_offer ruin_search sage_ruins hero_new_level hero_abilities preferences
  item_offer build_city rebuild_site gold_gift gift_notice advisor game_options game_options_view side_settings
  side_budgets hero_levels hero_deeds hero_classes new_side"
for name in $windows; do rm -f "$build/screenshots/$name.bmp"; done
"$build/tests/test_tools" --gtest_filter='WarWindows.*:MercenaryWindow.*:VectoringWindow.*:QuestRewardWindow.*:RuinSearchWindow.*:HeroLevelWindows.*:PreferencesWindow.*:ItemWindows.*:BuildGiftWindows.*:GameOptionsWindows.*:HeroListWindows.*:NewSideWindow.*' >/dev/null
for name in $windows; do cp "$build/screenshots/$name.bmp" "$work/windows/"; done
# A frame of an event video in its backdrop window, saved by its test.
"$build/tests/test_dialogs" --gtest_filter='EventVideo.AFrameOfTheVideoInItsWindow' >/dev/null
cp "$build/screenshots/event_video.bmp" "$work/windows/"
# The random map page at the three screen sizes, and with hidden values at 1024 x 768.
for size in "640 480" "800 600" "1024 768"; do
  w=${size%% *}
  (cd "$work" && echo "$size 8" > SCREEN.INI &&
    "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/random-map.script" &&
    mv random_map.bmp "windows/random_map_$w.bmp" && mv random_map_hidden.bmp windows/random_map_hidden.bmp &&
    rm SCREEN.INI)
done
mkdir -p "$root/docs/windows"
for shot in "$work"/windows/*.bmp; do
  name=$(basename "$shot" .bmp)
  "$build/tools/dv3-png" "$shot" "$root/docs/windows/$name.png"
  echo "docs/windows/$name.png"
done
# Windows drawn over the map at the three screen sizes by the look test: the combat options and
# the status plates at their longest texts.
"$build/tests/test_tools" --gtest_filter='Sizes/WindowLook.*' >/dev/null
for pair in look_640_dialog26:combat_options_640 look_1024_dialog26:combat_options_1024 \
  look_640_status:status_line_640 look_800_status:status_line_800 look_1024_status:status_line_1024 \
  look_800_event_log:event_log_800; do
  "$build/tools/dv3-png" "$build/screenshots/${pair%%:*}.bmp" "$root/docs/windows/${pair##*:}.png"
  echo "docs/windows/${pair##*:}.png"
done
