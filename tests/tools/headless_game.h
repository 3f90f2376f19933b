// The built game folder's engine on the headless display, with the file, turn and economy services
// of a game; closing it puts back what the opening changed.
#pragma once
#include <string>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/font.h"
#include "engine/palette.h"
#include "engine/path_prefix.h"
#include "rules/economy_services.h"
#include "rules/turn_services.h"
#include "tests/tools/game_folder_build.h"
#include "tools/sim/sim_engine.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/rule_services.h"
#include "world/scenario_load_services.h"

class HeadlessGame {
public:
    // Builds the game folder at `root` and opens the engine on it: empty, or what failed.
    std::string open(const std::string& root, int16_t width, int16_t height) {
        savedLoadServices = gScenarioLoadServices;
        savedRuleServices = gWorldRuleServices;
        if (!buildGameFolder(root)) return "the game folder was not built";
        gBmapList.xRemoveAll();
        gPalette.xReset();
        gVorn.xReset();
        std::string error;
        if (!dv3sim::openHeadlessEngine(error, width, height)) return error.empty() ? "no engine" : error;
        installFileFolders();
        installTurnServices();
        installEconomyServices();
        return {};
    }
    void close() {
        dv3sim::closeHeadlessEngine();
        gFontManager.xReset();
        gBmapList.xRemoveAll();
        gPalette.xReset();
        gVorn.xReset();
        xSetPathCallback(nullptr);
        gScenarioLoadServices = savedLoadServices;
        gWorldRuleServices = savedRuleServices;
        resetGameState();
    }

private:
    ScenarioLoadServices savedLoadServices;
    WorldRuleServices savedRuleServices;
};
