// A computer side's cities put in order: the garrison's size, the armies' cells, what is sent away.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/ai/ai_city_fixture.h"

using namespace ai_test;

namespace {

// Numbers come out in rising order, so expected lists must be in that order too. The scan starts
// at 1 because 0 in a cell means no army, and an army in transit matches no cell.
std::vector<int16_t> armiesOn(int x, int y) {
    std::vector<int16_t> out;
    for (int16_t i = 1; i < g.nArmy; ++i)
        if (armyInUse(g.Army[i]) && g.Army[i].nX == x && g.Army[i].nY == y) out.push_back(i);
    return out;
}

class Garrisons : public AiCityTest {};

TEST_F(Garrisons, SizeFollowsLevelTurnDangerLinksAndPurse) {
    // Links: e a side-1 city at war, p a side-2 city at peace, n neutral, o own, r razed side-1.
    using Links = std::vector<std::pair<char, uint8_t>>;
    // One row sets everything the size depends on. Distances are counted from the city's top-left
    // cell, and 0 means that no such army is placed.
    struct Case {
        const char* what;
        uint16_t controller;
        int16_t turn;
        uint8_t roleTurns, role;
        bool atWar;     // sides 0 and 1 (else at peace)
        int hostileAt;  // a side-1 army this far away, 0 none
        int foreignAt;  // a side-2 army this far away, 0 none
        int16_t margin; // income above upkeep
        uint8_t ownCities;
        Links links;
        int16_t garrison;
    };
    const Links three = {{'e', 5}, {'e', 6}, {'e', 7}}, four = {{'e', 1}, {'e', 2}, {'e', 3}, {'e', 4}};
    const Links seven = {{'e', 1}, {'e', 2}, {'e', 3}, {'e', 4}, {'e', 5}, {'e', 6}, {'e', 7}};
    // Near: 10, 20 (and the 1 of every garrison); far: 21, 40, 100, 150 (as 100); the rest count not.
    const Links mixed = {{'e', 10}, {'e', 20}, {'e', 21}, {'e', 40}, {'e', 100}, {'e', 150},
                         {'e', 0},  {'p', 5},  {'n', 5},  {'o', 5},  {'r', 5}};
    // Three near hostile links give 1 + 3 = 4. Seven would give 8 and are cut to 6. Four would
    // give 5, but a poor side with 3 cities stops at 3, and one with 2 cities at 1. In the mixed
    // row the two near links add 2 and the far ones together add 1, for 4.
    const Case cases[] = {
        {"level 1, no war, nothing near", 0, 10, 10, AI_ROLE_ACTIVE, false, 0, 0, 100, 5, {}, 2},
        {"level 2, no war, nothing near", 1, 10, 10, AI_ROLE_ACTIVE, false, 0, 0, 100, 5, {}, 0},
        {"level 3, no war, a foreign army 10 away", 2, 10, 10, AI_ROLE_ACTIVE, false, 0, 10, 100, 5, {}, 1},
        {"no war, a foreign army 11 away", 1, 10, 10, AI_ROLE_ACTIVE, false, 0, 11, 100, 5, {}, 0},
        {"war before turn 5, a hostile army 16 away", 1, 4, 10, AI_ROLE_ACTIVE, true, 16, 0, 100, 5, {}, 0},
        {"war before turn 5, a hostile army 15 away", 1, 4, 10, AI_ROLE_ACTIVE, true, 15, 0, 100, 5, {}, 1},
        {"war from turn 5, nothing near", 1, 5, 10, AI_ROLE_ACTIVE, true, 0, 0, 100, 5, {}, 1},
        {"gained after turn 5", 1, 6, 0, AI_ROLE_NEW, true, 3, 0, 100, 5, three, 2},
        {"level 1, gained after turn 5", 0, 6, 0, AI_ROLE_NEW, true, 3, 0, 100, 5, {}, 4},
        {"gained at turn 5", 1, 5, 0, AI_ROLE_NEW, true, 3, 0, 100, 5, {}, 1},
        {"hostile links near and far", 1, 10, 10, AI_ROLE_ACTIVE, true, 3, 0, 100, 5, mixed, 4},
        {"at most 6", 1, 10, 10, AI_ROLE_ACTIVE, true, 3, 0, 100, 5, seven, 6},
        {"a NEUTRAL city at most 2", 1, 10, 10, AI_ROLE_NEUTRAL, true, 3, 0, 100, 5, three, 2},
        {"a SEARCH city at most 2", 1, 10, 10, AI_ROLE_SEARCH, true, 3, 0, 100, 5, three, 2},
        {"poor with 2 cities", 1, 10, 10, AI_ROLE_ACTIVE, true, 3, 0, 49, 2, three, 1},
        {"poor with 3 cities", 1, 10, 10, AI_ROLE_ACTIVE, true, 3, 0, 49, 3, four, 3},
        {"50 above upkeep is not poor", 1, 10, 10, AI_ROLE_ACTIVE, true, 3, 0, 50, 2, three, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The teardown must come before the repeated setup. Setup saves the current message
        // handler, so without it the test's own dispatcher would be saved as the previous one and
        // stay installed after the test.
        TearDown();
        SetUp();
        g.Side[0].nController = k.controller;
        gTurnSequencer.nTurn = k.turn;
        if (!k.atWar) setPair(0, 1, DIPLO_PEACE);
        const int16_t c = city(2, 2, 0, k.role, k.roleTurns);
        // The hostile army stands to the right and the foreign one below, so the two distances are
        // set apart from each other: 16 puts the hostile one at x = 18.
        if (k.hostileAt) army(1, T_SPEAR, 2 + k.hostileAt, 2);
        if (k.foreignAt) army(2, T_SPEAR, 2, 2 + k.foreignAt);
        // Only the gap between income and upkeep matters here: a margin of 49 gives 149 against
        // 100, which counts as poor, while 50 does not.
        gSideIncome[0] = static_cast<int16_t>(100 + k.margin);
        gSideUpkeep[0] = 100;
        gAiEval.nOwnCities = k.ownCities;
        int slot = 0;
        for (const auto& [kind, cost] : k.links) {
            // The letters e and r both fall through to side 1; they differ in the level below,
            // where r is placed razed.
            const int owner = kind == 'p' ? 2 : kind == 'n' ? kNeutralSide : kind == 'o' ? 0 : 1;
            // Linked cities stand in a row three cells apart, so their blocks do not overlap. The
            // longest list has 11 entries and ends at x = 31, inside the map's 40 columns.
            const int16_t t = war_test::placeCity(1 + 3 * slot, 20, owner, kind == 'r' ? 0 : 1);
            gCityLink[c][slot].nCity = static_cast<uint8_t>(t);
            // The slot moves on only in this second statement, so the city and its cost land in
            // the same link.
            gCityLink[c][slot++].Pass[0].cost = cost;
        }
        EXPECT_EQ(aiGarrisonSize(c), k.garrison);
    }
}

// Level 2 with a hostile army near: a garrison of 1.
class CleanUp : public AiCityTest {
protected:
    // The base setup has to run first, as it builds the map and clears the tables the city is then
    // placed in.
    void SetUp() override {
        AiCityTest::SetUp();
        home = city(4, 4, 0);
        // Five cells from the city and at war, this army is what calls for a garrison. The city
        // has no links, so nothing raises it above 1.
        army(1, T_SPEAR, 9, 4);
        gSideIncome[0] = 500;
        gAiEval.nOwnCities = 5;
    }
    int16_t home = -1;
};

TEST_F(CleanUp, KeepsTheSlowestHomeSendsTheFastestOutAndReleasesTheRest) {
    const int16_t leader = hero(0, 5, 5);
    int16_t byMoves[20] = {};
    for (int moves = 1; moves <= 19; ++moves) {
        // The armies with 3 and 4 moves are knights, worth more than spears, so that the leftovers
        // include both kinds: some worth keeping and one that is not.
        const int slot = moves == 3 || moves == 4 ? T_KNIGHT : T_SPEAR;
        // The low two bits of the moves pick the cell, which spreads the armies over the whole
        // block: 1 goes to (5, 4), 2 to (4, 5) and 3 to (5, 5).
        byMoves[moves] = army(0, slot, 4 + moves % 2, 4 + moves / 2 % 2, moves);
    }
    cleanUpCity(home, 0);

    std::vector<int16_t> main = {leader}, stack;
    // The hero takes one of the eight places on the main cell, so the fastest seven, 19 down to
    // 13, join it. The next eight, 12 down to 5, form the stack, and 1 to 4 remain for the
    // garrison and for release.
    for (int moves = 19; moves >= 13; --moves) main.push_back(byMoves[moves]);
    for (int moves = 12; moves >= 5; --moves) stack.push_back(byMoves[moves]);
    const auto sorted = [](std::vector<int16_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // After a clean-up each cell has its part: (4, 4) the main group, (4, 5) the garrison, (5, 4)
    // the stack, and (5, 5) stays empty.
    EXPECT_EQ(armiesOn(4, 5), std::vector<int16_t>{byMoves[1]}) << "the garrison";
    EXPECT_EQ(armiesOn(4, 4), sorted(main));
    EXPECT_EQ(armiesOn(5, 4), sorted(stack));
    EXPECT_TRUE(armiesOn(5, 5).empty());
    for (int moves : {3, 4}) {
        const ArmyRec& a = g.Army[byMoves[moves]];
        EXPECT_TRUE(armyInUse(a) && a.nX == kArmyInTransit && a.nToCity == home) << "valuable, sent back in";
    }
    EXPECT_FALSE(armyInUse(g.Army[byMoves[2]])) << "weak, disbanded";
    for (int16_t a : armiesOn(4, 4)) EXPECT_EQ(g.Army[a].nHomeCity, home);
    // The cells keep their own army mark beside the army records, and both have to agree after the
    // moves.
    EXPECT_TRUE(cellHasArmy(4, 4) && cellHasArmy(4, 5) && cellHasArmy(5, 4));
    EXPECT_FALSE(cellHasArmy(5, 5));
}

TEST_F(CleanUp, LeftoversOfOtherSidesGoAnAllysArmiesStay) {
    // The fixture brings only sides 0 to 2 into play, so a fourth side is needed to have one at
    // peace beside the enemy and the ally.
    g.Side[3].bInGame = g.Side[3].bAlive = 1;
    setPair(0, 3, DIPLO_PEACE);
    setPair(0, 2, DIPLO_ALLIED);
    std::vector<int16_t> own(3);
    for (int16_t& a : own) a = army(0, T_SPEAR, 5, 5);
    const int16_t enemy = army(1, T_SPEAR, 5, 4);
    const int16_t atPeace = army(3, T_SPEAR, 4, 4);
    const int16_t neutral = army(kNeutralSide, T_SPEAR, 5, 5);
    const int16_t ally = army(2, T_SPEAR, 4, 5);
    cleanUpCity(home, 0);

    for (int16_t gone : {enemy, atPeace, neutral}) EXPECT_FALSE(armyInUse(g.Army[gone])) << gone;
    EXPECT_EQ(armiesOn(4, 5), std::vector<int16_t>{ally});
    // The ally stands on (4, 5), where the garrison would go, so all three own armies end on the
    // main cell.
    EXPECT_EQ(armiesOn(4, 4), own) << "the ally's cell takes no garrison";
    EXPECT_EQ(cellOwner(*mapCellAt(4, 5)), 2u);
    EXPECT_TRUE(cellHasArmy(4, 5));
    EXPECT_FALSE(cellHasArmy(5, 4) || cellHasArmy(5, 5));
    // The enemy army stood on this cell; once it is gone the cell must belong to the city's owner
    // again.
    EXPECT_EQ(cellOwner(*mapCellAt(5, 4)), 0u);
}

TEST_F(CleanUp, MoreThan32ArmiesLoseTheLowestNumbersBeforeAnyChoice) {
    std::vector<int16_t> all(34);
    // All are giants of equal value with moves from 5 to 11, so only their numbers can explain why
    // the first two go.
    for (int i = 0; i < 34; ++i) all[i] = army(0, T_GIANT, 4 + i % 2, 4 + i / 2 % 2, 5 + i % 7);
    cleanUpCity(home, 0);
    EXPECT_FALSE(armyInUse(g.Army[all[0]]));
    EXPECT_FALSE(armyInUse(g.Army[all[1]]));
    int standing = 0, vectored = 0;
    for (size_t i = 2; i < all.size(); ++i) {
        const ArmyRec& a = g.Army[all[i]];
        ASSERT_TRUE(armyInUse(a));
        // An army in transit has a negative column, so this counts those still on the map.
        standing += a.nX >= 0;
        vectored += a.nX == kArmyInTransit;
    }
    // One garrison, eight on the main cell and eight in the stack make 17. The other 15 of the 32
    // are valuable, so they are sent back in and none is disbanded.
    EXPECT_EQ(standing, 1 + 8 + 8);
    EXPECT_EQ(vectored, 32 - standing);
}

TEST_F(CleanUp, TheAGradeStackHoldsTheStackCell) {
    const int16_t leader = hero(0, 4, 4);
    const int16_t member = army(0, T_KNIGHT, 4, 4);
    for (int i = 0; i < 10; ++i) army(0, T_SPEAR, 4, 4, 5 + i);
    AiSideRec& rec = g.AiSide[0];
    // The flag and the member list together make the stack; the clean-up must keep these two as a
    // pair instead of sorting them by moves.
    rec.bAStack = 1;
    rec.nAStackArmy[0] = static_cast<uint16_t>(leader);
    rec.nAStackArmy[1] = static_cast<uint16_t>(member);
    ASSERT_TRUE(aiIsInAGradeStack(member));
    cleanUpCity(home, 0);
    const std::vector<int16_t> expected = {leader, member};
    EXPECT_EQ(armiesOn(5, 4), expected);
    // With the pair on the stack cell, the ten spears can only fill the main cell with eight and
    // the garrison with one.
    EXPECT_EQ(armiesOn(4, 4).size(), 8u);
    EXPECT_EQ(armiesOn(4, 5).size(), 1u);
}

TEST_F(CleanUp, AHeroTakesTheItemLyingOnItsCell) {
    const int16_t leader = hero(0, 4, 4);
    g.nItem = 2;
    for (int i = 0; i < 2; ++i) {
        itemState.set(g.Item[i], ITEM_ON_MAP);
        // The second item lies at x = 14, well away from the city's columns 4 and 5.
        g.Item[i].nX = static_cast<int16_t>(4 + i * 10);
        g.Item[i].nY = 4;
    }
    cleanUpCity(home, 0);
    EXPECT_EQ(itemState(g.Item[0]), ITEM_CARRIED);
    // The holder is the hero's index, not the number of the army that carries the hero.
    EXPECT_EQ(g.Item[0].nHolder, static_cast<int16_t>(armyHeroIndex(g.Army[leader])));
    EXPECT_EQ(itemState(g.Item[1]), ITEM_ON_MAP) << "outside the city";
}

// The host hands a hero only what lies on its own cell: the hero steps onto each item's city cell
// to take it, but not onto the cell an ally holds.
TEST_F(CleanUp, AHeroTakesTheItemsOnTheCitysOtherCellsWithoutARefusal) {
    setPair(0, 2, DIPLO_ALLIED);
    const int16_t leader = hero(0, 4, 4);
    army(2, T_SPEAR, 4, 5);
    // The third cell is the ally's and the last is where the hero already stands, so the four
    // items cover a step, a forbidden step and no step at all.
    const int cells[][2] = {{5, 4}, {5, 5}, {4, 5}, {4, 4}};
    g.nItem = 4;
    for (int i = 0; i < 4; ++i) {
        itemState.set(g.Item[i], ITEM_ON_MAP);
        g.Item[i].nX = static_cast<int16_t>(cells[i][0]);
        g.Item[i].nY = static_cast<int16_t>(cells[i][1]);
    }
    cleanUpCity(home, 0);
    const auto heroIndex = static_cast<int16_t>(armyHeroIndex(g.Army[leader]));
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(itemState(g.Item[i]), ITEM_CARRIED) << i;
        EXPECT_EQ(g.Item[i].nHolder, heroIndex) << i;
    }
    EXPECT_EQ(itemState(g.Item[2]), ITEM_ON_MAP) << "on the ally's cell";
    // A request the host turns down would show up in the captured log, so this checks that the
    // hero stood on each item's cell before asking for it.
    EXPECT_EQ(log.xText().find("refused"), std::string::npos) << log.xText();
    EXPECT_EQ(armiesOn(4, 4), std::vector<int16_t>{leader}) << "the hero ends on the main cell";
    EXPECT_FALSE(cellHasArmy(5, 5));
}

TEST_F(CleanUp, OnlyCitiesWithArmiesOnTheFourthCellAreCleanedUpAfterMoves) {
    const int16_t other = city(10, 10, 0);
    const int16_t crowded = army(0, T_SPEAR, 5, 5);
    // This army is on the second city's top-right cell; its fourth cell would be (11, 11), so the
    // city does not count as crowded.
    const int16_t waiting = army(0, T_SPEAR, 11, 10);
    g.Army[waiting].aiTask = AI_TASK_WAIT;
    aiCleanUpCrowdedCities();
    // The home city is set by the clean-up, which makes it the sign that this city was treated;
    // the waiting army's unchanged task is the sign that the other was not.
    EXPECT_EQ(g.Army[crowded].nHomeCity, home);
    EXPECT_NE(g.Army[crowded].nX, 5);
    EXPECT_EQ(g.Army[waiting].aiTask, AI_TASK_WAIT) << "city " << other << " was not touched";
    EXPECT_FALSE(cellHasArmy(5, 5));
}

} // namespace
