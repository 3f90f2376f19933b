// The turn time limit offer every tenth turn and the limit's message.

#include <gtest/gtest.h>

#include "rules/message_senders.h"
#include "rules/time_limit_offer.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;

namespace {

// The first row meets all the conditions for an offer, and each later row breaks exactly one of
// them.
TEST_F(EconomyTest, TheOfferComesEveryTenthTurnOnTheHostForAPerson) {
    struct Case {
        const char* name;
        int16_t turn, limit, player, side;
        bool offered;
    } const cases[] = {
        {"turn 20", 20, 6, 0, 0, true},          {"turn 25", 25, 6, 0, 0, false},
        {"no limit", 20, 0, 0, 0, false},        {"not the host", 20, 6, 1, 0, false},
        {"a computer side", 20, 6, 0, 1, false},
    };
    g.Side[1].nController = 2;
    for (const Case& c : cases) {
        gTurnSequencer.nTurn = c.turn;
        optTurnTimer.set(g.Options, c.limit);
        gNet.nLocalPlayer = c.player;
        g.nCurSide = c.side;
        EXPECT_EQ(checkTurnTimerOffer(), c.offered) << c.name;
        // Put back so that the case run as player 1 does not carry over into the next one.
        gNet.nLocalPlayer = 0;
        EXPECT_EQ(optTurnTimer(g.Options), unsigned(c.limit)) << c.name; // answered with the limit kept
    }
}

// From 6 on, halving gives the minutes: 6 is 3 with variant 3, 7 is 3 and a half with variant 4.
// Half a minute and one minute have variants of their own and report 0 minutes.
TEST(TurnLimitText, HalfMinutesAsWholeMinutesAndAHalf) {
    struct Case {
        int16_t halfMinutes;
        uint16_t variant;
        int16_t minutes;
    } const cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {6, 3, 3}, {7, 4, 3}, {31, 4, 15}};
    for (const Case& c : cases) {
        const TurnLimitText t = turnLimitText(c.halfMinutes);
        EXPECT_EQ(t.nVariant, c.variant) << c.halfMinutes;
        EXPECT_EQ(t.nMinutes, c.minutes) << c.halfMinutes;
    }
}

// Only bits 3-7 of the byte change, and a value from the wire never spills past them.
TEST_F(EconomyTest, TheLimitKeepsTheOtherOptionBits) {
    g.Options.byTurn = 0x05;
    postAdjustTurnTimer(7);
    EXPECT_EQ(g.Options.byTurn, 0x05 | (7 << 3));
    // Too large a value is held at 31, the most five bits can take: 31 << 3 is 0xF8, and with 0x05
    // that makes 0xFD. Masking alone would give 20, and so 0xA5.
    msgAdjustTurnTimer(500);
    EXPECT_EQ(g.Options.byTurn, 0xFD);
    msgAdjustTurnTimer(0);
    EXPECT_EQ(g.Options.byTurn, 0x05);
}

} // namespace
