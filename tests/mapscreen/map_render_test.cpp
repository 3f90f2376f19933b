#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/dice.h"
#include "map_fixture.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/map_render.h"
#include "world/terrain_tiles.h"

namespace {

using namespace mapfix;

class MapRenderTest : public MapTest {
protected:
    void renderFrames(MapView& v, int n) {
        for (int i = 0; i < n; ++i) v.render();
    }
};

TEST_F(MapRenderTest, OnlyScrollsAnimationsAndChangesRepaint) {
    buildMap(40, 40);
    MapView& v = view();
    v.render();
    EXPECT_TRUE(v.lastFrameFull()); // the first frame and every sixteenth
    v.render();
    EXPECT_FALSE(v.lastFrameFull());
    EXPECT_EQ(v.lastFrameTiles(), 0);

    // A change on one cell repaints that tile alone.
    cellVariant.set(*mapCellAt(3, 4), 2);
    v.render();
    EXPECT_FALSE(v.lastFrameFull());
    EXPECT_EQ(v.lastFrameTiles(), 1);
    EXPECT_EQ(at(v, 3, 4, 10, 10), kLand + 2);

    v.scrollBy(0, 0, 1, 0);
    v.render();
    EXPECT_TRUE(v.lastFrameFull());
    v.render();
    EXPECT_FALSE(v.lastFrameFull());

    while (v.nAnimFrame != 0) v.render();
    v.render();
    EXPECT_TRUE(v.lastFrameFull());
}

TEST_F(MapRenderTest, FortyNineWaterTilesRepaintOneByOneAndFiftyRepaintAll) {
    for (int water : {49, 50}) {
        buildMap(40, 40);
        for (int i = 0; i < water; ++i) cellTerrain.set(*mapCellAt(i % 10, i / 10), 1);
        gFrameDiv3 = 0;
        MapView& v = view();
        renderFrames(v, 3); // the first frame is full; then two without water animation
        EXPECT_EQ(v.lastFrameTiles(), 0);
        ASSERT_EQ(gFrameDiv3, 0);
        v.render();
        EXPECT_EQ(v.lastFrameFull(), water == 50) << water;
        if (water == 49) {
            EXPECT_EQ(v.lastFrameTiles(), 49);
        }
        v.render();
        EXPECT_EQ(v.lastFrameTiles(), 0);
    }
}

TEST_F(MapRenderTest, TheRendererNeverRollsTheSharedDice) {
    buildMap(40, 40);
    MapView& v = view();
    xSetRandomSeed(4321);
    int16_t slow = v.nSlowFrame;
    bool slowMoved = false;
    for (int i = 0; i < 200; ++i) {
        v.render();
        slowMoved = slowMoved || v.nSlowFrame != slow;
        slow = v.nSlowFrame;
    }
    EXPECT_EQ(xGetRandomSeed(), 4321u);
    EXPECT_TRUE(slowMoved);
}

TEST_F(MapRenderTest, AMapSmallerThanTheViewShowsColourTenBeyondItsEdge) {
    buildMap(10, 8);
    // Cells outside the map (the row padding of the stride and the rows below) hold water.
    for (int i = 0; i < kMapMaxCells; ++i) {
        const int x = i & 15, y = i >> 4;
        if (x >= 10 || y >= 8) cellTerrain.set(gMapCell[i], 1);
    }
    MapView& v = view();
    v.centreOn(5, 4, 0, 0);
    v.render();
    EXPECT_EQ(at(v, 9, 7, 10, 10), kLand + (9 + 7) % 8);
    for (auto [x, y] :
         {std::pair{10, 0}, std::pair{15, 3}, std::pair{17, 16}, std::pair{3, 8}, std::pair{0, 12}})
        EXPECT_EQ(at(v, x, y, 24, 24), 10) << x << "," << y;
}

// A sea tile's transparent shore takes the land beside it across the edge (or corner) nearest the
// pixel, an edge tile mirrored, a plain one as it stands; with no land beside it, the first land
// kind's ground.
TEST_F(MapRenderTest, ASeaTilesShoreShowsTheLandBesideItMirrored) {
    // Land pixels tell their place in the tile in 6-pixel steps; the sea's south half and west
    // quarter are shore.
    const auto place = [](int x, int y) { return uint8_t(20 + (x % 48) / 6 * 8 + (y % 48) / 6); };
    const auto repaint = [](int32_t id, const auto& f) {
        xcBmap* b = gBmapList.xFind(id);
        ASSERT_NE(b, nullptr);
        int32_t pitch = 0;
        uint8_t* p = b->xLock(&pitch, nullptr, nullptr);
        for (int y = 0; y < b->nHeight; ++y)
            for (int x = 0; x < b->nWidth; ++x) p[y * pitch + x] = f(x, y);
        b->xUnlock();
    };
    repaint(ms::kTerrainBase + 0, place);
    repaint(ms::kTerrainBase + 1, [](int x, int y) {
        return y % 48 >= 24 || x % 48 < 12 ? uint8_t{xk_TRANSPARENT} : uint8_t{200};
    });
    constexpr int kEdge = kLandEdgeFirst + 1, kPlain = 2;
    struct Case {
        std::vector<std::pair<int, int>> land; // offsets from the sea cell
        int variant;                           // of the land
        int u, v, wantX, wantY;                // a shore pixel and the land pixel it shows
    };
    const Case cases[] = {
        {{{0, 1}}, kEdge, 10, 40, 10, 7},          // south: the row mirrors
        {{{-1, 0}, {0, 1}}, kEdge, 3, 30, 44, 30}, // west nearer than south: the column mirrors
        {{{-1, 0}, {0, 1}}, kEdge, 20, 44, 20, 3}, // south nearer than west
        {{{1, 1}}, kEdge, 40, 40, 7, 7},           // only the corner: both mirror
        {{{0, 1}}, kPlain, 10, 40, 10, 40},        // a plain tile as it stands
        {{}, kEdge, 10, 40, 10, 40},               // no land: the first land kind as it stands
    };
    for (const Case& c : cases) {
        buildMap(10, 8);
        for (int i = 0; i < kMapMaxCells; ++i) cellTerrain.set(gMapCell[i], 1);
        for (auto [dx, dy] : c.land) {
            cellTerrain.set(*mapCellAt(5 + dx, 4 + dy), 0);
            cellVariant.set(*mapCellAt(5 + dx, 4 + dy), static_cast<unsigned>(c.variant));
        }
        MapView& v = view();
        v.centreOn(5, 4, 0, 0);
        v.invalidateAll();
        v.render();
        EXPECT_EQ(at(v, 5, 4, c.u, c.v), place(c.wantX, c.wantY)) << c.u << "," << c.v;
        EXPECT_EQ(at(v, 5, 4, 30, 10), 200) << "the sea itself stays";
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) ASSERT_NE(at(v, 5, 4, x, y), xk_TRANSPARENT) << x << "," << y;
    }
}

