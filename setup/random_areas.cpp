/*
 * Splits a random map into named areas by flooding outwards from each city, and writes the area
 * records to a file. The id stored in a cell is the index of its record, with 0 for land of no
 * city. Cities are taken in order and a flood enters only cells whose area is 0, so earlier cities
 * keep their land. The map header, cells and cities must be in place before the call.
 */
#include "setup/random_areas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/dice.h"
#include "engine/text_table.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/scenario_text.h"
#include "world/scenario_writer.h"

namespace {
constexpr uint16_t kNoCityAreaGroup = 6;
// Shares the cell field with finished ids, so a real id of 255 would be taken for part of the
// flood in progress.
constexpr unsigned kFloodMark = 255;

bool floodable(const TerrainCategories& categories, const MapCell& c) {
    // Terrain values past the table use its last entry, so the lookup stays in range.
    const uint16_t cat = categories[std::min<unsigned>(cellTerrain(c), kTerrainCategories - 1)];
    return cat == 2 || cat == 3;
}

// Marks in place, sweep after sweep, so a sweep reaches further along its own direction. The
// sweeps cover the square the radius allows, clipped to the map: no mark lies outside it.
void floodArea(int x0, int y0, unsigned id, int radius, const TerrainCategories& categories) {
    const int reach = std::max(radius - 1, 0);
    // The right and bottom bounds are exclusive: x0 = 10 with radius 7 gives reach 6 and columns 4
    // to 16.
    const int left = std::max(x0 - reach, 0), right = std::min(x0 + reach + 1, int{gMapHeader.nWidth});
    const int top = std::max(y0 - reach, 0), bottom = std::min(y0 + reach + 1, int{gMapHeader.nHeight});
    // The city's cell is marked whatever its terrain or area, since the flood needs a first cell
    // to spread from.
    if (MapCell* start = mapCellAt(x0, y0)) cellArea.set(*start, kFloodMark);
    constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Ends because each new mark uses up a cell of area 0.
    for (bool marked = true; marked;) {
        marked = false;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (cellArea(*mapCellAt(x, y)) != kFloodMark) continue;
                for (const auto& d : kNeighbours) {
                    MapCell* n = mapCellAt(x + d[0], y + d[1]);
                    if (n == nullptr || cellArea(*n) != 0 || !floodable(categories, *n)) continue;
                    // The larger of the two offsets counts, so radius 3 allows a cell 2 across and
                    // 2 down, though it is reached by straight steps.
                    if (std::max(std::abs(x + d[0] - x0), std::abs(y + d[1] - y0)) >= radius) continue;
                    cellArea.set(*n, kFloodMark);
                    marked = true;
                }
            }
        }
    }
    // Must finish before the next city, whose flood would otherwise spread from leftover marks.
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            MapCell& c = *mapCellAt(x, y);
            if (cellArea(c) == kFloodMark) cellArea.set(c, id);
        }
    }
}
} // namespace

void writeRandomAreas(const std::string& folder, const TerrainCategories& categories) {
    // Record 0 exists from the start, so the vector's size is the next free id.
    std::vector<AreaRec> areas(1);
    const char* none = gTextTable.xGetString(kNoCityAreaGroup, 0);
    if (none != nullptr) std::strncpy(areas[0].szName, none, sizeof areas[0].szName - 1);
    for (int y = 0; y < gMapHeader.nHeight; ++y) {
        // Old ids would block the floods, which enter only cells of area 0.
        for (int x = 0; x < gMapHeader.nWidth; ++x) cellArea.set(*mapCellAt(x, y), 0);
    }
    for (int i = 0; i < g.nCity; ++i) {
        const CityRec& city = g.City[i];
        const MapCell* at = mapCellAt(city.nX, city.nY);
        if (at == nullptr) continue;
        unsigned id = cellArea(*at);
        int radius = 0;
        // Ids stop below the flood mark; a city past them floods the area it stands in.
        if (id == 0 && areas.size() < kMaxAreaRecords) {
            radius = xRollDice(2, 6, 1);
            AreaRec r{};
            std::memcpy(r.szName, city.szName, sizeof r.szName - 1);
            r.nValue = static_cast<uint16_t>(radius);
            id = static_cast<unsigned>(areas.size());
            areas.push_back(r);
        } else {
            // The city adds no record and extends the area it stands in. If the table is full and
            // the cell has area 0, the marks turn back to 0 and the map is unchanged.
            radius = xRollDice(2, 3, 1);
        }
        floodArea(city.nX, city.nY, id, radius, categories);
    }
    for (int i = 0; i < g.nCity; ++i) {
        const CityRec& city = g.City[i];
        const MapCell* at = mapCellAt(city.nX, city.nY);
        if (at == nullptr) continue;
        const unsigned id = cellArea(*at);
        // A city covers 2 x 2 cells: one at (10, 12) also gives its id to (11, 12), (10, 13) and
        // (11, 13), whatever their terrain or area. This waits until the floods are done, so these
        // cells do not block them.
        for (const auto [dx, dy] : {std::array{1, 0}, std::array{0, 1}, std::array{1, 1}}) {
            if (MapCell* c = mapCellAt(city.nX + dx, city.nY + dy)) cellArea.set(*c, id);
        }
    }
    std::vector<uint8_t> bytes(areas.size() * sizeof(AreaRec));
    std::memcpy(bytes.data(), areas.data(), bytes.size());
    writeGameFile((folder + "\\AREA.DAT").c_str(), 0, bytes.data(), bytes.size());
}
