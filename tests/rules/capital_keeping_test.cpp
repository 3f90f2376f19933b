// The capital kept at a side's turn start, and the message that moves it.

#include <gtest/gtest.h>

#include "rules/capital_keeping.h"
#include "tests/rules/message_fixture.h"

namespace {

class CapitalTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        personSide(0, 0);
        // Home at (2, 2), a far city at (30, 30), a near one at (8, 2); side 0 holds the last two.
        g.nCity = 3;
        city(0, 2, 2, 1);
        city(1, 30, 30, 0);
        city(2, 8, 2, 0);
        g.Side[0].nHomeCity = 0;
    }
    static void city(int16_t i, int16_t x, int16_t y, uint8_t owner) {
        g.City[i].nX = x;
        g.City[i].nY = y;
        g.City[i].nOwner = owner;
        g.City[i].nLevel = 2;
    }
};

TEST_F(CapitalTest, TurnStartKeepsOrMovesTheCapital) {
    struct Case {
        const char* what;
        int16_t capital;
        uint8_t homeOwner;
        uint8_t homeLevel;
        int16_t expected;
    };
    const Case cases[] = {
        {"a retaken first capital is the capital again", 1, 0, 2, 0},
        {"a first capital still held stays", 0, 0, 2, 0},
        {"a held capital stays while the first one is lost", 1, 1, 2, 1},
        {"a razed first capital is not taken back", 1, 0, 0, 1},
        {"a lost capital moves to the nearest own city", 0, 1, 2, 2},
        {"no capital stays none", -1, 0, 2, -1},
    };
    for (const Case& c : cases) {
        g.Side[0].nCapital = c.capital;
        g.City[0].nOwner = c.homeOwner;
        g.City[0].nLevel = c.homeLevel;
        gApplied.clear();
        checkCapital(0);
        EXPECT_EQ(g.Side[0].nCapital, c.expected) << c.what;
        EXPECT_EQ(appliedCount(MSG_SET_CAPITAL), c.capital == c.expected ? 0 : 1) << c.what;
    }
}

TEST_F(CapitalTest, ALostCapitalWithNoCityLeftStays) {
    g.Side[0].nCapital = 0;
    g.City[0].nOwner = g.City[1].nOwner = g.City[2].nOwner = 1;
    checkCapital(0);
    EXPECT_EQ(g.Side[0].nCapital, 0);
    EXPECT_EQ(appliedCount(MSG_SET_CAPITAL), 0);
}

// A peer may only name a city of the side it plays as that side's capital.
TEST_F(CapitalTest, AForgedCapitalIsRefused) {
    playAs(0, 2);
    personSide(1, 1);
    g.Side[1].nCapital = 1;
    g.City[1].nOwner = 1;
    receive(MSG_SET_CAPITAL, 1, bytesOf(SideValueMsg{1, 2})); // city 2 is side 0's
    EXPECT_EQ(g.Side[1].nCapital, 1);
    g.Side[0].nCapital = 0;
    receive(MSG_SET_CAPITAL, 1, bytesOf(SideValueMsg{0, 2})); // side 0 is not player 1's
    EXPECT_EQ(g.Side[0].nCapital, 0);
    receive(MSG_SET_CAPITAL, 0, bytesOf(SideValueMsg{0, 2}));
    EXPECT_EQ(g.Side[0].nCapital, 2);
}

} // namespace
