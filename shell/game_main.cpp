// dravans3: the game.
#include "ai/ai_player.h"
#include "engine/debug_log.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_view.h"
#include "mapscreen/turn_loop.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/term_signals.h"
#include "rules/attack_requests.h"
#include "rules/economy_services.h"
#include "rules/shared_state_guard.h"
#include "rules/turn_services.h"
#include "rules/war_services.h"
#include "rules/war_view.h"
#include "setup/game_startup.h"
#include "setup/world_services.h"
#include "shell/input_script.h"
#include "shell/kelvarn_app.h"
#include "world/map_records.h"

#include <cstdio>
#include <string>

namespace {

// The script's click-cell: the middle of the cell's square, when it lies inside the map view and
// not under its frame.
bool cellToScreen(int32_t cellX, int32_t cellY, int32_t* x, int32_t* y) {
    const MapView& v = gMapView;
    if (cellX < 0 || cellY < 0 || cellX > INT16_MAX || cellY > INT16_MAX ||
        !v.isTileInView(static_cast<int16_t>(cellX), static_cast<int16_t>(cellY), false))
        return false;
    *x = v.nScreenX + (cellX - v.nOriginX) * kMapTile - v.nPixelX + kMapTile / 2;
    *y = v.nScreenY + (cellY - v.nOriginY) * kMapTile - v.nPixelY + kMapTile / 2;
    return *x < v.nScreenX + v.nWidth && *y < v.nScreenY + v.nHeight &&
           !mapFrameCovers(static_cast<int16_t>(*x), static_cast<int16_t>(*y));
}

// The script's wait-army: the side whose armies stand on the cell.
int32_t cellArmySide(int32_t cellX, int32_t cellY) {
    const MapCell* cell = mapCellAt(cellX, cellY);
    return cell && cellArmy(*cell) ? static_cast<int32_t>(cellOwner(*cell)) : -1;
}

// The script's wait-seen: the cell is explored and clear of fog on this machine's map.
bool cellSeen(int32_t cellX, int32_t cellY) {
    const MapCell* cell = mapCellAt(cellX, cellY);
    return cell && cellViewExplored(*cell) && !cellFog(*cell);
}

// A scripted session's battles take their seeds from the calendar, which the script may fix.
uint16_t scriptedBattleSeed(int16_t side) {
    return static_cast<uint16_t>(platform::calendarTime() * 8 + side);
}

} // namespace

int main(int argc, char** argv) {
    platform::installTermSignals(); // before SDL starts, which would take the signals for a close
    platform::DisplayOptions options = platform::parseDisplayOptions(argc, argv, platform::Backend::Sdl);
    const std::string script = xInputScriptOption(argc, argv);
    gScriptCellToScreen = cellToScreen;
    gScriptCellArmySide = cellArmySide;
    gScriptCellSeen = cellSeen;
    if (!script.empty()) {
        std::string error;
        if (!gInputScript.xLoad(script, error)) {
            std::fprintf(stderr, "dravans3: %s\n", error.c_str());
            return 2;
        }
        setBattleSeedSource(scriptedBattleSeed);
    }
    if (!platform::selectBackend(options)) {
        std::fprintf(stderr, "dravans3: the display cannot be opened; try --display=headless\n");
        return 1;
    }
    // A window has a sound card to play to; the headless game plays to the silent device on its clock.
    if (options.backend == platform::Backend::Sdl) platform::selectAudioBackend(platform::AudioBackend::Sdl);
    // A scripted run without a window plays on the virtual clock: its time passes only while the game
    // waits, so a run lasts as long as its work, however loaded the machine.
    if (!script.empty() && options.backend != platform::Backend::Sdl) platform::setVirtualClock(true);
    xDebugSettings log = xGetDebugSettings();
    log.nLevelLimit = xLogLevelOption(argc, argv, log.nLevelLimit);
    xSetDebugSettings(log);
    // The rules the world's loaders and handlers reach through their service tables, as in dv3-sim.
    installSharedStateGuardIfAsked();
    installTurnServices();
    installEconomyServices();
    installWarRuleServices();
    installWorldServices();
    installAiIncidentCounts();
    gTurnLoopServices.offerTakeControlOnKey = offerTakeControlOnKey; // the window program only
    setMapScreenShown(true); // moves walk, and the view follows them, on a screen a person sees
    xcGameHooks hooks;
    hooks.pfnPreInitGame = preInitGame;
    hooks.pfnInitGame = initGame;
    hooks.pfnShutdownGame = shutdownGame;
    return static_cast<int>(xRunShell(hooks));
}
