/*
 * Builds small game states by hand and checks which sides the turn sequencer takes out, when it
 * declares a victory or ends the game, and when the computer offers surrender. Tests append cities
 * and set diplomacy directly in the global state, then call the check. The checks read that state
 * afresh, so cities or diplomacy may change between two calls without another init(). A victory
 * shows in g.bVictory while checkVictory() still returns false; it returns true here only when
 * nobody is left.
 */
#include "rules/victory.h"

#include "tests/rules/message_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/turn_sequencer.h"

namespace {

class Victory : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        // Record 0 stays out of use, so the first army a test appends lands in g.Army[1].
        g.nArmy = 1;
    }
    // Appends behind the cities already there, so calls add up and an n of 0 adds nothing. Owner 8
    // serves as the neutral holder in these tests.
    static void cities(int16_t side, int n) {
        for (int i = 0; i < n; ++i) {
            CityRec& c = g.City[g.nCity++];
            c.nLevel = 1;
            c.nOwner = static_cast<uint8_t>(side);
        }
    }
    // Each side keeps its own row of states, so a war is written into both.
    static void atWar(int16_t a, int16_t b) {
        g.Diplomacy[a].nState[b] = 2;
        g.Diplomacy[b].nState[a] = 2;
    }
    TempGameFolder folder;
};

// Sides 0 and 3 hold standing cities, so only they may remain. Removal has to close the gaps in
// the current and the next order alike: 0, 1, 2, 3 becomes 0, 3 with the freed places set to -1.
TEST_F(Victory, BeatenSidesLeaveBothOrdersAndTheirArmiesGo) {
    for (int16_t s = 0; s < 4; ++s) personSide(s, 0);
    cities(0, 2);
    cities(3, 1);
    cities(1, 0);
    g.City[g.nCity++] = CityRec{}; // a razed city of side 2 counts for nothing
    g.City[g.nCity - 1].nOwner = 2;
    for (int16_t s : {1, 2}) {
        ArmyRec& a = g.Army[g.nArmy++];
        armyInUse.set(a, 1);
        armySide.set(a, s);
    }
    gTurnSequencer.init();
    gTurnSequencer.advance(); // side 0 plays
    EXPECT_TRUE(gTurnSequencer.removeDefeatedSides());
    EXPECT_EQ(gTurnSequencer.nOrderCount, 2);
    EXPECT_EQ(gTurnSequencer.nNextCount, 2);
    EXPECT_EQ(std::vector<int>(gTurnSequencer.nOrder, gTurnSequencer.nOrder + 4),
              (std::vector<int>{0, 3, -1, -1}));
    // Side 1 was next after side 0; with 1 and 2 gone the turn must pass to 3.
    EXPECT_EQ(gTurnSequencer.nNextSide, 3);
    EXPECT_FALSE(g.Side[1].bAlive || g.Side[2].bAlive);
    EXPECT_FALSE(armyInUse(g.Army[1]) || armyInUse(g.Army[2]));
    EXPECT_FALSE(gTurnSequencer.removeDefeatedSides()) << "nothing more to take out";
}

TEST_F(Victory, TheLastSideStandingWinsTotallyOrByAlliance) {
    personSide(0, 0);
    personSide(1, 0);
    g.Side[1].bAlive = 0;
    cities(0, 5);
    cities(8, 4);
    gTurnSequencer.init();
    EXPECT_FALSE(gTurnSequencer.checkVictory());
    EXPECT_TRUE(g.bVictory) << "5 of 9 cities: a total victory";

    g.bVictory = 0;
    // Resetting the count lets the next calls overwrite the old records. Side 0 now has 2 of 7
    // cities, so holding most of the map cannot explain the victory.
    g.nCity = 0;
    cities(0, 2);
    cities(8, 5);
    EXPECT_FALSE(gTurnSequencer.checkVictory());
    EXPECT_TRUE(g.bVictory) << "alone in a game of two: the allied victory of one";

    g.bVictory = 0;
    g.Side[1].bAlive = 1;
    cities(1, 1);
    atWar(0, 1);
    EXPECT_FALSE(gTurnSequencer.checkVictory());
    EXPECT_FALSE(g.bVictory) << "two sides at war";
    // Only side 0's row changes; side 1's still says war, and the pair counts as allied all the
    // same.
    g.Diplomacy[0].nState[1] = 0;
    EXPECT_FALSE(gTurnSequencer.checkVictory());
    EXPECT_TRUE(g.bVictory) << "two allies";
}

