// SCENARIO\<name>\: every folder of data/scenarios/ becomes one scenario folder.
#include <algorithm>

#include "tools/data/game_output.h"
#include "tools/data/scenario_build.h"
#include "tools/data/world_steps.h"

namespace dv3data {

// Builds the scenarios one after another, each with its own ScenarioBuild that the parts fill and
// read in turn, and gives those parts shared helpers for files, map cells, sites and army types.
// readFile empties the result first, so an optional file that is absent counts as success with no
// records.
bool ScenarioBuild::readFile(const char* file, SourceFile& out, bool required) const {
    out = SourceFile{};
    if (!required && !std::filesystem::exists(source / file)) return true;
    return readSourceFile(ctx.source, source / file, out);
}

// Rows lie 1 << nShift cells apart, which may be more than the map's width. With nShift 7, cell
// (5, 2) is at 2 * 128 + 5 = 261. Off the map the result is null, which callers must test.
MapCell* ScenarioBuild::cell(int x, int y) {
    if (x < 0 || y < 0 || x >= header.nWidth || y >= header.nHeight) return nullptr;
    return &cells[(static_cast<size_t>(y) << header.nShift) + x];
}

bool ScenarioBuild::placeAt(FieldReader& f, const char* key, int x, int y, int w, int h,
                            const std::string& what, bool onWaterOk) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const MapCell* c = cell(i, j);
            if (!c) {
                f.fail(key,
                       what + " at " + std::to_string(x) + ", " + std::to_string(y) + " lies off the map");
                return false;
            }
            const unsigned cls = terrainClass(cellTerrain(*c));
            if (cls == TERRAIN_COST_ZERO || cls == TERRAIN_COST_SEVEN ||
                (cls == TERRAIN_WATER && !onWaterOk)) {
                f.fail(key, what + " stands on a cell no army can enter (" + std::to_string(i) + ", " +
                                std::to_string(j) + ")");
                return false;
            }
        }
    // Sites that only touch are allowed: one at x 4 with width 2 covers 4 and 5, so another may
    // start at 6. A site is added only after passing every test, so those in taken never overlap.
    for (const auto& s : taken)
        if (x < s.x + s.w && s.x < x + w && y < s.y + s.h && s.y < y + h) {
            f.fail(key, what + " overlaps " + s.what);
            return false;
        }
    taken.push_back({x, y, w, h, what});
    return true;
}

// Searches from slot 0 up to but not including endSlot and gives the lowest match, or -1. Empty
// slots are skipped, so an empty name matches nothing.
int ScenarioBuild::typeSlot(int sideIndex, const std::string& file, int endSlot) const {
    for (int slot = 0; slot < endSlot; ++slot)
        if (armyType[sideIndex][slot].szFile[0] && fieldText(armyType[sideIndex][slot].szFile) == file)
            return slot;
    return -1;
}

bool buildScenarios(const DataContext& ctx) {
    TerrainSources terrains;
    if (!readTerrainSources(ctx, terrains)) return false;
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ctx.source / "scenarios", ec))
        if (e.is_directory()) folders.push_back(e.path());
    // Directory order isn't fixed, and the first scenario to name a side profile supplies it, so
    // sorting keeps the result the same on each run.
    std::sort(folders.begin(), folders.end());
    bool ok = !ec;
    if (ec) reportSourceError(sourceName(ctx.source / "scenarios"), 0, "cannot be listed: " + ec.message());
    // A failed scenario doesn't stop the next: ok is tested last, after the parts have run, and
    // only carries the failure to the end.
    for (const auto& folder : folders) {
        ScenarioBuild b(ctx, folder);
        b.terrains = &terrains;
        // Each part needs the ones before it; the first failure ends this scenario.
        ok = buildScenarioHeader(b) && buildScenarioSides(b) && buildScenarioMap(b) &&
             buildScenarioPlaces(b) && buildScenarioStarts(b) && buildScenarioTexts(b) &&
             buildScenarioStratPictures(b) && ok;
    }
    return ok;
}

} // namespace dv3data
