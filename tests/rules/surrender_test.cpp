// Accepting a surrender: who leaves, where their cities go, and who may ask for it.

#include <gtest/gtest.h>

#include "rules/message_senders.h"
#include "rules/surrender.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;
using war_test::placeCity;

namespace {

class Surrender : public EconomyTest {
protected:
    void resetGame() override {
        EconomyTest::resetGame();
        for (int s = 1; s < 4; ++s) {
            g.Side[s].bInGame = g.Side[s].bAlive = 1;
            g.Side[s].nController = 1;
        }
        for (auto& row : g.Diplomacy)
            for (auto& state : row.nState) state = 2;            // war
        g.Diplomacy[0].nState[2] = g.Diplomacy[2].nState[0] = 0; // side 2 is allied
        ours = placeCity(1, 1, 0);
        theirs = placeCity(5, 5, 1);
        razed = placeCity(9, 9, 1, 0);
        allied = placeCity(12, 1, 2);
        placeArmy(1, 0, 5, 5);
        placeArmy(1, 0, 7, 7);
        placeArmy(2, 0, 12, 1);
        g.nSurrenderSide = 0;
        g.bSurrenderDone = 1;
    }
    int16_t ours = -1, theirs = -1, razed = -1, allied = -1;
};

TEST_F(Surrender, AcceptingRemovesTheUnalliedSidesAndWins) {
    surrenderAccept();
    EXPECT_EQ(g.bVictory, 1);
    EXPECT_EQ(g.Side[1].bAlive, 0);
    EXPECT_EQ(g.Side[3].bAlive, 0);
    EXPECT_EQ(g.Side[2].bAlive, 1);
    EXPECT_EQ(countArmies(1), 0);
    EXPECT_EQ(countArmies(2), 1);
    EXPECT_EQ(g.City[theirs].nOwner, 0);
    EXPECT_EQ(cellOwner(war_test::cell(6, 6)), 0u);
    EXPECT_EQ(g.City[razed].nOwner, 1); // a razed city is nobody's prize
    EXPECT_EQ(g.City[allied].nOwner, 2);
}

// Only the side the surrender was offered to takes it, and never from an ally.
TEST_F(Surrender, OnlyTheOfferedSideMayTakeASurrender) {
    postRemoveSide(0, 1);
    EXPECT_EQ(g.Side[0].bAlive, 1);
    postRemoveSide(2, 0);
    EXPECT_EQ(g.Side[2].bAlive, 1);
    postRemoveSide(0, 0);
    postRemoveSide(9, 0);
    g.nSurrenderSide = 0xFFFF;
    postRemoveSide(1, 0);
    EXPECT_EQ(g.Side[1].bAlive, 1);
    EXPECT_EQ(g.City[theirs].nOwner, 1);
}

} // namespace
