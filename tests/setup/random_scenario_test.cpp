/*
 * Generates whole random scenarios in a temporary folder and checks both the files written and the
 * map left in the game state. A run starts from a parameter block and goes through
 * writeRandomScenario, which fills g and the map cells; the checks then read those beside the
 * files, so they must follow their own run before the next one replaces it. The first fixture
 * supplies small made-up name and side files, while the road and picture tests copy the built
 * template because they need its terrain set and pictures.
 */
#include "setup/random_scenario_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/dice.h"
#include "setup/strat_map_images.h"
#include "setup/strat_map_render.h"
#include "setup/terrain_work.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/scenario_file_records.h"
#include "world/terrain_tiler.h"

namespace {

constexpr const char* kNames =
    "[RULES]\r\n50 [A] [B]\r\n100 [A]\r\n[A]\r\nTor\r\nMar\r\nVel\r\nOst\r\n[B]\r\nheim\r\nford\r\n"
    "wick\r\n";

// Supplies the smallest template the writer accepts: names for cities and ruins, and side records
// whose army names tell where they came from.
struct RandomScenario : ::testing::Test {
    TempGameFolder folder;
    void SetUp() override {
        folder.write("Random/GRASS/CITYNAME.TXT", kNames);
        folder.write("Random/GRASS/RUINNAME.TXT", kNames);
        // Nine side records with their army lists named by side, list and entry.
        std::string sides(9 * 452, '\0');
        // A record is 452 bytes with three lists of 9-byte names: eight at 260, four at 332 and
        // three at 368. Side 2's fourth entry in the first list starts at 2 * 452 + 260 + 3 * 9 =
        // 1191 and reads S2a3. Each text replaces four bytes with four, so the offsets hold.
        for (int s = 0; s < 9; ++s) {
            for (int i = 0; i < 8; ++i)
                sides.replace(s * 452 + 260 + i * 9, 4, "S" + std::to_string(s) + "a" + std::to_string(i));
            for (int i = 0; i < 4; ++i)
                sides.replace(s * 452 + 332 + i * 9, 4, "S" + std::to_string(s) + "l" + std::to_string(i));
            for (int i = 0; i < 3; ++i)
                sides.replace(s * 452 + 368 + i * 9, 4, "S" + std::to_string(s) + "p" + std::to_string(i));
        }
        folder.write("Random/GRASS/SIDES.DAT", sides);
    }
    // Asks for the most cities, ruins and sites the size allows, which is the hardest case for the
    // spacing rules. The size indexes the range table directly, so it must be below
    // kRandomMapSizes.
    static RandomMapParams params(uint16_t size, uint16_t layout, uint16_t seed) {
        RandomMapParams p{};
        std::strcpy(p.szName, "Test");
        p.nSeed = seed;
        p.nSize = size;
        p.nCities = gRandomMapRanges[size].cities.nMax;
        p.nRuins = gRandomMapRanges[size].ruins.nMax;
        p.nSites = gRandomMapRanges[size].sites.nMax;
        p.nLandmasses = layout;
        return p;
    }
    std::string file(const char* name) const { return folder.read(std::string("RandScen/Test/") + name); }
    // An FNV-1a hash carried on through all six files, so their order counts as well as their
    // bytes. The characters are taken as unsigned, or bytes from 128 up would be sign-extended and
    // give another value.
    uint32_t hashFiles() const {
        uint32_t h = 2166136261u;
        for (const char* n : {"MAP.DAT", "CITY.DAT", "CITY.INI", "RUIN.DAT", "SITE.DAT", "AREA.DAT"}) {
            for (const unsigned char c : file(n)) h = (h ^ c) * 16777619u;
        }
        return h;
    }
};

// The larger of the two axis distances, so a diagonal step counts as one: from (0,0) to (3,4) it
// is 4.
int dist(int ax, int ay, int bx, int by) {
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Every city stands in one named area of its four cells; the areas are named after cities.
void expectCityAreas(const std::string& areas) {
    // An area record is 34 bytes. Entry 0 is not a named area, so a city's id must be at least 1
    // and below the number of records.
    ASSERT_EQ(areas.size() % 34, 0u);
    const std::size_t count = areas.size() / 34;
    for (int i = 0; i < g.nCity; ++i) {
        const CityRec& c = g.City[i];
        const unsigned id = cellArea(*mapCellAt(c.nX, c.nY));
        ASSERT_GE(id, 1u) << i;
        ASSERT_LT(id, count) << i;
        // A city covers two by two cells. The record holds its top left one, and these are the
        // other three.
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
            EXPECT_EQ(cellArea(*mapCellAt(c.nX + dx, c.nY + dy)), id) << i;
        }
    }
    for (std::size_t a = 1; a < count; ++a) {
        // The name ends at its first zero within the record, so the string is built from a pointer
        // without a length.
        const std::string name(areas.c_str() + a * 34);
        bool found = false;
        for (int i = 0; i < g.nCity; ++i) found = found || name == g.City[i].szName;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(RandomScenario, GoldenFilesPerSizeTheSameWithThePreview) {
    // One value per size, for layout 0 and seed 321. Any change to the order of dice rolls, the
    // placement rules or the file layouts alters them, so they should be replaced only when such a
    // change is meant.
    constexpr uint32_t kGolden[kRandomMapSizes] = {2107130885u, 4278193152u, 2405833091u,
                                                   1966404089u, 4044163611u, 1205598960u};
    for (uint16_t size = 0; size < kRandomMapSizes; ++size) {
        RandomMapParams p = params(size, 0, 321);
        ASSERT_TRUE(writeRandomScenario(p, 0, "GRASS"));
        const uint32_t first = hashFiles();
        // The same parameters with the preview on must give the same bytes; a preview that used up
        // dice or changed the map would show here.
        p.bPreview = 1;
        ASSERT_TRUE(writeRandomScenario(p, 0, "GRASS"));
        EXPECT_EQ(hashFiles(), first) << "size " << size;
        EXPECT_EQ(first, kGolden[size]) << "size " << size;
    }
}

TEST_F(RandomScenario, CountsAndSpacingsHoldForEverySizeAndLayout) {
    for (uint16_t size = 0; size < kRandomMapSizes; ++size) {
        for (uint16_t layout = 0; layout < kRandomMapLayouts; ++layout) {
            for (const uint16_t seed : {7, 4000}) {
                ASSERT_TRUE(writeRandomScenario(params(size, layout, seed), 0, "GRASS"));
                const auto& s = kRandomMapSizeTable[size];
                // The map file is an 18-byte header and 10 bytes for each cell. Rows are counted
                // by their stride, which need not equal the visible width.
                EXPECT_EQ(file("MAP.DAT").size(), 18u + 10u * s.nStride * s.nHeight);
                EXPECT_EQ(file("SCENARIO.DAT").size(), 376u);
                EXPECT_EQ(file("CITY.DAT").size(), 2u + 208u * g.nCity);
                EXPECT_EQ(file("CITY.INI").size(), 2u + 8u * 72u + 2u);
                EXPECT_EQ(file("RUIN.DAT").size(), 2u + 192u * g.nRuin);
                EXPECT_EQ(file("SITE.DAT").size(), 2u + 154u * g.nSite);
                EXPECT_GT(g.nCity, 0);
                for (int i = 0; i < g.nCity; ++i) {
                    const CityRec& c = g.City[i];
                    EXPECT_NE(c.szName[0], '\0');
                    // Comparing with the earlier cities covers each pair once. At distance 4 two
                    // cities of two cells each have at least two free cells between them: one on
                    // columns 0 and 1, the next from column 4.
                    for (int j = 0; j < i; ++j) EXPECT_GE(dist(c.nX, c.nY, g.City[j].nX, g.City[j].nY), 4);
                }
                for (int i = 0; i < g.nRuin; ++i) {
                    for (int j = 0; j < i; ++j) {
                        EXPECT_GE(dist(g.Ruin[i].nX, g.Ruin[i].nY, g.Ruin[j].nX, g.Ruin[j].nY), 3);
                    }
                }
                // An upper limit, not an exact number: sites that find no room may be left out.
                EXPECT_LE(g.nSite, gRandomMapRanges[size].sites.nMax);
                expectCityAreas(file("AREA.DAT"));
            }
        }
    }
}

// The capitals the city list names (CITY.INI), as indices into g.City.
std::vector<int> capitals(const std::string& ini) {
    // Finds each side's capital by reading the list the writer made, so the file is tested along
    // with the placement. Eight records of 72 bytes follow a two-byte start, and those without a
    // presence of 100 are passed over.
    std::vector<int> found;
    for (int s = 0; s < 8; ++s) {
        const char* rec = ini.data() + 2 + s * 72;
        int16_t presence = 0;
        // Copied out because the record lies at an arbitrary place in a string and may not be
        // aligned for a 16-bit read.
        std::memcpy(&presence, rec, sizeof presence);
        if (presence != 100) continue;
        std::vector<int> same;
        for (int i = 0; i < g.nCity; ++i) {
            const CityRec& c = g.City[i];
            // Both the name, 32 bytes at offset 4, and the four production names of 9 bytes from
            // offset 36 must agree, which fills the record exactly: 36 + 4 * 9 = 72. The name
            // alone might fit more than one city.
            bool match = std::strncmp(c.szName, rec + 4, 32) == 0;
            for (int k = 0; k < 4 && match; ++k) match = std::strncmp(c.szProd[k], rec + 36 + k * 9, 9) == 0;
            if (match) same.push_back(i);
        }
        // A capital must fit exactly one city. If several fit, the failure is reported and the
        // first is used so that the caller can go on.
        EXPECT_EQ(same.size(), 1u) << "side " << s;
        if (!same.empty()) found.push_back(same[0]);
    }
    return found;
}

// The land a cell belongs to: cells joined side by side or at a corner that are not water.
std::vector<int> landParts(int width, int height) {
    // Parts are numbered from 0. A cell keeps -1 if it is water, and until the fill has reached
    // it.
    std::vector<int> part(static_cast<size_t>(width) * height, -1);
    const auto land = [&](int x, int y) {
        const unsigned kind = cellTerrain(*mapCellAt(x, y));
        return kind != kClassWater;
    };
    int next = 0;
    for (int y0 = 0; y0 < height; ++y0)
        for (int x0 = 0; x0 < width; ++x0) {
            if (part[y0 * width + x0] >= 0 || !land(x0, y0)) continue;
            // The fill uses its own list and not recursion, so a continent covering a large map
            // cannot exhaust the stack.
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            // A cell is numbered when it is put on the list, not when it is taken off, so none can
            // be listed twice.
            part[y0 * width + x0] = next;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        // The bounds have to be tested before the next line uses the position as
                        // an index: x = -1 would otherwise read the end of the row above.
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        if (part[ny * width + nx] >= 0 || !land(nx, ny)) continue;
                        part[ny * width + nx] = next;
                        todo.emplace_back(nx, ny);
                    }
            }
            ++next;
        }
    return part;
}

// On one continent (layout 0) every capital reaches every other: by land (peaks are slow, not
// closed), or, across the rivers and lakes that part it, from a port on its land to a port on the
// other's. With several landmasses a capital chosen farthest from the others may stand on an
// island without a port, so the promise is made for one continent only.
TEST_F(RandomScenario, OnOneContinentEveryCapitalReachesEveryOtherByLandOrThroughPorts) {
    for (uint16_t size = 0; size < kRandomMapSizes; ++size) {
        for (const uint16_t seed : {7, 4000, 12345}) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " seed " << seed);
            ASSERT_TRUE(writeRandomScenario(params(size, 0, seed), 0, "GRASS"));
            const auto& dims = kRandomMapSizeTable[size];
            const std::vector<int> part = landParts(dims.nWidth, dims.nHeight);
            // Gives the land's number for a cell, or -1 on water. The rows of part are as long as
            // the visible width, not the stride of the map file.
            const auto partOf = [&](int x, int y) { return part[y * dims.nWidth + x]; };
            // The lands with a port on their coast (the port's cell or one beside it).
            std::vector<bool> port(part.size(), false);
            for (int i = 0; i < g.nSite; ++i) {
                if (g.Site[i].nType != 0) continue;
                // A port's own cell may be water and then belongs to no land, so the eight cells
                // around it are looked at too. One port can serve several lands.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = g.Site[i].nX + dx, y = g.Site[i].nY + dy;
                        if (x >= 0 && y >= 0 && x < dims.nWidth && y < dims.nHeight && partOf(x, y) >= 0)
                            port[static_cast<size_t>(partOf(x, y))] = true;
                    }
            }
            const std::vector<int> caps = capitals(file("CITY.INI"));
            ASSERT_GE(caps.size(), 2u);
            for (const int a : caps) {
                const int pa = partOf(g.City[a].nX, g.City[a].nY);
                // The number is used as an index below, so a capital on water must stop the test
                // here.
                ASSERT_GE(pa, 0) << "capital " << a << " stands on land";
                for (const int b : caps) {
                    const int pb = partOf(g.City[b].nX, g.City[b].nY);
                    // Capitals on the same land need no port. On different lands both sides need
                    // one, since a port at one end alone gives no landing at the other.
                    EXPECT_TRUE(pa == pb || (port[static_cast<size_t>(pa)] && port[static_cast<size_t>(pb)]))
                        << "capitals " << a << " and " << b;
                }
            }
        }
    }
}

