// The city graph on small drawn maps: the best 12 links with their quadrant bonus, the wider retry,
// components joined across impassable bands (at most 10 joins, slot 11 taken when full), the dice
// order of the neutral claims, and a build that leaves the map's cells as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "ai/ai_player.h"
#include "tests/rules/war_map_fixture.h"

namespace {

using namespace war_test;

int linkCount(int city) {
    int n = 0;
    for (const CityLinkRec& l : gCityLink[city]) n += l.nCity != kAiNoCity;
    return n;
}

int slotOf(int city, int target) {
    for (int k = 0; k < kAiCityLinks; ++k)
        if (gCityLink[city][k].nCity == target) return k;
    return -1;
}

// The cities the links with a link cost reach from city 0.
std::set<int> reachedFromFirst() {
    std::set<int> seen = {0};
    std::vector<int> todo = {0};
    while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        for (const CityLinkRec& l : gCityLink[c])
            if (l.nCity < g.nCity && l.Pass[0].cost != 0 && seen.insert(l.nCity).second)
                todo.push_back(l.nCity);
    }
    return seen;
}

// Every link names a city of the table and cells on the map.
void expectLinksInside() {
    for (int c = 0; c < kMaxCities; ++c)
        for (const CityLinkRec& l : gCityLink[c]) {
            if (l.nCity == kAiNoCity) continue;
            EXPECT_LT(l.nCity, g.nCity) << "city " << c;
            for (const CityLinkPass& p : l.Pass)
                EXPECT_TRUE(p.cost == 0 || mapInBounds(p.x, p.y)) << "city " << c;
        }
}

void fillLand(int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) drawCell(x, y, '.');
}

class CityGraphTest : public ::testing::Test {
protected:
    void SetUp() override { xSetRandomSeed(77); }
};

// A hub with 14 reachable cities keeps 12: the nearest, then the lone city of another quadrant ahead
// of nearer ones, then by nearness. Across a band of hills too wide for every pass an island city is joined
// to the hub, whose full slots give up the last one.
TEST_F(CityGraphTest, AHubKeepsItsTwelveBestLinksAndAJoinTakesItsLastSlot) {
    buildPlainMap(62, 40, 'h');
    fillLand(0, 0, 30, 40);
    fillLand(54, 0, 8, 40);
    prepareWar();
    const int16_t hub = placeCity(26, 16, 0);
    // Up-left of the hub, the nearest last; the two at x = 6 are the farthest.
    std::vector<int16_t> upLeft;
    for (int y : {4, 8, 12})
        for (int x : {6, 10, 14, 18, 22})
            if (y != 4 || x > 10) upLeft.push_back(placeCity(x, y, kNeutralSide));
    const int16_t below = placeCity(20, 28, kNeutralSide); // down-left of the hub, further than most
    const int16_t island = placeCity(56, 16, kNeutralSide);
    aiBuildCityGraph();

    EXPECT_EQ(gCityGraphBuilt, 1);
    ASSERT_EQ(linkCount(hub), kAiCityLinks);
    EXPECT_EQ(gCityLink[hub][0].nCity, upLeft.back()) << "the nearest city first";
    EXPECT_EQ(gCityLink[hub][0].nQuadrant, 0);
    EXPECT_EQ(gCityLink[hub][1].nCity, below) << "a new quadrant outranks nearer cities";
    EXPECT_EQ(gCityLink[hub][1].nQuadrant, 3);
    int nearer = 0;
    for (int k = 2; k < kAiCityLinks - 1; ++k) {
        if (k > 2) {
            EXPECT_LE(gCityLink[hub][k - 1].Pass[0].cost, gCityLink[hub][k].Pass[0].cost) << k;
        }
        nearer += gCityLink[hub][k].Pass[0].cost < gCityLink[hub][1].Pass[0].cost;
    }
    EXPECT_GT(nearer, 0);
    EXPECT_EQ(slotOf(hub, upLeft[3]), -1) << "the two farthest of 14 are dropped";
    EXPECT_EQ(slotOf(hub, upLeft[8]), -1);

    // The join: the hub is the nearest city to the island; its slot 11 now leads there, and back.
    EXPECT_EQ(gCityLink[hub][11].nCity, island);
    EXPECT_GT(gCityLink[hub][11].Pass[0].cost, 100);
    EXPECT_EQ(linkCount(island), 1);
    EXPECT_EQ(reachedFromFirst().size(), static_cast<size_t>(g.nCity));
    expectLinksInside();
}

// Two cities out of reach at 40 find each other at 100; the passes of budget 40 stay empty.
TEST_F(CityGraphTest, ACityThatReachesNothingNearSearchesWider) {
    buildPlainMap(40, 6);
    prepareWar();
    placeCity(2, 2, 0);
    placeCity(32, 2, 1);
    aiBuildCityGraph();
    const CityLinkRec& l = gCityLink[0][0];
    ASSERT_EQ(l.nCity, 1);
    EXPECT_GT(l.Pass[0].cost, 40);
    EXPECT_LE(l.Pass[0].cost, 100);
    EXPECT_EQ(l.Pass[1].cost, 0);
    EXPECT_EQ(l.Pass[2].cost, 0);
    EXPECT_EQ(gCityLink[1][0].nCity, 0);
    EXPECT_EQ(linkCount(0), 1);
}