TEST_F(Victory, NobodyLeftEndsTheGame) {
    personSide(0, 0);
    g.Side[0].bAlive = 0;
    gTurnSequencer.init();
    EXPECT_TRUE(gTurnSequencer.checkVictory());
    EXPECT_TRUE(g.bGameEnded);
    EXPECT_TRUE(g.bSurrenderDone);
    EXPECT_FALSE(gTurnSequencer.checkVictory()) << "after the end nothing is checked";
}

// After a network game ended with no person side alive, the computer sides play on and every
// machine watches alike: the one whose side was beaten and a player who never had a side (once the
// latter stopped taking beaten sides out, and fell out of step).
TEST_F(Victory, AfterTheEndEveryNetworkMachineWatchesWithOrWithoutABeatenSide) {
    for (int16_t local : {0, 1, 2}) {
        SCOPED_TRACE("player " + std::to_string(local));
        // Each pass starts from an empty game, so nArmy has to be set to 1 again.
        resetGameState();
        g.nArmy = 1;
        personSide(0, 0);
        personSide(1, 1);
        g.Side[0].bAlive = g.Side[1].bAlive = 0;
        computerSide(2);
        computerSide(3);
        cities(2, 1);
        atWar(2, 3);
        playAs(local, 3);
        gTurnSequencer.init();
        g.bGameEnded = 1;
        EXPECT_TRUE(gTurnSequencer.removeDefeatedSides()) << "side 3 holds no city";
        EXPECT_FALSE(g.Side[3].bAlive);
    }
    playAs(0, 1);
    resetGameState();
    computerSide(2);
    computerSide(3);
    cities(2, 1);
    g.bGameEnded = 1;
    // Side 3 again has no city, but with a single player the ended game stops the removal.
    EXPECT_FALSE(gTurnSequencer.removeDefeatedSides()) << "at one machine the game is over";
}

TEST_F(Victory, ATurnLimitPassedEndsTheGameWithoutALivePerson) {
    computerSide(0);
    computerSide(1);
    cities(0, 1);
    cities(1, 1);
    atWar(0, 1);
    // The limit is the last turn still played: turn 3 returns 0, turn 4 ends the game.
    g.nLimitValue = 3;
    gTurnSequencer.init();
    gTurnSequencer.nTurn = 3;
    EXPECT_EQ(gTurnSequencer.checkGameLimits(), 0);
    gTurnSequencer.nTurn = 4;
    EXPECT_EQ(gTurnSequencer.checkGameLimits(), 2);
    EXPECT_TRUE(g.bGameEnded);
}

// In each row the standing cities add up to the stated total, such as 22 + 13 + 10 = 45. Had the 3
// razed cities counted, 20 of 33 would be a smaller share than the refused 19 of 30.
TEST_F(Victory, TheComputerOffersSurrenderOnlyToAClearLeader) {
    struct Case {
        const char* what;
        uint8_t mode;
        int person, rival, neutral, razed;
        bool allied, offer;
    };
    const Case cases[] = {
        {"mode 2, 30 cities: 20 are enough", 2, 20, 10, 0, 0, false, true},
        {"mode 2, 30 cities: 19 are not", 2, 19, 10, 1, 0, false, false},
        {"razed cities do not count", 2, 20, 10, 0, 3, false, true},
        {"mode 1, 45 cities: a rival with 13 blocks", 1, 22, 13, 10, 0, false, false},
        {"mode 1, 45 cities: a rival with 12 does not", 1, 22, 12, 11, 0, false, true},
        {"an ally does not block", 1, 22, 13, 10, 0, true, true},
        {"in mode 4 an ally blocks too", 4, 22, 13, 10, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameState();
        personSide(0, 0);
        computerSide(1);
        atWar(0, 1);
        if (c.allied) g.Diplomacy[0].nState[1] = 0;
        g.nSurrenderMode = c.mode;
        cities(0, c.person);
        cities(1, c.rival);
        cities(8, c.neutral);
        // The level is left unset, which makes these cities razed.
        for (int i = 0; i < c.razed; ++i) g.City[g.nCity++].nOwner = 8;
        EXPECT_EQ(checkSurrenderOffer(), c.offer);
        EXPECT_EQ(g.bSurrenderOffer != 0, c.offer);
        if (c.offer) {
            EXPECT_EQ(g.nSurrenderSide, 0);
        }
    }
}

} // namespace