TEST_F(MapRenderTest, StandingCityWallsHideTheArmiesInsideARazedOneDoesNot) {
    g.Options.byView |= 0x04; // armies in cities are shown
    for (int level : {1, 0}) {
        buildMap(30, 30);
        std::memset(&g.City, 0, sizeof g.City);
        g.nCity = 0;
        g.nArmy = 1;
        addCity(4, 4, 1, level);
        addArmy(1, 3, 4, 4);
        MapView& v = view();
        v.render();
        // The left wall crosses the city's top-left cell at x 0..7; elsewhere the army shows.
        EXPECT_EQ(at(v, 4, 4, 4, 30), level ? kLeftWall + 1 : armyColour(1, 3)) << level;
        EXPECT_EQ(at(v, 4, 4, 30, 30), armyColour(1, 3)) << level;
        // The body shows on the cell without armies.
        EXPECT_EQ(at(v, 5, 5, 20, 20), kBody);
        // Only a standing city flies its flags, and only where armies stand: flag 6 over the top-left
        // cell's wall, none on the top-right tower.
        EXPECT_EQ(at(v, 4, 4, 25, 10), level ? kFlag : armyColour(1, 3)) << level;
        EXPECT_EQ(at(v, 5, 4, 35, 10), kUpperWall + level) << level;
        // The picture stays on the city's cells: its neighbours show their own ground.
        EXPECT_EQ(at(v, 3, 3, 44, 27), kLand + (3 + 3) % 8) << level;
        EXPECT_EQ(at(v, 6, 5, 4, 30), kLand + (6 + 5) % 8) << level;
        EXPECT_EQ(at(v, 4, 6, 20, 4), kLand + (4 + 6) % 8) << level;
    }
}