TEST_F(RandomScenario, FiftySitesAreMostlyPortsAndSlotsFollowTheLevel) {
    RandomMapParams p = params(5, 0, 99);
    ASSERT_TRUE(writeRandomScenario(p, 0, "GRASS"));
    int ports = 0;
    // A site counts as a port when its type and its name agree, so a port with a wrong name lowers
    // the number. Of the 50 sites, 25 to 40 must be ports.
    for (int i = 0; i < g.nSite; ++i)
        ports += g.Site[i].nType == 0 && std::strncmp(g.Site[i].szName, "Port ", 5) == 0;
    EXPECT_GE(ports, 25);
    EXPECT_LE(ports, 40);
    EXPECT_EQ(g.nSite, 50);
    const std::string ini = file("CITY.INI");
    for (int i = 0; i < g.nCity; ++i) {
        const CityRec& c = g.City[i];
        if (std::strncmp(c.szProd[0], "S8", 2) != 0 && c.nLevel == 3)
            continue; // capitals take their side's list
        // Production fills the slots from the back as cities get better. A level 1 city has its
        // first slot filled; at level 2 that one is empty and the third is filled; the last slot
        // is filled in all of them.
        EXPECT_EQ(c.szProd[0][0] != '\0', c.nLevel == 1) << i;
        EXPECT_EQ(c.szProd[2][0] != '\0', c.nLevel <= 2) << i;
        EXPECT_NE(c.szProd[3][0], '\0') << i;
    }
    // Side 0's capital is the first city placed, with side 0's standard types.
    CityIniRec first{};
    std::memcpy(&first, ini.data() + 2, sizeof first);
    EXPECT_EQ(first.nPresence, 100);
    EXPECT_STREQ(first.szName, g.City[0].szName);
    // The first three characters name side 0 and its list a; which of the eight entries was drawn
    // does not matter.
    EXPECT_EQ(std::string(first.szProd[0]).substr(0, 3), "S0a");
}

