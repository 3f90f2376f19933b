// Paths on hand-made maps, checked against the route the sweeps and the steepest-descent walk give
// when worked out by hand. Directions: 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW.

#include <gtest/gtest.h>

#include "rules/path_finding.h"
#include "rules/path_grids.h"
#include "rules/path_steps.h"
#include "tests/rules/war_map_fixture.h"

using namespace war_test;

namespace {

// Draws small maps as text, runs the path search on them and compares the steps, written as a
// string of direction digits, with a known route. The first tests cover terrain, cities, the
// length limit and the hidden map; later ones cover the distances and grids kept between searches,
// and the helpers that turn a found path into movement points. The search keeps state between
// calls, so tests that flip a global switch put it back, and a map edited after a search needs
// resetPathCaches before the next one.
constexpr uint16_t kGround = kPathModeGround;
constexpr uint16_t kFlying = kPathModeFlying;

// One search on one map. An empty expected string means a path was found with no steps, as when
// goal and start are the same cell, while nullptr means the search fails.
struct PathCase {
    const char* name;
    std::initializer_list<const char*> rows;
    int sx, sy, gx, gy;
    uint16_t mode, skills;
    const char* expected; // nullptr: no path
};

class PathFinding : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathFinding, FindsTheHandWorkedRoute) {
    const PathCase& c = GetParam();
    buildMap(c.rows);
    const int16_t found = findPath(0, c.sx, c.sy, c.gx, c.gy, c.skills, c.mode);
    if (!c.expected) {
        EXPECT_EQ(found, 0);
        // A failed search must also leave an empty step list, so that a caller reading the steps
        // does not follow an older path.
        EXPECT_EQ(getPathSteps(0)[0], kPathEnd);
        return;
    }
    ASSERT_EQ(found, 1);
    EXPECT_EQ(pathOf(0), c.expected);
}

const PathCase kCases[] = {
    {"GoalIsStart", {"...", "...", "..."}, 1, 1, 1, 1, kGround, 0, ""},
    {"AroundALake", {"..~...", "..~...", "..~...", "......"}, 0, 0, 5, 0, kGround, 0, "433111"},
    {"MountainsOnlyByRoad", {".^.", ".^.", ".=."}, 0, 0, 2, 0, kGround, 0, "4310"},
    {"FlyingOverMountains", {".^.", ".^.", ".=."}, 0, 0, 2, 0, kFlying, 0, "22"},
    {"PeaksCloseTheSky", {".#.", ".#.", ".#."}, 0, 0, 2, 0, kFlying, 0, nullptr},
    {"GroundOffAMountainStart", {"^.."}, 0, 0, 2, 0, kGround, 0, "22"},
    {"WoodsAvoidedWithoutSkill", {".fff.", "....."}, 0, 0, 4, 0, kGround, 0, "3221"},
    {"WoodsCrossedWithSkill", {".fff.", "....."}, 0, 0, 4, 0, kGround, kMoveFlagSkillFirst, "2222"},
    // Onto the water only through the port, paying the change of medium twice.
    {"BoardingThroughAPort", {".p~~~", "....~", "....~"}, 0, 0, 4, 2, kGround, 0, "22234"},
    {"NoWayFromLandToSea", {"..~~~", "....~", "....~"}, 0, 0, 4, 2, kGround, 0, nullptr},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// each new case needs its own plain name.
INSTANTIATE_TEST_SUITE_P(Maps, PathFinding, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathFindingCities, ForeignCityIsEnteredOnlyAsTheGoal) {
    buildMap({"......", "......", "......", "......"});
    // The city covers four cells, (1,1) to (2,2), so the straight line east from (0,1) runs
    // through its upper two.
    placeCity(1, 1, 1);
    ASSERT_EQ(findPath(0, 0, 1, 3, 1, 0, kGround), 1);
    EXPECT_EQ(pathOf(0), "123") << "goes round the enemy city";

    ASSERT_EQ(findPath(0, 0, 1, 2, 1, 0, kGround), 1);
    EXPECT_EQ(pathOf(0), "22") << "ends inside the attacked city";
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(cellOwner(cell(1 + corner % 2, 1 + corner / 2)), 1u) << "owners put back";
}

TEST(PathFindingCities, OwnCityIsCrossedAtRoadCost) {
    buildMap({"......", "......", "......", "......"});
    placeCity(1, 1, 0);
    ASSERT_EQ(findPath(0, 0, 1, 3, 1, 0, kGround), 1);
    EXPECT_EQ(pathOf(0), "222");
    // Distances count from 10 at the start cell: two city cells at 1 each and one plain cell at 2
    // make 14. Over plain ground alone it would be 16.
    EXPECT_EQ(getPathDistance(0, 3, 1), 14);
}

TEST(PathFindingLimits, PathsLongerThan198StepsAreNotFound) {
    // A corridor along row 0, a gap at the far end of row 1, back along row 2: 254 - x steps to (x, 2).
    std::string wall(127, '#');
    // The only gap is at x = 127. The route is 126 steps east, two diagonal steps through the gap
    // to (126, 2), then 126 - x steps west, so x = 56 gives 126 + 2 + 70 = 198.
    wall += '.';
    const std::string open(128, '.');
    buildMap({open.c_str(), wall.c_str(), open.c_str()});
    ASSERT_EQ(findPath(0, 0, 0, 70, 2, 0, kGround), 1);
    EXPECT_EQ(pathOf(0).size(), 184u);
    EXPECT_EQ(findPath(0, 0, 0, 56, 2, 0, kGround), 1) << "exactly 198 steps";
    EXPECT_EQ(pathOf(0).size(), 198u);
    EXPECT_EQ(findPath(0, 0, 0, 55, 2, 0, kGround), 0) << "199 steps";
}

TEST(PathFindingHiddenMap, PersonsPathStaysNextToExploredCells) {
    buildMap({".....", "....."});
    // Columns 2 to 4 are unseen. Cell (2,0) still touches the seen column 1, but the neighbours of
    // (4,0) are all unseen.
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 5; ++x) cell(x, y).bySeenBy = 0;
    g.Options.byView = 0x10;
    g.Side[0].nController = kControllerPerson;
    g.Side[1].nController = 1;
    EXPECT_EQ(findPath(0, 0, 0, 2, 0, 0, kGround), 1) << "an unseen cell beside seen ground";
    EXPECT_EQ(findPath(0, 0, 0, 4, 0, 0, kGround), 0) << "nothing seen around it";
    EXPECT_EQ(findPath(1, 0, 0, 4, 0, 0, kGround), 1) << "computer sides ignore the rule";
    setPathIgnoreHiddenMap(true);
    EXPECT_EQ(findPath(0, 0, 0, 4, 0, 0, kGround), 1);
    // The switch is global and would otherwise carry over into later tests.
    setPathIgnoreHiddenMap(false);
}

