// dravans3: the game.
#include "engine/debug_log.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/turn_loop.h"
#include "platform/display.h"
#include "rules/economy_services.h"
#include "rules/turn_services.h"
#include "rules/war_services.h"
#include "shell/input_script.h"
#include "shell/kelvarn_app.h"
#include "world/game_startup.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    platform::DisplayOptions options = platform::parseDisplayOptions(argc, argv, platform::Backend::Sdl);
    const std::string script = xInputScriptOption(argc, argv);
    if (!script.empty()) {
        std::string error;
        if (!gInputScript.xLoad(script, error)) {
            std::fprintf(stderr, "dravans3: %s\n", error.c_str());
            return 2;
        }
    }
    if (!platform::selectBackend(options)) {
        std::fprintf(stderr, "dravans3: the display cannot be opened; try --display=headless\n");
        return 1;
    }
    xDebugSettings log = xGetDebugSettings();
    log.nLevelLimit = xLogLevelOption(argc, argv, log.nLevelLimit);
    xSetDebugSettings(log);
    // The rules the world's loaders and handlers reach through their service tables, as in dv3-sim.
    installTurnServices();
    installEconomyServices();
    installWarRuleServices();
    gTurnLoopServices.offerTakeControlOnKey = offerTakeControlOnKey; // the window program only
    xcGameHooks hooks;
    hooks.pfnPreInitGame = preInitGame;
    hooks.pfnInitGame = initGame;
    hooks.pfnShutdownGame = shutdownGame;
    return static_cast<int>(xRunShell(hooks));
}