// Twelve single-city patches behind bands of hills: ten joins link eleven of them, the twelfth stays
// apart.
TEST_F(CityGraphTest, TenJoinsAtMost) {
    constexpr int kPitch = 28;
    buildPlainMap(4 * kPitch, 3 * kPitch, 'h');
    prepareWar();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            fillLand(i * kPitch, j * kPitch, 4, 4);
            placeCity(i * kPitch + 1, j * kPitch + 1, (i + j) % 2 ? kNeutralSide : 0);
        }
    aiBuildCityGraph();
    EXPECT_EQ(reachedFromFirst().size(), 11u);
    int links = 0;
    for (int c = 0; c < g.nCity; ++c) links += linkCount(c);
    EXPECT_EQ(links, 20) << "two links a join";
    expectLinksInside();
}

// Side 0 and side 1 each take the neutral city next to them first; the one between goes to whoever
// the dice let choose first; an island without a port and a razed city are never claimed.
TEST_F(CityGraphTest, ClaimsGoNearestFirstInDiceOrder) {
    std::set<int> winners;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        buildPlainMap(34, 40, '~');
        fillLand(0, 0, 34, 6);
        fillLand(14, 32, 6, 6);
        prepareWar();
        const int16_t own0 = placeCity(2, 2, 0), own1 = placeCity(30, 2, 1);
        const int16_t near0 = placeCity(8, 2, kNeutralSide), near1 = placeCity(24, 2, kNeutralSide);
        const int16_t between = placeCity(16, 2, kNeutralSide);
        const int16_t island = placeCity(16, 34, kNeutralSide);
        const int16_t razed = placeCity(12, 2, kNeutralSide, 0);
        xSetRandomSeed(seed);
        aiBuildCityGraph();
        const std::vector<uint8_t> first(gCityClaim, gCityClaim + g.nCity);
        EXPECT_EQ(gCityClaim[own0], 0);
        EXPECT_EQ(gCityClaim[own1], 1);
        EXPECT_EQ(gCityClaim[near0], 0);
        EXPECT_EQ(gCityClaim[near1], 1);
        ASSERT_LT(gCityClaim[between], 2);
        winners.insert(gCityClaim[between]);
        EXPECT_EQ(gCityClaim[island], kAiNoClaim);
        EXPECT_EQ(gCityClaim[razed], kAiNoClaim);
        EXPECT_EQ(linkCount(razed), 0);
        for (int c = 0; c < g.nCity; ++c) EXPECT_EQ(slotOf(c, razed), -1);
        xSetRandomSeed(seed);
        aiBuildCityGraph();
        EXPECT_EQ(std::vector<uint8_t>(gCityClaim, gCityClaim + g.nCity), first)
            << "the same seed, the same claims";
    }
    EXPECT_EQ(winners.size(), 2u) << "either side may win the city between";

    // Every city held: nothing to claim.
    for (int c = 0; c < g.nCity; ++c) g.City[c].nOwner = static_cast<uint8_t>(c % 2);
    aiBuildCityGraph();
    for (int c = 0; c < g.nCity; ++c) EXPECT_EQ(gCityClaim[c], g.City[c].nLevel ? c % 2 : kAiNoClaim);
}

// The start city's neighbourhood is marked for the search and put back cell by cell: a neighbour of
// another owner one cell up-left, and a city in the map's corner, keep every bit.
TEST_F(CityGraphTest, TheBuildLeavesEveryCellAsItWas) {
    buildPlainMap(20, 12);
    prepareWar();
    placeCity(0, 0, 3);
    placeCity(8, 6, 2);
    placeCity(10, 8, 1); // its block reaches (9, 7), a cell of the city of side 2
    placeCity(16, 2, kNeutralSide);
    std::vector<MapCell> before(gMapCell, gMapCell + gMapHeader.nCells);
    aiBuildCityGraph();
    EXPECT_EQ(std::memcmp(before.data(), gMapCell, before.size() * sizeof(MapCell)), 0);
    EXPECT_EQ(cellOwner(cell(9, 7)), 2u);
    EXPECT_GT(linkCount(2), 0);
}

// No standing city: nothing to link, join or claim, and the records are set up all the same.
TEST_F(CityGraphTest, AMapOfRuinsBuildsAnEmptyGraph) {
    buildPlainMap(12, 12);
    prepareWar();
    placeCity(2, 2, 0, 0);
    placeCity(8, 8, kNeutralSide, 0);
    for (AiSideRec& r : g.AiSide) r.bInit = 0;
    aiBuildCityGraph();
    EXPECT_EQ(gCityGraphBuilt, 1);
    for (int c = 0; c < kMaxCities; ++c) {
        EXPECT_EQ(linkCount(c), 0);
        EXPECT_EQ(gCityClaim[c], kAiNoClaim);
    }
    EXPECT_EQ(g.AiSide[0].bInit, 1);
}

} // namespace
