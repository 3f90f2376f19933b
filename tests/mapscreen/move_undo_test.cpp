/*
 * Checks that a snapshot taken before a move can put a stack, its selection and the map's
 * occupancy back, and that a snapshot which no longer fits the world is not used at all. SetUp
 * saves first and moves second, so each test body starts with a finished move that could be
 * undone. Snapshot and world are global state shared by the fixture, the tests and the undo
 * functions.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/net_session.h"
#include "map_fixture.h"
#include "mapscreen/move_undo.h"
#include "world/army_alloc.h"
#include "world/state_queries.h"

namespace {

using namespace mapfix;

// A stack of two armies of side 0 at (5, 5), selected, with moves and a path; the snapshot taken,
// then the move made as the move messages would make it.
class MoveUndoTest : public MapTest {
protected:
    int16_t a = 0, b = 0;

    void SetUp() override {
        MapTest::SetUp();
        gNet = xcNet();
        gNet.xUseSolo();
        buildMap(20, 20);
        g.nCurSide = 0;
        a = addArmy(0, 3, 5, 5); // the leader: it ranks first
        b = addArmy(0, 2, 5, 5);
        for (int16_t i : {a, b}) {
            g.Army[i].nGroup = 4;
            armyMovesLeft.set(g.Army[i], 12);
        }
        select(0, a);
        gSelection[0].nArmy[1] = static_cast<uint16_t>(b);
        gSelection[0].nCount = 2;
        gSelection[0].nPathLen = 3;
        gSelection[0].nDestX = 8;
        gSelection[0].nDestY = 5;
        rebuildMapOccupancy();
        saveMoveUndo();
        move();
    }
    void TearDown() override {
        // The snapshot outlives the fixture object, so it is dropped before the world it describes
        // is torn down.
        discardMoveUndo();
        gNet = xcNet();
        MapTest::TearDown();
    }
    void move() {
        for (int16_t i : {a, b}) {
            g.Army[i].nX = 7;
            armyMovesLeft.set(g.Army[i], 4);
            armySkip.set(g.Army[i], 1);
        }
        gSelection[0].nPathStep = 2;
        // The records were written directly, so the cells must be derived again; otherwise (7, 5)
        // would stay empty and the check that an undo clears it would prove nothing.
        rebuildMapOccupancy();
    }
    static bool occupied(int x, int y) { return cellArmy(*mapCellAt(x, y)) != 0; }
};

TEST_F(MoveUndoTest, UndoingPutsTheArmiesSelectionAndOccupancyBackTwiceOver) {
    ASSERT_TRUE(canUndoMove());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undoMove();
        for (int16_t i : {a, b}) {
            EXPECT_EQ(g.Army[i].nX, 5);
            EXPECT_EQ(armyMovesLeft(g.Army[i]), 12u);
            EXPECT_EQ(armySkip(g.Army[i]), 0u);
        }
        EXPECT_EQ(+gSelection[0].nLeader, static_cast<uint16_t>(a));
        EXPECT_EQ(+gSelection[0].nCount, 2);
        EXPECT_EQ(+gSelection[0].nPathStep, 0);
        EXPECT_TRUE(occupied(5, 5));
        EXPECT_FALSE(occupied(7, 5));
        EXPECT_TRUE(canUndoMove()) << "the snapshot stays";
        // Moves again without a new save, so the second round can only succeed from the snapshot
        // SetUp took.
        move();
    }
}

TEST_F(MoveUndoTest, ADisbandAfterTheMoveLeavesNothingToUndo) {
    msgDisbandArmy(static_cast<uint16_t>(b));
    EXPECT_FALSE(canUndoMove());
    undoMove();
    EXPECT_EQ(armyInUse(g.Army[b]), 0u) << "the freed record stays free";
    // The surviving army is not put back on its own: losing one member voids the undo for the
    // stack.
    EXPECT_EQ(g.Army[a].nX, 7);
}

TEST_F(MoveUndoTest, ARecordNoLongerTheSavedArmyStopsTheUndo) {
    struct Case {
        const char* what;
        void (*change)(ArmyRec&);
    };
    const Case cases[] = {
        {"freed", [](ArmyRec& r) { armyInUse.set(r, 0); }},
        {"another side's", [](ArmyRec& r) { armySide.set(r, 1); }},
        {"another type", [](ArmyRec& r) { armySlot.set(r, 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveMoveUndo();
        move();
        const ArmyRec before = g.Army[b];
        c.change(g.Army[b]); // changed behind the snapshot's back, as no handler should
        const ArmyRec changed = g.Army[b];
        undoMove();
        EXPECT_EQ(std::memcmp(&g.Army[b], &changed, sizeof changed), 0);
        EXPECT_EQ(g.Army[a].nX, 7) << "no army of the stack is put back";
        EXPECT_FALSE(canUndoMove());
        // The next case saves and moves again, which needs b to be a live army of side 0 once
        // more.
        g.Army[b] = before;
    }
}

TEST_F(MoveUndoTest, ANetworkGameKeepsNoSnapshot) {
    gNet.bSolo = 0;
    gNet.nPlayers = 2;
    EXPECT_FALSE(canUndoMove());
    // A save in a network game must leave no snapshot, not even the one from SetUp. Setting the
    // count to one player afterwards keeps the player count from hiding a leftover.
    saveMoveUndo();
    gNet.nPlayers = 1;
    EXPECT_FALSE(canUndoMove());
}

} // namespace