TEST_F(MapRenderTest, TheOwnersBannerShowsButANeutralCityHasNone) {
    for (int owner : {0, 3, 8}) {
        buildMap(30, 30);
        g.nCity = 0;
        addCity(10, 4, owner, 1);
        MapView& v = view();
        v.render();
        // Block (100, 60): piece 6, the city's top-right cell (11, 4).
        EXPECT_EQ(at(v, 11, 4, 4, 12), owner < 8 ? kBanner + owner : kUpperWall + 1) << owner;
        // No armies: no flags.
        EXPECT_EQ(at(v, 11, 4, 35, 10), kUpperWall + 1);
    }
}

TEST_F(MapRenderTest, ForeignArmiesInACityShowOnlyAsACountUnlessTheOptionShowsThem) {
    for (bool option : {false, true}) {
        buildMap(30, 30);
        g.nCity = 0;
        g.nArmy = 1;
        g.Options.byView = option ? 0x04 : 0;
        addCity(4, 4, 1, 2);
        addArmy(1, 2, 5, 5);
        MapView& v = view();
        v.render();
        const TileCacheRec& t = v.pCache[static_cast<std::size_t>(5 * v.nCols + 5)];
        EXPECT_EQ(t.nCount, 1);
        EXPECT_EQ(t.bArmies, option);
        EXPECT_EQ(at(v, 5, 5, 20, 20), option ? armyColour(1, 2) : kBody);
        // The armies wave the flag on the bottom-right quarter's tower either way.
        EXPECT_EQ(at(v, 5, 5, 35, 25), kFlag);
    }
}

TEST_F(MapRenderTest, TheSelectedStackBlinksItsBadge) {
    for (bool hero : {false, true}) {
        buildMap(40, 40);
        g.nArmy = 1;
        const int16_t a = addArmy(0, hero ? 16 : 4, 20, 10);
        if (hero) {
            armyHeroIndex.set(g.Army[a], 2);
            heroClass.set(g.Hero[2], 1);
            heroFemale.set(g.Hero[2], 1);
        }
        select(0, a);
        MapView& v = view();
        v.centreOn(20, 10, 0, 0);
        for (int frame = 0; frame < 8; ++frame) {
            const bool lit = v.nAnimFrame < 4;
            v.render();
            EXPECT_EQ(at(v, 20, 10, 5, 5), kBadgeRow[(hero ? 2 : 0) + (lit ? 0 : 1)]) << frame;
            EXPECT_EQ(at(v, 20, 10, 30, 30), armyColour(0, hero ? 16 + 2 * 1 + 1 : 4));
        }
    }
}