TEST(PathFindingTerrain, AllTerrainOpensPeaks) {
    buildMap({".#."});
    EXPECT_EQ(findPath(0, 0, 0, 2, 0, 0, kGround), 0);
    setPathAllTerrain(true);
    EXPECT_EQ(findPath(0, 0, 0, 2, 0, 0, kGround), 1);
    EXPECT_EQ(pathOf(0), "22");
    setPathAllTerrain(false);
    EXPECT_EQ(findPath(0, 0, 0, 2, 0, 0, kGround), 0) << "the switch rebuilt the grids";
}

TEST(PathFindingReach, ReachableCostsHaveNoEmbarkingPenalty) {
    buildMap({".p~~~", "....~", "....~"});
    // The last numbers are the budget, the skills and the mode. A budget of 100 covers this whole
    // map.
    findReachable(0, 0, 0, 100, 0, kGround);
    EXPECT_EQ(getPathDistance(0, 2, 0), 14);
    EXPECT_EQ(getPathDistance(0, 4, 0), 18);
    ASSERT_EQ(findPath(0, 0, 0, 2, 0, 0, kGround), 1);
    // The same cell costs 8 more here than after findReachable, since findPath adds the charge for
    // changing between land and water.
    EXPECT_EQ(getPathDistance(0, 2, 0), 22);

    // The budget is compared with the cost without the starting 10: (2,0) costs 4 and is kept,
    // (3,0) would cost 6 and reads 0, the value of a cell that was not reached.
    findReachable(0, 0, 0, 4, 0, kGround);
    EXPECT_EQ(getPathDistance(0, 2, 0), 14) << "within the budget of 4";
    EXPECT_EQ(getPathDistance(0, 3, 0), 0) << "beyond it";
    EXPECT_EQ(getPathDistance(5, 0, 0), 0) << "a side that never searched";
}

// A field filled for one search is continued only by a search that would fill it the same way.
TEST(PathFindingCache, FieldIsContinuedOnlyUnderTheSameRules) {
    buildMap({".fff.", "....."});
    ASSERT_EQ(findPath(0, 0, 0, 4, 0, 0, kGround), 1);
    EXPECT_EQ(pathOf(0), "3221");
    // Start, goal and side are unchanged, so only the skills can tell this search that the stored
    // field does not fit.
    ASSERT_EQ(findPath(0, 0, 0, 4, 0, kMoveFlagSkillFirst, kGround), 1);
    EXPECT_EQ(pathOf(0), "2222") << "other skills start a new field";
    ASSERT_EQ(findPath(1, 0, 0, 4, 0, 0, kGround), 1) << "another side has its own field";
    EXPECT_EQ(pathOf(1), "3221");
}

TEST(PathFindingCache, ResetRebuildsGridsAndFields) {
    buildMap({"..~..", "..~..", "..~.."});
    ASSERT_EQ(findPath(0, 0, 1, 4, 1, 0, kGround), 0);
    drawCell(2, 1, 'b'); // a bridge is built
    // The grids and fields of the first search still describe water at (2,1), so they are dropped
    // before searching again.
    resetPathCaches();
    ASSERT_EQ(findPath(0, 0, 1, 4, 1, 0, kGround), 1);
    EXPECT_EQ(pathOf(0), "2222");
}

