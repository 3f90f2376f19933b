// Rescue of idle armies: which target a scan finds within its square, how the targets are weighed
// against each other, and which armies the phase looks at.

#include <gtest/gtest.h>

#include "ai/ai_player.h"
#include "tests/ai/ai_phase_fixture.h"

using namespace ai_phase_test;

namespace {

// A task and its three arguments in one value, so that a single comparison also catches arguments
// left over from an earlier task.
struct Task {
    int task, city, x, y;
    bool operator==(const Task&) const = default;
};
// Lets a failed comparison print the task in words instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Task& t) {
    return os << "task " << t.task << " (" << t.city << ", " << t.x << ", " << t.y << ")";
}
Task taskOf(int16_t army) {
    const ArmyRec& a = g.Army[army];
    return {a.aiTask, a.aiTaskArg[0], a.aiTaskArg[1], a.aiTaskArg[2]};
}

class RescuePhase : public AiPhaseTest {
protected:
    void SetUp() override {
        AiPhaseTest::SetUp();
        // A count of 40 stands for odds of 100 per cent, as 30 stands for 75. Tests about odds put
        // in their own function after this one.
        gWins = [](int, int, int) { return 40; };
    }
};

// Fills the scan's result by hand and calls aiMoveRescue alone, so the weighing is tested without
// map distances or floods.
TEST_F(RescuePhase, TargetsAreWeighedByCostOddsAndThreat) {
    const int16_t own = placeCity(2, 2, 0), neutral = placeCity(30, 2, kNeutralSide),
                  foreign = placeCity(30, 30, 1);
    const int16_t army = addArmy(0, 0, 20, 20);
    // An entry without a city has index -1 and cost 10000. A found one carries the point (7, 9),
    // which has to come back in the task's arguments.
    const auto entry = [](int16_t city, int cost, int odds) {
        return city < 0 ? RescueTargetRec{-1, 10000, 0, 0, 0}
                        : RescueTargetRec{city, static_cast<int16_t>(cost), static_cast<int16_t>(odds), 7, 9};
    };
    // A cost or odds of -1 means that kind of city was not found. The pairs sit on either side of
    // a limit: an own city is taken at cost 99 but not at 100, and against a neutral city at cost
    // 20 it wins at 9 and loses at 10. Task 3 carries the city and its point, task 5 the city
    // alone.
    struct Case {
        const char* what;
        int neutralCost, foreignOdds, ownCost;
        Task expected;
    } cases[] = {
        {"only a foreign city at odds 90", -1, 90, -1, {3, foreign, 7, 9}},
        {"a neutral city at cost 100 outweighs it", 100, 90, -1, {3, neutral, 7, 9}},
        {"a foreign city at odds 96 outweighs the neutral one", 100, 96, -1, {3, foreign, 7, 9}},
        {"an own city at cost 100 is never chosen", -1, -1, 100, {1, 0, 0, 0}},
        {"an own city at cost 99 when nothing else was found", -1, -1, 99, {5, own, 0, 0}},
        {"an own city outweighs a near neutral one by its cost", 20, -1, 9, {5, own, 0, 0}},
        {"a near neutral city outweighs a far own one", 20, -1, 10, {3, neutral, 7, 9}},
        {"nothing found", -1, -1, -1, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aiSelectArmy(static_cast<uint16_t>(army));
        // Overwrites the task of the case before, which could otherwise pass for this case's
        // result.
        aiSetStackTask(AI_TASK_WAIT, 0, 0, 0);
        RescueInfoRec info{};
        info.nOwnCity = c.ownCost < 0 ? -1 : own;
        info.nOwnCost = static_cast<int16_t>(c.ownCost < 0 ? 10000 : c.ownCost);
        // The neutral city's odds stay at 80 and the foreign city's cost at 30, so each case
        // varies one figure per city.
        info.Neutral = entry(c.neutralCost < 0 ? -1 : neutral, c.neutralCost, 80);
        info.Foreign = entry(c.foreignOdds < 0 ? -1 : foreign, 30, c.foreignOdds);
        aiMoveRescue(&info);
        EXPECT_EQ(taskOf(army), c.expected);
    }
}

TEST_F(RescuePhase, ScanWeighsOwnCitiesByThreatAndAttackRole) {
    // Two own cities 9 cells west and east of the army.
    const int16_t west = placeCity(10, 20, 0), east = placeCity(29, 20, 0);
    const int16_t enemy = placeCity(36, 36, 1);
    const int16_t army = addArmy(0, 0, 20, 20);
    struct Case {
        const char* what;
        int eastLinkCost, eastRole;
        int16_t expected;
    } cases[] = {
        {"no threat: the first found wins the tie", 0, AI_ROLE_ACTIVE, west},
        {"an enemy within link cost 12 makes the east city 4 cheaper", 11, AI_ROLE_ACTIVE, east},
        {"an attack role makes it 10 cheaper", 0, AI_ROLE_ATTACK, east},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is not rebuilt between cases, so the link of the case before has to be removed
        // here.
        gCityLink[east][0] = CityLinkRec{kAiNoCity, 0, {}};
        if (c.eastLinkCost) link(east, 0, enemy, c.eastLinkCost);
        g.AiSide[0].nCityRole[east] = static_cast<uint8_t>(c.eastRole);
        // The threat of 4 is the very discount the east city gets. Both cities lie equally far
        // away, so it is enough to break the tie.
        EXPECT_EQ(aiCityThreat(east), c.eastLinkCost ? 4 : 0);
        aiSelectArmy(static_cast<uint16_t>(army));
        // The flood starts at the selected stack and the scan finds only what it reached, so the
        // order is select, flood, scan.
        aiFloodFromStack(60);
        RescueInfoRec info{};
        ASSERT_TRUE(aiScanRescueTargets(20, 20, &info, 0));
        EXPECT_EQ(info.nOwnCity, c.expected);
    }
}

TEST_F(RescuePhase, ThreatPointsFallWithLinkCostAndSkipOwnAndRazedCities) {
    const int16_t city = placeCity(20, 20, 0);
    const int16_t own = placeCity(2, 2, 0), razed = placeCity(6, 2, 1, 0);
    const int16_t enemy[4] = {placeCity(10, 10, 1), placeCity(14, 10, 2), placeCity(18, 10, kNeutralSide),
                              placeCity(22, 10, 1)};
    const int costs[4] = {11, 19, 29, 30}; // 4 + 3 + 2 + 1
    // The costs 29 and 30 lie on the two sides of a step, worth 2 points and 1.
    for (int i = 0; i < 4; ++i) link(city, i, enemy[i], costs[i]);
    // At cost 5 the own city and the razed one would add 4 points each if they counted.
    link(city, 4, own, 5);
    link(city, 5, razed, 5);
    // A land cost of 0 means no way by land, not a city next door; read as a distance it would add
    // 4 points and make the sum 14.
    link(city, 6, enemy[0], 0, 5); // only by sea
    EXPECT_EQ(aiCityThreat(city), 10);
}

TEST_F(RescuePhase, ScanSquareIsClippedToTheMap) {
    // From the corner, the square of 20 reaches cells 0-20; a city whose cells start at 21 lies
    // outside it and is found only by the wide scan.
    const int16_t inside = placeCity(19, 19, kNeutralSide), outside = placeCity(21, 3, 1);
    const int16_t army = addArmy(0, 0, 1, 1);
    aiSelectArmy(static_cast<uint16_t>(army));
    // A limit this large keeps the flood from deciding the result: what the near scan misses, it
    // misses because of its square.
    aiFloodFromStack(200);
    RescueInfoRec info{};
    ASSERT_TRUE(aiScanRescueTargets(1, 1, &info, 0));
    EXPECT_EQ(info.Neutral.nCity, inside);
    EXPECT_EQ(info.Neutral.nOdds, 100);
    EXPECT_TRUE(mapInBounds(info.Neutral.nX, info.Neutral.nY));
    EXPECT_EQ(info.Foreign.nCity, -1);
    // The same record is passed again, so the scan must overwrite what the near one left in it.
    ASSERT_TRUE(aiScanRescueTargets(1, 1, &info, 1));
    EXPECT_EQ(info.Foreign.nCity, outside);
    // The far corner, scanned wide, still finds only cells on the map.
    ASSERT_TRUE(aiScanRescueTargets(39, 39, &info, 1));
    // Only the scan's centre has moved. The flood still starts from the army at (1, 1), which is
    // why the city at (19, 19) remains reachable.
    EXPECT_EQ(info.Neutral.nCity, inside);
}

TEST_F(RescuePhase, PoorOddsLeaveACityOut) {
    placeCity(10, 2, kNeutralSide);
    placeCity(2, 10, 1);
    const int16_t army = addArmy(0, 0, 2, 2);
    // 29 of 40 is 72.5 per cent, cut to 72. One win more gives exactly 75, which is enough, so the
    // limit itself counts as good odds.
    gWins = [](int, int, int) { return 29; }; // 72 per cent
    aiSelectArmy(static_cast<uint16_t>(army));
    aiFloodFromStack(40);
    RescueInfoRec info{};
    EXPECT_FALSE(aiScanRescueTargets(2, 2, &info, 0));
    gWins = [](int, int, int) { return 30; }; // 75 per cent
    EXPECT_TRUE(aiScanRescueTargets(2, 2, &info, 0));
    EXPECT_EQ(info.Neutral.nOdds, 75);
}

TEST_F(RescuePhase, PhaseSkipsGarrisonsAndRescansWideBeforeWaiting) {
    const int16_t home = placeCity(2, 2, 0);
    // The last argument is the level: 0 makes this a razed city that still belongs to side 0.
    placeCity(2, 14, 0, 0);
    const int16_t neutral = placeCity(36, 2, kNeutralSide);
    const int16_t garrison = addArmy(0, 0, 2, 2, 3);
    const int16_t onRuin = addArmy(0, 0, 2, 14, 4);
    // It stands 16 cells from the neutral city and 17 from home, so the neutral one is the nearer
    // of the two.
    const int16_t waiting = addArmy(0, 0, 20, 2, 5);
    g.Army[waiting].aiTask = AI_TASK_WAIT;
    // This army already has an errand, and the phase must leave both the task and its argument as
    // they are.
    const int16_t busy = addArmy(0, 0, 10, 10, 6);
    g.Army[busy].aiTask = AI_TASK_CITY_MOVE;
    g.Army[busy].aiTaskArg[0] = static_cast<uint8_t>(home);
    doInitialRescue();
    EXPECT_EQ(taskOf(garrison), (Task{0, 0, 0, 0})) << "garrisons of standing cities stay";
    EXPECT_EQ(taskOf(onRuin).task, AI_TASK_CITY_MOVE) << "the cells of a razed city hold no garrison";
    EXPECT_EQ(taskOf(onRuin).city, home);
    // Home and the neutral city lie beyond the near flood's reach: found on the wide scan.
    EXPECT_EQ(taskOf(waiting).task, AI_TASK_CITY_POINT) << "a waiting army is looked at again";
    EXPECT_EQ(taskOf(waiting).city, neutral);
    EXPECT_EQ(taskOf(busy), (Task{AI_TASK_CITY_MOVE, home, 0, 0}));
}

TEST_F(RescuePhase, GroupWithNothingToDoWaits) {
    const int16_t army = addArmy(0, 0, 20, 20);
    const int16_t second = addArmy(0, 0, 20, 20);
    // No city has been placed, so the near and the wide scan both come back empty.
    doInitialRescue();
    EXPECT_EQ(taskOf(army), (Task{AI_TASK_WAIT, 0, 0, 0}));
    EXPECT_EQ(taskOf(second), (Task{AI_TASK_WAIT, 0, 0, 0})) << "the whole task group waits";
}

} // namespace
