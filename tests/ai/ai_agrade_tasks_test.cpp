// The A-grade stack's turn: disbanding, the task steps, the cause for war at a held ruin, and the call
// for reinforcements.

#include <gtest/gtest.h>

#include <string>

#include "engine/debug_log.h"
#include "rules/war_services.h"
#include "tests/ai/ai_agrade_fixture.h"
#include "world/army_alloc.h"
#include "world/turn_sequencer.h"

using namespace agrade_test;

namespace {

// The callbacks installed below are lambdas without captures, so they can report only through
// globals. A test that uses these must clear them between its cases.
std::string gLogged;
int gDeclarations = 0;

class AGradeTasks : public AGradeGame {
protected:
    // The hero and `members` flying allies at (x, y).
    void formStack(int x, int y, int members = 3) {
        leader = hero(x, y, true);
        // At most three members fit into `allies`.
        for (int i = 0; i < members; ++i) allies[i] = addArmy(0, GRIFFIN, x, y);
        // With fewer than three members the remaining entries are 0, which the record takes as
        // empty slots. That holds as long as no larger stack was formed earlier in the same test,
        // because `allies` is not cleared.
        setStack(leader, {allies[0], allies[1], allies[2]}, 2);
        aiSelectStack(rec().nAStackArmy);
    }
    // Makes ruin 0 the only ruin, with a gold prize and no guardian, so an army placed on it is
    // the one thing that can oppose the stack.
    static void ruinAt(int x, int y) {
        g.nRuin = 1;
        RuinRec& r = g.Ruin[0];
        r = RuinRec{};
        r.nX = static_cast<int16_t>(x);
        r.nY = static_cast<int16_t>(y);
        std::snprintf(r.szName, sizeof r.szName, "Barrow");
        r.nPrize = PRIZE_GOLD;
        r.nGuardian = kNoGuardian;
    }
    static ItemRec& itemAt(int x, int y) {
        ItemRec& it = g.Item[g.nItem++];
        it = ItemRec{};
        std::snprintf(it.szName, sizeof it.szName, "Ring %d", g.nItem);
        itemState.set(it, ITEM_ON_MAP);
        it.nX = static_cast<int16_t>(x);
        it.nY = static_cast<int16_t>(y);
        return it;
    }
    int16_t leader = 0;
    int16_t allies[3] = {};
};

// A side 1 army sits in the middle of the record in each case. With the griffins removed it is the
// last one listed besides the hero, yet it does not keep the stack alive, as it belongs to another
// side.
TEST_F(AGradeTasks, TheStackIsDisbandedWhenItsHeroIsGoneOrAlone) {
    struct Case {
        const char* what;
        bool heroGone, membersGone;
        bool stays;
    } cases[] = {
        {"hero and members", false, false, true},
        {"hero gone", true, false, false},
        {"no member left", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshGame();
        formStack(10, 10);
        // The order is set so that its removal can be seen: a hero left alone goes back to having
        // no task.
        g.Army[leader].aiTask = AI_TASK_TO_POINT;
        const int16_t taken = addArmy(1, FOOT, 10, 10);
        setStack(leader, {allies[0], taken, allies[1], allies[2]}, 2);
        if (c.heroGone) msgRemoveArmy(leader, false);
        if (c.membersGone)
            for (int16_t a : allies) msgRemoveArmy(a, false);
        aiContinueAGradeStack();
        EXPECT_EQ(rec().bAStack, c.stays ? 1 : 0);
        if (c.stays) {
            EXPECT_EQ(rec().nAStackArmy[1], allies[0]); // the other side's army is dropped, the rest packed
            EXPECT_EQ(rec().nAStackArmy[2], allies[1]);
        } else {
            EXPECT_EQ(memberCount(), 0);
        }
        if (c.membersGone) {
            EXPECT_EQ(g.Army[leader].aiTask, AI_TASK_NULL);
        }
    }
}

// The ruin is one cell east of the stack. An empty ruin, or one held by the side itself, is
// entered and searched. Any other occupant is attacked even though four titans are sure to win,
// and peace with side 1 is turned into war first.
TEST_F(AGradeTasks, AnOccupiedRuinNextToTheStackIsTheCauseForWarWhateverTheOdds) {
    struct Case {
        const char* what;
        int occupant;  // -1 none
        uint8_t state; // side 0 toward side 1 before
        int16_t result;
        bool fought;
        int declarations;
    } cases[] = {
        {"an empty ruin", -1, DIPLO_PEACE, 1, false, 0},
        {"the side's own army", 0, DIPLO_PEACE, 1, false, 0},
        {"a side at peace", 1, DIPLO_PEACE, 0, true, 1},
        {"a side at war already", 1, DIPLO_WAR, 0, true, 0},
        {"the neutral side", kNeutralSide, DIPLO_PEACE, 0, true, 0},
    };
    // The service table and the debug settings are global and outlive the test, so both are saved
    // here and put back at the end.
    const auto recordIncident = gWarServices.aiRecordIncident;
    gWarServices.aiRecordIncident = [](int16_t, int16_t, int16_t, int16_t) { ++gDeclarations; };
    const xDebugSettings before = xGetDebugSettings();
    xDebugSettings capture = before;
    capture.pfnPrint = [](const char* text) { gLogged += text; };
    xSetDebugSettings(capture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshGame();
        g.Options.byRules |= 8; // diplomacy
        // State and proposal are set alike in both directions, so no open proposal can affect the
        // outcome.
        g.Diplomacy[0].nState[1] = g.Diplomacy[1].nState[0] = c.state;
        g.Diplomacy[0].nProposal[1] = g.Diplomacy[1].nProposal[0] = c.state;
        g.Diplomacy[0].nState[kNeutralSide] = c.state;
        ruinAt(11, 10);
        formStack(10, 10);
        int16_t guard = 0;
        if (c.occupant >= 0) {
            defineArmyType(c.occupant, FOOT, {"Titan", 9, 3, 8});
            // The last titan added stands for them all. A guard of 0 means that there is none,
            // which works because 0 is not a usable army index.
            for (int i = 0; i < 4; ++i) guard = addArmy(c.occupant, FOOT, 11, 10);
        }
        EXPECT_EQ(aiAGradeTaskRuin(0), c.result);
        // Fighting side 1 always ends in war between the two sides. Fighting the neutral side must
        // leave their relation as it was.
        const int after = c.occupant == 1 ? int(DIPLO_WAR) : c.state;
        EXPECT_EQ(g.Diplomacy[0].nState[1], after);
        EXPECT_EQ(g.Diplomacy[1].nState[0], after);
        // Four titans beat the stack: its hero falls and the stack is gone.
        EXPECT_EQ(rec().bAStack, c.fought ? 0 : 1);
        if (guard) {
            EXPECT_TRUE(armyInUse(g.Army[guard]));
        }
        EXPECT_EQ(g.Ruin[0].bExplored, c.result); // searched once the stack stands on it
        EXPECT_EQ(gLogged, "");                   // no declaration the rules refuse
        // Breaking the peace is recorded once. A war already under way and an attack on the
        // neutral side record nothing.
        EXPECT_EQ(gDeclarations, c.declarations);
        gLogged.clear();
        gDeclarations = 0;
    }
    // The loop uses EXPECT and not ASSERT, so a failed check still reaches these lines and later
    // tests get the original callbacks back.
    xSetDebugSettings(before);
    gWarServices.aiRecordIncident = recordIncident;
}

// The ruin lies under the stack, so no move is needed. Finishing the task clears the target and
// the members' orders but leaves the stack formed for its next task.
TEST_F(AGradeTasks, AHeroOnTheRuinSearchesItAndTheTaskIsDone) {
    gTurnSequencer.nTurn = 1;
    ruinAt(10, 10);
    formStack(10, 10);
    EXPECT_EQ(aiAGradeTaskRuin(0), 1);
    EXPECT_EQ(g.Ruin[0].bExplored, 1);
    EXPECT_EQ(rec().nTargetKind, AGRADE_NONE);
    EXPECT_EQ(rec().bAStack, 1);
    for (int16_t a : allies) EXPECT_EQ(g.Army[a].aiTask, AI_TASK_NULL);
}

TEST_F(AGradeTasks, AHeroOnAnItemsCellTakesEveryItemLyingThere) {
    formStack(10, 10);
    // An unrelated target is stored beforehand to show that picking up items leaves the stack's
    // current task alone.
    rec().nTargetKind = AGRADE_RUIN;
    rec().nTargetIndex = 3;
    // The hero's wings already take an item slot, so the index is read after the stack is formed.
    // The two rings on his cell are then `first` and `first + 1`.
    const int16_t first = g.nItem;
    itemAt(10, 10);
    itemAt(10, 10);
    const ItemRec& away = itemAt(11, 10);
    // The second ring is named as the target, and the first is picked up along with it.
    EXPECT_EQ(aiAGradeTaskItem(first + 1), 1);
    const auto heroIndex = static_cast<int16_t>(armyHeroIndex(g.Army[leader]));
    for (int i = first; i < first + 2; ++i) {
        EXPECT_EQ(itemState(g.Item[i]), ITEM_CARRIED) << i;
        EXPECT_EQ(g.Item[i].nHolder, heroIndex) << i;
    }
    EXPECT_EQ(itemState(away), ITEM_ON_MAP);
    EXPECT_EQ(rec().nTargetKind, AGRADE_RUIN); // no task of its own
    EXPECT_EQ(rec().nTargetIndex, 3);
}

// A step counts as done when the city belongs to side 0 or has level 0, however far away it is.
// Otherwise the target stays in the record and the stack can go on with it next turn.
TEST_F(AGradeTasks, ACityStepIsDoneOnceTheCityIsTheSidesOrRazed) {
    struct Case {
        const char* what;
        int owner, level;
        uint16_t kind;
        int16_t result;
    } cases[] = {
        {"taken", 0, 1, AGRADE_NEUTRAL_CITY, 1},
        {"razed", 1, 0, AGRADE_ENEMY_CITY, 1},
        {"still the enemy's", 1, 1, AGRADE_ENEMY_CITY, 0},
        {"a quest's city still neutral", kNeutralSide, 2, AGRADE_QUEST_CITY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshGame();
        // The city is 20 columns away and the hero has 16 moves, so an unfinished case cannot end
        // in a fight for the city within this call.
        const int16_t city = placeCity(30, 10, c.owner, c.level); // beyond this turn's reach
        formStack(10, 10);
        EXPECT_EQ(aiAGradeTaskCity(city, c.kind), c.result);
        EXPECT_EQ(rec().nTargetKind, c.result ? uint16_t(AGRADE_NONE) : c.kind);
        EXPECT_EQ(rec().nTargetIndex, c.result ? 0 : city);
        // The members keep the city order while the city is still to be taken.
        EXPECT_EQ(g.Army[allies[0]].aiTask, c.result ? AI_TASK_NULL : AI_TASK_CITY_DIRECT);
        if (!c.result) {
            EXPECT_EQ(g.Army[allies[0]].aiTaskArg[0], city);
        }
    }
}

// The map has no ruin, city or loose item, so no task can be chosen. The stack starts with the
// hero and one griffin, and the idle griffin on the same cell makes 3. The busy one shares that
// cell too, so its order is what keeps it out, while the far one is idle but out of place.
TEST_F(AGradeTasks, APassWithNothingToDoEndsWithACallForReinforcements) {
    formStack(10, 10, 1);
    const int16_t idle = addArmy(0, GRIFFIN, 10, 10);
    const int16_t busy = addArmy(0, GRIFFIN, 10, 10);
    g.Army[busy].aiTask = AI_TASK_SEARCH; // busy and not in a city
    const int16_t far = addArmy(0, GRIFFIN, 30, 30);
    aiRunAGradeTask();
    EXPECT_EQ(rec().nTargetKind, AGRADE_NONE);
    EXPECT_TRUE(aiIsInAGradeStack(idle));
    EXPECT_FALSE(aiIsInAGradeStack(busy));
    EXPECT_FALSE(aiIsInAGradeStack(far));
    EXPECT_EQ(memberCount(), 3);
}

} // namespace