TEST(PathSteps, CostsOfTheStackPathThisTurn) {
    buildMap({"..~...", "..~...", "..~...", "......"});
    ArmyRec& leader = g.Army[1];
    armyInUse.set(leader, 1);
    leader.nX = 0;
    leader.nY = 0;
    leader.nDestX = 5;
    leader.nDestY = 0;
    SelectionRec& sel = gSelection[0];
    sel.nLeader = 1;
    sel.nCount = 1;
    sel.nArmy[0] = 1;
    sel.nMoveMode = kGround;
    // Each plain step costs 2, so 7 points pay for three steps and leave 5, 3 and 1. The fourth
    // step cannot be paid with 1 and is marked as beyond this turn.
    sel.nMovesLeft = 7;
    sel.nMaxMoves = 12;
    uint16_t out[kStackPathWords] = {};
    ASSERT_EQ(buildStackPath(0, out), 6);
    // Word 0 holds the number of steps that can be made this turn, the points left start at word
    // 1, and the x, y pairs of the cells start at word 201.
    EXPECT_EQ(out[0], 3);
    const uint16_t left[6] = {5, 3, 1, kStepBeyondTurn, kStepBeyondTurn, kStepBeyondTurn};
    const int cells[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 1}, {5, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[1 + i], left[i]) << i;
        EXPECT_EQ(out[201 + 2 * i], cells[i][0]) << i;
        EXPECT_EQ(out[202 + 2 * i], cells[i][1]) << i;
    }
}

// Landing rescales the points one step after reaching pure land, at landMoves / shipMoves.
TEST(PathSteps, LandingRescalesAndAnEmptyShipSlotLeavesThePoints) {
    buildMap({"~p...."});
    g.Army[1].nX = 0;
    g.Army[1].nY = 0;
    SelectionRec& sel = gSelection[0];
    sel.nLeader = 1;
    sel.nMoveMode = kGround;
    sel.wMoveFlags = kMoveFlagAboard;
    sel.nMaxMoves = 10;
    gPathRec[0].nMode = kGround;
    // The path is written by hand and no search runs. Filling the list with kPathEnd first ends it
    // after the four steps set below.
    std::memset(gPathRec[0].bySteps, kPathEnd, sizeof gPathRec[0].bySteps);
    for (int i = 0; i < 4; ++i) gPathRec[0].bySteps[i] = 2;
    uint8_t costs[kPathSteps], afloat[kPathSteps];

    // The ship slot has 20 moves and the stack 10 on land, so the 16 points left become 16 * 10 /
    // 20 = 8, and the step itself then takes 2, leaving 6.
    g.ArmyType[0][kExtraSlot].nMoves = 20;
    EXPECT_EQ(calcPathStepMoves(0, 20, costs, afloat), 4);
    const uint8_t expected[4] = {18, 16, 6, 4}; // the port is shore; (2,0) is land; (3,0) rescales 16 -> 8
    for (int i = 0; i < 4; ++i) EXPECT_EQ(costs[i], expected[i]) << i;
    EXPECT_EQ(afloat[0], 1);
    EXPECT_EQ(afloat[1], 0);

    // With no ship moves to divide by, the points are not rescaled and simply fall by 2 a step:
    // 18, 16, 14, 12.
    g.ArmyType[0][kExtraSlot].nMoves = 0;
    EXPECT_EQ(calcPathStepMoves(0, 20, costs, afloat), 4);
    EXPECT_EQ(costs[3], 12) << "no division by an empty ship slot";
}

TEST(PathSteps, TileNextToACityOnTheTopEdge) {
    buildPlainMap(6, 4);
    const int16_t city = placeCity(2, 0, 1);
    // findTileNextToCity picks from the distances this search leaves behind, so the search has to
    // come first.
    findReachable(0, 0, 3, 100, 0, kGround);
    int16_t x = -1, y = -1, onWater = -1, cost = -1;
    ASSERT_TRUE(findTileNextToCity(city, &x, &y, &onWater, &cost, 0)) << "ring cells off the map are skipped";
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(onWater, 0);
    // One diagonal step from (0,3) to (1,2), reported without the starting 10.
    EXPECT_EQ(cost, 2);
}

TEST(PathSteps, DirectionHelpers) {
    EXPECT_EQ(directionTowards(3, 3, 3, 3), 255);
    // The targets lie two cells away, so the direction is not limited to neighbouring cells. y
    // grows downwards, which makes (3,1) north of (3,3).
    const int16_t to[8][2] = {{3, 1}, {5, 1}, {5, 3}, {5, 5}, {3, 5}, {1, 5}, {1, 3}, {1, 1}};
    for (int d = 0; d < 8; ++d) EXPECT_EQ(directionTowards(3, 3, to[d][0], to[d][1]), d);
    buildPlainMap(4, 4);
    int16_t x = 0, y = 0;
    // North of (0,0) is off the map. The step is refused and leaves x and y alone, which is why
    // the next one ends at (1,1).
    EXPECT_FALSE(stepInDirection(&x, &y, 0));
    EXPECT_TRUE(stepInDirection(&x, &y, 3));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(stepInDirection(nullptr, &y, 3));
}

} // namespace
