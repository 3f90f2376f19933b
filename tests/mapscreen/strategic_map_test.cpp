/*
 * Tests the mini-map: conversion between pixels and cells, its modes, and the pictures it builds
 * and draws. A map is placed with init, a mode then builds the work picture, and draw() copies
 * that to the screen with the view's outline on top. Placing must therefore come after buildMap
 * and before the mode. Several tests paint a marker colour, 77 or 99, into a picture and look
 * whether it survives, which tells a kept picture from a rebuilt one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/file.h"
#include "mapscreen/map_clicks.h"
#include "mapscreen/map_view.h"
#include "mapscreen/strat_map_fallback.h"
#include "minimap_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/options_records.h"

namespace {

using namespace mapfix;

class StrategicMapTest : public MiniMapTest {
protected:
    StrategicMap m;
    void SetUp() override {
        MiniMapTest::SetUp();
        buildMap(60, 50);
    }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test records the failure and
    // runs on.
    void place(int16_t w = 100, int16_t h = 125) { ASSERT_TRUE(m.init(534, 4, w, h, &view(), nullptr)); }
};

TEST_F(StrategicMapTest, ConversionsReachTheLastCellAndNeverBeyond) {
    struct Case {
        int mapW, mapH;
        int16_t w, h;
    };
    // One map has fewer cells than pixels, one is large on a larger picture, and one gives each
    // cell several pixels.
    for (const Case c : {Case{60, 50, 100, 125}, Case{128, 160, 200, 250}, Case{20, 20, 100, 125}}) {
        buildMap(c.mapW, c.mapH);
        place(c.w, c.h);
        int16_t tx = 0, ty = 0, px = 0, py = 0;
        // The last pixel still inside. For 60 cells over 100 pixels, 99 * 60 / 100 = 59.4, which
        // is cell 59, the last one.
        ASSERT_TRUE(m.screenToMap(534 + c.w - 1, 4 + c.h - 1, &tx, &ty, &px, &py));
        EXPECT_EQ(tx, c.mapW - 1);
        EXPECT_EQ(ty, c.mapH - 1);
        // The rest within a cell is counted in map pixels, and a cell is 48 of them wide.
        EXPECT_LT(px, 48);
        EXPECT_LT(py, 48);
        ASSERT_TRUE(m.screenToMap(534, 4, &tx, &ty, &px, &py));
        EXPECT_EQ(tx + ty + px + py, 0);
        // The right edge is exclusive: x = 534 + w already lies outside.
        EXPECT_FALSE(m.screenToMap(534 + c.w, 4, &tx, &ty, &px, &py));
        EXPECT_FALSE(m.screenToMap(533, 4, &tx, &ty, &px, &py));
        int16_t lx = 0, ly = 0;
        // The way back must stay inside as well: cell 59 of 60 starts at 59 * 100 / 60 = 98, below
        // 100.
        m.mapToLocal(static_cast<int16_t>(c.mapW - 1), static_cast<int16_t>(c.mapH - 1), &lx, &ly);
        EXPECT_LT(lx, c.w);
        EXPECT_LT(ly, c.h);
    }
    // 60 cells over 100 pixels: pixel 50 is cell 30 exactly; pixel 51 is 0.6 of cell 30 in.
    buildMap(60, 50);
    place();
    int16_t tx = 0, ty = 0, px = 0, py = 0;
    m.localToMap(51, 0, &tx, &ty, &px, &py);
    EXPECT_EQ(tx, 30);
    // 51 * 60 / 100 = 30.6, and 0.6 of 48 is 28.8, cut to 28.
    EXPECT_EQ(px, 28);
}

TEST_F(StrategicMapTest, AccumulatorSpreadsThePixelsOverTheCells) {
    struct Case {
        int16_t pixels, cells;
    };
    for (const Case c : {Case{125, 50}, Case{100, 60}, Case{100, 128}, Case{250, 160}, Case{200, 25}}) {
        int16_t next = 0, empty = 0;
        for (int16_t i = 0; i < c.cells; ++i) {
            int16_t start = 0;
            const int16_t n = stratCellSpan(c.pixels, c.cells, i, &start);
            // Each span must start where the one before ended, which rules out gaps and overlaps.
            EXPECT_EQ(start, next) << c.pixels << "/" << c.cells << " cell " << i;
            EXPECT_TRUE(n == c.pixels / c.cells || n == c.pixels / c.cells + 1);
            empty += n == 0;
            next = static_cast<int16_t>(start + n);
        }
        EXPECT_EQ(next, c.pixels);
        // With fewer pixels than cells some cells get none: 100 pixels over 128 cells leave 28
        // empty spans. In the other cases each cell has at least one pixel.
        EXPECT_EQ(empty, c.pixels < c.cells ? c.cells - c.pixels : 0);
    }
    // 125 over 50: 2 each, one more for every second cell, starting with the second.
    int16_t start = 0;
    EXPECT_EQ(stratCellSpan(125, 50, 0, &start), 2);
    EXPECT_EQ(stratCellSpan(125, 50, 1, &start), 3);
    EXPECT_EQ(start, 2);
}

TEST_F(StrategicMapTest, MarkerOffsetsByMapWidth) {
    struct Case {
        int16_t width, main, dialog;
    };
    // 24 and 25, like 49 and 50, are neighbours on the two sides of a step: at 49 both offsets are
    // 0, at 50 both are -1.
    for (const Case c : {Case{24, 2, 4}, Case{25, 1, 3}, Case{37, 1, 2}, Case{43, 0, 1}, Case{49, 0, 0},
                         Case{50, -1, -1}, Case{128, -1, -2}, Case{160, -2, -3}}) {
        EXPECT_EQ(stratMarkerOffset(c.width, false), c.main) << c.width;
        EXPECT_EQ(stratMarkerOffset(c.width, true), c.dialog) << c.width;
    }
}

TEST_F(StrategicMapTest, ModeStackHoldsEightLevels) {
    place();
    for (int16_t i = 1; i <= 9; ++i) {
        // The item is ten times the mode, so a pop that restored the two from different levels
        // would show.
        m.setMode(i, static_cast<int16_t>(i * 10));
        m.pushMode();
    }
    // nStackTop is the index of the top level, so 7 means eight levels and -1 an empty stack.
    EXPECT_EQ(m.nStackTop, 7);
    // A mode that was never pushed, so the 8 read after the pop must come from the stack.
    m.setMode(22, -1);
    m.popMode();
    EXPECT_EQ(m.getMode(), 8); // the ninth push changed nothing
    EXPECT_EQ(m.getModeItem(), 80);
    for (int i = 0; i < 7; ++i) m.popMode();
    EXPECT_EQ(m.getMode(), 1);
    EXPECT_EQ(m.nStackTop, -1);
    // A pop from the empty stack must leave mode and item alone.
    m.popMode();
    EXPECT_EQ(m.getMode(), 1);
}

TEST_F(StrategicMapTest, SetModeIfChangedRebuildsAStaleMainMapOnly) {
    place();
    m.setMode(22, -1);
    // Marks the picture as current; setMode left it due for drawing, which would force the rebuild
    // below.
    m.bRedraw = 0;
    xFillOn(kStratWorkBitmap, 0, 0, 4, 4, 77);
    m.setModeIfChanged(22, -1);
    EXPECT_EQ(pixel(kStratWorkBitmap, 0, 0), 77);
    m.bRedraw = 1;
    m.setModeIfChanged(22, -1);
    EXPECT_NE(pixel(kStratWorkBitmap, 0, 0), 77);

    // The dialog map draws into its own bitmap and leaves the main map's picture alone.
    DialogStrategicMap d;
    ASSERT_TRUE(d.initInDialog(0, 0, 200, 250, nullptr, 0));
    d.setMode(2, -1);
    xFillOn(kStratDialogBitmap, 0, 0, 4, 4, 77);
    d.setModeIfChanged(2, -1); // still marked for drawing, but a dialog map rebuilds only on a change
    EXPECT_EQ(pixel(kStratDialogBitmap, 0, 0), 77);
    // The mode stays 2 and only the item goes from -1 to 0, which is enough to count as a change.
    d.setModeIfChanged(2, 0);
    EXPECT_NE(pixel(kStratDialogBitmap, 0, 0), 77);
}

// Placing the map again for the same game keeps its pictures; another map or size draws them anew.
TEST_F(StrategicMapTest, PlacingAgainKeepsThePictureOfTheSameMap) {
    place();
    xFillOn(kStratBaseBitmap, 0, 0, 4, 4, 77);
    place();
    EXPECT_EQ(pixel(kStratBaseBitmap, 0, 0), 77);
    place(120, 150);
    EXPECT_NE(pixel(kStratBaseBitmap, 0, 0), 77) << "another size";
    xFillOn(kStratBaseBitmap, 0, 0, 4, 4, 77);
    // Flips one bit in one cell while the size stays the same, so only a comparison of the cells'
    // content can notice it.
    gMapCell[0].reserved ^= 1;
    place(120, 150);
    EXPECT_NE(pixel(kStratBaseBitmap, 0, 0), 77) << "a changed map";
}

class StrategicMapDrawTest : public StrategicMapTest {
protected:
    void SetUp() override {
        StrategicMapTest::SetUp();
        // The screen has to exist before a draw, and it is deleted in TearDown before the base
        // fixture goes.
        gScreen = new xcScreen(1024, 768);
        place();
        m.setMode(22, -1);
    }
    void TearDown() override {
        delete gScreen;
        gScreen = nullptr;
        StrategicMapTest::TearDown();
    }
    static uint8_t screen(int x, int y) {
        xcScreenAccess s(x, y, 1, 1);
        // An access that fails reads as 0.
        return s ? s.xRow(0)[0] : 0;
    }
    static void poke(int x, int y, uint8_t v) {
        xcScreenAccess s(x, y, 1, 1);
        if (s) s.xRow(0)[0] = v;
    }
};

TEST_F(StrategicMapDrawTest, BlitsOnlyWhenTheViewMovedOrThePictureChanged) {
    m.draw(1, -1, -1);
    EXPECT_EQ(screen(534 + 50, 4 + 100), pixel(kStratWorkBitmap, 50, 100));
    EXPECT_EQ(screen(534 + m.nRectX, 4 + m.nRectY), kStratOutlineColour);
    // The marker goes onto the screen, not into the picture: a draw that blits would cover it.
    poke(534 + 50, 4 + 100, 99);
    m.draw(1, -1, -1); // nothing moved, nothing changed
    EXPECT_EQ(screen(534 + 50, 4 + 100), 99);
    view().setOrigin(20, 20, 0, 0);
    m.draw(1, -1, -1);
    EXPECT_NE(screen(534 + 50, 4 + 100), 99);
    // The outline follows the view: cell 20 of 60 over 100 pixels is at 33.
    EXPECT_EQ(m.nRectX, 100 * 20 / 60);

    m.bBlank = 1;
    m.draw(1, -1, -1);
    EXPECT_EQ(screen(534 + 50, 4 + 100), kStratBlankColour);
    // The request is used up by one draw, or the map would stay blank.
    EXPECT_EQ(m.bBlank, 0u);
    m.setMode(22, -1);
    m.draw(1, -1, -1); // after a blank draw the next one blits again
    EXPECT_EQ(screen(534 + 50, 4 + 100), pixel(kStratWorkBitmap, 50, 100));
}

TEST_F(StrategicMapTest, FogPaintsRunsOfUnshownCells) {
    // Ten columns over 100 pixels make each cell exactly 10 wide, so x / 10 below is the column.
    buildMap(10, 10);
    g.Options.byView = 0x10;
    // Row 3: cells 2-4 and the run open at the row's end, 8-9.
    for (int x : {2, 3, 4, 8, 9}) cellViewExplored.set(*mapCellAt(x, 3), 0);
    place();
    m.setMode(22, -1);
    int16_t top = 0;
    const int16_t rows = stratCellSpan(125, 10, 3, &top);
    // Rows 0 to 2 take 12 + 13 + 12 = 37 pixels, so row 3 covers 37 to 49.
    EXPECT_EQ(top, 37); // rows of 12 and 13 pixels in turn
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 100; ++x) {
            const int cx = x / 10;
            const bool fogged = y >= top && y < top + rows && (cx == 2 || cx == 3 || cx == 4 || cx >= 8);
            ASSERT_EQ(pixel(kStratWorkBitmap, x, y) == kStratBlankColour, fogged) << x << "," << y;
        }
    // (25, 40) is in cell 2 of row 3, which is fogged in the work picture.
    EXPECT_NE(pixel(kStratUnfoggedBitmap, 25, 40), kStratBlankColour); // the copy without the fog

    // Uncovering copies the reach from the unfogged copy and reports its box.
    static int16_t box[4];
    // pfnRedraw takes a plain function, so the lambda cannot capture and box has to be static.
    m.pfnRedraw = [](int16_t, int16_t, int16_t, int16_t x, int16_t y, int16_t w, int16_t h) {
        box[0] = x, box[1] = y, box[2] = w, box[3] = h;
    };
    // A reach of 0 uncovers cell (3, 3) alone: x 30 to 39, while its neighbour cell 2 stays
    // fogged.
    m.uncoverArea(3, 3, 0);
    EXPECT_NE(pixel(kStratWorkBitmap, 35, 40), kStratBlankColour);
    EXPECT_EQ(pixel(kStratWorkBitmap, 25, 40), kStratBlankColour);
    // The box is relative to the mini-map: 30, not 534 + 30.
    EXPECT_EQ(box[0], 30);
    EXPECT_EQ(box[2], 10);
}

TEST_F(StrategicMapTest, ClickAndDragOnTheMiniMapMoveTheView) {
    // The click functions take no map, they work on the globals, so this test sets up gMapView and
    // gStrategicMap instead of m.
    gMapView.bSetUp = 0;
    ASSERT_TRUE(gMapView.setup(0, 0, 528, 480, nullptr));
    ASSERT_TRUE(gStrategicMap.init(534, 4, 100, 125, &gMapView, nullptr));
    int16_t out[4] = {};
    ASSERT_EQ(hitTestStrategicMap(534 + 50, 4 + 60, 0, out, false, 0), MAP_MINIMAP_POINT);
    // 50 * 60 / 100 = 30, and for the row 60 * 50 / 125 = 24.
    EXPECT_EQ(out[0], 30);
    EXPECT_EQ(out[1], 24);
    doMapAction(MAP_MINIMAP_POINT, 534 + 50, 4 + 60, out);
    int16_t x = 0, y = 0, w = 0, h = 0;
    gMapView.getVisibleArea(&x, &y, &w, &h);
    // The view is centred on the clicked cell; halving its size drops a remainder, hence the
    // tolerance of one cell.
    EXPECT_LE(std::abs(x + w / 2 - 30), 1);
    EXPECT_LE(std::abs(y + h / 2 - 24), 1);
    // A drag that leaves the mini-map holds the view at the map's edge.
    ASSERT_EQ(hitTestStrategicMap(900, 400, 0, out, false, 0), MAP_MINIMAP_POINT);
    // A point beyond the right and lower edges is held at the last cell, one beyond the left and
    // upper edges at cell (0, 0).
    EXPECT_EQ(out[0], 59);
    EXPECT_EQ(out[1], 49);
    ASSERT_EQ(hitTestStrategicMap(10, 0, 0, out, false, 0), MAP_MINIMAP_POINT);
    EXPECT_EQ(out[0] + out[1], 0);
    // Leaves the global map marked as not loaded for the tests that follow.
    gStrategicMap.bLoaded = 0;
}

TEST_F(StrategicMapTest, SavedBlockIsSixteenBytesAndLoadPlacesTheMapForTheScreen) {
    TempGameFolder folder;
    place();
    m.nRectX = 7;
    {
        // The inner block ends this file object before the same file is opened for reading.
        xcFile f;
        ASSERT_TRUE(f.xOpen("MINI.BIN", xcFile::kCreate, 0));
        m.save(f);
        EXPECT_EQ(f.xGetSize(), 16u);
    }
    const int16_t width = gScreenWidth;
    // The map was saved at x 534 with a width of 100. Loading on a screen 800 wide must give 588
    // and 200 instead, so the place comes from the screen and not from the file.
    gScreenWidth = 800;
    xcFile f;
    ASSERT_TRUE(f.xOpen("MINI.BIN", xcFile::kRead, 0));
    m.load(f);
    gScreenWidth = width;
    EXPECT_EQ(m.nX, 588);
    EXPECT_EQ(m.nW, 200);
    EXPECT_EQ(m.bLoaded, 1u);
}

// The picture drawn for a scenario that ships none: each pixel from the first tile of its cell's
// terrain sheet, tile 9 where that tile is transparent, the unknown colour where the terrain has no
// sheet.
TEST_F(StrategicMapTest, APictureDrawnFromTheCellsTakesEachTerrainsFirstTile) {
    buildMap(4, 4);
    constexpr int kTile = mapsheet::kTile;
    // Numbers the quarters of a tile 0 and 1 across the top, 2 and 3 below, so a colour tells
    // which part of the tile was sampled.
    const auto quarter = [](int x, int y) { return (x % kTile) / 24 + 2 * ((y % kTile) / 24); };
    putSheet(mapsheet::kTerrainBase + 0, 2 * kTile, 2 * kTile,
             [&](int x, int y) { return uint8_t(x < kTile && y < kTile ? 40 + quarter(x, y) : 1); });
    putSheet(mapsheet::kTerrainBase + 1, 2 * kTile, 2 * kTile, [&](int x, int y) {
        // The first tile is clear in its upper left quarter only. There the lower right tile must
        // show, with 90 for that same quarter; a 2 would mean a wrong tile.
        if (x < kTile && y < kTile) return quarter(x, y) == 0 ? uint8_t{xk_TRANSPARENT} : uint8_t{50};
        return uint8_t(x >= kTile && y >= kTile ? 90 + quarter(x, y) : 2);
    });
    cellTerrain.set(*mapCellAt(1, 0), 1);
    cellTerrain.set(*mapCellAt(2, 3), 7); // no sheet
    // Four cells over eight pixels give each cell two by two pixels, one for each quarter of its
    // tile.
    ASSERT_TRUE(renderFallbackStratPicture(kStratDialogBitmap, 8, 8));
    struct Case {
        int x, y;
        uint8_t colour;
    };
    const Case cases[] = {
        {0, 0, 40}, {1, 0, 41}, {0, 1, 42}, {1, 1, 43}, // the four quarters of a land cell
        {2, 0, 90}, {3, 0, 50}, {3, 1, 50},             // water: its tile 9 under the transparent quarter
        {4, 6, 10}, {5, 7, 10},                         // a terrain without a sheet
        {7, 7, 43},                                     // the last cell reached
    };
    for (const Case& c : cases) EXPECT_EQ(pixel(kStratDialogBitmap, c.x, c.y), c.colour) << c.x << "," << c.y;
    // A picture without width is refused.
    EXPECT_FALSE(renderFallbackStratPicture(kStratDialogBitmap, 0, 8));
}

} // namespace
