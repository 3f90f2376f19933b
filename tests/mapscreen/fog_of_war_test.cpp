#include "mapscreen/fog_of_war.h"

#include <gtest/gtest.h>

#include "engine/net_session.h"
#include "minimap_fixture.h"
#include "world/options_records.h"

namespace {

using namespace mapfix;

int gDiscards = 0;

class FogTest : public MiniMapTest {
protected:
    void SetUp() override {
        MiniMapTest::SetUp();
        buildMap(20, 20);
        gDiscards = 0;
        gExplorationChanged = [] { ++gDiscards; };
        gNet.nLocalPlayer = 0;
        g.Options.byView = 0x30;                               // hidden map and fog
        for (int s = 0; s < 8; ++s) g.Side[s].nController = 0; // computer sides
    }
    void TearDown() override {
        gExplorationChanged = discardMoveUndo;
        MiniMapTest::TearDown();
    }
    static const MapCell& cell(int x, int y) { return *mapCellAt(x, y); }
    static bool seen(int x, int y, int side) { return (cell(x, y).bySeenBy >> side) & 1; }
    static int seenCount(int side) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) n += seen(x, y, side);
        return n;
    }
};

TEST_F(FogTest, ReachIsASquareWithItsCornersCut) {
    struct Case {
        int dx, dy, r;
        bool in;
    };
    for (const Case c : {Case{0, 0, 0, true}, Case{1, 0, 0, false}, Case{1, 1, 1, true}, Case{2, 0, 1, false},
                         Case{2, 1, 2, true}, Case{2, 2, 2, false}, Case{-3, -1, 3, true},
                         Case{-3, -2, 3, false}, Case{0, -4, 3, false}}) {
        EXPECT_EQ(inReach(c.dx, c.dy, c.r), c.in) << c.dx << "," << c.dy << " r " << c.r;
    }
    initExploration();
    markExplored(10, 10, 2, 3);
    EXPECT_EQ(seenCount(3), 21); // 5 x 5 less the four corners
    markExplored(0, 0, 2, 4);    // at the map's corner only cells on the map
    EXPECT_EQ(seenCount(4), 8);
}

TEST_F(FogTest, StartingSightFromCityLevelsAndArmyViewRanges) {
    addCity(5, 5, 1, 1);   // reach 3 around each of its four cells
    addCity(15, 15, 2, 0); // razed: no sight
    const int16_t a = addArmy(2, 0, 15, 2);
    armyViewBonus.set(g.Army[a], 2);
    addArmy(8, 0, 0, 19); // neutral: no sight
    initExploration();
    EXPECT_TRUE(seen(9, 5, 1)); // 3 to the right of the top-right cell
    EXPECT_FALSE(seen(10, 5, 1));
    EXPECT_TRUE(seen(8, 8, 1)); // 2 + 2 from the bottom-right cell, corner cut at 3 + 1
    EXPECT_FALSE(seen(9, 9, 1));
    EXPECT_TRUE(seen(17, 3, 2));
    EXPECT_FALSE(seen(17, 4, 2));
    EXPECT_FALSE(seen(15, 15, 2));
    EXPECT_EQ(cell(0, 19).bySeenBy, 0);
    EXPECT_EQ(cellExplored(cell(9, 5)), 0u); // sides' bits only: the view comes at the turn's start

    g.Options.byView = 0;
    gDiscards = 0;
    initExploration();
    EXPECT_EQ(cell(0, 19).bySeenBy, 0xFF);
    EXPECT_EQ(cellViewExplored(cell(0, 19)), 1u);
    markExplored(0, 19, 1, -3);
    exploreAround(0, 19, 1, 0, 1);
    EXPECT_EQ(gDiscards, 0); // without the hidden map nothing changes
}

TEST_F(FogTest, UndoSnapshotDroppedOnlyOnANewlySetBit) {
    initExploration();
    markExplored(5, 5, 1, 2);
    EXPECT_EQ(gDiscards, 1); // once per call, however many cells are new
    markExplored(5, 5, 1, 2);
    markExplored(5, 5, 0, 2);
    markExplored(5, 5, 1, 8); // the neutral side marks nothing
    EXPECT_EQ(gDiscards, 1);
    markExplored(5, 5, 2, 2); // one ring of new cells
    EXPECT_EQ(gDiscards, 2);
    markExplored(5, 5, 1, -1);
    EXPECT_EQ(gDiscards, 3);
    markExplored(5, 5, 1, -3); // bit 12 is new
    EXPECT_EQ(gDiscards, 4);

    rebuildFog(0);
    const int before = gDiscards;
    clearFogAround(3, 3, 1);
    EXPECT_EQ(gDiscards, before + 1);
    EXPECT_EQ(cellFog(cell(3, 3)), 0u);
    EXPECT_EQ(cellFog(cell(6, 6)), 1u);
    clearFogAround(3, 3, 1);
    clearFogAround(3, 3, 0);
    EXPECT_EQ(gDiscards, before + 1);
}

