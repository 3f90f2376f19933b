// City exposure, the SEARCH and NEUTRAL roles, and where search armies go.

#include <gtest/gtest.h>

#include "ai/ai_player.h"
#include "engine/dice.h"
#include "tests/ai/ai_phase_fixture.h"

using namespace ai_phase_test;

namespace {

void setHiddenMap(bool on) {
    optHiddenMap.set(g.Options, on ? 1 : 0);
}

// Both corners are included, and the rectangle may reach past the map's edge: cells that do not
// exist are skipped.
void setSeen(int x0, int y0, int x1, int y1, int side, bool seen) {
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            MapCell* c = mapCellAt(x, y);
            if (!c) continue;
            // Touches one side's bit and leaves the others: clearing side 3 (bit value 8) in a
            // cell seen by sides 0 and 3 turns 9 into 1.
            c->bySeenBy = static_cast<uint8_t>(seen ? c->bySeenBy | 1u << side : c->bySeenBy & ~(1u << side));
        }
}

using SearchPhase = AiPhaseTest;

TEST_F(SearchPhase, CityIsExposedOnceItsAreaIsExplored) {
    // The block is the city's 2 by 2 cells with a border of one cell: for a city at (10, 10) it
    // spans 9 to 12 both ways, so 13 lies just outside. At the map's edge the part beyond it is
    // missing.
    struct Case {
        const char* what;
        int cityX, cityY, seenX, seenY; // seenX < 0: nothing explored
        bool hiddenMap, exposed;
    } cases[] = {
        {"without the hidden-map option nothing is exposed", 10, 10, -1, -1, false, false},
        {"nothing explored", 10, 10, -1, -1, true, false},
        {"the block's top-left corner", 10, 10, 9, 9, true, true},
        {"the block's bottom-right corner", 10, 10, 12, 12, true, true},
        {"a cell beyond the block", 10, 10, 13, 10, true, false},
        {"a city on the map's corner", 0, 0, 2, 2, true, true},
        {"a city on the far corner", 38, 38, 37, 37, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildWorld(40, 40);
        setHiddenMap(c.hiddenMap);
        // Side 3 starts blind, so the single cell opened next is all that can expose the city.
        setSeen(0, 0, 39, 39, 3, false);
        if (c.seenX >= 0) setSeen(c.seenX, c.seenY, c.seenX, c.seenY, 3, true);
        const int16_t city = placeCity(c.cityX, c.cityY, kNeutralSide);
        g.AiSide[3].bCityHidden[city] = g.AiSide[0].bCityHidden[city] = 1;
        // Side 0 sees the whole map and would qualify as well; its mark must survive because the
        // call is for side 3.
        setSeen(0, 0, 39, 39, 0, true);
        aiExposeHiddenCities(3);
        EXPECT_EQ(g.AiSide[3].bCityHidden[city], c.exposed ? 0 : 1);
        EXPECT_EQ(g.AiSide[0].bCityHidden[city], 1) << "another side's mark is its own";
    }
    // A side number from outside (the Sage's visit) past the playing sides changes nothing.
    aiExposeHiddenCities(8);
    aiExposeHiddenCities(-1);
    // The last case left the hidden map on, everything seen by side 0 and its mark set on city 0.
    // Had either number been taken for side 0, this mark would be gone.
    EXPECT_EQ(g.AiSide[0].bCityHidden[0], 1);
}

TEST_F(SearchPhase, LinksGiveCitiesTheSearchAndNeutralRoles) {
    // The hidden-link cases show the order of the rules: attacking and producing roles come first,
    // then the search for a hidden city, then the neutral role. An active city gives way to the
    // search but not to the neutral role.
    struct Case {
        const char* what;
        int own, neutrals;
        bool hiddenMap, hiddenLink;
        int role, expected;
    } cases[] = {
        {"4 cities facing 3 neutral ones take none", 4, 3, false, false, AI_ROLE_NULL, AI_ROLE_NULL},
        {"6 cities facing 3 take them", 6, 3, false, false, AI_ROLE_NULL, AI_ROLE_NEUTRAL},
        {"2 cities facing 3 take them", 2, 3, false, false, AI_ROLE_NEW, AI_ROLE_NEUTRAL},
        {"an active city stays active", 6, 3, false, false, AI_ROLE_ACTIVE, AI_ROLE_ACTIVE},
        {"an attacking city keeps its role", 6, 3, true, true, AI_ROLE_ATTACK, AI_ROLE_ATTACK},
        {"a producing role keeps it", 6, 3, true, true, AI_ROLE_FLYER, AI_ROLE_FLYER},
        {"a hidden linked city makes an active city search", 6, 3, true, true, AI_ROLE_ACTIVE,
         AI_ROLE_SEARCH},
        {"hidden marks count only with the hidden-map option", 6, 3, false, true, AI_ROLE_NULL,
         AI_ROLE_NEUTRAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildWorld(40, 40);
        setHiddenMap(c.hiddenMap);
        for (int i = 0; i < c.own; ++i) placeCity(2 + 4 * i, 2, 0);
        for (int i = 0; i < c.neutrals; ++i) placeCity(2 + 4 * i, 20, kNeutralSide);
        // Own cities are placed first, so they take the indexes 0 to own - 1 and the first neutral
        // one has the index own.
        const int16_t first = 0, target = static_cast<int16_t>(c.own);
        link(first, 0, target, 10);
        g.AiSide[0].bCityHidden[target] = c.hiddenLink ? 1 : 0;
        g.AiSide[0].nCityRole[first] = static_cast<uint8_t>(c.role);
        // Blinds side 0, so that the linked city cannot count as explored and lose the hidden mark
        // set above.
        if (c.hiddenMap) setSeen(0, 0, 39, 39, 0, false);
        aiNeutralCitiesPhase();
        EXPECT_EQ(g.AiSide[0].nCityRole[first], c.expected);
        EXPECT_EQ(g.AiSide[0].nCityRole[1], AI_ROLE_NULL) << "a city without links keeps its role";
    }
}

TEST_F(SearchPhase, ScanPrefersFarUnexploredLandAwayFromOtherSearchers) {
    setHiddenMap(true);
    // A fixed seed keeps the run repeatable should the scan roll dice.
    xSetRandomSeed(7);
    const int16_t army = addArmy(0, 0, 20, 20);
    g.Army[army].nHomeCity = -1; // home is where it stands
    aiSelectArmy(static_cast<uint16_t>(army));
    int16_t x = -1, y = -1;
    EXPECT_FALSE(scanSearchMap(army, &x, &y, 0)) << "everything explored";

    // Single unexplored cells never draw a searcher.
    setSeen(24, 20, 24, 20, 0, false);
    // This cell and the one at (24, 20) have no unexplored neighbour, so neither is worth a trip.
    setSeen(20, 14, 20, 14, 0, false);
    EXPECT_FALSE(scanSearchMap(army, &x, &y, 0));

    // Two patches: 4 and 8 cells away; the far one wins.
    setSeen(24, 20, 25, 21, 0, false);
    setSeen(12, 20, 13, 21, 0, false);
    ASSERT_TRUE(scanSearchMap(army, &x, &y, 0));
    // The far patch covers x = 12 and 13 and the near one 24 and 25, so x alone tells which was
    // chosen.
    EXPECT_LE(x, 13);

    // A searcher near the far patch drives the search to the near one.
    const int16_t other = addArmy(0, 0, 12, 22, 3);
    g.Army[other].aiTask = AI_TASK_SEARCH;
    // Crowding is 30 on the searcher's own cell and has faded to 0 at 18 rows away. The far patch
    // lies within two rows of it, which outweighs its lead in distance.
    EXPECT_EQ(aiSearchCrowding(12, 22), 30);
    EXPECT_EQ(aiSearchCrowding(12, 40), 0);
    ASSERT_TRUE(scanSearchMap(army, &x, &y, 0));
    EXPECT_GE(x, 24);

    // Beyond the near square only the wide scan finds land to search.
    setSeen(0, 0, 39, 39, 0, true);
    setSeen(36, 36, 38, 38, 0, false);
    EXPECT_FALSE(scanSearchMap(army, &x, &y, 0));
    ASSERT_TRUE(scanSearchMap(army, &x, &y, 1));
    EXPECT_GE(x, 36);
}

TEST_F(SearchPhase, SearcherGoesSearchingOrWaits) {
    setHiddenMap(true);
    const int16_t home = placeCity(20, 20, 0);
    const int16_t army = addArmy(0, 0, 20, 20);
    g.Army[army].nHomeCity = static_cast<int8_t>(home);
    // One call covers the near scan, the wide scan and the wait that follows when both find
    // nothing.
    aiSearchWithArmy(army, home);
    EXPECT_EQ(g.Army[army].aiTask, AI_TASK_WAIT) << "nothing to explore in either scan";

    // The army still has its waiting task from the call above, so this also shows that a waiting
    // searcher can be sent out again.
    setSeen(30, 30, 32, 32, 0, false);
    aiSearchWithArmy(army, home);
    EXPECT_EQ(g.Army[army].aiTask, AI_TASK_SEARCH);
}

TEST_F(SearchPhase, SearcherAttacksAHostileCityItBeatsOnTheWay) {
    setHiddenMap(true);
    const int16_t home = placeCity(20, 20, 0);
    const int16_t weak = placeCity(26, 20, 1);
    placeCity(14, 20, 1);
    // If side 1 were not hostile, the search task would come out for the wrong reason, so the test
    // stops here.
    ASSERT_TRUE(aiIsHostile(1));
    const int16_t army = addArmy(0, 0, 20, 20);
    // Unexplored land gives the army something to search for; without it the second half would end
    // in waiting instead.
    setSeen(24, 14, 25, 15, 0, false);
    // The two hostile cities lie six columns east and west of the army. The function tells them
    // apart by x, so just the eastern one reaches the limit of 75 per cent.
    gWins = [](int x, int, int) { return x == 26 ? 30 : 29; }; // 75 and 72 per cent
    aiSearchWithArmy(army, home);
    EXPECT_EQ(g.Army[army].aiTask, AI_TASK_CITY_DIRECT);
    EXPECT_EQ(g.Army[army].aiTaskArg[0], weak);

    gWins = [](int, int, int) { return 29; };
    // The army still carries the attack from the first call, and the new decision has to replace
    // it.
    aiSearchWithArmy(army, home);
    EXPECT_EQ(g.Army[army].aiTask, AI_TASK_SEARCH) << "no city beaten at 75 per cent";
}

} // namespace