// With move animation the selected stack comes from its own sheet, a colour per (facing, row):
// the viewing side's stack standing still blinks between its still and lit pictures, a moving one
// walks through its frames, another side's still stack stands on its first frame.
TEST_F(MapRenderTest, TheAnimatedStackTakesItsFacingColumnAndFrameRow) {
    constexpr int32_t kSheet = 64;
    addSheet(kSheet, ms::kStackSheetW, ms::kStackSheetH,
             [](int x, int y) { return uint8_t(100 + (x / ms::kStackPitch) * 6 + y / ms::kStackPitch); });
    // The colour the sheet has 30 pixels into a cell (where the test looks).
    auto cell = [](int facing, int y) {
        return uint8_t(100 + ((ms::stackFacingX(facing) + 30) / ms::kStackPitch) * 6 +
                       (y + 30) / ms::kStackPitch);
    };
    buildMap(40, 40);
    g.bNoMoveAnim = 0;
    const int16_t mine = addArmy(0, 4, 20, 10), theirs = addArmy(1, 4, 24, 10);
    select(0, mine);
    select(1, theirs);
    gSelection[0].nCursorBitmap = gSelection[1].nCursorBitmap = kSheet;
    gSelection[0].nFacing = 6;
    gSelection[1].nFacing = 2;
    MapView& v = view();
    v.centreOn(20, 10, 0, 0);
    for (int frame = 0; frame < 8; ++frame) {
        const bool lit = v.nAnimFrame > 3;
        v.render();
        EXPECT_EQ(at(v, 20, 10, 30, 30), cell(6, lit ? ms::kStackBlinkY : ms::kStackStillY)) << frame;
        EXPECT_EQ(at(v, 24, 10, 30, 30), cell(2, ms::stackFrameY(0))) << frame;
    }
    gSelection[0].nFrame = 2;
    v.invalidateAll();
    v.render();
    EXPECT_EQ(at(v, 20, 10, 30, 30), cell(6, ms::stackFrameY(2)));
    // Without the sheet the plain picture stands in.
    gSelection[0].nCursorBitmap = kSheet + 5;
    v.invalidateAll();
    v.render();
    EXPECT_EQ(at(v, 20, 10, 30, 30), armyColour(0, 4));
}

TEST_F(MapRenderTest, TheCountBadgeStopsAtTheLastBadgeOfItsSheet) {
    buildMap(40, 40);
    for (int i = 0; i < 20; ++i) addArmy(1, 0, 8, 8);
    MapView& v = view();
    v.render();
    EXPECT_EQ(v.pCache[static_cast<std::size_t>(8 * v.nCols + 8)].nCount, 15);
    EXPECT_EQ(at(v, 8, 8, 5, 5), kBadgeCount + 8);
    addArmy(1, 0, 9, 8);
    addArmy(1, 0, 9, 8);
    addArmy(1, 0, 9, 8);
    v.invalidateAll();
    v.render();
    EXPECT_EQ(at(v, 9, 8, 5, 5), kBadgeCount + 3);
}

TEST_F(MapRenderTest, DarknessAllRoundIsOneBlackTileAndItsEdgeAPiece) {
    buildMap(40, 40);
    g.Options.byView |= 0x10; // hidden map
    for (int y = 0; y < 40; ++y)
        for (int x = 10; x < 40; ++x) cellViewExplored.set(*mapCellAt(x, y), 0);
    addArmy(1, 0, 15, 10); // in the dark: never shown
    MapView& v = view();
    v.render();
    for (auto [u, w] : {std::pair{0, 0}, std::pair{24, 24}, std::pair{47, 47}})
        EXPECT_EQ(at(v, 15, 10, u, w), kEdgeDark + 7);
    // The first dark column: its west side is explored, so its east corners are full: piece 13.
    EXPECT_EQ(at(v, 10, 5, 30, 30), kEdgeDark + 13);
    EXPECT_EQ(at(v, 9, 5, 30, 30), kLand + (9 + 5) % 8);
    // Unchanged darkness is never compared nor repainted.
    v.render();
    EXPECT_EQ(v.lastFrameTiles(), 0);
}

