/*
 * Checks which game menu items can be used in different game situations, which label belongs to
 * which button, and what a resign message does to a side. The menu tests set global state (turn
 * sequencer, network, options) and then read the computed item states. The resign tests build a
 * small map with two sides, send the message directly and inspect sides, cities, armies, map cells
 * and the event log. As the state is global, the fixtures reset the network and the log panel
 * around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/event_log.h"
#include "engine/net_session.h"
#include "map_fixture.h"
#include "mapscreen/game_menu.h"
#include "world/options_records.h"
#include "world/state_queries.h"

namespace {

using namespace mapfix;

class GameMenuTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        gNet = xcNet();
        gNet.xUseSolo();
        ASSERT_TRUE(gEventLogPanel.setRect(0, 0, 200, 150));
    }
    // Undoes this fixture's own globals before the base fixture takes down the map state.
    void TearDown() override {
        gNet = xcNet();
        gEventLogPanel.clear();
        MapTest::TearDown();
    }
    // Leaves solo mode. Local player 0 is the host in the cases below, and any other number is a
    // guest.
    static void network(int16_t local, int16_t players) {
        gNet.bSolo = 0;
        gNet.nLocalPlayer = local;
        gNet.nPlayers = players;
    }
};

TEST_F(GameMenuTest, ItemsFollowWaitingTheNetworkTheHostAndTheEmailGame) {
    // Items 15 resign, 17 save, 18 load, 19 new game, 24 minimise: "E" enabled and available (the
    // label's colour), "e" enabled only, "." neither.
    struct Case {
        const char* what;
        bool waiting;
        int16_t local, players;
        bool email, ended;
        // One letter per item in the order 15, 17, 18, 19, 24: "E..E." means resign and new game
        // are usable, while save, load and minimise are off.
        const char* expect;
    };
    const Case cases[] = {
        {"alone", false, 0, 1, false, false, "EEEEE"},
        {"alone by e-mail", false, 0, 1, true, false, "E.EEE"},
        {"the host's turn", false, 0, 3, false, false, "E..E."},
        {"a guest's turn", false, 1, 3, false, false, "E...."},
        {"the host waits", true, 0, 3, false, false, "...e."},
        {"the host waits, game over", true, 0, 3, false, true, "...E."},
        {"a guest waits", true, 1, 3, false, false, "....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gTurnSequencer.setWaiting(c.waiting);
        if (c.players > 1)
            network(c.local, c.players);
        else
            gNet.xUseSolo();
        optPlayByEmail.set(g.Options, c.email ? 1u : 0u);
        // This flag alone separates the two waiting-host cases: new game goes from "e" to "E" once
        // the game has ended.
        g.bGameEnded = c.ended ? 1 : 0;
        const GameMenuStates s = gameMenuStates();
        std::string got;
        for (int32_t item : {15, 17, 18, 19, 24}) {
            // An item may be enabled without being available, but not the reverse; the letters
            // below have no sign for that state.
            EXPECT_FALSE(s.bAvailable[item] && !s.bEnabled[item]) << item;
            got += s.bEnabled[item] ? (s.bAvailable[item] ? 'E' : 'e') : '.';
        }
        EXPECT_EQ(got, c.expect);
        EXPECT_TRUE(s.bEnabled[20] && s.bAvailable[20]) << "quit is always there";
        // Chat, preferences, help, the options view, about and e-mail statistics have no window yet.
        for (int32_t item : {11, 12, 13, 14, 16, 22})
            EXPECT_FALSE(s.bEnabled[item] || s.bAvailable[item]) << item;
    }
    // The last case leaves the sequencer waiting, which would carry over into later tests.
    gTurnSequencer.setWaiting(false);
}

TEST_F(GameMenuTest, LabelsSitOverTheirButtons) {
    EXPECT_EQ(gameMenuLabelOf(11), 1);
    EXPECT_EQ(gameMenuLabelOf(20), 10);
    EXPECT_EQ(gameMenuLabelOf(22), 21);
    EXPECT_EQ(gameMenuLabelOf(24), 23);
    // 21 is itself the label of button 22, so asking for its label gives 0.
    EXPECT_EQ(gameMenuLabelOf(21), 0);
    EXPECT_EQ(gameMenuLabelOf(25), 0);
}

// Side 0 a person with a city, two armies and the selected stack; side 1 a computer with a city.
class ResignTest : public GameMenuTest {
protected:
    int16_t own = 0, other = 0;
    // The order of the calls matters: the tests expect side 0's city at index 0 and side 1's at
    // index 1, and the selection needs the army index returned by addArmy.
    void SetUp() override {
        GameMenuTest::SetUp();
        buildMap(20, 20);
        addCity(2, 2, 0, 2);
        addCity(10, 10, 1, 3);
        own = addArmy(0, 3, 5, 5);
        addArmy(0, 2, 6, 6);
        other = addArmy(1, 2, 8, 8);
        select(0, own);
        g.Side[1].nController = 1;
    }
};

TEST_F(ResignTest, APersonsSideLeavesWithItsCitiesRazedAndNeutralAndItsArmiesGone) {
    // A second argument of 0 gives the cities up; the next test passes 1 to keep them.
    msgResign(0, 0);
    EXPECT_EQ(g.Side[0].bAlive, 0);
    EXPECT_EQ(gSelection[0].nLeader, 0);
    EXPECT_EQ(g.City[0].nOwner, kNeutralSide);
    EXPECT_EQ(g.City[0].nLevel, 0);
    // The city was added at (2, 2) and covers four cells, so (3, 3) is its far corner.
    EXPECT_EQ(cityCellRazed(*mapCellAt(3, 3)), 1u) << "the map shows it razed";
    EXPECT_EQ(g.City[1].nOwner, 1) << "another side's city is left alone";
    // Of all army slots from 1 up, just the other side's army may still be in use.
    for (int16_t a = 1; a < g.nArmy; ++a) EXPECT_EQ(armyInUse(g.Army[a]) != 0, a == other) << "army " << a;
    EXPECT_EQ(cellArmy(*mapCellAt(5, 5)), 0u) << "occupancy rebuilt";
    EXPECT_EQ(gEventLogPanel.nCount, 1);
}

TEST_F(ResignTest, KeptCitiesStayAndAComputerOrBeatenSideIsIgnored) {
    msgResign(0, 1);
    EXPECT_EQ(g.City[0].nOwner, 0);
    EXPECT_EQ(g.City[0].nLevel, 2);
    EXPECT_EQ(g.Side[0].bAlive, 0);

    msgResign(1, 0);
    EXPECT_EQ(g.Side[1].bAlive, 1) << "a computer side never resigns by message";
    EXPECT_EQ(armyInUse(g.Army[other]), 1u);
    // The count is taken after the earlier messages, so the check covers the repeated resignation
    // alone; side 0 already left play with the first one.
    const int logged = gEventLogPanel.nCount;
    msgResign(0, 0);
    EXPECT_EQ(gEventLogPanel.nCount, logged) << "a side out of play resigns no more";
}

} // namespace
