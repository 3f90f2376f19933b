/*
 * Drives the selection message handlers directly on a 16 by 16 world and checks what they leave in
 * gSelection, in the army records and in the posted messages. The fixture puts recording hooks in
 * place of the network handler and the sound service, and the tests read the results back from
 * gPosted and gSounds. Answers the handlers ask of the rules, such as a path or whether an army is
 * stranded, come from stubs in gWorldRuleServices that must be set before the handler runs. These
 * hooks are globals, so TearDown clears them.
 */
#include "world/selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/net_session.h"
#include "tests/world/game_builder.h"
#include "world/game_messages.h"
#include "world/rule_services.h"
#include "world/stack_movement.h"
#include "world/world_services.h"

namespace {

// The hooks below capture nothing, so what they record has to live at namespace level. Both
// vectors outlive a test, which is why SetUp empties them.
std::vector<int16_t> gPosted;
std::vector<int16_t> gSounds;

void recordPost(const GameMsgRec* msg, uint16_t) {
    gPosted.push_back(msg->nId);
}

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testgame::build({16, 16, 0, 0, false});
        // msgNextStack measures from this cell, so it is fixed to make the distances in the test
        // known.
        gLastStackX[0] = gLastStackY[0] = 5;
        gPosted.clear();
        gSounds.clear();
        gNet.pfnMessageHandler = recordPost;
        gWorldServices.playSoundEffect = [](int16_t effect, int16_t) { gSounds.push_back(effect); };
    }
    void TearDown() override {
        gNet.pfnMessageHandler = nullptr;
        gWorldRuleServices = WorldRuleServices{};
        gWorldServices.playSoundEffect = nullptr;
    }
};

TEST_F(SelectionTest, NextStackOffersTheNearestThenStartsANewRound) {
    const int16_t far = testgame::addArmy(0, 10, 5, 0); // distance 5 from the last cell (5, 5)
    const int16_t near = testgame::addArmy(0, 5, 8, 0); // distance 3
    // At distance 1 this army would be offered first if sides were not told apart.
    testgame::addArmy(1, 5, 6, 0);                      // another side's
    msgNextStack(0);
    EXPECT_EQ(gSelection[0].nLeader, near);
    msgNextStack(0);
    EXPECT_EQ(gSelection[0].nLeader, far);
    // Both visited: a new round from far's cell, where far itself counts as 9,000 and comes last.
    msgNextStack(0);
    EXPECT_EQ(gSelection[0].nLeader, near);
    EXPECT_EQ(armyVisited(g.Army[far]), 0u);
    // The skip mark rules out far and the missing wish for orders rules out near. With no
    // candidate left the selection is emptied, which a leader of 0 shows.
    armySkip.set(g.Army[far], 1);
    armyWantsOrders.set(g.Army[near], 0);
    msgNextStack(0);
    EXPECT_EQ(gSelection[0].nLeader, 0);
}

TEST_F(SelectionTest, StackIsTheGroupOfTheCellAndAtMostEight) {
    std::vector<int16_t> armies;
    armies.reserve(10);
    // The slots run 0, 1, 2, 0 and so on, so armies 2, 5 and 8 have slot 2, the slot expected of
    // the leader below.
    for (int i = 0; i < 10; ++i) armies.push_back(testgame::addArmy(0, 6, 6, i % 3));
    msgSelectStack(0, armies[9], false, false, false, false);
    EXPECT_EQ(gSelection[0].nCount, 1) << "group 0 is the army alone";
    // A shared group other than 0 joins all ten armies, more than one selection can hold.
    for (int16_t a : armies) g.Army[a].nGroup = 4;
    msgSelectStack(0, armies[0], false, false, false, false);
    EXPECT_EQ(gSelection[0].nCount, kStackMembers);
    EXPECT_TRUE(isStackMember(0, armies[0])) << "the chosen army is always in";
    // The chosen army has slot 0, so being chosen keeps it in the stack but does not make it the
    // leader.
    EXPECT_EQ(armySlot(g.Army[gSelection[0].nLeader]), 2u);
    for (int i = 1; i < kStackMembers; ++i)
        EXPECT_GE(g.Army[gSelection[0].nArmy[i - 1]].nGroup, g.Army[gSelection[0].nArmy[i]].nGroup);

    const uint16_t list[9] = {};
    const uint16_t groups[9] = {};
    msgSetGroups(0, 9, list, groups, static_cast<uint16_t>(armies[1]));
    EXPECT_EQ(g.Army[armies[1]].nGroup, 4) << "a count above 8 is refused";
    msgSelectStack(0, testgame::addArmy(1, 6, 6, 0), false, false, false, false);
    // armies.back() + 1 stands for the army just added, which relies on the builder numbering
    // armies in sequence.
    EXPECT_FALSE(isStackMember(0, armies.back() + 1)) << "another side's army is not selected for side 0";
}