TEST_F(MapRenderTest, StatusMarksFillTwoColumnsFromTheCorner) {
    buildMap(10, 10);
    drawArmyIcon(10, 20, 2, 0, -1, kMapWorkBitmap, -1, 1, 0, 0, 1, 1);
    EXPECT_EQ(work(13, 23), kMark + 0); // battle order
    EXPECT_EQ(work(22, 23), kMark + 3); // poisoned
    EXPECT_EQ(work(13, 32), kMark + 4); // invisible
    EXPECT_EQ(work(40, 50), armyColour(0, 2));

    // From an army record: the marks come from its flags.
    const int16_t a = addArmy(1, 5, 0, 0);
    armyBlessed.set(g.Army[a], 1);
    armyDiseased.set(g.Army[a], 1);
    drawArmyIcon(100, 20, a, 0xFFFF, -1, kMapWorkBitmap, -1);
    EXPECT_EQ(work(103, 23), kMark + 1);
    EXPECT_EQ(work(112, 23), kMark + 2);
    EXPECT_EQ(work(130, 50), armyColour(1, 5));
}

TEST_F(MapRenderTest, PathMarksShowTheRemainingSteps) {
    buildMap(40, 40);
    const int16_t a = addArmy(0, 1, 5, 5);
    select(0, a);
    SelectionRec& s = gSelection[0];
    const int16_t path[3][2] = {{6, 5}, {7, 6}, {8, 6}};
    for (int i = 0; i < 3; ++i) s.nPath[i][0] = path[i][0], s.nPath[i][1] = path[i][1];
    s.nPathLen = 3;
    s.nPathAffordable = 2;
    MapView& v = view();
    v.render();
    auto tile = [&](int x, int y) { return v.pCache[static_cast<std::size_t>(y) * v.nCols + x]; };
    EXPECT_EQ(tile(6, 5).nPathCode, 4); // toward the south-east
    EXPECT_EQ(tile(6, 5).nPathIn, 6);   // from the west
    EXPECT_TRUE(tile(6, 5).bReach);
    EXPECT_EQ(tile(7, 6).nPathCode, 3);
    EXPECT_EQ(tile(7, 6).nPathIn, 7); // from the north-west
    EXPECT_EQ(tile(8, 6).nPathCode, 9);
    EXPECT_FALSE(tile(8, 6).bReach);
    EXPECT_EQ(at(v, 7, 6, 20, 20), kPathMark);
    EXPECT_EQ(at(v, 7, 6, 2, 2), kLand + (7 + 6) % 8);
}

TEST_F(MapRenderTest, ASlidingStackRepaintsItsBlockAndSnapsIntoCitiesUnlessItFlies) {
    struct Case {
        bool city, flies;
        int16_t frame, drawX, offX;
        int tiles;
    };
    // From (10, 10) to (11, 10), frame 3 of the step: drawn from column 10, 18 pixels on.
    const Case cases[] = {
        {false, false, 3, 10, 18, 9}, {true, false, 0, 11, 0, 9}, {true, true, 3, 10, 18, 9}};
    for (const Case& c : cases) {
        buildMap(40, 40);
        g.nCity = 0;
        g.nArmy = 1;
        g.bNoMoveAnim = 0;
        if (c.city) addCity(11, 10, 0, 1);
        const int16_t a = addArmy(0, 1, 11, 10);
        select(0, a);
        gSelection[0].nAnimFromX = 10;
        gSelection[0].nFrame = 3;
        gSelection[0].nMoveMode = c.flies ? kMoveModeFlying : kMoveModeGround;
        MapView& v = view();
        v.render();
        v.render();
        const StackViewRec& sv = v.Stack[0];
        EXPECT_EQ(sv.nFrame, c.frame) << c.city << c.flies;
        EXPECT_EQ(sv.nDrawX, c.drawX) << c.city << c.flies;
        EXPECT_EQ(sv.nOffX, c.offX) << c.city << c.flies;
        if (!c.city) {
            EXPECT_FALSE(v.lastFrameFull());
            EXPECT_EQ(v.lastFrameTiles(), c.tiles);
            EXPECT_EQ(at(v, 10, 10, 18 + 30, 30), armyColour(0, 1)); // the figure has slid 18 pixels
        }
    }
}

} // namespace
