/*
 * Checks the map view's arithmetic and the free functions around it: centring, pixel scrolling,
 * set-up, edge zones, edge pieces, unexplored neighbours, following moves and saving. Tiles are 48
 * pixels square, so a 528 by 480 view spans 11 by 10 of them, and the expected origins follow from
 * that. A test builds a map, sets up a view, moves it and reads its public fields. Tests that name
 * gMapView clear bSetUp before setup and again at their end, because that object outlives them.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/application.h"
#include "engine/file.h"
#include "map_fixture.h"
#include "mapscreen/map_view.h"
#include "tests/support/temp_folder.h"

using mapfix::MapTest;

namespace {

class MapViewTest : public MapTest {};

TEST_F(MapViewTest, CentringFollowsTheMarginsAndStaysOnTheMap) {
    buildMap(100, 100);
    MapView& v = view(528, 480);
    // Half of 11 columns and half of 10 rows both come to 5 whole tiles, so centring on 20 puts
    // the origin at 20 - 5 = 15.
    v.centreOn(20, 20, 0, 0);
    EXPECT_EQ(v.nOriginX, 15);
    EXPECT_EQ(v.nOriginY, 15);
    EXPECT_EQ(v.nPixelX, 0);
    EXPECT_EQ(v.nPixelY, 0);

    // Centring on cell 0 would need an origin of -5, which is held at 0.
    v.centreOn(0, 0, 0, 0);
    EXPECT_EQ(v.nOriginX, 0);
    EXPECT_EQ(v.nOriginY, 0);
    EXPECT_EQ(v.nPixelX, 0);

    // The far edge: the origin stops at 88 and the last column never shows.
    v.centreOn(99, 99, 40, 40);
    EXPECT_EQ(v.nOriginX, 88);
    int16_t x = 0, y = 0;
    // Pixel 527 falls in the eleventh column: 88 + 527 / 48 = 98, one short of the map's last
    // cell, 99.
    v.screenToTile(527, 479, &x, &y);
    EXPECT_EQ(x, 98);
    EXPECT_FALSE(v.isTileInView(10, 10, false));
    EXPECT_TRUE(v.isTileInView(92, 92, true));
    EXPECT_FALSE(v.isTileInView(90, 90, true)); // inside the view, but in the top margin
}

TEST_F(MapViewTest, PixelScrollingCarriesAndBorrowsWholeTiles) {
    buildMap(100, 100);
    MapView& v = view(528, 480);
    v.setOrigin(10, 10, 46, 2);
    // Across, 46 + 4 = 50 carries one tile and leaves 2; down, 2 - 4 = -2 borrows one tile and
    // leaves 46. The offset thus stays within 0 to 47.
    v.scrollBy(0, 0, 4, -4);
    EXPECT_EQ(v.nOriginX, 11);
    EXPECT_EQ(v.nPixelX, 2);
    EXPECT_EQ(v.nOriginY, 9);
    EXPECT_EQ(v.nPixelY, 46);
    v.scrollBy(0, 0, -100, 0); // from pixel 11 x 48 + 2 back to 8 x 48 + 46
    EXPECT_EQ(v.nOriginX, 8);
    EXPECT_EQ(v.nPixelX, 46);

    int16_t x = 0, y = 0;
    v.screenToTile(1, 1, &x, &y); // inside the partly shown first tiles
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 9);
    // The offset 46 plus 2 makes 48, a full tile, so this is the first pixel of the next tile;
    // pixel 1 gave 47 and was still in the first.
    v.screenToTile(2, 2, &x, &y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 10);
}

TEST_F(MapViewTest, AMapSmallerThanTheViewKeepsTheOriginAtZero) {
    buildMap(10, 8);
    MapView& v = view();
    // The last pair lies off the 10 by 8 map and must be held at zero like the others.
    for (auto [cx, cy] : {std::pair{0, 0}, std::pair{5, 4}, std::pair{9, 7}, std::pair{40, 40}}) {
        v.centreOn(static_cast<int16_t>(cx), static_cast<int16_t>(cy), 0, 0);
        EXPECT_EQ(v.nOriginX, 0) << cx;
        EXPECT_EQ(v.nOriginY, 0) << cy;
        EXPECT_EQ(v.nPixelX, 0);
        EXPECT_EQ(v.nPixelY, 0);
    }
    v.scrollBy(-3, -3, -10, -10);
    EXPECT_EQ(v.nOriginX, 0);
    EXPECT_EQ(v.nPixelY, 0);
}

TEST_F(MapViewTest, SettingUpTheSameRectangleKeepsTheCaches) {
    buildMap(40, 40);
    MapView& v = view();
    // Kept to compare later: the same data pointer after another setup shows the cache was not
    // allocated again.
    const TileCacheRec* cache = v.pCache.data();
    EXPECT_TRUE(v.setup(0, 0, 816, 768, nullptr));
    EXPECT_EQ(v.pCache.data(), cache);
    // One tile more than fits exactly, which covers the partly shown tile at each end: 816 / 48 +
    // 1 = 18 and 768 / 48 + 1 = 17.
    EXPECT_EQ(v.nCols, 18);
    EXPECT_EQ(v.nRows, 17);
    EXPECT_TRUE(v.setup(0, 0, 576, 576, nullptr));
    EXPECT_EQ(v.nCols, 13);

    // A work bitmap too small for the caches fails the set-up and the view does nothing.
    MapView fresh;
    gBmapList.xRemoveAll();
    mapfix::addSheet(kMapWorkBitmap, 600, 600, [](int, int) { return uint8_t{1}; });
    EXPECT_FALSE(fresh.setup(0, 0, 816, 768, nullptr));
    EXPECT_FALSE(fresh.bSetUp);
    fresh.centreOn(5, 5, 0, 0);
    EXPECT_EQ(fresh.nOriginX, 0);
    // Without an entry the view makes its own blank work surface.
    gBmapList.xRemoveAll();
    EXPECT_TRUE(fresh.setup(0, 0, 816, 768, nullptr));
    // The 18 columns of an 816-pixel view need 18 x 48 = 864 pixels.
    EXPECT_GE(gBmapList.xFind(kMapWorkBitmap)->nWidth, 864);
}

TEST_F(MapViewTest, EdgeZonesReachTheMarginsOrTwelvePixels) {
    buildMap(40, 40);
    MapView& v = gMapView;
    v.bSetUp = 0;
    ASSERT_TRUE(v.setup(100, 50, 528, 480, nullptr));
    struct Case {
        uint16_t l, t, r, b;
        int16_t sx, sy, dx, dy;
    };
    // The view covers x 100 to 627 and y 50 to 529. With margins 1, 2, 1, 1 the zones are x below
    // 148, y below 146, x from 580 and y from 482, so 140 is in and 150 is not. With no margins a
    // twelve-pixel strip remains: 111 is in on the left, while on the right 617 is in and 615 is
    // not.
    const Case cases[] = {
        {1, 2, 1, 1, 140, 200, -1, 0}, {1, 2, 1, 1, 150, 200, 0, 0}, {1, 2, 1, 1, 581, 200, 1, 0},
        {1, 2, 1, 1, 300, 145, 0, -1}, {1, 2, 1, 1, 300, 483, 0, 1}, {0, 0, 0, 0, 111, 61, -1, -1},
        {0, 0, 0, 0, 300, 300, 0, 0},  {0, 0, 0, 0, 617, 300, 1, 0}, {0, 0, 0, 0, 615, 300, 0, 0},
        {0, 0, 0, 0, 300, 519, 0, 1},
    };
    for (const Case& c : cases) {
        v.setMargins(c.l, c.t, c.r, c.b);
        // Neither value is a possible answer, so a direction that getEdgeZone leaves unwritten
        // shows up even where 0 is expected.
        int16_t dx = 9, dy = 9;
        EXPECT_EQ(getEdgeZone(c.sx, c.sy, &dx, &dy), c.dx != 0 || c.dy != 0) << c.sx << "," << c.sy;
        EXPECT_EQ(dx, c.dx) << c.sx << "," << c.sy;
        EXPECT_EQ(dy, c.dy) << c.sx << "," << c.sy;
    }
    v.bSetUp = 0;
}

// The piece for each set of full corners, written out by corner name.
int8_t expectedPiece(bool ne, bool se, bool sw, bool nw) {
    const int n = ne + se + sw + nw;
    if (n == 0) return -1;
    if (n == 4) return 7;
    if (n == 1) return ne ? 11 : se ? 3 : sw ? 4 : 12;
    if (n == 3) return !nw ? 10 : !ne ? 8 : !se ? 0 : 2;
    if (ne && se) return 13;
    if (se && sw) return 9;
    if (sw && nw) return 5;
    if (nw && ne) return 1;
    return ne ? 14 : 6; // NE+SW, else SE+NW
}

// The mask runs clockwise from north in bit 0 to north-west in bit 7. A corner is full only when
// its diagonal and both adjoining sides are set: 0b00000111 fills NE and gives 11, while
// 0b00000101 lacks the diagonal and gives -1.
TEST(EdgePieceTable, EveryMaskGivesThePieceOfItsFullCorners) {
    for (int m = 0; m < 256; ++m) {
        auto has = [m](int bit) { return ((m >> bit) & 1) != 0; };
        const bool ne = has(0) && has(1) && has(2), se = has(2) && has(3) && has(4);
        const bool sw = has(4) && has(5) && has(6), nw = has(6) && has(7) && has(0);
        EXPECT_EQ(gEdgePieceTable[static_cast<std::size_t>(m)], expectedPiece(ne, se, sw, nw))
            << "mask " << m;
    }
}

TEST_F(MapViewTest, UnexploredNeighboursCountTheMapEdgeAsDark) {
    buildMap(6, 6);
    EXPECT_EQ(getUnexploredNeighbours(3, 3, 1), 0);
    EXPECT_EQ(getUnexploredNeighbours(0, 0, 1), 0b11100011); // N, NE, SW, W, NW lie off the map
    // Cell (3, 2) is directly north of (3, 3), so only bit 0 may come up.
    cellViewExplored.set(*mapCellAt(3, 2), 0);
    EXPECT_EQ(getUnexploredNeighbours(3, 3, 1), 1);
    EXPECT_EQ(getUnexploredNeighbours(3, 3, 0), 0); // the side-level bit is still set
    // The cell itself is now dark, but its explored neighbours are enough to have it shown.
    EXPECT_TRUE(isCellShown(3, 2));
    // A cell dark all round is not shown.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) cellViewExplored.set(*mapCellAt(x, y), 0);
    EXPECT_FALSE(isCellShown(3, 3));
    cellViewExplored.set(*mapCellAt(3, 4), 1);
    EXPECT_TRUE(isCellShown(3, 3));
}

TEST_F(MapViewTest, FollowMoveByWatchMode) {
    buildMap(60, 60);
    MapView& v = gMapView;
    v.bSetUp = 0;
    ASSERT_TRUE(v.setup(0, 0, 528, 480, nullptr));
    v.setMargins(1, 2, 1, 1);
    g.nViewSide = 1;
    struct Case {
        uint8_t mode;
        int16_t side;
        bool watch, shown;
    };
    // The viewing side is 1. Mode 0 shows nothing even with the watch flag set, modes 1 and 3 show
    // side 2 without it, mode 2 shows side 1 but not side 2, mode 4 goes by the side's own flag,
    // and 7, outside these modes, shows nothing.
    const Case cases[] = {{0, 1, true, false},  {1, 2, false, true}, {2, 1, false, true},
                          {2, 2, false, false}, {3, 2, false, true}, {4, 2, false, false},
                          {4, 2, true, true},   {7, 1, true, false}};
    for (const Case& c : cases) {
        g.nWatchMode = c.mode;
        g.Side[c.side].bWatch = c.watch;
        v.setOrigin(0, 0, 0, 0);
        EXPECT_EQ(followMove(c.side, 30, 30, false), c.shown) << int(c.mode);
        // A shown move is centred, 30 - 5 = 25; one not shown must leave the origin at the 0 set
        // just before.
        EXPECT_EQ(v.nOriginX, c.shown ? 25 : 0) << int(c.mode);
        g.Side[c.side].bWatch = 0;
    }
    g.nWatchMode = 1;
    v.setOrigin(0, 0, 0, 0);
    EXPECT_TRUE(followMove(1, 30, 30, true)); // shown, but not centred
    EXPECT_EQ(v.nOriginX, 0);
    v.bSetUp = 0;
}

TEST_F(MapViewTest, TheSavedBlockIsShownCentredOnTheSameCellAtAnotherSize) {
    TempGameFolder folder;
    buildMap(100, 100);
    MapView& v = gMapView;
    v.bSetUp = 0;
    ASSERT_TRUE(v.setup(0, 0, 528, 480, nullptr));
    v.setMargins(1, 2, 1, 1);
    v.setOrigin(30, 40, 0, 0);
    {
        // The braces end this file object before the same file is opened again for reading.
        xcFile f;
        ASSERT_TRUE(f.xOpen("VIEW.BIN", xcFile::kCreate, 0));
        v.save(f);
        EXPECT_EQ(f.xGetSize(), 44u);
    }
    const int16_t oldW = gScreenWidth;
    // The wider screen makes load choose 816 by 768 instead of the saved 528 by 480. The global is
    // put back straight after, so later tests see the old width.
    gScreenWidth = 1024;
    {
        xcFile f;
        ASSERT_TRUE(f.xOpen("VIEW.BIN", xcFile::kRead, 0));
        v.load(f);
    }
    gScreenWidth = oldW;
    EXPECT_EQ(v.nWidth, 816);
    EXPECT_EQ(v.nHeight, 768);
    EXPECT_EQ(v.nMarginT, 2);
    // Centre (35, 45) of the old view is the centre of the new one.
    EXPECT_EQ((v.nOriginX + v.nRightX) / 2, 35);
    EXPECT_EQ((v.nOriginY + v.nBottomY) / 2, 45);
    EXPECT_TRUE(v.bFullRedraw);
    // The previous origin belonged to the old size, so it must not survive as a base for a partial
    // redraw.
    EXPECT_EQ(v.nPrevOriginX, kNoPrevious);
    v.bSetUp = 0;
}

} // namespace
