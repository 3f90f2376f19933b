/*
 * Exercises the timed lines drawn over the map, the sides' chat lines, the notice of a lost army,
 * and the prompts for a new game and for taking control. Posting writes into global arrays and
 * drawing also ages them, so the tests post, advance a virtual clock, draw, and then look at the
 * arrays. The view's invalidate flag tells whether a repaint was asked for, and a replaced sound
 * service records what would have been heard.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/event_log.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "map_fixture.h"
#include "mapscreen/map_messages.h"
#include "platform/clock.h"
#include "rules/war_services.h"

namespace {

using namespace mapfix;

// Effects played since SetUp, in order. It is a global so that the lambda in SetUp can reach it
// without a capture.
std::vector<int16_t> gSounds;

class MapMessagesTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        platform::setVirtualClock(true, 1000);
        clearMapMessages();
        clearChatLines();
        gArmyLossPending = 0;
        ASSERT_TRUE(gEventLogPanel.setRect(0, 0, 200, 150));
        gNet = xcNet();
        gNet.xUseSolo();
        // This has to follow MapTest::SetUp, which empties the bitmap list.
        addSheet(kTarget, 816, 768, [](int, int) { return uint8_t{1}; });
        gSounds.clear();
        gWarServices.playSoundEffect = [](int16_t effect, int16_t) { gSounds.push_back(effect); };
    }
    // Puts back the services, clock and session, which are shared by the whole process, before the
    // base class drops the sheets.
    void TearDown() override {
        gWarServices = WarServices{};
        platform::setVirtualClock(false);
        gEventLogPanel.clear();
        gNet = xcNet();
        MapTest::TearDown();
    }
    // Draws both kinds of line, as expiry is only acted on while drawing.
    static void draw() {
        drawMapMessages(kTarget, 0, 0, 408, 420);
        drawChatLines(kTarget, 0, 0, 20, 85);
    }
    static constexpr int16_t kTarget = 9001;
};

TEST_F(MapMessagesTest, AFifthMessageIsDroppedAndAnExpiredLineIsShownOnceMoreThenFreed) {
    // Durations are in tenths of a second, so 10 lasts 1000 ms. There are four lines, and the
    // fifth text finds none free.
    for (const char* text : {"one", "two", "three", "four", "five"}) postMapMessage(text, 10);
    EXPECT_STREQ(gMapMessage[0], "one");
    EXPECT_STREQ(gMapMessage[3], "four");
    postMapMessage("late", 10);
    EXPECT_STREQ(gMapMessage[3], "four") << "all four busy: dropped";

    // The clock now stands exactly at the expiry time.
    platform::advanceVirtualClock(1000);
    gMapView.bInvalidate = 0;
    draw();
    EXPECT_EQ(gMapMessageExpiry[0], 0u) << "drawn a last time, then freed";
    EXPECT_NE(gMapView.bInvalidate, 0) << "the next frame must no longer show it";
    postMapMessage("next", 10);
    EXPECT_STREQ(gMapMessage[0], "next") << "line 0 is free again";

    const std::string longText(100, 'x');
    dismissMapMessages();
    postMapMessage(longText.c_str(), 10);
    EXPECT_EQ(std::strlen(gMapMessage[0]), size_t(kMapMessageChars - 1)) << "cut to the line";
}

TEST_F(MapMessagesTest, DismissingRepaintsOnlyWhenALineWasShown) {
    gMapView.bInvalidate = 0;
    dismissMapMessages();
    EXPECT_EQ(gMapView.bInvalidate, 0);
    postMapMessage("shown", 10);
    // Cleared again so that a repaint asked for by posting cannot pass for the one dismissing must
    // ask for.
    gMapView.bInvalidate = 0;
    dismissMapMessages();
    EXPECT_NE(gMapView.bInvalidate, 0);
    EXPECT_EQ(gMapMessageExpiry[0], 0u);
}

TEST_F(MapMessagesTest, AChatLineKeepsTheLongestNameAndCutsTheText) {
    // The longest name, 31 characters and the closing zero.
    std::memset(g.Side[2].szName, 'N', 31);
    g.Side[2].szName[31] = 0;
    const std::string text(200, 't');
    postChatLine(2, text.c_str(), 10);
    const std::string line = gChatLine[2];
    EXPECT_EQ(line.size(), size_t(kChatLineChars - 1));
    // The name, a colon and two spaces take 31 + 3 = 34 characters, and the text gets what is left
    // of the line.
    EXPECT_EQ(line.substr(0, 34), std::string(31, 'N') + ":  ");
    EXPECT_EQ(line.substr(34), std::string(kChatLineChars - 1 - 34, 't'));

    std::strcpy(g.Side[3].szName, "Avel");
    postChatLine(3, text.c_str(), 10);
    // With a short name the limit on the text itself cuts first, not the length of the line.
    EXPECT_EQ(std::string(gChatLine[3]), "Avel:  " + std::string(kChatTextChars, 't')) << "text up to 63";
    postChatLine(9, "nobody", 10); // no such side: nothing written anywhere
}

TEST_F(MapMessagesTest, AChatLinePostedUnderADialogRunsItsTimeFromItsFirstDraw) {
    // No window is open, so the main screen is not on top: the line waits.
    std::strcpy(g.Side[1].szName, "Borun");
    postChatLine(1, "hello", 20);
    EXPECT_EQ(gChatPending[1], 1);
    // A minute is far beyond the two seconds asked for, so the line would be gone if its time ran
    // from posting.
    platform::advanceVirtualClock(60000);
    draw();
    EXPECT_EQ(gChatPending[1], 0);
    EXPECT_STREQ(gChatLine[1], "Borun:  hello") << "its full time is still ahead";
    // One millisecond short of the 2000 counted from the first draw.
    platform::advanceVirtualClock(1999);
    draw();
    EXPECT_STREQ(gChatLine[1], "Borun:  hello");
    platform::advanceVirtualClock(1);
    draw();
    EXPECT_STREQ(gChatLine[1], "") << "expired after two seconds of being shown";
}

TEST_F(MapMessagesTest, AnArmyLossOfASideNeitherPlayingNorViewedGoesOnlyToTheEventLog) {
    g.nCurSide = 0;
    g.nViewSide = 0;
    // Side 2 is neither the current nor the viewed side, so the loss is logged at once and nothing
    // is left pending.
    deferArmyLossNotice(2, 3, 5, 6);
    EXPECT_EQ(gArmyLossPending, 0);
    EXPECT_EQ(gEventLogPanel.nCount, 1);
    EXPECT_EQ(gMapMessageExpiry[0], 0u);
    EXPECT_TRUE(gSounds.empty()) << "another side's loss is not heard";

    // Side 0 is both, so the log entry, the map line and the sound all wait for
    // showDeferredArmyLoss.
    deferArmyLossNotice(0, 2, 7, 8);
    EXPECT_EQ(gArmyLossPending, 1);
    EXPECT_EQ(gEventLogPanel.nCount, 1) << "kept for the idle tick";
    showDeferredArmyLoss();
    EXPECT_EQ(gArmyLossPending, 0);
    EXPECT_EQ(gEventLogPanel.nCount, 2);
    EXPECT_NE(gMapMessageExpiry[0], 0u) << "the notice shows on the map";
    EXPECT_EQ(gSounds, std::vector<int16_t>{13}) << "and is heard";
}

TEST_F(MapMessagesTest, NewGameOffTheHostOnlyTellsThatTheHostMay) {
    gNet.bSolo = 0;
    gNet.nPlayers = 3;
    gNet.nLocalPlayer = 1;
    confirmNewGame();
    EXPECT_NE(gMapMessageExpiry[0], 0u);
}

TEST_F(MapMessagesTest, TakingControlIsOfferedOnlyOnTheHostWithNoPersonLeftAndOnAKey) {
    // SetUp made side 0 a person's; now no side from 0 to 7 is.
    for (int s = 0; s < 8; ++s) g.Side[s].nController = 1;
    EXPECT_FALSE(offerTakeControlOnKey()) << "no key pressed: the computer plays on";

    xcEvent key;
    key.xSet(xk_EV_KEY, 'a', 0, -1, -1, -1, -1);
    key.xPost();
    EXPECT_TRUE(offerTakeControlOnKey());

    g.Side[4].nController = kControllerPerson;
    // A key is posted afresh, so the refusal comes from side 4 and not from a missing key.
    key.xPost();
    EXPECT_FALSE(offerTakeControlOnKey()) << "a person still plays";
    g.Side[4].bAlive = 0;
    gNet.nLocalPlayer = 1;
    gNet.nPlayers = 2;
    EXPECT_FALSE(offerTakeControlOnKey()) << "only the host offers it";
    // A key left unread would otherwise reach a later test.
    gEventRing.xClear();
}

} // namespace
