// MAP.DAT from map.txt, a grid of one character per cell under a legend, and AREA.DAT from
// areas.txt. The tiler chooses the tiles each cell shows, with the looks of this art's sheets.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <strings.h>

#include "tools/data/game_output.h"
#include "tools/data/scenario_build.h"
#include "tools/data/source_values.h"
#include "world/scenario_text.h"
#include "world/terrain_tiler.h"
#include "world/terrain_tiles.h"

namespace dv3data {

namespace {

// What one legend character stands for. -1 means no overlay or no landmark; landmark 0 is a real
// one, so the tests are for >= 0.
struct LegendEntry {
    int nTerrain = 0;
    int nOverlay = -1;
    bool bRoad = false;
    int nLandmark = -1;
};

// rows and rowLines grow together, so rowLines[y] names the source line of map row y. The two
// differ because legend lines, comments and blank lines are not rows.
struct MapGrid {
    std::vector<std::string> rows;
    std::vector<int> rowLines; // the source line of each row
    std::map<char, LegendEntry> legend;
};

// An empty first name matches nothing; without that test two unused alias fields would count as
// the same name. Case is ignored, and at most the 9 bytes of a name field are compared.
bool sameName(const char* a, const char* b) {
    return a[0] && strncasecmp(a, b, 9) == 0;
}

// Kind n counts as kind t's family when one of n's three names is t's second or third name.
bool inFamily(const TerrainSources& src, const TerrainFileRec& set, int t, int n) {
    // A kind is in its own family even if it has no source.
    if (t == n) return true;
    if (t > 10 || n > 10) return false;
    const TerrainSource* a = src.find(set.szTerrain[t]);
    const TerrainSource* b = src.find(set.szTerrain[n]);
    if (!a || !b) return false;
    // The relation runs one way: t's aliases are looked up among n's names, and n's own aliases
    // are not tried against t's szVariant. So inFamily(t, n) can be true while inFamily(n, t) is
    // false.
    for (const char* mine : {a->rec.szAlias1, a->rec.szAlias2})
        for (const char* theirs : {b->rec.szVariant, b->rec.szAlias1, b->rec.szAlias2})
            if (sameName(mine, theirs)) return true;
    return false;
}

const TerrainSource* sourceOf(const ScenarioBuild& b, int kind) {
    // Null stands for a kind outside the file's terrain names or one without a source. The callers
    // below each decide what that means.
    return kind < kFileTerrains ? b.terrains->find(b.terrain->rec.szTerrain[kind]) : nullptr;
}

// The land kind drawn as plain ground, which the other kinds' edges show.
bool isBaseGround(const ScenarioBuild& b, int kind) {
    const TerrainSource* t = sourceOf(b, kind);
    // A kind without a source counts as base ground here, whereas isRiver answers false for it.
    return !t || t->nArt == ART_LAND;
}

bool isRiver(const ScenarioBuild& b, int kind) {
    const TerrainSource* t = sourceOf(b, kind);
    return t && t->nArt == ART_RIVER;
}

// A land kind's edges run where its ground meets other ground; a kind whose edges show this
// kind as their shore meets it without one.
bool sameGround(const ScenarioBuild& b, int kind, int other) {
    const TerrainSource* t = sourceOf(b, kind);
    const TerrainSource* o = sourceOf(b, other);
    // The shore test is one way as well: it asks whether `other` names this kind's file as its
    // shore, not the reverse.
    return inFamily(*b.terrains, b.terrain->rec, kind, other) || (t && o && o->sShore == t->sFile);
}

// Which of a river cell's edges (1 N, 2 E, 4 S, 8 W) meet the sea where neither of the edge's
// corners lies in open water: there the river would stop short of the sea on a strip of land.
uint8_t riverMouthsOnLand(uint8_t waterMask, uint8_t arms) {
    // waterMask has eight neighbours clockwise from north, so edge k sits at bit 2k: east is k = 1
    // and bit 2. `arms` has just the four edges, with east at bit 1.
    const uint8_t corners = completeCorners(waterMask);
    uint8_t onLand = 0;
    for (int k = 0; k < 4; ++k)
        if ((waterMask >> (2 * k) & 1) && !(arms >> k & 1) && !(corners & kEdgeCorners[k]))
            onLand |= uint8_t(1u << k);
    return onLand;
}

// The tiler's rules for this map: the set's own, with the looks of the authored maps' art.
TileRules tileRulesOfBuild(const ScenarioBuild& b) {
    const TerrainFileRec& set = b.terrain->rec;
    TerrainRec records[kMaxTerrains] = {};
    const int kinds = std::min<int>(set.nTerrain, kMaxTerrains);
    // Kinds without a source keep a zeroed record.
    for (int t = 0; t < kinds; ++t)
        if (const TerrainSource* s = sourceOf(b, t)) records[t] = s->rec;
    TileRules rules = tileRulesOf(set, records, kinds);
    rules.bForestLanes = true;
    // Looks are set only for kinds below kTiledKinds. A kind that fits none of the branches keeps
    // what tileRulesOf gave it.
    for (int t = 0; t < std::min(kinds, kTiledKinds); ++t) {
        const unsigned cls = b.terrainClass(t);
        if (cls == TERRAIN_LAND && isBaseGround(b, t)) {
            rules.nLook[t] = LOOK_SCATTER;
        } else if (cls == TERRAIN_LAND) {
            rules.nLook[t] = LOOK_EDGES;
            // Builds a bit set of the kinds that this one meets without an edge. Kind 2 matching
            // kinds 2 and 5 adds 4 + 32 = 36; its own bit is always among them, since inFamily
            // accepts t == n.
            for (int n = 0; n < std::min(kinds, kTiledKinds); ++n)
                if (sameGround(b, t, n)) rules.nFamily[t] |= static_cast<uint16_t>(1u << n);
        } else if (isRiver(b, t)) {
            // Tested before the water class, so that a river whose class is water gets the river
            // look and not the channel look.
            rules.nLook[t] = LOOK_RIVER;
        } else if (cls == TERRAIN_WATER) {
            rules.nLook[t] = LOOK_CHANNELS;
        }
    }
    return rules;
}

bool readGrid(const ScenarioBuild& b, const std::string& shown, MapGrid& grid) {
    std::ifstream in(b.source / "map.txt", std::ios::binary);
    if (!in) {
        reportSourceError(shown, 0, "cannot be read");
        return false;
    }
    const TerrainFileRec& set = b.terrain->rec;
    bool ok = true, inMap = false;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // The file is opened in binary mode, so a carriage return at the line end is still there
        // and would count as one more cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Checked before the comment test: once the grid has begun, '#' is an ordinary cell
        // character and a row may start with it. Blank lines are still dropped.
        if (inMap) {
            if (!line.empty()) {
                grid.rows.push_back(line);
                grid.rowLines.push_back(n);
            }
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line == "map") {
            inMap = true;
            continue;
        }
        // legend C = TERRAIN [+ OVERLAY] [+ ROAD] [+ LANDMARK n]
        if (line.rfind("legend ", 0) != 0 || line.size() < 11 || line.substr(8, 3) != " = ") {
            reportSourceError(shown, n,
                              "expected 'legend C = TERRAIN [+ OVERLAY] [+ ROAD] [+ LANDMARK n]' or 'map'");
            ok = false;
            continue;
        }
        LegendEntry e;
        e.nTerrain = -1;
        std::string parts = line.substr(11);
        size_t start = 0;
        // Cuts the text at each '+'. "A + ROAD" gives "A " for k = 0 and " ROAD" for k = 1. After
        // the last part, start is set one past the size to end the loop; a trailing '+' leaves
        // start equal to the size, so an empty part is still read and reported.
        for (int k = 0; start <= parts.size(); ++k) {
            const size_t plus = parts.find('+', start);
            std::vector<std::string> w =
                splitWords(parts.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
            start = plus == std::string::npos ? parts.size() + 1 : plus + 1;
            // Gives the slot of the part's single word, in exact case, or -1 if the part has no
            // word or more than one.
            auto indexIn = [&](const char(*names)[9], int count) {
                for (int i = 0; i < count; ++i)
                    if (w.size() == 1 && fieldText(names[i]) == w[0]) return i;
                return -1;
            };
            if (k == 0)
                e.nTerrain = indexIn(set.szTerrain, set.nTerrain);
            else if (w.size() == 1 && w[0] == "ROAD")
                e.bRoad = true;
            else if (w.size() == 2 && w[0] == "LANDMARK" && std::atoi(w[1].c_str()) >= 0 &&
                     std::atoi(w[1].c_str()) < 32)
                e.nLandmark = std::atoi(w[1].c_str());
            else if (indexIn(set.szOverlay, set.nOverlay) >= 0)
                e.nOverlay = indexIn(set.szOverlay, set.nOverlay);
            else {
                reportSourceError(shown, n,
                                  "'" + (w.empty() ? std::string() : w[0]) +
                                      "' is no overlay of the terrain set, ROAD or LANDMARK n");
                ok = false;
            }
        }
        if (e.nTerrain < 0) {
            reportSourceError(shown, n, "a legend entry starts with a terrain kind of the terrain set");
            ok = false;
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated
        // character is noticed.
        if (!grid.legend.emplace(line[7], e).second) {
            reportSourceError(shown, n, std::string("'") + line[7] + "' is in the legend twice");
            ok = false;
        }
    }
    // Legend errors are gathered over the whole file and reported together before the grid is
    // judged.
    if (!ok) return false;
    // Only the first row's width is checked here; buildScenarioMap holds the other rows to that
    // width. For too many rows the error points at the first surplus one, and a file without a
    // "map" line ends here with no rows.
    if (grid.rows.empty() || grid.rows.size() > kMapMaxHeight || grid.rows[0].size() > kMapMaxWidth) {
        const int at = grid.rows.empty()                  ? 0
                       : grid.rows.size() > kMapMaxHeight ? grid.rowLines[kMapMaxHeight]
                                                          : grid.rowLines[0];
        reportSourceError(shown, at, "the map has 1-160 rows of 1-128 cells");
        return false;
    }
    return true;
}

} // namespace

// Needs b.terrain from the header part. It leaves b.header and b.cells filled for the parts that
// place cities, ruins and sites on the map.
bool buildScenarioMap(ScenarioBuild& b) {
    const std::string shown = sourceName(b.source / "map.txt");
    MapGrid grid;
    if (!readGrid(b, shown, grid)) return false;
    const int w = static_cast<int>(grid.rows[0].size()), h = static_cast<int>(grid.rows.size());
    // Finds the smallest power of two that holds a row: a width of 100 gives shift 7 and a stride
    // of 128 cells. The cell index can then be formed with a shift.
    int shift = 0;
    while ((1 << shift) < w) ++shift;
    b.header = MapHeaderRec{static_cast<int16_t>(w),
                            static_cast<int16_t>(h),
                            static_cast<int16_t>(1 << shift),
                            static_cast<int16_t>(shift),
                            static_cast<int16_t>((1 << shift) * h),
                            100,
                            125,
                            {0, 0}};
    if ((1 << shift) * h > kMapMaxCells) {
        reportSourceError(
            shown, 0, "the map has more than 20,480 cells once its rows are rounded up to a power of two");
        return false;
    }
    // Sized by the stride and not by w, so rows carry padding cells on the right: 28 each for a
    // width of 100.
    b.cells.assign(static_cast<size_t>(b.header.nCells), MapCell{});
    bool ok = true;
    // Unlike b.cells this table is packed, with w entries per row. It points into grid.legend,
    // which is not changed any more, so the pointers hold.
    std::vector<const LegendEntry*> at(static_cast<size_t>(w) * h);
    std::vector<bool> used(kMaxTerrains, false);
    for (int y = 0; y < h; ++y) {
        if (static_cast<int>(grid.rows[y].size()) != w) {
            reportSourceError(shown, grid.rowLines[y],
                              "map row " + std::to_string(y) + " has " + std::to_string(grid.rows[y].size()) +
                                  " cells, not " + std::to_string(w));
            return false;
        }
        for (int x = 0; x < w; ++x) {
            auto it = grid.legend.find(grid.rows[y][x]);
            if (it == grid.legend.end()) {
                reportSourceError(shown, grid.rowLines[y],
                                  std::string("'") + grid.rows[y][x] + "' at " + std::to_string(x) + ", " +
                                      std::to_string(y) + " is not in the legend");
                return false;
            }
            at[static_cast<size_t>(y) * w + x] = &it->second;
            // nTerrain is a valid index here, because readGrid fails when an entry has no terrain
            // kind.
            used[it->second.nTerrain] = true;
        }
    }
    for (int t = 0; t < b.terrain->rec.nTerrain; ++t)
        if (!used[t]) {
            reportSourceError(shown, 0,
                              "terrain " + fieldText(b.terrain->rec.szTerrain[t]) + " is nowhere on the map");
            ok = false;
        }
    auto entry = [&](int x, int y) { return at[static_cast<size_t>(y) * w + x]; };
    static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    // Neighbours outside the map count as alike, so the map's edge never shows a border.
    auto mask = [&](int x, int y, auto alike) {
        uint8_t m = 0;
        for (int d = 0; d < 8; ++d) {
            const int nx = x + kDx[d], ny = y + kDy[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || alike(*entry(nx, ny))) m |= uint8_t(1u << d);
        }
        return m;
    };
    // This runs over the padding too. The loop below then gives cells of the real map area 0, so
    // the padding alone keeps kNoArea.
    for (auto& c : b.cells) cellOwner.set(c, kNoOwner), cellArea.set(c, kNoArea);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const LegendEntry& e = *entry(x, y);
            MapCell& c = *b.cell(x, y);
            cellTerrain.set(c, e.nTerrain);
            cellArea.set(c, 0);
            if (e.nOverlay >= 0) {
                cellHasOverlay.set(c, 1);
                cellOverlay.set(c, e.nOverlay);
            }
            // A cell has one feature, so a road takes precedence over a landmark in the same
            // legend entry.
            if (e.bRoad) {
                cellFeature.set(c, FEATURE_ROAD);
            } else if (e.nLandmark >= 0) {
                cellFeature.set(c, FEATURE_OTHER);
                // The landmark number is split: its low three bits go to bits 5-7 and the rest to
                // bits 8 and up. Landmark 13 is 5 and 1, giving 160 + 256 = 416.
                c.wCity = static_cast<uint16_t>(((e.nLandmark & 7) << 5) | ((e.nLandmark >> 3) << 8));
            }
        }
    const TileGrid tiles{b.cells.data(), w, h, shift};
    const TileRules rules = tileRulesOfBuild(b);
    // Runs once the terrain, overlay and feature of the whole map are set, as a tile depends on
    // the neighbouring cells. The checks in the next loop look at its result.
    tileCells(tiles, rules, 0, 0, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const LegendEntry& e = *entry(x, y);
            MapCell& c = *b.cell(x, y);
            const bool water = b.terrainClass(e.nTerrain) == TERRAIN_WATER;
            if (e.nTerrain < kTiledKinds && rules.nLook[e.nTerrain] == LOOK_RIVER) {
                const uint8_t family = terrainFamilyMask(tiles, rules, x, y, e.nTerrain);
                const uint8_t river =
                    mask(x, y, [&](const LegendEntry& n) { return n.nTerrain == e.nTerrain; });
                // Squeezes the eight-neighbour mask to its four edges by moving bits 0, 2, 4 and 6
                // to 0, 1, 2 and 3. River to the north and south is 1 + 16 = 17 and becomes 1 + 4
                // = 5.
                const uint8_t arms =
                    uint8_t((river & 1) | (river >> 1 & 2) | (river >> 2 & 4) | (river >> 3 & 8));
                const char* fault = riverTile(family, arms, x, y) < 0
                                        ? "is wider than one cell or meets the sea off its coast"
                                    : riverMouthsOnLand(family, arms) ? "meets the sea across land"
                                                                      : nullptr;
                if (fault) {
                    reportSourceError(shown, grid.rowLines[y],
                                      "the river at " + std::to_string(x) + ", " + std::to_string(y) + " " +
                                          fault + ": let its last cell lie in the coast's water");
                    ok = false;
                }
            }
            if (!e.bRoad) continue;
            // Whether a road cell is a bridge follows from the tile it was given, so it can be
            // told only after tiling.
            const unsigned tile = roadCellTile(c);
            const bool bridge = tile == kBridgeEastWest || tile == kBridgeNorthSouth;
            roadCellBridge.set(c, bridge);
            if (water && !bridge) {
                reportSourceError(shown, grid.rowLines[y],
                                  "a road on water at " + std::to_string(x) + ", " + std::to_string(y) +
                                      " is no straight bridge");
                ok = false;
            }
        }
    // Areas: rectangles named in areas.txt, later ones over earlier ones; the rest is area 0.
    SourceFile areas;
    if (!b.readFile("areas.txt", areas, true)) return false;
    // Starts with one record so that area 0 exists even when areas.txt does not give it; the name
    // check below then reports it.
    std::vector<AreaRec> records(1);
    for (const auto& r : areas.records) {
        FieldReader f(areas, r);
        const int id = r.kind == "area" ? std::atoi(r.id.c_str()) : -1;
        // Turning the number back into text rejects forms that atoi accepts, such as "07" or "3x",
        // and words, which it reads as 0.
        if (id < 0 || id >= kMaxAreaRecords || std::to_string(id) != r.id) {
            f.failRecord("expected [area N] with N 0-254");
            ok = false;
            continue;
        }
        // Records are stored by id, so a gap is filled with zeroed ones: areas 0 and 5 alone make
        // six records.
        if (records.size() <= static_cast<size_t>(id)) records.resize(static_cast<size_t>(id) + 1);
        f.text("name", records[id].szName);
        f.number("value", records[id].nValue, 0, 1000);
        if (id > 0) {
            // The numbers are left, top, right and bottom, with both ends included: 3, 2, 5, 4
            // covers 3 x 3 = 9 cells. Cells off the map are skipped, and a rectangle with swapped
            // corners covers nothing.
            const std::vector<long> rc = f.numbers("rect", 4, 0, kMapMaxHeight);
            if (rc.size() == 4)
                for (long y = rc[1]; y <= rc[3]; ++y)
                    for (long x = rc[0]; x <= rc[2]; ++x)
                        if (MapCell* c = b.cell(static_cast<int>(x), static_cast<int>(y)))
                            cellArea.set(*c, id);
        }
        ok = f.finish() && ok;
    }
    if (!records[0].szName[0]) {
        reportSourceError(areas.name, 0, "[area 0], the land outside every area, needs its name");
        ok = false;
    }
    if (!ok) return false;
    std::vector<uint8_t> map, area;
    appendRecord(map, b.header);
    // Cells go out in stride order with their padding, matching the cell count in the header.
    for (const auto& c : b.cells) appendRecord(map, c);
    for (const auto& r : records) appendRecord(area, r);
    return writeGameFile(b.out / "MAP.DAT", map) && writeGameFile(b.out / "AREA.DAT", area);
}

} // namespace dv3data