TEST_F(RandomScenario, ValuesBeyondTheTablesAreCutAndBadNamesRefused) {
    RandomMapParams p = params(5, 4, 5);
    // All three are far above what size 5 allows, so they have to be cut to 80, 50 and 50 before
    // any table is filled.
    p.nCities = 500;
    p.nRuins = 500;
    p.nSites = 500;
    ASSERT_TRUE(writeRandomScenario(p, 0, "GRASS"));
    EXPECT_LE(g.nCity, 80);
    EXPECT_LE(g.nRuin, 50);
    EXPECT_LE(g.nSite, 50);
    // The small end: with no site or a single one asked for, no minimum share of ports may push
    // the number up.
    for (const uint16_t sites : {0, 1}) {
        RandomMapParams q = params(0, 0, 5);
        q.nSites = sites;
        ASSERT_TRUE(writeRandomScenario(q, 0, "GRASS"));
        EXPECT_LE(g.nSite, sites);
    }
    for (const char* bad : {"", "..\\x", "a/b", "a.b", "nine_char"}) {
        RandomMapParams q = params(0, 0, 5);
        // The field is zeroed and at most its own size is copied, so a nine-letter name can fill
        // it without a terminator being written past its end.
        std::memset(q.szName, 0, sizeof q.szName);
        std::memcpy(q.szName, bad, std::min<std::size_t>(std::strlen(bad), sizeof q.szName));
        EXPECT_FALSE(writeRandomScenario(q, 0, "GRASS")) << bad;
    }
    // The parameters are good ones, so the second argument is what has this refused.
    EXPECT_FALSE(writeRandomScenario(params(0, 0, 5), 1, "GRASS"));
}

} // namespace

