// Stacks moving along their paths: the host's steps applied to the game, stops in front of enemies,
// passing over friends, two stacks that want one cell, boarding and landing.

#include <gtest/gtest.h>

#include "engine/debug_log.h"
#include "platform/clock.h"
#include "rules/attack_requests.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "rules/peer_waits.h"
#include "tests/rules/war_game_fixture.h"

using namespace war_test;

namespace {

// Plays small maps drawn as text, where a test either runs a whole move with executeMove or starts
// it by message and steps it with movementTick. In these maps a step over land costs 2 points,
// which the expected points left are counted from.
class Movement : public SoloWarGame {
protected:
    // A stack of `count` armies of slot 0 (moves 12) of the side on the cell, selected, heading for
    // the destination.
    int16_t stackAt(int side, int x, int y, int count, int destX, int destY, int moves = 12) {
        // The type comes first, since the armies added below are of it, and the selection comes
        // before the destination, which is set for the side's selected stack. The returned army is
        // the first one added, the one the stack is selected by.
        defineArmyType(side, 0, {"Foot", 4, 2, moves});
        int16_t first = 0;
        for (int i = 0; i < count; ++i) {
            const int16_t a = addArmy(side, 0, x, y, static_cast<uint8_t>(2 + side));
            if (i == 0) first = a;
        }
        selectStack(side, first);
        postSetDestination(static_cast<int16_t>(side), static_cast<int16_t>(destX),
                           static_cast<int16_t>(destY));
        return first;
    }
};

TEST_F(Movement, WalksItsPathAndArrives) {
    startGame({"......", "......", "......"});
    const int16_t a = stackAt(0, 0, 1, 2, 4, 1);
    // The unary plus turns a small field into an int value, so that the check compares and prints
    // a number.
    ASSERT_EQ(+gSelection[0].nPathLen, 4);
    EXPECT_EQ(executeMove(0), kMoveArrived);
    EXPECT_EQ(+g.Army[a].nX, 4);
    EXPECT_EQ(+g.Army[a].nY, 1);
    // 12 points less 4 steps of 2 leave 4.
    EXPECT_EQ(armyMovesLeft(g.Army[a]), 4u) << "four steps of 2";
    EXPECT_EQ(+g.Army[a].nDestX, -1) << "arriving clears the destination";
    EXPECT_TRUE(cellArmy(cell(4, 1)));
    EXPECT_EQ(cellOwner(cell(4, 1)), 0u);
    EXPECT_FALSE(cellArmy(cell(0, 1))) << "the old cell is empty";
    EXPECT_EQ(cellOwner(cell(0, 1)), kNoOwner);
    EXPECT_FALSE(isSideMoving(0));
}

// 5 points pay for two steps and leave 1, less than a third step costs, so the stack halts on x =
// 2 with its destination still ahead.
TEST_F(Movement, StopsWhenThePointsRunOut) {
    startGame({"......"});
    const int16_t a = stackAt(0, 0, 0, 1, 5, 0, 5);
    EXPECT_EQ(executeMove(0), kMoveBlocked);
    EXPECT_EQ(+g.Army[a].nX, 2);
    EXPECT_EQ(armyMovesLeft(g.Army[a]), 1u);
    EXPECT_EQ(+gSelection[0].nLeader, 0) << "deselected";
    EXPECT_TRUE(armySkip(g.Army[a])) << "and skipped";
}

// No peace is set here, so the army on x = 3 counts as an enemy. The stack halts one cell short,
// and the last step position is the enemy's cell, which it did not enter.
TEST_F(Movement, StopsInFrontOfAnEnemy) {
    startGame({"......"});
    defineArmyType(1, 0, {"Foot", 4, 2, 12});
    addArmy(1, 0, 3, 0);
    const int16_t a = stackAt(0, 0, 0, 1, 5, 0);
    EXPECT_EQ(executeMove(0), kMoveEnemy);
    EXPECT_EQ(+g.Army[a].nX, 2);
    int16_t x = -1, y = -1;
    getLastStepPosition(0, &x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 0);
}

TEST_F(Movement, PassesOverAStackItIsNotAtWarWith) {
    startGame({"......"});
    // The mover's own row is the one set; side 1's row towards side 0 is left as the game started
    // it.
    g.Diplomacy[0].nState[1] = DIPLO_PEACE;
    defineArmyType(1, 0, {"Foot", 4, 2, 12});
    addArmy(1, 0, 2, 0);
    const int16_t a = stackAt(0, 0, 0, 1, 4, 0);
    EXPECT_EQ(executeMove(0), kMoveArrived);
    EXPECT_EQ(+g.Army[a].nX, 4);

    // A fresh game with the other stack on the destination itself. Passing over needs a free cell
    // behind it, so the move ends blocked on x = 2.
    startGame({"......"});
    g.Diplomacy[0].nState[1] = DIPLO_PEACE;
    defineArmyType(1, 0, {"Foot", 4, 2, 12});
    addArmy(1, 0, 3, 0);
    const int16_t b = stackAt(0, 0, 0, 1, 3, 0);
    EXPECT_EQ(executeMove(0), kMoveBlocked) << "the path ends on the other stack";
    EXPECT_EQ(+g.Army[b].nX, 2);
}

TEST_F(Movement, LowerSideStepsFirstOntoACellBothWant) {
    startGame({"...", "...", "..."});
    g.Diplomacy[1].nState[0] = DIPLO_PEACE;
    const int16_t a = stackAt(0, 0, 0, 1, 2, 2); // both paths cross at (1,1)
    const int16_t b = stackAt(1, 2, 0, 1, 0, 2);
    // The start messages only set both sides moving and return, so the ticks can be taken one at a
    // time and the order of the sides seen. executeMove would run one side to its end first.
    msgMoveStart(0);
    msgMoveStart(1);
    movementTick();
    EXPECT_EQ(+g.Army[a].nX, 1) << "side 0 steps onto (1,1)";
    EXPECT_EQ(+g.Army[b].nX, 2) << "side 1 waits for it";
    EXPECT_TRUE(isSideMoving(1));
    // In this one tick side 1 goes from (2,0) to (0,2), two cells, because it may not halt on the
    // cell side 0 holds or held.
    movementTick();
    EXPECT_EQ(+g.Army[a].nX, 2);
    EXPECT_EQ(+g.Army[b].nX, 0) << "and then passes over the stack it is at peace with";
    EXPECT_EQ(+g.Army[b].nY, 2);
}

// The foot pays 2 of its 10 points to leave the port, and the 8 left are converted to the ship's
// scale: 8 x 20 / 10 = 16. The hawk moves with the stack but flies, so it keeps its plain 8 and is
// not aboard.
TEST_F(Movement, BoardsOnceAndFlyersStayAshore) {
    startGame({"p~~~~", "....."});
    defineArmyType(0, 0, {"Foot", 4, 2, 10});
    defineArmyType(0, 1, {"Hawks", 3, 1, 10});
    g.ArmyType[0][1].nMoveKind = MOVE_KIND_FLY;
    // The extra slot holds the side's ship, whose moves give the rate for armies aboard.
    defineArmyType(0, kExtraSlot, {"Galley", 2, 1, 20});
    const int16_t foot = addArmy(0, 0, 0, 0);
    const int16_t hawk = addArmy(0, 1, 0, 0);
    selectStack(0, foot);
    postSetDestination(0, 3, 0);
    ASSERT_GT(+gSelection[0].nPathLen, 0);
    msgMoveStart(0);
    movementTick();
    ASSERT_EQ(+g.Army[foot].nX, 1);
    EXPECT_TRUE(armyAboard(g.Army[foot]));
    EXPECT_EQ(armyMovesLeft(g.Army[foot]), 16u) << "8 points at the ship's rate";
    EXPECT_FALSE(armyAboard(g.Army[hawk]));
    EXPECT_EQ(armyMovesLeft(g.Army[hawk]), 8u);
    // The second step starts aboard already, so it just costs 2: 16 - 2 = 14. Converting again
    // would double the points.
    movementTick();
    EXPECT_EQ(+g.Army[foot].nX, 2);
    EXPECT_EQ(armyMovesLeft(g.Army[foot]), 14u) << "rescaled once only";
}

TEST_F(Movement, RescaledPointsStayInTheirField) {
    startGame({"~...."});
    defineArmyType(0, 0, {"Riders", 4, 2, 50});
    defineArmyType(0, kExtraSlot, {"Raft", 1, 1, 8});
    const int16_t a = addArmy(0, 0, 0, 0);
    // Put aboard by hand on the water cell, so that the step onto land at x = 1 is a landing and
    // converts from the ship's 8 moves to the rider's 50.
    armyAboard.set(g.Army[a], 1);
    armyMovesLeft.set(g.Army[a], 30);
    selectStack(0, a);
    MoveStepRec step{STEP_MOVE, 0, 0, 1, 0, 0};
    // Applied directly, without a path or a tick, so that only the conversion is tested: 30 x 50 /
    // 8 is 187, beyond the limit of 99.
    applyMoveStep(step);
    EXPECT_FALSE(armyAboard(g.Army[a]));
    EXPECT_EQ(armyMovesLeft(g.Army[a]), 99u) << "30 x 50 / 8 is kept at 99";
}

TEST_F(Movement, ExhaustedPathStopsInsteadOfWaiting) {
    startGame({"......"});
    stackAt(0, 0, 0, 1, 4, 0);
    // Such a path has nothing more to give. If the answer were to wait, the side would stay moving
    // for ever.
    gSelection[0].nPathStep = gSelection[0].nPathLen; // no step left, yet short of the destination
    EXPECT_EQ(nextMoveStep(0, nullptr, nullptr, nullptr), STEP_NO_MOVES);
}

TEST_F(Movement, StepsFromTheWireAreCheckedBeforeUse) {
    startGame({"......"});
    const int16_t a = stackAt(0, 0, 0, 1, 4, 0);
    // Each record is wrong in one field: side 9, column 200 on a map 6 wide, and a step kind of
    // 42.
    const MoveStepRec bad[3] = {
        {STEP_MOVE, 9, 0, 1, 0, 0}, {STEP_MOVE, 0, 0, 200, 0, 0}, {42, 0, 0, 1, 0, 0}};
    msgMoveSteps(3, bad);
    EXPECT_EQ(+g.Army[a].nX, 0);
    // Nine is more than a message may carry, and the list is null, so the count has to be refused
    // before a step is read.
    msgMoveSteps(9, nullptr);
    EXPECT_EQ(+g.Army[a].nX, 0);
}

// Three ways to have nothing to move: no selected stack, a stack without a destination, and a side
// number out of range.
TEST_F(Movement, NoStackOrNoDestinationIsRefused) {
    startGame({"......"});
    EXPECT_EQ(executeMove(0), kMoveNone);
    defineArmyType(0, 0, {"Foot", 4, 2, 12});
    selectStack(0, addArmy(0, 0, 1, 0));
    EXPECT_EQ(executeMove(0), kMoveNone);
    EXPECT_EQ(executeMove(9), kMoveNone);
}

// Without a shell nothing pumps the engine, so neither the host's steps nor the battle would come:
// both waits are refused instead of hanging.
TEST_F(Movement, WithoutAShellNoWaitBegins) {
    startGame({"......"});
    defineArmyType(1, 0, {"Foot", 4, 2, 12});
    addArmy(1, 0, 2, 0);
    const int16_t a = stackAt(0, 0, 0, 1, 4, 0);
    gVorn.xSetHost(nullptr);
    EXPECT_EQ(executeMove(0), kMoveNone);
    EXPECT_EQ(executeAttack(0, 1, 0), -1);
    EXPECT_EQ(+g.Army[a].nX, 0);
    // The refusal must also leave no side marked as moving, or a later move would find it busy.
    EXPECT_FALSE(isSideMoving(0));
}

// A guest whose host is gone asks to move and hears nothing: the wait gives up after the session's
// timeout on the engine's clock, and the move ends with nothing done instead of hanging.
TEST_F(Movement, AGuestWhoseHostSendsNoStepsGivesUpAfterTheSessionsTimeout) {
    startGame({"......"});
    const int16_t a = stackAt(0, 0, 0, 1, 4, 0);
    // The periodic tick is what would produce steps on this machine; with it off, nothing can end
    // the wait but the timeout.
    gTimer.xSetPeriodic(0, nullptr, 0); // no host's tick here
    // Player 1 of two is a guest, and side 0 is given to it, so the move is its own to ask for but
    // the host's to carry out.
    gNet.nPlayers = 2;
    gNet.nLocalPlayer = 1;
    g.Side[0].nPlayer = 1;
    const uint32_t kept = peerWaitTimeoutMs();
    setPeerWaitTimeoutMs(200);
    // With the virtual clock the wait is measured in the engine's time. The start is read after
    // the switch and the elapsed time before switching back, or the two readings would come from
    // different clocks.
    platform::setVirtualClock(true, 1000);
    xcDebugCapture log;
    const uint32_t start = platform::msClock();
    const uint16_t result = executeMove(0);
    const uint32_t waited = platform::msElapsed(platform::msClock(), start);
    platform::setVirtualClock(false);
    setPeerWaitTimeoutMs(kept);
    EXPECT_EQ(result, kMoveNone);
    EXPECT_GE(waited, 200u);
    // Below twice the timeout: the move gives up after one wait of 200 and does not begin a
    // second.
    EXPECT_LT(waited, 400u);
    EXPECT_EQ(+g.Army[a].nX, 0);
    EXPECT_NE(log.xText().find("gave up waiting for the host's steps of a move"), std::string::npos)
        << log.xText();
}

} // namespace
