// The end-of-play and e-mail windows as the game folder builds them, on the headless display:
// what they show, which controls a player may use, and what their buttons do.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/net_session.h"
#include "engine/palette.h"
#include "engine/path_prefix.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "net/email_game.h"
#include "net/email_password_window.h"
#include "net/email_players.h"
#include "net/email_send.h"
#include "net/email_stats.h"
#include "net/game_over.h"
#include "platform/display.h"
#include "platform/video_stream.h"
#include "tests/net/net_window_fixture.h"
#include "tests/support/posted_messages.h"
#include "tests/support/temp_folder.h"
#include "tests/world/game_builder.h"
#include "world/file_folders.h"
#include "world/game_messages.h"
#include "world/preferences.h"
#include "world/save_game.h"
#include "world/turn_sequencer.h"

namespace {

class EndWindows : public NetWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(copyBuiltGameFolder(folder));
        folder.makeFolders("EMAIL");
        ASSERT_NO_FATAL_FAILURE(openEngine());
        installFileFolders(); // the event videos are found in their folder
        testgame::build();
        gTurnSequencer.nLastTurn = -1;
        gPostedMsgs.clear();
        gNet.pfnMessageHandler = recordAndDispatch;
        ASSERT_NO_FATAL_FAILURE(openMainMenuScreen());
    }
    void TearDown() override {
        gNet.pfnMessageHandler = nullptr;
        gNet.nLocalPlayer = 0;
        closeEngine();
        xSetPathCallback(nullptr);
    }
    // Videos on; the sound gone out so far.
    static uint64_t videosOn() {
        gPrefs.byFlags |= kPrefVideos;
        return platform::videoSoundFramesOut();
    }
    // The files of an event video moved aside, or back.
    void hideVideo(const std::string& name, bool hide) const {
        for (int v = 0; v < 2; ++v)
            for (const char* prefix : {"", "lo_"}) {
                const std::string file = folder.host("VIDEO/" + (prefix + name) + std::to_string(v) + ".SMK");
                std::filesystem::rename(hide ? file : file + ".OFF", hide ? file + ".OFF" : file);
            }
    }
    static void side(int16_t s, bool person, const char* name) {
        SideRec& r = g.Side[s];
        r.bInGame = r.bAlive = 1;
        r.nController = person ? kControllerPerson : 0;
        testgame::setText(r.szName, name);
    }
    TempGameFolder folder;
};

// The turn limit has passed: the results table ranks the sides by gold, two sides of equal gold
// sharing a place. A guest cannot press OK; the host's OK asks for a new game.
TEST_F(EndWindows, AGameAtItsLimitShowsTheResultsAndOnlyTheHostGoesOn) {
    side(2, false, "Cair");
    side(3, false, "Dol");
    g.nCity = 0;
    const int32_t gold[4] = {100, 300, 200, 200};
    for (int16_t s = 0; s < 4; ++s) g.Side[s].nGold = gold[s];
    g.nVictoryCond = 3;
    gTurnSequencer.nTurn = 21;
    gTurnSequencer.nLastTurn = 20;
    g.nCurSide = 0;
    const uint64_t soundBefore = videosOn();
    gameOverOpen();
    EXPECT_EQ(platform::videoSoundFramesOut(), soundBefore) << "no event video at the limit";
    ASSERT_TRUE(gameOverIsUp());
    EXPECT_TRUE(gGameOverByLimit);
    EXPECT_EQ(g.bGameEnded, 1);
    EXPECT_EQ(label(1), "The game is over");
    EXPECT_EQ(label(2), "The game ended after 20 turns.");
    shoot("game_over_limit.bmp");

    gNet.nLocalPlayer = 1;
    gDialogStack.xRefresh();
    EXPECT_EQ(state(3), xk_STATE_DISABLED);
    send(xk_EV_ACTIVATED, 3);
    EXPECT_TRUE(gameOverIsUp()) << "a guest's OK does nothing";
    gNet.nLocalPlayer = 0;
    gDialogStack.xRefresh();
    EXPECT_EQ(state(3), xk_STATE_NORMAL);
    send(xk_EV_ACTIVATED, 3);
    EXPECT_FALSE(gameOverIsUp());
    EXPECT_EQ(postedOf(MSG_NEW_GAME).size(), 1u);
}

