// The scale of the report bars and graphs, and where a history point lands.
#include "dialogs/report_graphs.h"

#include <gtest/gtest.h>

#include "tests/support/test_globals.h"
#include "world/game_state.h"

namespace {

// The largest value is rounded up to an even number: 7 gives 8, 8 stays and 32001 gives 32002.
// Negative values do not count, and the floor of 2 keeps a row of zeros from giving a scale of 0.
TEST(ReportGraphs, TheScaleIsAtLeastTwoAndEven) {
    struct Case {
        SideValues values;
        int32_t scale;
    } const cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 2},  {{7, 1, 0, 0, 0, 0, 0, 0}, 8},         {{0, 0, 8, 0, 0, 0, 0, 0}, 8},
        {{-5, 0, 1, 0, 0, 0, 0, 0}, 2}, {{0, 0, 0, 0, 0, 0, 0, 32001}, 32002},
    };
    for (const Case& c : cases) EXPECT_EQ(reportScale(c.values.data(), c.values.size()), c.scale);
}

TEST(ReportGraphs, PointsSpreadTheTurnsOverTheAxisAndTheValuesUpTheScale) {
    EXPECT_EQ(graphPointX(0, 10), 40);
    EXPECT_EQ(graphPointX(9, 10), 265) << "the newest turn at the axis' end";
    // Ten turns leave nine gaps over 225 pixels, so turn 4 lands at 40 + 100 = 140.
    EXPECT_EQ(graphPointX(4, 10), 40 + 4 * 225 / 9);
    EXPECT_EQ(graphPointY(0, 8), 239);
    EXPECT_EQ(graphPointY(8, 8), 9);
    // Screen rows grow downwards, so value 0 is at the bottom: half of the 230 rows above 239
    // gives 124.
    EXPECT_EQ(graphPointY(4, 8), 124);
}

// Sides 0-3 in the game, side 3 beaten; side 1 ranks by its value among them.
TEST(ReportGraphs, ASideTiedWithTheRankedOneIsNotAhead) {
    resetTestGlobals();
    for (int s = 0; s < 4; ++s) g.Side[s].bInGame = g.Side[s].bAlive = 1;
    g.Side[3].bAlive = 0;
    // Side 1 holds 50 in each row. Side 3's 90 counts when beaten sides are let in, turning 2 into
    // 3, and side 4's 99 does not count because that side is not in the game.
    struct Case {
        SideValues row;
        bool aliveOnly;
        int ahead;
    } const cases[] = {
        {{50, 50, 10, 0}, true, 0},   {{60, 50, 50, 0}, true, 1},   {{60, 50, 70, 90}, true, 2},
        {{60, 50, 70, 90}, false, 3}, {{0, 50, 0, 0, 99}, true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sidesAhead(c.row, 1, c.aliveOnly), c.ahead);
}

} // namespace
