// The map view of the first scenario at 1024 x 768, drawn from the art dv3-data draws: a full
// repaint and a typical dirty frame (a selected stack sliding, cities and sites animating), each
// against the floor of plain opaque copies of the same tiles followed by the same copy to the
// screen. Counters: full / floor (goal at most 3) and dirty / full (goal at most 0.25).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/dice.h"
#include "mapscreen/map_render.h"
#include "mapscreen/map_sheets.h"
#include "mapscreen/map_surface.h"
#include "mapscreen/map_view.h"
#include "rules/economy_services.h"
#include "rules/turn_services.h"
#include "setup/world_services.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"
#include "tools/sim/sim_engine.h"
#include "tools/sim/sim_sides.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/scenario_loader.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

bool openKaldmere() {
    static TempGameFolder* folder = nullptr;
    if (folder) return true;
    folder = new TempGameFolder;
    std::string error;
    if (!buildGameFolder(folder->root()) || !dv3sim::openHeadlessEngine(error, 1024, 768)) return false;
    installFileFolders();
    installWorldServices();
    installTurnServices();
    installEconomyServices();
    resetGameState();
    std::strcpy(gScenario, "KALDMERE");
    if (!dv3sim::takeScenarioSides(error)) return false;
    g.Options = OptionsRec{};
    xSetRandomSeed(4711);
    if (loadScenario() != 1 || !gMapView.bSetUp) return false;
    g.nViewSide = 0;
    gMapView.centreOn(31, 41, 0, 0); // the royal city, towns, roads, a river and woods
    // Side 0's first army, selected and half-way through a step to the east.
    for (int16_t a = 1; a < g.nArmy; ++a)
        if (armyInUse(g.Army[a]) && armySide(g.Army[a]) == 0) {
            g.Army[a].nX = 30, g.Army[a].nY = 44;
            SelectionRec& s = gSelection[0];
            s.nLeader = s.nArmy[0] = static_cast<uint16_t>(a);
            s.nCount = 1;
            s.nAnimFromX = 29, s.nAnimFromY = 44;
            s.nFrame = 4;
            break;
        }
    g.bNoMoveAnim = 0;
    return true;
}

// Plain opaque copies of each cache tile's terrain cell, then the view to the screen.
void floorFrame(const MapView& v) {
    const MapSurface work = mapSurfaceOf(kMapWorkBitmap);
    const MapClip all{0, 0, work.w, work.h};
    MapSurface sheets[kMaxTerrains];
    for (int t = 0; t < kMaxTerrains; ++t) sheets[t] = mapSurfaceOf(mapsheet::kTerrainBase + t);
    for (int r = 0; r < v.nRows; ++r)
        for (int c = 0; c < v.nCols; ++c) {
            const MapCell* cell = mapCellAt(v.nOriginX + c, v.nOriginY + r);
            const int t = cell ? static_cast<int>(cellTerrain(*cell)) : 0,
                      var = cell ? cellVariant(*cell) : 0;
            mapCopy(sheets[t % kMaxTerrains], (var & 7) * 48, ((var >> 3) & 3) * 48, 48, 48, work, c * 48,
                    r * 48, all, MapCopy::Opaque);
        }
    gBmapList.xFind(kMapWorkBitmap)
        ->xBlitScrAbs(v.nPixelX, v.nPixelY, v.nWidth, v.nHeight, v.nScreenX, v.nScreenY);
}

void fullFrame(MapView& v) {
    v.invalidateAll();
    v.render();
}

// A frame with no scroll and no water step: the stack's block, emblems, flags and sites.
void dirtyFrame(MapView& v) {
    v.nAnimFrame = 5;
    gFrameDiv3 = 1;
    v.render();
}

void BM_MapRepaintRatios(benchmark::State& state) {
    if (!openKaldmere()) {
        state.SkipWithError("the first scenario could not be loaded");
        return;
    }
    MapView& v = gMapView;
    using clock = std::chrono::steady_clock;
    clock::duration floor{}, full{}, dirty{};
    int dirtyTiles = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        floorFrame(v);
        const auto t1 = clock::now();
        fullFrame(v);
        const auto t2 = clock::now();
        dirtyFrame(v); // the first after a full repaint compares with it
        const auto t3 = clock::now();
        floor += t1 - t0;
        full += t2 - t1;
        dirty += t3 - t2;
        dirtyTiles = v.lastFrameFull() ? -1 : v.lastFrameTiles();
    }
    state.counters["full_over_floor"] = floor.count() ? double(full.count()) / double(floor.count()) : 0.0;
    state.counters["dirty_over_full"] = full.count() ? double(dirty.count()) / double(full.count()) : 0.0;
    state.counters["dirty_tiles"] = dirtyTiles;
    state.counters["floor_us"] =
        std::chrono::duration<double, std::micro>(floor).count() / double(state.iterations());
}
BENCHMARK(BM_MapRepaintRatios)->Unit(benchmark::kMicrosecond);

} // namespace
