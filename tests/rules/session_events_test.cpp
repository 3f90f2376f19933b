/*
 * Checks how a running network game takes news from its session: a player who leaves, a joiner who
 * is turned away, a lost session and a change of host. Each test builds a message by hand and
 * passes it to dispatchMessage, then looks at who controls each side, the player numbers, the
 * lobby names or the quit request. Player numbers are positions, so a departure shifts those
 * behind it, and the local numbering must be changed before the message arrives.
 */
#include "rules/session_events.h"

#include "engine/application.h"
#include "net/lobby_names.h"
#include "rules/movement.h"
#include "tests/rules/message_fixture.h"

namespace {

class SessionEvents : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        // Player 0 plays sides 0 and 4 and watches through beaten side 6; players 1 and 2 one each.
        personSide(0, 0);
        personSide(4, 0);
        personSide(6, 0);
        g.Side[6].bAlive = 0;
        personSide(1, 1);
        personSide(2, 2);
        computerSide(3);
        std::memset(gLobbyNames, 0, sizeof gLobbyNames);
        for (int r = 0; r < 3; ++r) std::snprintf(gLobbyNames[r], kLobbyNameSize, "Player %d", r);
        // A name in the last of the sixteen rows shows that the whole table shifts, not just the
        // rows of players present.
        std::snprintf(gLobbyNames[15], kLobbyNameSize, "Last row");
    }
    void TearDown() override {
        std::memset(gLobbyNames, 0, sizeof gLobbyNames);
        MessageTest::TearDown();
    }
    // The session has already renumbered its own table when the game hears of the departure.
    static void leaves(int16_t player, int16_t localAfter, int16_t playersAfter) {
        playAs(localAfter, playersAfter);
        GameMsgRec rec{};
        rec.nId = MSG_PLAYER_LEFT;
        rec.nPlayer = static_cast<uint16_t>(player);
        dispatchMessage(&rec, 0);
    }
};

TEST_F(SessionEvents, WhenTheHostLeavesEveryOneOfHisLiveSidesGoesToTheComputer) {
    leaves(0, 0, 2);
    for (int16_t s : {0, 4}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(g.Side[s].nController, 2) << "computer level 3";
    }
    EXPECT_EQ(g.Side[6].nController, kControllerPerson) << "a beaten side only watches";
    // Players 1 and 2 have become 0 and 1, and their sides must follow, or they would point at the
    // wrong player.
    EXPECT_EQ(g.Side[1].nPlayer, 0);
    EXPECT_EQ(g.Side[2].nPlayer, 1);
    EXPECT_EQ(g.Side[1].nController, kControllerPerson);
    EXPECT_STREQ(gLobbyNames[0], "Player 1");
    EXPECT_STREQ(gLobbyNames[1], "Player 2");
    EXPECT_STREQ(gLobbyNames[14], "Last row") << "every row moves up";
    EXPECT_STREQ(gLobbyNames[15], "");
    EXPECT_EQ(gNetworkGame, 1);
}

TEST_F(SessionEvents, WhenAGuestLeavesOnlyHisSidesAndTheNumbersBehindHimChange) {
    leaves(1, 0, 2);
    EXPECT_EQ(g.Side[1].nController, 2);
    EXPECT_EQ(g.Side[0].nController, kControllerPerson);
    EXPECT_EQ(g.Side[0].nPlayer, 0);
    EXPECT_EQ(g.Side[2].nPlayer, 1);
    // The player who began as number 2 is number 1 since the first departure, so the same number
    // now takes side 2.
    leaves(1, 0, 1);
    EXPECT_EQ(g.Side[2].nController, 2);
    EXPECT_EQ(gNetworkGame, 0) << "alone now";
}

// A walk the host was stepping for the departed player stops; the others' walks go on.
TEST_F(SessionEvents, TheWalkOfAPlayerWhoLeavesStops) {
    for (int16_t s : {1, 2}) msgMoveStart(s);
    leaves(1, 0, 2);
    EXPECT_FALSE(isSideMoving(1));
    EXPECT_TRUE(isSideMoving(2));
    msgMoveStop(2, kMoveNone); // left as the next test expects it
}

TEST_F(SessionEvents, BeingTurnedAwayEndsTheProgramQuietly) {
    gVorn.xReset();
    gSessionRunning = 0;
    GameMsgRec rec{};
    rec.nId = MSG_GAME_ALREADY_STARTED;
    dispatchMessage(&rec, 0);
    EXPECT_TRUE(gVorn.xQuitRequested());
    EXPECT_EQ(gVorn.xExitCode(), 0);
    // Clears the quit request just raised, so the last check can show that the next two messages
    // raise none.
    gVorn.xReset();
    // Session lost and became host change nothing.
    const SideRec before = g.Side[0];
    for (int16_t id : {MSG_SESSION_LOST, MSG_BECAME_HOST}) {
        rec.nId = id;
        dispatchMessage(&rec, 0);
    }
    EXPECT_EQ(std::memcmp(&before, &g.Side[0], sizeof before), 0);
    EXPECT_FALSE(gVorn.xQuitRequested());
}

} // namespace
