// The scale of the report bars and graphs, and where a history point lands.
#include "dialogs/report_graphs.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(graphPointX(4, 10), 40 + 4 * 225 / 9);
    EXPECT_EQ(graphPointY(0, 8), 239);
    EXPECT_EQ(graphPointY(8, 8), 9);
    EXPECT_EQ(graphPointY(4, 8), 124);
}

} // namespace
