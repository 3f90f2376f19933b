// Carrying out the armies' tasks: the task statuses, the move phase's waits, moving and fighting
// through the rules, attacking a city on arrival, and razing or pillaging what was taken.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug_log.h"
#include "rules/city_capture.h"
#include "tests/ai/ai_attack_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"

using namespace ai_test;

namespace {

// Each test sets cities, armies and task bytes by hand, calls one AI entry point and reads the
// game state back. Most loop over a table and rebuild the map per case, so rule and AI fields are
// written after startPlain(), which resets them. The armies of one stack() call are addressed as
// a, a + 1 and so on, which relies on addArmy handing out consecutive slots.
class ArmyMoves : public AiWarGame {
protected:
    // Starts at 1 because index 0 stands for "no army" in selections and stack lists. Slots no
    // longer in use are included.
    std::vector<std::pair<int, int>> positions() {
        std::vector<std::pair<int, int>> cells;
        cells.reserve(static_cast<size_t>(g.nArmy));
        for (int a = 1; a < g.nArmy; ++a) cells.emplace_back(g.Army[a].nX, g.Army[a].nY);
        return cells;
    }
};

// Status codes as the cases pin them: 0 still on the way, 1 inside the city, 2 no usable target, 3
// the city is now the side's own, 4 the city of a City Move was lost, 5 in place to attack. The
// city covers (8, 2) to (9, 3), so an army at (7, 4) touches it diagonally and gets 5.
TEST_F(ArmyMoves, TaskStatuses) {
    // Indexes owners[] below, so both must keep the same order. RAZED maps to the neutral side
    // there and also needs level 0.
    enum Owner { ENEMY, OWN, ALLY, RAZED };
    struct Case {
        const char* what;
        uint8_t task;
        Owner owner;
        int x, y;       // the army
        uint8_t target; // the task's city; the city stands at (8, 2)
        int status;
        int destX = -1, destY = -1;
    } const cases[] = {
        {"direct: far from an enemy city, go to its nearest cell", AI_TASK_CITY_DIRECT, ENEMY, 2, 3, 0, 0, 8,
         3},
        {"direct: next to it, diagonally too", AI_TASK_CITY_DIRECT, ENEMY, 7, 4, 0, 5},
        {"direct: a razed city", AI_TASK_CITY_DIRECT, RAZED, 2, 2, 0, 2},
        {"direct: a city outside the table", AI_TASK_CITY_DIRECT, ENEMY, 2, 2, 200, 2},
        {"direct: a city that is now the side's own", AI_TASK_CITY_DIRECT, OWN, 2, 2, 0, 3},
        {"direct: an ally's city is no target", AI_TASK_CITY_DIRECT, ALLY, 2, 2, 0, 2},
        {"point: on the task cell", AI_TASK_CITY_POINT, ENEMY, 7, 2, 0, 5, 7, 2},
        {"point: on the way", AI_TASK_CITY_POINT, ENEMY, 2, 2, 0, 0, 7, 2},
        {"point: inside the task city", AI_TASK_CITY_POINT, ENEMY, 9, 3, 0, 1},
        {"point: a city outside the table", AI_TASK_CITY_POINT, ENEMY, 7, 2, 80, 2},
        {"move: toward the own city's inner cell", AI_TASK_CITY_MOVE, OWN, 2, 2, 0, 0, 9, 3},
        {"move: inside it", AI_TASK_CITY_MOVE, OWN, 8, 3, 0, 1},
        {"move: the city was lost", AI_TASK_CITY_MOVE, ENEMY, 2, 2, 0, 4},
        {"move: a razed city", AI_TASK_CITY_MOVE, RAZED, 2, 2, 0, 2},
        {"move: a city outside the table", AI_TASK_CITY_MOVE, OWN, 2, 2, 255, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(20, 8);
        g.Options.byRules = 1 << 3; // diplomacy: side 2 is at peace with the side
        g.Diplomacy[kAi].nState[2] = DIPLO_PEACE;
        g.Diplomacy[kAi].nBias[kEnemy] = 50; // the chosen enemy, whatever the dice
        const int owners[] = {kEnemy, kAi, 2, kNeutralSide};
        // The first city on the fresh map has index 0, the target most cases name; 80, 200 and 255
        // lie outside the table.
        const int16_t t = city(8, 2, owners[c.owner]);
        if (c.owner == RAZED) g.City[t].nLevel = 0;
        const int16_t a = stack(c.x, c.y, 1);
        // The point (7, 2) is stored for every task, but only City Point answers with it: City
        // Direct gives the nearest city cell, (8, 3) from (2, 3), and City Move the inner cell (9,
        // 3).
        task(a, c.task, c.target, 7, 2);
        int16_t x = -1, y = -1;
        const int status =
            c.task == AI_TASK_CITY_MOVE ? aiCheckCityMove(a, &x, &y) : aiCheckCityTarget(a, c.task, &x, &y);
        EXPECT_EQ(status, c.status);
        if (c.destX >= 0) {
            EXPECT_EQ(x, c.destX);
            EXPECT_EQ(y, c.destY);
        }
    }
}

// A gather task toward (10, 2) from (2, 2), or another task, as the move phase finds it.
TEST_F(ArmyMoves, WhichArmiesTheMovePhaseMoves) {
    struct Case {
        const char* what;
        uint8_t task;
        int maxMoves, movesLeft;
        int startX;
        // True when the army left its start column, not when it arrived. Start and gather point
        // share row 2, so progress shows in x.
        bool moves;
        uint8_t taskAfter;
    } const cases[] = {
        {"up to 8 moves: it moves whatever is left", AI_TASK_GATHER, 8, 2, 2, true, AI_TASK_GATHER},
        {"more than 8 moves and 4 left: it waits", AI_TASK_GATHER, 10, 4, 2, false, AI_TASK_GATHER},
        {"more than 8 moves and 5 left: it moves", AI_TASK_GATHER, 10, 5, 2, true, AI_TASK_GATHER},
        {"a gather point reached ends the task", AI_TASK_GATHER, 12, 12, 10, false, AI_TASK_NULL},
        {"a To Point task is cleared, not carried on", AI_TASK_TO_POINT, 12, 12, 2, false, AI_TASK_NULL},
        {"a city task naming no city ends", AI_TASK_CITY_POINT, 12, 12, 2, false, AI_TASK_NULL},
        {"a waiting army stays", AI_TASK_WAIT, 12, 12, 2, false, AI_TASK_WAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(20, 8);
        const int16_t a = stack(c.startX, 2, 1);
        // stack() gives 12 moves left, so the case's values are written after it. Waiting takes
        // both a maximum above 8 and fewer than 5 left: 10 with 4 stays, 8 with 2 goes.
        armyMaxMoves.set(g.Army[a], c.maxMoves);
        armyMovesLeft.set(g.Army[a], c.movesLeft);
        // City 200 is outside the table, which the status check answers with 2, so the City Point
        // task is dropped.
        task(a, c.task, c.task == AI_TASK_CITY_POINT ? 200 : 0, 10, 2);
        aiMoveArmies(1);
        EXPECT_EQ(g.Army[a].nX != c.startX, c.moves);
        EXPECT_EQ(g.Army[a].aiTask, c.taskAfter);
        EXPECT_EQ(+gSelection[kAi].nLeader, 0) << "nothing is left selected";
    }
}

// Seven armies of the side stand on the gather point already; two more would overfill it.
TEST_F(ArmyMoves, AStackThatWouldOverfillItsDestinationWaits) {
    struct Case {
        const char* what;
        uint16_t phase;
        // The point is at x = 10, so a start at 2 is 8 cells away and a start at 6 exactly 4,
        // which still counts as near.
        int startX;
        bool moves;
    } const cases[] = {
        {"the first pass waits", 0, 2, false},
        {"the second pass goes from afar", 1, 2, true},
        {"the second pass waits within 4 cells", 1, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(20, 8);
        stack(10, 2, 7);
        const int16_t a = stack(c.startX, 2, 2);
        const int16_t other = stack(c.startX, 2, 1);
        task(a, AI_TASK_GATHER, 0, 10, 2);
        task(static_cast<int16_t>(a + 1), AI_TASK_GATHER, 0, 10, 2);
        task(other, AI_TASK_GATHER, 0, 10, 5);

        uint16_t list[kStackMembers] = {};
        // The result is the total the destination would hold when that exceeds a stack of eight,
        // here 7 + 2 = 9, and 0 when there is room. The list starts with the army asked about and
        // ends at a 0.
        EXPECT_EQ(aiGatherTaskStack(a, 10, 2, list), 9);
        EXPECT_EQ(list[0], a);
        EXPECT_EQ(list[1], a + 1) << "the army with the same task joins";
        EXPECT_EQ(list[2], 0) << "the one with another point does not";
        EXPECT_EQ(aiGatherTaskStack(other, 10, 5, list), 0) << "room enough there";

        task(other, AI_TASK_WAIT, 0);
        aiMoveArmies(c.phase);
        EXPECT_EQ(g.Army[a].nX != c.startX, c.moves);
        EXPECT_EQ(g.Army[a + 1].nX, g.Army[a].nX) << "the two go together";
    }
}

// The status checks report 4 and 3 for these two situations, and the move phase has to act on them
// in one call. Both cases end alike: the side owns the city, the army is inside and its task is
// cleared.
TEST_F(ArmyMoves, CityTasksFollowTheCitysOwner) {
    struct Case {
        const char* what;
        uint8_t task;
        int owner;
    } const cases[] = {
        {"a City Move toward a city lost meanwhile attacks it", AI_TASK_CITY_MOVE, kEnemy},
        {"a City Direct toward a city now the side's own moves in", AI_TASK_CITY_DIRECT, kAi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(20, 8);
        const int16_t t = city(8, 2, c.owner);
        const int16_t a = stack(3, 2, 2);
        task(a, c.task, static_cast<uint8_t>(t));
        task(static_cast<int16_t>(a + 1), c.task, static_cast<uint8_t>(t));
        aiMoveArmies(1);
        EXPECT_EQ(+g.City[t].nOwner, kAi);
        EXPECT_EQ(g.Army[a].aiTask, AI_TASK_NULL) << "done once inside";
        EXPECT_EQ(cityAtTile(static_cast<uint16_t>(g.Army[a].nX), g.Army[a].nY, false), t);
    }
}

// Only a stack of the side that is selected now moves: a stale or failed selection moves nothing.
TEST_F(ArmyMoves, PlayStackMovesOnlyAValidSelection) {
    struct Case {
        const char* what;
        void (*select)(int16_t own, int16_t foreign);
        int x;
    } const cases[] = {
        {"nothing selected", [](int16_t, int16_t) {}, 10},
        {"a selected army that is gone",
         [](int16_t own, int16_t) {
             aiSelectArmy(static_cast<uint16_t>(own));
             armyInUse.set(g.Army[own], 0);
         },
         10},
        {"another side's army",
         [](int16_t, int16_t foreign) {
             // Writes the selection directly, with leader, first member and count all filled in,
             // so that only the owner is wrong.
             gSelection[kAi].nLeader = gSelection[kAi].nArmy[0] = static_cast<uint16_t>(foreign);
             gSelection[kAi].nCount = 1;
         },
         10},
        {"a cell off the map", [](int16_t own, int16_t) { aiSelectArmy(static_cast<uint16_t>(own)); }, 20},
        {"a select that failed after a move",
         [](int16_t own, int16_t) {
             aiSelectArmy(static_cast<uint16_t>(own));
             // A valid move first, so that a working selection exists. Selecting 0, which is no
             // army, must then replace it, or the next aiPlayStack would carry the old stack on to
             // x = 10.
             aiPlayStack(4, 2, 0);
             aiSelectArmy(0);
         },
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(20, 8);
        const int16_t own = stack(2, 2, 1);
        const int16_t foreign = addArmy(kEnemy, 0, 2, 6);
        c.select(own, foreign);
        // Taken after select(), because the last case already moves the army there.
        const auto before = positions();
        EXPECT_EQ(aiPlayStack(static_cast<int16_t>(c.x), 2, 0), 0);
        EXPECT_EQ(positions(), before);
    }
}

// One aiPlayStack call wins at most 16 fights and then stops. With 18 blockers the two at x = 34
// and 36 survive and the stack does not reach 39, yet the call returns 1 in both cases.
TEST_F(ArmyMoves, PlayStackFightsThroughBlockersAndStopsAfterABound) {
    struct Case {
        int blockers;
        int fought;
    } const cases[] = {{2, 2}, {18, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockers);
        // A single row leaves no way around the blockers, which stand on x = 2, 4, 6 and so on
        // with an empty cell between them.
        startPlain(40, 1);
        const int16_t a = stack(0, 0, 8, 127);
        for (int i = 0; i < 8; ++i) armyMaxMoves.set(g.Army[a + i], 127);
        std::vector<int16_t> blockers(static_cast<size_t>(c.blockers));
        for (int i = 0; i < c.blockers; ++i) blockers[i] = addArmy(kEnemy, 0, 2 + 2 * i, 0);
        uint16_t list[kStackMembers] = {};
        for (int i = 0; i < 8; ++i) list[i] = static_cast<uint16_t>(a + i);
        aiSelectStack(list);
        EXPECT_EQ(aiPlayStack(39, 0, 0), 1);
        int dead = 0;
        for (const int16_t b : blockers) dead += !armyInUse(g.Army[b]);
        EXPECT_EQ(dead, c.fought);
        EXPECT_EQ(g.Army[a].nX == 39, c.blockers == c.fought) << "the stack got through";
    }
}

// A move passes over a stack the side is at peace with and stops at the enemy beyond it, two cells
// off: the host refuses an attack from there, so none is asked for.
TEST_F(ArmyMoves, PlayStackAttacksNoEnemyBeyondAStackItPassesOver) {
    startPlain(40, 1);
    g.Diplomacy[kAi].nState[2] = DIPLO_PEACE;
    defineArmyType(2, 0, {"Pikes", 3, 2, 10});
    const int16_t a = stack(0, 0, 1);
    addArmy(2, 0, 1, 0);
    const int16_t enemy = addArmy(kEnemy, 0, 2, 0);
    aiSelectArmy(static_cast<uint16_t>(a));
    // Must exist before the call, since a refused order is only visible as text in the debug log.
    xcDebugCapture log;
    aiPlayStack(39, 0, 0);
    EXPECT_EQ(log.xText().find("refused"), std::string::npos) << log.xText();
    EXPECT_TRUE(armyInUse(g.Army[enemy]));
    // The peaceful stack is on x = 1 and the enemy on x = 2 of a one-row map, so there is no free
    // cell to stop on before the enemy.
    EXPECT_EQ(g.Army[a].nX, 0);
}

class CityAttack : public AiWarGame {
protected:
    void SetUp() override {
        AiWarGame::SetUp();
        installFileFolders();
    }
    // One production slot the new owner cannot build, worth `gold` when pillaged.
    void produce(int16_t c, int gold) {
        const std::string name = "T" + std::to_string(gold);
        std::string rec(250, '\0');
        // Pillage brings a third of the cost, so 100 gold needs a cost of 300, stored low byte
        // first: 300 = 1 * 256 + 44 puts 44 at 224 and 1 at 225.
        const int cost = 3 * gold;
        rec[224] = static_cast<char>(cost & 0xFF);
        rec[225] = static_cast<char>(cost >> 8);
        folder.write("ARMY/" + name + ".ARM", rec);
        std::snprintf(g.City[c].szProd[0], sizeof g.City[c].szProd[0], "%s", name.c_str());
        g.City[c].bProdFlag[0] = 0;
        ASSERT_EQ(calcPillageGold(c), gold);
    }
    TempGameFolder folder;
};

// Side 1's stack of four next to an undefended enemy city takes it; what it does then.
TEST_F(CityAttack, PillagesOrRazesWhatItTakes) {
    enum Quest { NO_QUEST, RAZE_QUEST, RAZE_QUEST_OTHER_ARMY };
    struct Case {
        const char* what;
        uint16_t controller;
        // Level and value decide together: pillage starts at 20 for level 1, but only above 80 for
        // level 2 and above 160 for level 3.
        int level, gold;
        Quest quest;
        int razing; // the razing option
        // The three quest rows expect no gold, although 100 is well above the level-1 limit: a
        // city reserved for the quest is not pillaged, whether it is razed or not.
        bool pillaged, razed;
    } const cases[] = {
        {"level 1 never pillages", 0, 1, 100, NO_QUEST, 2, false, false},
        {"a level-1 city from 20 gold", 1, 1, 20, NO_QUEST, 2, true, false},
        {"not below 20", 1, 1, 19, NO_QUEST, 2, false, false},
        {"a level-2 city not at 80", 1, 2, 80, NO_QUEST, 2, false, false},
        {"a level-2 city above 80", 2, 2, 81, NO_QUEST, 2, true, false},
        {"a level-3 city not at 160", 2, 3, 160, NO_QUEST, 2, false, false},
        {"a level-3 city above 160", 1, 3, 161, NO_QUEST, 2, true, false},
        {"the quest hero razes its quest city", 1, 1, 100, RAZE_QUEST, 2, false, true},
        {"not when another army stands on the attack cell", 1, 1, 100, RAZE_QUEST_OTHER_ARMY, 2, false,
         false},
        {"never when the rules forbid razing", 1, 1, 100, RAZE_QUEST, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(20, 8);
        // The razing option starts at bit 1: 2 << 1 gives 4, and with the quest bit 64 the byte is
        // 68.
        g.Options.byRules = static_cast<uint8_t>(c.razing << 1 | 1 << 6); // quests on
        g.Side[kAi].nController = c.controller;
        const int16_t t = placeCity(8, 2, kEnemy, c.level);
        produce(t, c.gold);
        const int16_t a = stack(7, 2, 4);
        if (c.quest != NO_QUEST) {
            me().nReservedCity = static_cast<uint8_t>(t);
            QuestRec& q = g.Quest[kAi];
            q.bActive = 1;
            q.nKind = 8;
            q.nTarget = static_cast<uint16_t>(t);
            // RAZE_QUEST names the first army of the attacking stack; otherwise a separate army at
            // (2, 6) holds the quest, away from the attack cell.
            q.nArmy = static_cast<uint16_t>(c.quest == RAZE_QUEST ? a : stack(2, 6, 1));
        }
        uint16_t list[kStackMembers] = {static_cast<uint16_t>(a), static_cast<uint16_t>(a + 1),
                                        static_cast<uint16_t>(a + 2), static_cast<uint16_t>(a + 3)};
        aiSelectStack(list);
        const int gold = g.Side[kAi].nGold;
        aiAttackCity(t, 7, 2);
        EXPECT_EQ(+g.City[t].nOwner, c.razed ? kNeutralSide : kAi);
        EXPECT_EQ(g.City[t].nLevel == 0, c.razed);
        EXPECT_EQ(g.Side[kAi].nGold - gold, c.pillaged ? c.gold : 0);
    }
}

// Side 1 holds 16 cities, and the city looked at brings under 150 gold: a score of 3 before the
// links.
TEST_F(ArmyMoves, RazingDependsOnModeRollAndScore) {
    // The cases fit a sum: mode plus score, with one more for a hero, has to reach 5. Mode 2 with
    // 3 razes and mode 1 with 3 does not; a hero lifts mode 1 to 5, but mode 0 only to 4.
    struct Case {
        const char* what;
        int mode, roll;
        bool hero, ownNeighbour;
        bool razes;
        // The mode is raised before it is used: a roll of 1 turns 1 into 2, which then razes with
        // a score of 3.
        int modeAfter;
    } const cases[] = {
        {"mode 0 never razes", 0, 5, false, false, false, 0},
        {"mode 2 with a score of 3", 2, 5, false, false, true, 2},
        {"rolls of 19 never raze", 2, 19, false, false, false, 2},
        {"rolls of 20 never raze", 4, 20, false, false, false, 4},
        {"mode 1 is not enough", 1, 5, false, false, false, 1},
        {"a roll of 1 raises the mode, and the raised mode counts", 1, 1, false, false, true, 2},
        {"mode 4 stops rising", 4, 1, false, false, true, 4},
        {"an own city near lowers the score", 2, 5, false, true, false, 2},
        {"a hero of the A-grade stack adds one", 1, 5, true, false, true, 1},
        {"a hero with mode 0 is not enough", 0, 5, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(40, 12);
        for (int i = 0; i < 16; ++i) city(2 * (i % 8) * 2 + 1, i < 8 ? 1 : 4, kAi);
        const int16_t t = city(20, 9, kEnemy);
        if (c.ownNeighbour) link(t, 0, 10);
        me().nRazeMode = static_cast<uint8_t>(c.mode);
        // The last step before the call, since any roll in between would use up the seeded one.
        nextD20(c.roll);
        EXPECT_EQ(aiShouldRazeCity(t, c.hero) != 0, c.razes);
        // Unary plus turns the byte into an int, so a failure prints a number and not a character.
        EXPECT_EQ(+me().nRazeMode, c.modeAfter);
    }
}

TEST_F(ArmyMoves, OnlyOneSideAtATimeStartsRazing) {
    // The rows where something blocks the start use a roll of 1, so the roll itself is not what
    // holds it back.
    struct Case {
        const char* what;
        int razing, roll, otherMode;
        bool otherAlive;
        int startMode, mode;
    } const cases[] = {
        {"a roll of 1 starts it", 2, 1, 0, true, 0, 1},
        {"other rolls do not", 2, 2, 0, true, 0, 0},
        {"not without the razing option", 0, 1, 0, true, 0, 0},
        {"not while another live side razes", 1, 1, 3, true, 0, 0},
        {"a dead side's mode does not count", 1, 1, 3, false, 0, 1},
        {"a side stays in it", 2, 2, 0, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(20, 8);
        g.Options.byRules = static_cast<uint8_t>(c.razing << 1);
        g.AiSide[4].nRazeMode = static_cast<uint8_t>(c.otherMode);
        g.Side[4].bAlive = c.otherAlive;
        me().nRazeMode = static_cast<uint8_t>(c.startMode);
        nextD20(c.roll);
        aiMaybeStartRazing();
        EXPECT_EQ(+me().nRazeMode, c.mode);
    }
}

} // namespace