TEST_F(SelectionTest, DestinationWithANegativeCoordinateClearsThePath) {
    const int16_t a = testgame::addArmy(0, 6, 6, 0);
    // Stands in for the path search with one step to (7, 6), the destination requested below.
    gWorldRuleServices.buildStackPath = [](int16_t, uint16_t* out) -> int16_t {
        out[0] = 1;
        out[1] = 7;
        out[201] = 7;
        out[202] = 6;
        return 1;
    };
    msgSelectStack(0, a, false, false, false, false);
    msgSetDestination(0, 7, 6);
    EXPECT_EQ(int(gSelection[0].nPathLen), 1);
    EXPECT_EQ(int(gSelection[0].nPath[0][0]), 7);
    EXPECT_EQ(g.Army[a].nDestX, 7);
    // Only x is negative here, yet both stored coordinates become -1 and the path is emptied.
    msgSetDestination(0, -1, 6);
    EXPECT_EQ(g.Army[a].nDestX, -1);
    EXPECT_EQ(g.Army[a].nDestY, -1);
    EXPECT_EQ(int(gSelection[0].nPathLen), 0);
}

// A joiner who neither plays side 0 nor hosts: the unreachable destination is cleared here too,
// as on the machines of the side and of the host.
TEST_F(SelectionTest, ADestinationOutOfReachIsClearedOnEveryMachine) {
    const int16_t a = testgame::addArmy(0, 6, 6, 0);
    gWorldRuleServices.buildStackPath = [](int16_t, uint16_t*) -> int16_t { return 0; };
    gNet.nLocalPlayer = 2;
    g.nCurSide = 1;
    msgSelectStack(0, a, false, false, false, false);
    msgSetDestination(0, 12, 12);
    // TearDown leaves nLocalPlayer alone, so the test puts it back itself.
    gNet.nLocalPlayer = 0;
    EXPECT_EQ(g.Army[a].nDestX, -1);
    EXPECT_EQ(g.Army[a].nDestY, -1);
}

TEST_F(SelectionTest, StrandedArmiesAreReportedToTheHostInsteadOfSelected) {
    const int16_t a = testgame::addArmy(0, 0, 6, 0);
    testgame::addArmy(0, 0, 6, 0);
    gWorldRuleServices.isArmyStranded = [](int16_t, int16_t) { return true; };
    msgSelectStack(0, a, true, true, true, false);
    // Two armies stand on the cell, so there is one request for each, while the sound is played
    // once for both.
    EXPECT_EQ(gPosted, (std::vector<int16_t>{MSG_REMOVE_ARMY_REQUEST, MSG_REMOVE_ARMY_REQUEST}));
    EXPECT_EQ(gSelection[0].nLeader, 0);
    EXPECT_EQ(gSounds, std::vector<int16_t>{13}) << "the loss is heard";
}

// A stack given by its army slots, with the move mode and flags expected of it. flyingType makes
// the type in slot 1 a flyer, and aboardFirst puts the first army aboard.
struct Profile {
    const char* what;
    std::vector<int> slots; // 16: a hero
    bool flyingType, aboardFirst;
    uint16_t mode, flags;
};

TEST_F(SelectionTest, MovementProfileOfMixedStacks) {
    const Profile profiles[] = {
        {"walkers with a forest skill",
         {0, 1},
         false,
         false,
         kMoveModeGround,
         kMoveFlagWalker | kMoveFlagSkillFirst},
        {"a flyer carries the hero", {1, 16}, true, false, kMoveModeFlying, 0},
        {"aboard with a walker", {0, 0}, false, true, kMoveModeGround, kMoveFlagAboard | kMoveFlagWalker},
    };
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.what);
        // A fresh world for each profile keeps the armies of the previous one off cell (6, 6),
        // where they would share group 3 and join the stack.
        testgame::build({16, 16, 0, 0, false});
        g.ArmyType[0][0].nMoveKind = MOVE_KIND_FIRST;
        g.ArmyType[0][1].nMoveKind = p.flyingType ? MOVE_KIND_FLY : MOVE_KIND_NONE;
        int16_t first = 0;
        for (int slot : p.slots) {
            const int16_t a =
                slot == kHeroSlot ? testgame::addHero(0, 6, 6, 0, "H") : testgame::addArmy(0, 6, 6, slot);
            g.Army[a].nGroup = 3;
            armyViewBonus.set(g.Army[a], 7);
            if (!first) first = a;
        }
        armyAboard.set(g.Army[first], p.aboardFirst);
        // Only the first army is given 5 moves, and the stack as a whole must then report 5.
        armyMovesLeft.set(g.Army[first], 5);
        msgSelectStack(0, first, false, false, false, false);
        const SelectionRec& sel = gSelection[0];
        EXPECT_EQ(sel.nMoveMode, p.mode);
        EXPECT_EQ(sel.wMoveFlags, p.flags);
        EXPECT_EQ(sel.nMovesLeft, 5);
        EXPECT_EQ(sel.nViewRadius, 7);
        EXPECT_EQ(sel.nCount, p.slots.size());
    }
}

} // namespace
