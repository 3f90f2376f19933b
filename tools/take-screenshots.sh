#!/usr/bin/env bash
# Plays tools/screenshots/docs.script (and map-1024.script, map-play-1024.script, eightfold-1024.script,
# capture-1024.script and menus-1024.script on a 1024 x 768 screen) in the game on the headless
# backend, in a copy of the game folder, takes the combat view's battle from its test, and writes the
# screenshots into docs/ as PNG, those of the rules' windows into docs/windows/ with the windows their
# tests open at 1024 x 768 (build/screenshots/).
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
# The eight-side scenario's set-up page and map screen at 1024 x 768.
(cd "$work" && echo "1024 768 8" > SCREEN.INI && mkdir -p windows &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/eightfold-1024.script" &&
  mv eightfold-setup.bmp windows/eightfold_setup.bmp && rm SCREEN.INI)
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
# The purchase and placement window of a game in purchase mode (start mode 3 in the options).
(cd "$work" && cp DATA/OPTIONS.DAT options.kept && printf '\x13' | dd of=DATA/OPTIONS.DAT bs=1 seek=5 conv=notrunc 2>/dev/null &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/deployment.script" &&
  mv deployment.bmp deployment-remove.bmp deployment-auto.bmp deployment-map.bmp windows/ && mv options.kept DATA/OPTIONS.DAT)
# The reports of a game of 60 rounds by the headless driver, loaded and opened from the reports menu,
# in a game folder of their own (the load window's first row is that game).
reports=$(mktemp -d)
cp -r "$build/game/." "$reports/"
(cd "$reports" && echo "1024 768 8" > SCREEN.INI && mkdir -p SAVES &&
  "$build/tools/dv3-sim" --root . --scenario KALDMERE --turns 60 --seed 3 --ai-level 1 --computer 1,2,3 \
    --spells 1 --save REPORTS >/dev/null &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/reports-1024.script" &&
  mv ranking.bmp gold_report.bmp gold_report_now.bmp city_report.bmp army_report.bmp production_report.bmp \
    ruin_report.bmp sites_report.bmp spells_report.bmp mana_report.bmp events_report.bmp "$work/windows/")
rm -rf "$reports"
# Last, since it turns a switch of the mini-map off in the preferences.
(cd "$work" && echo "1024 768 8" > SCREEN.INI &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/map-display-1024.script" &&
  mv map_display_options.bmp windows/ && rm SCREEN.INI)
# The start-up window that a network game's settings file opens, in each of its states.
(cd "$work" && printf 'NET\r\nHarbour\r\nAnna\r\n' > NET.INI &&
  "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/startup.script" &&
  mv startup-*.bmp windows/ && rm NET.INI)
# A campaign played from the main menu, each of its screens into docs/windows/.
(cd "$work" && "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/campaign.script" &&
  mv campaign-*.bmp windows/)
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
  side_budgets hero_levels hero_deeds hero_classes new_side side_designer list_pick shields"
for name in $windows; do rm -f "$build/screenshots/$name.bmp"; done
"$build/tests/test_tools" --gtest_filter='WarWindows.*:MercenaryWindow.*:VectoringWindow.*:QuestRewardWindow.*:RuinSearchWindow.*:HeroLevelWindows.*:PreferencesWindow.*:ItemWindows.*:BuildGiftWindows.*:GameOptionsWindows.*:HeroListWindows.*:NewSideWindow.*:SideDesignerWindow.*:ShieldChoiceWindow.*' >/dev/null
for name in $windows; do cp "$build/screenshots/$name.bmp" "$work/windows/"; done
# The host's scenario data check and game name, saved by the test of two window programs.
"$build/tests/test_shell" --gtest_filter='GameRunTest.TwoWindowPrograms*' >/dev/null
cp "$build/screenshots/scenario-check.bmp" "$work/windows/scenario_check.bmp"
cp "$build/screenshots/game-name.bmp" "$work/windows/game_name.bmp"
# A guest told that its scenario data differ from the host's, from the data check's test.
"$build/tests/test_net" --gtest_filter='StartWindows.TheDataCheck*' >/dev/null
cp "$build/screenshots/scenario_check_differs.bmp" "$work/windows/"
# The network rooms and side control, opened over the first scenario by their test.
rooms="waiting_room side_control chat chat_entry pregame_chat"
for name in $rooms; do rm -f "$build/screenshots/$name.bmp"; done
"$build/tests/test_tools" --gtest_filter='NetworkRoomWindows.*' >/dev/null
for name in $rooms; do cp "$build/screenshots/$name.bmp" "$work/windows/"; done
# A frame of an event video in its backdrop window, saved by its test.
"$build/tests/test_dialogs" --gtest_filter='EventVideo.AFrameOfTheVideoInItsWindow' >/dev/null
cp "$build/screenshots/event_video.bmp" "$work/windows/"
# The end of play as the program shows it, saved by its end-to-end tests.
"$build/tests/test_shell" --gtest_filter='GameRunTest.TakingTheLastEnemyCity*:GameRunTest.AGameAtItsTurnLimit*' >/dev/null
for name in end_of_play_won end_of_play_map end_of_play_limit; do cp "$build/screenshots/$name.bmp" "$work/windows/"; done
# The random map page at the three screen sizes, and with hidden values at 1024 x 768.
for size in "640 480" "800 600" "1024 768"; do
  w=${size%% *}
  (cd "$work" && echo "$size 8" > SCREEN.INI &&
    "$build/shell/dravans3" --headless --input-script "$root/tools/screenshots/random-map.script" &&
    mv random_map.bmp "windows/random_map_$w.bmp" && mv random_map_hidden.bmp windows/random_map_hidden.bmp &&
    rm SCREEN.INI)
done
# A random map of each size on the map screen at 1024 x 768 (the size's radio 9 to 14 in the script).
for size in 0 1 2 3 4 5; do
  (cd "$work" && echo "1024 768 8" > SCREEN.INI &&
    sed "s/SIZE/$((9 + size))/" "$root/tools/screenshots/random-play.script" > random-play.script &&
    "$build/shell/dravans3" --headless --input-script random-play.script &&
    "$build/tools/dv3-png" random-size.bmp "$root/docs/random-map-size-$size.png" && rm SCREEN.INI random-size.bmp)
  echo "docs/random-map-size-$size.png"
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
