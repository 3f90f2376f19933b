/*
 * Checks what the map's two popups would say about a square: the information lines and enabled
 * buttons of one, and the stack visibility and status line of the other. The popup functions are
 * asked directly for text, flags and colours, so no test here draws anything. They answer from the
 * global game state, so a test sets up records and cells, asks, changes one thing and asks again.
 * What a test adds stays in force for its later checks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "map_fixture.h"
#include "mapscreen/map_info_popup.h"
#include "mapscreen/stack_popup.h"
#include "world/options_records.h"

namespace {

using namespace mapfix;

class MapPopupsTest : public MapTest {
public:
    using MapTest::addArmy;
    using MapTest::addCity;

    void SetUp() override {
        MapTest::SetUp();
        buildMap(20, 20);
        gTurnSequencer.bValid = 1;
        gTerrainSet.nTerrain = 3;
        // These names and the cost of 2 come back in the expected lines. Terrain 1 stays the water
        // set up by MapTest.
        std::strcpy(gTerrainSet.Terrain[0].szName, "Plains");
        gTerrainSet.Terrain[0].nMoveCost = 2;
        std::strcpy(gTerrainSet.Terrain[2].szName, "Peaks");
        gTerrainSet.Terrain[2].nClass = 4;
        std::strcpy(g.Side[1].szName, "Vornish");
        std::strcpy(g.szCityLevel[0][2], "Town");
    }

    // Gathers the texts of a square's lines without their positions; equal texts merge, so a test
    // can ask whether a line is present but not where or how often.
    static std::set<std::string> texts(int16_t x, int16_t y) {
        std::set<std::string> out;
        for (const MapInfoLine& l : mapInfoLines(x, y, 0, 0)) out.insert(l.text);
        return out;
    }
    // Appends a ruin and marks its cell, since the record alone would leave the square without the
    // feature.
    static void ruin(int x, int y, bool known, bool explored) {
        RuinRec& r = g.Ruin[g.nRuin++];
        r.nX = static_cast<int16_t>(x), r.nY = static_cast<int16_t>(y);
        std::strcpy(r.szName, "Barrow");
        r.byKnownBy = known ? 1 : 0;
        r.bExplored = explored ? 1 : 0;
        cellFeature.set(*mapCellAt(x, y), FEATURE_RUIN);
    }
    // The razed state is kept both in the record and in the cell, and the two are set together.
    // The type stays 0, so SiteType[0] governs every site made here.
    static void site(int x, int y, bool razed) {
        SiteRec& s = g.Site[g.nSite++];
        s.nX = static_cast<int16_t>(x), s.nY = static_cast<int16_t>(y);
        std::strcpy(s.szName, "Old Mill");
        s.bRazed = razed ? 1 : 0;
        cellFeature.set(*mapCellAt(x, y), FEATURE_SITE);
        siteCellRazed.set(*mapCellAt(x, y), razed ? 1u : 0u);
    }
};

TEST_F(MapPopupsTest, MapInformationLinesForACityARuinASiteAndTerrain) {
    addCity(2, 2, 1, 2);
    std::strcpy(g.City[0].szName, "Harrowgate");
    g.City[0].nIncome = 15;
    g.City[0].nMana = 3;
    g.City[0].nManaKind = 2;
    optSpells.set(g.Options, 1);
    ruin(10, 10, true, true);
    ruin(12, 12, false, false);
    site(14, 14, false);
    g.SiteType[0].bRazable = 1;
    site(16, 16, true);
    cellFeature.set(*mapCellAt(6, 7), FEATURE_ROAD);
    cellHasOverlay.set(*mapCellAt(7, 7), 1);
    cellTerrain.set(*mapCellAt(8, 7), 2);

    // The city's top-left cell is (2, 2), so this asks about its bottom-right quarter.
    const std::set<std::string> city = texts(3, 3);
    for (const char* line :
         {"Harrowgate", "Owner: Vornish", "Level: Town (+2)", "Income: 15", "Mana: 3 (Grey)"})
        EXPECT_TRUE(city.count(line)) << line;

    EXPECT_TRUE(texts(10, 10).count("Already Explored!"));
    const std::set<std::string> hidden = texts(12, 12);
    EXPECT_TRUE(hidden.count("Nearest City is Harrowgate")) << "an undiscovered ruin shows the terrain";
    EXPECT_TRUE(hidden.count("Nearest Ruin is Barrow"));
    EXPECT_TRUE(hidden.count("Move Cost: Plains (2)"));

    const std::set<std::string> intact = texts(14, 14);
    EXPECT_TRUE(intact.count("Operational (can be razed)"));
    EXPECT_TRUE(intact.count("Harrowgate")) << "the site's city";
    EXPECT_TRUE(texts(16, 16).count("Razed"));
    // The type gets its bonus only now, after the checks above, and the intact site is asked
    // again.
    g.SiteType[0].Bonus.nCode = 1;
    g.SiteType[0].Bonus.nValue = 1;
    bool bonus = false;
    // The bonus line is found by its height in the popup, as its wording is left open.
    for (const MapInfoLine& l : mapInfoLines(14, 14, 0, 0)) bonus = bonus || (l.y == 60 && !l.text.empty());
    EXPECT_TRUE(bonus) << "the site's bonus in words";

    // Three squares in a row show how the cost is chosen: the road replaces the 2 of Plains by 1,
    // the overlay raises it to 3, and terrain of class 4 names no cost but who may enter.
    EXPECT_TRUE(texts(6, 7).count("Move Cost: Road (1)"));
    EXPECT_TRUE(texts(7, 7).count("Move Cost: Plains & Forest (3)"));
    EXPECT_TRUE(texts(8, 7).count("Move Cost: Fliers Only (2)"));

    // Only the counts go to zero; the records and the marked cells stay, so the lines must go by
    // the counts.
    g.nCity = 0, g.nRuin = 0, g.nSite = 0;
    const std::set<std::string> empty = texts(5, 5);
    for (const char* line : {"No cities to be seen!", "No ruins to be seen!", "No sites to be seen!"})
        EXPECT_TRUE(empty.count(line)) << line;
}

TEST_F(MapPopupsTest, MapInformationButtonsByTheSquareAndTheSidesCities) {
    addCity(2, 2, 0, 2);
    addCity(6, 2, 1, 2);
    ruin(10, 10, true, false);
    site(14, 14, true);
    // Collects which of the buttons 2 to 6 are enabled for a square, so that one comparison covers
    // both those that must be on and those that must be off.
    const auto enabled = [](int16_t x, int16_t y) {
        std::set<int> on;
        for (int b = 2; b <= 6; ++b)
            if (mapInfoButtonEnabled(x, y, b)) on.insert(b);
        return on;
    };
    EXPECT_EQ(enabled(2, 2), (std::set<int>{2, 3})) << "one own city: no vectoring";
    // A second city of side 0 gives the first one somewhere to vector to, which adds button 6.
    addCity(2, 6, 0, 1);
    EXPECT_EQ(enabled(2, 2), (std::set<int>{2, 3, 6}));
    EXPECT_EQ(enabled(6, 2), std::set<int>{}) << "another side's city";
    EXPECT_EQ(enabled(10, 10), std::set<int>{4});
    EXPECT_EQ(enabled(14, 14), (std::set<int>{2, 5}));
    // While the sequencer waits, even an own city offers none of these buttons.
    gTurnSequencer.bWaiting = 1;
    EXPECT_EQ(enabled(2, 2), std::set<int>{});
}

TEST_F(MapPopupsTest, TheOptionsDecideWhichStacksThePopupShows) {
    addCity(2, 2, 1, 2);
    addArmy(1, 0, 3, 3); // foreign, in a city
    addArmy(1, 0, 8, 8); // foreign, in the open
    addArmy(0, 0, 5, 5); // own
    // Each row holds an option value and the answers for the four squares: 1 adds foreign stacks
    // in the open, and 3 adds those in cities as well. The own stack shows in each row and the
    // empty square in none.
    struct Case {
        unsigned options;
        bool inCity, inOpen, own, empty;
    } const cases[] = {
        {0, false, false, true, false}, {1, false, true, true, false}, {3, true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        optStackPopups.set(g.Options, c.options);
        EXPECT_EQ(stackPopupShowsStack(3, 3), c.inCity);
        EXPECT_EQ(stackPopupShowsStack(8, 8), c.inOpen);
        EXPECT_EQ(stackPopupShowsStack(5, 5), c.own);
        EXPECT_EQ(stackPopupShowsStack(11, 11), c.empty);
    }
}

TEST_F(MapPopupsTest, TheStackPopupShowsTheSmallestMovesOrTheStanding) {
    // Both armies stand on one square and form a stack.
    const int16_t a = addArmy(0, 0, 5, 5), b = addArmy(0, 0, 5, 5);
    armyMovesLeft.set(g.Army[a], 12);
    // An army without moves must count as the smallest, not be passed over: 12 and 0 give 0, and
    // later 12 and 7 give 7.
    armyMovesLeft.set(g.Army[b], 0);
    int16_t colour = 0;
    EXPECT_EQ(stackPopupStatusLine(5, 5, &colour), "Group Move: 0");
    armyMovesLeft.set(g.Army[b], 7);
    EXPECT_EQ(stackPopupStatusLine(5, 5, &colour), "Group Move: 7");
    addArmy(1, 0, 8, 8);
    // Indexed by the diplomatic state 0-2 that side 0 holds towards side 1.
    constexpr int16_t kColour[3] = {59, 43, 70}; // allied, at peace, at war
    for (uint8_t state = 0; state < 3; ++state) {
        g.Diplomacy[0].nState[1] = state;
        // Searching back from position 0 can only match at the very start, so this tests the
        // prefix and leaves the rating's own words open.
        EXPECT_EQ(stackPopupStatusLine(8, 8, &colour).rfind("Diplomatic Rating: ", 0), 0u);
        EXPECT_EQ(colour, kColour[state]);
    }
}

} // namespace
