/*
 * Runs the engine with a host object in place of a window. The screen and the host have to be
 * there before gVorn.xOpen, and closeHeadlessEngine also cleans up after an open that failed.
 */
#include "tools/sim/sim_engine.h"

#include "engine/application.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/timer.h"
#include "tools/sim/sim_boxes.h"

namespace dv3sim {

namespace {
xcHost gNoWindow;
bool gOpen = false;
} // namespace

void installHeadlessHost() {
    gNoWindow.pfnPumpMessage = [] {
        gTimer.xOnTimer();
        answerBoxOnTop(); // a modal box's loop pumps here: it takes the answer next
        return false;
    };
    gVorn.xSetHost(&gNoWindow);
}

bool openHeadlessEngine(std::string& error, int16_t width, int16_t height) {
    gEngineModules = xDefaultEngineModules();
    gScreenWidth = width;
    gScreenHeight = height;
    gScreen = new xcScreen(gScreenWidth, gScreenHeight);
    installHeadlessHost();
    gResFile.xSetFileName("DATA\\DRV3.RES");
    // Zero means success; any other value is the step that failed. The screen then stays allocated
    // until closeHeadlessEngine.
    if (const int16_t step = gVorn.xOpen(nullptr, "Dravans 3", 0, "DRV3.PAL", nullptr)) {
        error = "the engine's start-up step " + std::to_string(step) + " failed (is --root a game folder?)";
        return false;
    }
    gOpen = true;
    return true;
}

void closeHeadlessEngine() {
    // Skipped when the open failed or the engine is closed already.
    if (gOpen) gVorn.xClose();
    gOpen = false;
    delete gScreen;
    gScreen = nullptr;
}

} // namespace dv3sim