// Who is left decides what the window says and what its OK does.
TEST_F(EndWindows, TheEndOfPlaySaysWhoWonAndOkDoesWhatTheGameAsks) {
    const struct {
        const char* what;
        bool personAlive, computerAlive;
        int16_t mover;
        bool opens;
        const char* heading;
        const char* shot;
        const char* video; // the event video that plays first, of the two
    } cases[] = {
        {"a person's side alone is left", true, false, 0, true, "Victory!", "game_over_won.bmp", "WIN"},
        {"every person is beaten", false, true, 1, true, "Defeat", "game_over_lost.bmp", "LOST"},
        {"a computer side beat another while a person plays on", true, true, 1, false, "", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testgame::build();
        gTurnSequencer.nLastTurn = -1;
        g.Side[0].bAlive = c.personAlive;
        g.Side[1].bAlive = c.computerAlive;
        g.nCurSide = c.mover;
        gTurnSequencer.setWaiting(false);
        // The other video's files are moved aside, so the sound going out names the choice.
        const std::string other = c.video && std::strcmp(c.video, "WIN") == 0 ? "LOST" : "WIN";
        hideVideo(other, true);
        const uint64_t soundBefore = videosOn();
        gameOverOpen();
        hideVideo(other, false);
        EXPECT_EQ(platform::videoSoundFramesOut() > soundBefore, c.video != nullptr);
        EXPECT_EQ(gameOverIsUp(), c.opens);
        EXPECT_EQ(g.bGameEnded, c.opens ? 1 : 0);
        if (!c.opens) continue;
        EXPECT_EQ(label(1), c.heading);
        shoot(c.shot);
        send(xk_EV_ACTIVATED, 3);
        EXPECT_TRUE(gTurnSequencer.isWaiting()) << "no further turn is played";
        // The winner stays on the map; the beaten player is asked about a new game.
        EXPECT_EQ(gDialogStack.nCount, c.personAlive ? 0 : 1);
        gDialogStack.xCloseAll();
    }
    EXPECT_TRUE(postedOf(MSG_NEW_GAME).empty());
}

TEST_F(EndWindows, ThePlayersWindowNeedsANameAndAnAddressForEveryPerson) {
    side(2, true, "Cair");
    g.Side[3].bInGame = 0;
    pbemPlayersOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 174u);
    EXPECT_EQ(label(12), "Avel");
    EXPECT_EQ(label(13), "Computer");
    EXPECT_EQ(label(15), "Not in the game");
    EXPECT_EQ(state(24), xk_STATE_DISABLED) << "the computer's side has no player";
    EXPECT_EQ(state(2), xk_STATE_DISABLED);
    for (int16_t s : {0, 2}) {
        testgame::setText(g.szPlayerName[s], s ? "Cas" : "Ann");
        testgame::setText(g.szEmailAddr[s], s ? "cas@example.org" : "ann@example.org");
    }
    testgame::setText(g.szEmailGame, "A.B");
    gDialogStack.xRefresh();
    EXPECT_EQ(state(2), xk_STATE_NORMAL);
    shoot("email_players.bmp");
    pbemPlayersConfirm();
    EXPECT_STREQ(g.szEmailGame, "A_B");
    EXPECT_NE(g.dwEmailGameId, 0u);
}

TEST_F(EndWindows, TheHandOverAndStatisticsWindowsShowThePlayers) {
    testgame::setText(g.szPlayerName[0], "Ann");
    testgame::setText(g.szEmailAddr[0], "ann@example.org");
    pbemSendOpen(0, "Duel_P0_T2");
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 175u);
    EXPECT_EQ(label(5), "Ann");
    EXPECT_EQ(label(8), "EMail \\ Duel_P0_T2.EML");
    EXPECT_EQ(label(10), "EMail \\ Duel_P0_T2.TXT");
    EXPECT_TRUE(folder.exists("EMAIL/Duel_P0_T2.TXT"));
    shoot("email_send.bmp");
    gDialogStack.xCloseAll();

    g.nEmailCodeA[0] = 3;
    g.nEmailCodeB[0] = 1;
    g.nEmailCodeA[1] = 9; // a computer side shows none
    gTurnSequencer.nTurn = 4;
    emailStatsOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 177u);
    EXPECT_EQ(label(3), "E-mail game statistics after turn 4");
    EXPECT_EQ(label(22), "3");
    EXPECT_EQ(label(30), "1");
    EXPECT_EQ(label(15), "Computer");
    EXPECT_EQ(label(23), "");
    EXPECT_EQ(state(38), xk_STATE_NORMAL);
    EXPECT_EQ(state(39), xk_STATE_DISABLED);
    shoot("email_stats.bmp");
}

// A side's turn with a stored password: OK stays disabled until the right one is typed.
TEST_F(EndWindows, ThePasswordWindowOpensTheTurnOnlyWithTheRightPassword) {
    gSaveHeader.nMode = SAVE_MODE_EMAIL;
    testgame::setText(g.szEmailGame, "Duel");
    g.dwEmailGameId = 5;
    PasswordDigest stored;
    ASSERT_TRUE(makePasswordDigest("oak", "Duel", 5, 0, stored));
    std::memcpy(g.szPassword[0], stored.bytes, 16);
    gTurnSequencer.nSide = 0;
    ASSERT_TRUE(msgSaveGame("Duel_P0_T2", 0));
    pbemPasswordOpen("Duel_P0_T2");
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 176u);
    EXPECT_EQ(state(4), xk_STATE_DISABLED);
    for (const char* typed : {"oa", "oak"}) {
        xSetEditText(6, typed);
        send(xk_EV_EDITCHANGED, 6);
    }
    EXPECT_EQ(state(4), xk_STATE_NORMAL);
    shoot("email_password.bmp");
    xSetEditText(6, "elm");
    send(xk_EV_EDITCHANGED, 6);
    EXPECT_EQ(state(4), xk_STATE_DISABLED);
    send(xk_EV_ACTIVATED, 4);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 176u) << "a wrong password opens nothing";
    EXPECT_TRUE(postedOf(MSG_LOAD_GAME).empty());
}

} // namespace