TEST_F(FogTest, FogClearsAroundTheSidesOwnCitiesAndArmies) {
    addCity(2, 2, 0, 1);
    const int16_t own = addArmy(0, 0, 15, 15), other = addArmy(1, 0, 10, 10);
    armyViewBonus.set(g.Army[own], 1);
    armyViewBonus.set(g.Army[other], 3);
    rebuildFog(0);
    EXPECT_EQ(cellFog(cell(6, 3)), 0u);
    EXPECT_EQ(cellFog(cell(7, 3)), 1u);
    EXPECT_EQ(cellFog(cell(16, 16)), 0u);
    EXPECT_EQ(cellFog(cell(10, 10)), 1u); // another side's army sees nothing for side 0
    g.Options.byView = 0x10;
    rebuildFog(0);
    EXPECT_EQ(cellFog(cell(10, 10)), 1u); // without the fog option the bits stay as they were
}

TEST_F(FogTest, HotSeatSidesSeeOnlyTheirOwnExploration) {
    g.Side[0].nController = g.Side[1].nController = kControllerPerson;
    initExploration();
    exploreAround(3, 3, 1, 0, 0);
    storeExploration(0);
    applyExplorationView(1, 0);
    EXPECT_EQ(cellViewExplored(cell(3, 3)), 0u);
    EXPECT_EQ(cellExplored(cell(3, 3)), 0u);
    exploreAround(15, 15, 1, 1, 0);
    storeExploration(1);
    applyExplorationView(0, 0);
    EXPECT_EQ(cellViewExplored(cell(3, 3)), 1u);
    EXPECT_EQ(cellViewExplored(cell(15, 15)), 0u);

    // A computer side while a person plays: it explores for itself, the screen keeps the person's view.
    exploreAround(10, 10, 1, 2, 1);
    EXPECT_TRUE(seen(10, 10, 2));
    EXPECT_EQ(cellExplored(cell(10, 10)), 1u);
    EXPECT_EQ(cellViewExplored(cell(10, 10)), 0u);
    applyExplorationView(2, 0);
    EXPECT_EQ(cellExplored(cell(10, 10)), 1u);
    EXPECT_EQ(cellViewExplored(cell(3, 3)), 1u); // still the person's screen
    EXPECT_EQ(cellViewExplored(cell(10, 10)), 0u);

    // With the hot-seat view on, or with no person left, the computer's moves show.
    g.Options.byView |= 0x01;
    exploreAround(12, 12, 0, 2, 0);
    EXPECT_EQ(cellViewExplored(cell(12, 12)), 1u);
    g.Options.byView &= ~0x01;
    g.Side[0].nController = g.Side[1].nController = 0;
    exploreAround(14, 14, 0, 2, 0);
    EXPECT_EQ(cellViewExplored(cell(14, 14)), 1u);
    applyExplorationView(2, 0);
    EXPECT_EQ(cellViewExplored(cell(3, 3)), 0u);

    // Revealing shows whatever is not fogged.
    rebuildFog(2);
    applyExplorationView(2, 1);
    EXPECT_EQ(cellViewExplored(cell(0, 0)), 1u - cellFog(cell(0, 0)));
}

// The host plays person side 0 and computer side 2: the computer's sight marks this machine's view
// too, but only the moves, which every machine applies, may add to a side's record of the map.
TEST_F(FogTest, InANetworkGameTheEndOfTurnKeepsOtherSidesSightOutOfTheRecord) {
    g.Side[0].nController = kControllerPerson;
    gNet.nPlayers = 2;
    initExploration();
    applyExplorationView(0, 0);
    exploreAround(3, 3, 1, 0, 0);
    exploreAround(10, 10, 1, 2, 0);
    EXPECT_EQ(cellExplored(cell(10, 10)), 1u);
    storeExploration(0);
    gNet.nPlayers = 1;
    EXPECT_TRUE(seen(3, 3, 0));
    EXPECT_FALSE(seen(10, 10, 0));
    EXPECT_TRUE(seen(10, 10, 2));
}

} // namespace
