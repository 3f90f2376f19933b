/*
 * Checks which MAP.DAT files loadMapFile accepts and which it refuses. Each test builds a header
 * and a run of cells, writes them as one file and loads it. The header must agree with itself and
 * stay within the size limits, the file must hold all its cells, and cells inside the width must
 * name existing terrain, overlays, features and sides. SetUp loads the terrain set first because
 * cells are checked against it.
 */
#include "world/map_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/scenario_test.h"
#include "world/file_folders.h"
#include "world/scenario_writer.h"
#include "world/terrain_files.h"

namespace {

// A MAP.DAT of the header and the cells.
void writeMap(const MapHeaderRec& h, const std::vector<MapCell>& cells) {
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&h),
                               reinterpret_cast<const uint8_t*>(&h) + sizeof h);
    // An empty vector adds nothing, which leaves a file of just the header.
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(cells.data()),
                 reinterpret_cast<const uint8_t*>(cells.data()) + cells.size() * sizeof(MapCell));
    writeGameFile("MAP.DAT", FILE_KIND_SCENARIO, bytes.data(), bytes.size());
}

// `count` cells all alike.
void writeMap(const MapHeaderRec& h, int count, MapCell cell = {}) {
    // The count must not be negative, since the cast to size_t would turn it into a huge size.
    writeMap(h, std::vector<MapCell>(static_cast<std::size_t>(count), cell));
}

class MapFile : public ScenarioFileTest {
protected:
    void SetUp() override {
        ScenarioFileTest::SetUp();
        ASSERT_EQ(loadTerrainSet(false), 1);
    }
};

// Narrows plain ints to the 16-bit header fields, so callers must pass values that fit. The
// largest used, 20481, does.
MapHeaderRec header(int w, int h, int stride, int shift, int cells) {
    return MapHeaderRec{static_cast<int16_t>(w),
                        static_cast<int16_t>(h),
                        static_cast<int16_t>(stride),
                        static_cast<int16_t>(shift),
                        static_cast<int16_t>(cells),
                        100,
                        125,
                        {0, 0}};
}

} // namespace

TEST_F(MapFile, HeadersAtAndPastTheLimits) {
    struct Case {
        const char* what;
        MapHeaderRec h;
        bool loads;
    };
    // The limits are 128 columns, 160 rows and 128 x 160 = 20480 cells. Refused rows past a limit
    // otherwise agree with themselves where they can: 129 columns uses stride 256 = 1 << 8 and 256
    // x 80 = 20480 cells, so the width alone is at fault. A shift of 5 means a stride of 32, which
    // is why it fails with 16.
    const Case cases[] = {
        {"128 columns", header(128, 160, 128, 7, 20480), true},
        {"160 rows, stride above width", header(100, 160, 128, 7, 20480), true},
        {"small", header(3, 5, 4, 2, 20), true},
        {"129 columns", header(129, 80, 256, 8, 20480), false},
        {"161 rows", header(64, 161, 64, 6, 10304), false},
        {"20,481 cells", header(128, 160, 128, 7, 20481), false},
        {"zero width", header(0, 10, 16, 4, 160), false},
        {"negative height", header(16, -1, 16, 4, 16), false},
        {"negative cells", header(16, 16, 16, 4, -256), false},
        {"stride not 1 << shift", header(16, 16, 16, 5, 256), false},
        {"stride not a power of two", header(12, 16, 12, 3, 192), false},
        {"stride below width", header(20, 16, 16, 4, 256), false},
        {"cells not stride x height", header(16, 16, 16, 4, 240), false},
        {"shift past 14", header(16, 16, 16, 15, 256), false},
    };
    for (const Case& c : cases) {
        // Counts outside 1 to 20480 are written with no cells, which also keeps a negative count
        // away from the vector size.
        writeMap(c.h, c.h.nCells > 0 && c.h.nCells <= 20480 ? c.h.nCells : 0);
        EXPECT_EQ(loadMapFile(), c.loads ? 1 : 0) << c.what;
        // The header check used alone has to give the same answer as the whole load.
        EXPECT_EQ(mapHeaderValid(c.h), c.loads) << c.what;
    }
}

TEST_F(MapFile, ShortOrMissingFilesFail) {
    // One cell fewer than the 256 the header promises.
    writeMap(header(16, 16, 16, 4, 256), 255);
    EXPECT_EQ(loadMapFile(), 0);
    // Two bytes do not even fill the header.
    writeGameFile("MAP.DAT", FILE_KIND_SCENARIO, "\x10\x00", 2);
    EXPECT_EQ(loadMapFile(), 0);
}

TEST_F(MapFile, CellsPastTheTerrainSetFeaturesOrSidesAreRefused) {
    // The fixture's terrain set holds four terrain types and one overlay record.
    auto cell = [](unsigned terrain, unsigned overlayFlag, unsigned overlay, unsigned feature = 0,
                   unsigned owner = kNoOwner, unsigned cityOwner = 0) {
        MapCell c{};
        cellTerrain.set(c, terrain);
        cellHasOverlay.set(c, overlayFlag);
        cellOverlay.set(c, overlay);
        cellFeature.set(c, feature);
        cellOwner.set(c, owner);
        // Set last, and for every cell, so that the same bits can be tried under different
        // features. Owner 12 is refused in a city cell but accepted in a site cell, where those
        // bits mean something else.
        cityCellOwner.set(c, cityOwner);
        return c;
    };
    const struct {
        const char* what;
        MapCell cell;
        int loads;
    } cases[] = {
        {"last terrain type", cell(3, 0, 0), 1},
        {"terrain past the set", cell(4, 0, 0), 0},
        {"terrain past the table", cell(31, 0, 0), 0},
        {"the one overlay", cell(0, 1, 0), 1},
        {"overlay past the set", cell(0, 1, 1), 0},
        {"overlay index without the overlay flag", cell(0, 0, 7), 1},
        {"feature 5", cell(0, 0, 0, FEATURE_OTHER), 1},
        {"feature 6", cell(0, 0, 0, 6), 0},
        {"owner 7", cell(0, 0, 0, 0, 7), 1},
        {"owner 9", cell(0, 0, 0, 0, 9), 0},
        {"city cell of the neutral side", cell(0, 0, 0, FEATURE_CITY, 8, 8), 1},
        {"city cell owned past the sides", cell(0, 0, 0, FEATURE_CITY, 8, 12), 0},
        {"site data that reads as an owner", cell(0, 0, 0, FEATURE_SITE, 8, 12), 1},
    };
    for (const auto& c : cases) {
        writeMap(header(4, 4, 4, 2, 16), 16, c.cell);
        EXPECT_EQ(loadMapFile(), c.loads) << c.what;
    }
}

// Cells past the width in each stored row are not part of the map and are not checked.
TEST_F(MapFile, StrideLeavesUnusedCellsAlone) {
    // Two stored rows of 8 cells with a width of 5: indexes 5 to 7 and 13 to 15 lie past the
    // width. The bad terrain, feature and owner values all go there. Index 9 is 1 * 8 + 1, the
    // cell at column 1, row 1, and it must keep its terrain 2.
    std::vector<MapCell> cells(8 * 2);
    cellTerrain.set(cells[5], 30);
    cellTerrain.set(cells[13], 30);
    cellFeature.set(cells[6], 7);
    cellOwner.set(cells[14], 15);
    cellTerrain.set(cells[9], 2);
    writeMap(header(5, 2, 8, 3, 16), cells);
    ASSERT_EQ(loadMapFile(), 1);
    EXPECT_EQ(cellTerrain(*mapCellAt(1, 1)), 2u);
}