namespace {

// A cell off the map counts as no road, so callers may ask for neighbours beyond the edge.
bool roadAt(int x, int y) {
    const MapCell* c = mapCellAt(x, y);
    return c != nullptr && cellFeature(*c) == 1;
}

// With the built template the terrain set loads, so bridges and roads are laid.
TEST(RandomRoads, RoadsJoinTheMapWithoutSquaresOrLoneCells) {
    TempGameFolder folder;
    ASSERT_TRUE(copyBuiltGameFolder(folder));
    // Must come before the writer runs: without these folders the terrain records are not found,
    // and no roads or bridges would be laid.
    installFileFolders(); // the terrain records are found in their folders
    RandomMapParams p{};
    std::strcpy(p.szName, "Roads");
    p.nSize = 3;
    p.nSeed = 77;
    p.nCities = 40;
    ASSERT_TRUE(writeRandomScenario(p, 0, "GRASS"));
    int roads = 0;
    int bridges = 0;
    for (int y = 0; y < gMapHeader.nHeight; ++y) {
        for (int x = 0; x < gMapHeader.nWidth; ++x) {
            if (!roadAt(x, y)) continue;
            ++roads;
            const MapCell& c = *mapCellAt(x, y);
            // Bridges are checked for their two tiles and then left out of the rest, because they
            // stand on water and the rules for squares and lone cells are meant for plain road.
            if (roadCellBridge(c) != 0) {
                ++bridges;
                EXPECT_TRUE(roadCellTile(c) == 28 || roadCellTile(c) == 29) << x << "," << y;
                continue;
            }
            EXPECT_NE(cellTerrain(c), 1u) << "a road on water at " << x << "," << y;
            // Looks at the two by two block with this cell at its top left, so each block is
            // tested once. The roadAt calls come first and end the expression at the map's edge,
            // where mapCellAt would give no cell to read.
            const bool square = roadAt(x + 1, y) && roadAt(x, y + 1) && roadAt(x + 1, y + 1) &&
                                roadCellBridge(*mapCellAt(x + 1, y)) == 0 &&
                                roadCellBridge(*mapCellAt(x, y + 1)) == 0 &&
                                roadCellBridge(*mapCellAt(x + 1, y + 1)) == 0;
            EXPECT_FALSE(square) << x << "," << y;
            // A road cell on the border is excused from having a neighbour; within the map one of
            // its four sides must carry on.
            const bool inner = x > 0 && y > 0 && x < gMapHeader.nWidth - 1 && y < gMapHeader.nHeight - 1;
            if (inner) {
                EXPECT_TRUE(roadAt(x - 1, y) || roadAt(x + 1, y) || roadAt(x, y - 1) || roadAt(x, y + 1))
                    << "a lone road cell at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(roads, 0);
    // Bridges are laid as pairs of cells, so an odd number means that half of one is missing.
    EXPECT_EQ(bridges % 2, 0);
    // The writer tiled the map: open water takes the whole tiles of both tables, and tiling it
    // again changes nothing.
    int wholeB = 0;
    for (int i = 0; i < gMapHeader.nCells; ++i)
        wholeB += cellTerrain(gMapCell[i]) == 1 && cellVariant(gMapCell[i]) == 12;
    EXPECT_GT(wholeB, 0);
    // False means that no cell was altered. A second pass that changed something would show that
    // the written map was not tiled to the end.
    EXPECT_FALSE(autoTileTerrain(0, 0, gMapHeader.nWidth, gMapHeader.nHeight));
    EXPECT_TRUE(folder.exists("RandScen/Roads/TERRAIN.DAT"));
    EXPECT_TRUE(folder.exists("AREA.DAT")) << "the working copy of the areas";
}

} // namespace

// The built template's colours and base pictures give the new map its own strategic pictures, in
// its folder and in the working folder, whatever the game's dice.
TEST(RandomStratPictures, TheWriterRendersThemOverTheTemplatesBase) {
    TempGameFolder folder;
    ASSERT_TRUE(copyBuiltGameFolder(folder));
    installFileFolders();
    TerrainColours colours;
    const std::string terrcol = folder.read("RANDOM/GRASS/TERRCOL.DAT");
    // The text is copied into bytes because the parser takes a byte vector.
    ASSERT_TRUE(parseTerrainColours(std::vector<uint8_t>(terrcol.begin(), terrcol.end()), colours));
    EXPECT_EQ(colours.kind[3].nMode, 2) << "the hills are shaded";
    RandomMapParams p{};
    std::strcpy(p.szName, "Pics");
    p.nSize = 1;
    p.nSeed = 5;
    ASSERT_TRUE(writeRandomScenario(p, 0, "GRASS"));
    // The seed is noted after the scenario is written and compared after the rendering below, so
    // any roll of the game's dice by the renderer would show.
    const uint32_t dice = xGetRandomSeed();
    for (const char* name : {"STRAT_S.BMP", "STRAT_L.BMP"}) {
        const std::string own = folder.read(std::string("RandScen/Pics/") + name);
        // The same size as the template's picture with different contents: the map is drawn over
        // the base without changing its dimensions or format.
        EXPECT_EQ(own.size(), folder.read(std::string("RANDOM/GRASS/") + name).size()) << name;
        EXPECT_NE(own, folder.read(std::string("RANDOM/GRASS/") + name)) << name;
        // The picture in the working folder must be the new map's own, byte for byte.
        EXPECT_EQ(folder.read(name), own) << name;
    }
    renderRandomStratImages("Pics", true);
    EXPECT_EQ(xGetRandomSeed(), dice);
}
