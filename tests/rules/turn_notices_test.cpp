// The turn banner's line by the game's limit.

#include <gtest/gtest.h>

#include "rules/turn_notices.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;

namespace {

// Under a time limit, variant 2 stands for exactly one whole minute; any other count, 0 included,
// uses variant 3 with the number in nValue.
TEST_F(EconomyTest, TheBannerNamesTheLimit) {
    gTurnSequencer.nTurn = 12;
    gTurnSequencer.nLastTurn = 40;
    struct Case {
        const char* name;
        uint16_t kind, value;
        uint32_t msLeft;
        TurnBannerText expected;
    } const cases[] = {
        {"no limit", 0, 0, 0, {0, 12, 0}},
        {"turn limit", 0, 40, 0, {1, 12, 40}},
        {"one minute left", 1, 3, 60000 + 59999, {2, 12, 1}},
        {"minutes left", 1, 3, 5 * 60000 + 1, {3, 12, 5}},
        {"less than a minute", 1, 3, 59999, {3, 12, 0}},
    };
    for (const Case& c : cases) {
        g.nLimitKind = c.kind;
        g.nLimitValue = c.value;
        gTurnSequencer.dwLastCheck = 1000;
        // The time left is the gap between the two stored clock values, cut down to whole minutes:
        // 119999 ms gives 1 and 300001 ms gives 5.
        gTurnSequencer.dwDeadline = 1000 + c.msLeft;
        const TurnBannerText t = turnBannerText();
        EXPECT_EQ(t.nVariant, c.expected.nVariant) << c.name;
        EXPECT_EQ(t.nTurn, c.expected.nTurn) << c.name;
        EXPECT_EQ(t.nValue, c.expected.nValue) << c.name;
    }
}

} // namespace
