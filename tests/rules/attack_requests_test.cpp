// Attacks asked for, turned into attack steps by the host and fought from the host's seed.

#include <gtest/gtest.h>

#include "engine/debug_log.h"
#include "rules/attack_requests.h"
#include "rules/battle_resolution.h"
#include "rules/message_senders.h"
#include "rules/session_events.h"
#include "tests/rules/war_game_fixture.h"
#include "world/game_messages.h"

using namespace war_test;

namespace {

// Plays one machine that is also the host. Tests either run a whole attack with executeAttack or
// send the request and the result apart, to look at the pending step and the reserved target
// between them.
class Attacks : public SoloWarGame {
protected:
    void SetUp() override {
        // The base set-up has to run first, because freshGame builds its map and armies on top of
        // it.
        SoloWarGame::SetUp();
        freshGame();
    }
    // Side 0's stack of two at (1,1), selected.
    void freshGame() {
        startGame({"......", "......", "......"});
        // The types are far apart in strength, so a fight between them is not left open by the
        // dice.
        defineArmyType(0, 0, {"Blades", 9, 4, 12});
        defineArmyType(1, 0, {"Peasants", 1, 1, 8});
        attacker = addArmy(0, 0, 1, 1);
        second = addArmy(0, 0, 1, 1);
        // Selecting by one army takes in the stack on its cell, so both armies pay for an attack
        // and move together.
        selectStack(0, attacker);
    }
    int16_t attacker = 0, second = 0;
    xcDebugCapture log;
};

// The host fights only from where the stack stands, as its records and the map agree, at a cell
// next to it: anything else is an attack on nothing.
TEST_F(Attacks, OnlyACellNextToTheStackWhereItStands) {
    struct Case {
        const char* what;
        int16_t x, y; // the target, where a defender stands
        void (*spoil)(int16_t leader, int16_t member);
        const char* why;
    } const cases[] = {
        {"a target two cells away", 3, 1, [](int16_t, int16_t) {}, "not next to its stack"},
        {"a leader whose record moved away from its cell", 3, 1,
         [](int16_t leader, int16_t) { g.Army[leader].nX = 2; }, "not where its records say"},
        {"a member that stands elsewhere", 2, 1, [](int16_t, int16_t member) { g.Army[member].nY = 0; },
         "not where its records say"},
        {"a cell the map gives another side", 2, 1, [](int16_t, int16_t) { cellOwner.set(cell(1, 1), 1); },
         "not where its records say"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshGame();
        const int16_t defender = addArmy(1, 0, c.x, c.y);
        c.spoil(attacker, second);
        // Old lines are dropped so that the reason found below can come from this case alone.
        log.xClear();
        EXPECT_EQ(executeAttack(0, c.x, c.y), -1);
        EXPECT_TRUE(armyInUse(g.Army[defender])) << "no battle was fought";
        EXPECT_EQ(armyMovesLeft(g.Army[attacker]), 12u);
        // A refused attack must not leave its target reserved, or later moves onto that cell would
        // be blocked.
        EXPECT_EQ(getTileReservation(c.x, c.y), 0);
        EXPECT_NE(log.xText().find(c.why), std::string::npos) << log.xText();
    }
}

TEST_F(Attacks, RefusedWhenReservedOrOutOfPoints) {
    addArmy(1, 0, 2, 1);
    reserveTile(2, 1, kReserveAttack);
    EXPECT_EQ(executeAttack(0, 2, 1), -1);
    // The reservation goes first, so the second refusal can only come from the missing points.
    clearTileReservations();
    gSelection[0].nMovesLeft = 0;
    EXPECT_EQ(executeAttack(0, 2, 1), -1);
    EXPECT_EQ(cellOwner(cell(2, 1)), 1u) << "nothing was fought";
}

TEST_F(Attacks, CostsUpToTwoPointsOfEveryMember) {
    const int16_t d = addArmy(1, 0, 2, 1);
    // Both armies start with 12 points and the attack takes 2, which leaves the 10 checked below.
    EXPECT_EQ(executeAttack(0, 2, 1), 1);
    EXPECT_FALSE(armyInUse(g.Army[d]));
    EXPECT_EQ(+g.Army[attacker].nX, 2) << "the winners move in";
    for (int i = 0; i < gSelection[0].nCount; ++i)
        EXPECT_EQ(armyMovesLeft(g.Army[gSelection[0].nArmy[i]]), 10u);
    EXPECT_EQ(getTileReservation(2, 1), 0) << "the result freed the target";
}

TEST_F(Attacks, AnEmptyOrOwnCellIsAnAttackOnNothing) {
    EXPECT_EQ(executeAttack(0, 3, 2), -1);
    // The stack's own cell is refused like an empty one, without cost or movement.
    EXPECT_EQ(executeAttack(0, 1, 1), -1);
    EXPECT_EQ(+g.Army[attacker].nX, 1);
    EXPECT_EQ(armyMovesLeft(g.Army[attacker]), 12u);
}

TEST_F(Attacks, TheHostDrawsTheSeed) {
    addArmy(1, 0, 2, 1);
    msgAttack(0, 2, 1);
    MoveStepRec step;
    // The request does not fight by itself: it leaves a step that is taken out once, and applying
    // that step hands the seed to the attacking side.
    ASSERT_TRUE(takePendingAttackStep(0, step));
    EXPECT_EQ(+step.nKind, STEP_ATTACK);
    EXPECT_EQ(+step.nSpent, 2);
    EXPECT_EQ(+step.wSeed, 4321) << "from the host's source, whatever the request carried";
    EXPECT_FALSE(takePendingAttackStep(0, step)) << "one step per request";
    applyMoveStep(step);
    EXPECT_EQ(gAttackSeed[0], 4321u);
}

TEST_F(Attacks, EachAttackReleasesOnlyItsOwnReservation) {
    addArmy(1, 0, 2, 1);
    msgAttack(0, 2, 1);
    EXPECT_EQ(getTileReservation(2, 1), kReserveAttack);
    msgAttackResult(0);
    EXPECT_EQ(getTileReservation(2, 1), 0);
    defineArmyType(2, 0, {"Raiders", 5, 2, 12});
    // Side 2 stands at (3, 2), diagonally next to the same target, so the two attacks use one cell
    // in turn. The reservation must therefore remember which side made it.
    selectStack(2, addArmy(2, 0, 3, 2));
    msgAttack(2, 2, 1);
    EXPECT_EQ(getTileReservation(2, 1), kReserveAttack);
    msgAttackResult(0); // a late second report of the first attack
    EXPECT_EQ(getTileReservation(2, 1), kReserveAttack) << "side 2's reservation stands";
    msgAttackResult(2);
    EXPECT_EQ(getTileReservation(2, 1), 0);
}

// The attacker's machine leaves before its battle reports an end: the target is free again, or no
// stack could ever step onto it or off it.
TEST_F(Attacks, TheTargetOfAPlayerWhoLeftIsFreed) {
    addArmy(1, 0, 2, 1);
    defineArmyType(2, 0, {"Raiders", 5, 2, 12});
    selectStack(2, addArmy(2, 0, 3, 2));
    // Three players are needed so that number 2 exists, and side 2 is put in his hands. The other
    // attack stays with side 0's player.
    gNet.nPlayers = 3;
    g.Side[2].nPlayer = 2;
    msgAttack(0, 2, 1);
    addArmy(1, 0, 3, 1);
    msgAttack(2, 3, 1);
    ASSERT_EQ(getTileReservation(3, 1), kReserveAttack);
    // The departure frees the target of the side this player ran and leaves the other attack's
    // target alone.
    msgSessionEvent(MSG_PLAYER_LEFT, 2);
    EXPECT_EQ(getTileReservation(3, 1), 0);
    EXPECT_EQ(getTileReservation(2, 1), kReserveAttack) << "side 0's player is still here";
}

TEST_F(Attacks, ACityIsReservedWhole) {
    // The city at (2, 0) covers columns 2 and 3 of rows 0 and 1. The attack names just its lower
    // left cell, yet all four must be held, or a stack could enter by another one.
    placeCity(2, 0, 1);
    msgAttack(0, 2, 1);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(getTileReservation(static_cast<int16_t>(2 + corner % 2), static_cast<int16_t>(corner / 2)),
                  kReserveAttack);
    // One result frees the city again, checked on a cell that the attack did not name.
    msgAttackResult(0);
    EXPECT_EQ(getTileReservation(3, 1), 0);
}

TEST_F(Attacks, CombatViewBarrierOpensWhenEveryPlayerArrivedOrLeft) {
    gNet.nPlayers = 3;
    // Players 0 and 2 have arrived and player 1 is still awaited, so the barrier stays shut.
    msgCombatViewReady(0);
    msgCombatViewReady(2);
    EXPECT_FALSE(combatViewBarrierPassed(false));
    // The player count drops before the departure is reported, so the barrier is measured against
    // the two who remain.
    gNet.nPlayers = 2;
    combatViewPlayerLeft(1); // player 2 becomes player 1: everybody left has arrived
    EXPECT_TRUE(combatViewBarrierPassed(false));
    // The end of the view has its own barrier, chosen by the argument true. Having arrived does
    // not count as being done, so both players must report again.
    msgCombatViewDone(1);
    EXPECT_FALSE(combatViewBarrierPassed(true));
    msgCombatViewDone(0);
    EXPECT_TRUE(combatViewBarrierPassed(true));
    // The player count is global and outlives this test, so it goes back to one.
    gNet.nPlayers = 1;
}

} // namespace
