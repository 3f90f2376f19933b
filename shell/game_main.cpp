// dravans3: the game.
#include "engine/debug_log.h"
#include "platform/display.h"
#include "shell/kelvarn_app.h"
#include "shell/start_screen.h"

#include <cstdio>

int main(int argc, char** argv) {
    platform::DisplayOptions options = platform::parseDisplayOptions(argc, argv, platform::Backend::Sdl);
    if (!platform::selectBackend(options)) {
        std::fprintf(stderr, "dravans3: the display cannot be opened; try --display=headless\n");
        return 1;
    }
    xDebugSettings log = xGetDebugSettings();
    log.nLevelLimit = xLogLevelOption(argc, argv, log.nLevelLimit);
    xSetDebugSettings(log);
    xcGameHooks hooks;
    hooks.pfnInitGame = xStartScreenInit; // stand-in until the game's own start-up exists
    return static_cast<int>(xRunShell(hooks));
}
