// The turn notices and offers driven through their windows by the player's clicks and keys.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/dice.h"
#include "engine/input_dispatch.h"
#include "rules/desertion.h"
#include "rules/map_reveal.h"
#include "rules/surrender.h"
#include "rules/time_limit_offer.h"
#include "rules/turn_notices.h"
#include "rules/war_services.h"
#include "rules/war_window_kit.h"
#include "tests/dialogs/notice_window_fixture.h"
#include "world/game_messages.h"
#include "world/sides_file.h"

using namespace econ_test;

namespace {

// The list ids topList() is compared with; it gives 0 when no window is open.
constexpr uint32_t kBannerList = 611, kSideOutList = 613, kMapList = 615, kDesertionList = 654,
                   kSurrenderList = 699, kLimitList = 716;

// The sound calls in order, written by the handlers that SetUp installs. The list outlives a test,
// so SetUp also clears it.
std::vector<std::string>& sounds() {
    static std::vector<std::string> s;
    return s;
}

std::vector<int16_t>& sentIds() {
    static std::vector<int16_t> ids;
    return ids;
}
// Notes the id and then hands the message on, so a test can check both what was sent and what it
// changed in the game.
void recordAndDispatch(const GameMsgRec* msg, uint16_t size) {
    sentIds().push_back(msg->nId);
    dispatchGameMessage(msg, size);
}

class NoticeWindows : public NoticeWindowTest {
protected:
    void SetUp() override {
        NoticeWindowTest::SetUp();
        sounds().clear();
        sentIds().clear();
        gNet.pfnMessageHandler = recordAndDispatch;
        gWarServices.playSoundEffect = [](int16_t e, int16_t) {
            sounds().push_back("play " + std::to_string(e));
        };
        gWarServices.stopSoundEffect = [](int16_t e) { sounds().push_back("stop " + std::to_string(e)); };
    }
    void TearDown() override {
        // Puts the default services back, so the recording handlers do not stay in place after the
        // test.
        gWarServices = WarServices{};
        NoticeWindowTest::TearDown();
    }
};

// Surrender: sides 1 and 3 at war with side 0, side 2 its ally.
class SurrenderWindow : public NoticeWindows {
protected:
    void SetUp() override {
        NoticeWindows::SetUp();
        for (int s = 1; s < 4; ++s) {
            g.Side[s].bInGame = g.Side[s].bAlive = 1;
            g.Side[s].nController = 1;
        }
        // Every pair starts at state 2, war; then sides 0 and 2 are set to 0, allied. The state is
        // stored once for each direction, so both entries have to change.
        for (auto& row : g.Diplomacy)
            for (auto& state : row.nState) state = 2;
        g.Diplomacy[0].nState[2] = g.Diplomacy[2].nState[0] = 0;
        // The two enemies get an army each, so the later count of 0 shows that the armies really
        // went.
        placeArmy(1, 0, 5, 5);
        placeArmy(3, 0, 9, 9);
        g.nSurrenderSide = 0;
        // The window opens last, when the sides, the diplomacy and the offering side are in place.
        surrenderOfferOpen();
    }
};

TEST_F(SurrenderWindow, AcceptingRemovesEveryUnalliedSideAndWins) {
    ASSERT_EQ(topList(), kSurrenderList);
    EXPECT_EQ(textBoxText(4), gTextTable.xGetString(215, 0)); // no RESIGN.TXT: the game's own offer
    shot("surrender_offer");
    // Control 2 accepts. Sides 1 and 3 leave with one MSG_REMOVE_SIDE each, and side 2 stays
    // because it is an ally.
    click(2);
    EXPECT_EQ(topList(), 0u);
    EXPECT_EQ(g.bVictory, 1);
    EXPECT_EQ(g.Side[1].bAlive, 0);
    EXPECT_EQ(g.Side[3].bAlive, 0);
    EXPECT_EQ(g.Side[2].bAlive, 1);
    EXPECT_EQ(countArmies(1) + countArmies(3), 0);
    EXPECT_EQ(std::count(sentIds().begin(), sentIds().end(), int16_t{MSG_REMOVE_SIDE}), 2);
}

// The refusal stays up for five seconds, or until the player presses a key; nobody leaves.
TEST_F(SurrenderWindow, RefusingShowsTheAnswerForItsWaitOrUntilAKey) {
    struct Case {
        const char* name;
        bool keyDuringWait;
        uint32_t minMs, maxMs;
    } const cases[] = {{"waited out", false, 5000, 5100}, {"cut short", true, 0, 100}};
    for (const Case& c : cases) {
        // The first case ends with the window closed, so the second has to open the offer again.
        if (topList() != kSurrenderList) surrenderOfferOpen();
        std::string shown;
        bool keyed = false;
        // The click on control 3 returns only when the wait is over and the window has gone. The
        // answer must therefore be read from inside the wait, on its first pass, and the key must
        // be pressed there too, once.
        onPump() = [&] {
            if (shown.empty()) {
                shown = textBoxText(4);
                shot("surrender_refused");
            }
            if (c.keyDuringWait && !keyed) {
                keyed = true;
                view.OnChar(' ');
            }
        };
        // The virtual clock measures the wait, so no real time passes. The 100 ms above each
        // minimum leave room for the steps of the waiting loop.
        const uint32_t before = platform::msClock();
        click(3);
        const uint32_t waited = platform::msClock() - before;
        // The function refers to locals of this pass of the loop, so it must be dropped before
        // they go out of scope.
        onPump() = nullptr;
        EXPECT_EQ(shown, gTextTable.xGetString(216, 0)) << c.name;
        EXPECT_GE(waited, c.minMs) << c.name;
        EXPECT_LE(waited, c.maxMs) << c.name;
        EXPECT_EQ(topList(), 0u) << c.name;
        EXPECT_EQ(g.bVictory, 0) << c.name;
        EXPECT_EQ(g.Side[1].bAlive + g.Side[3].bAlive, 2) << c.name;
    }
}

class BannerWindow : public NoticeWindows {
protected:
    // Opens the banner for one side and leaves it up; the test closes it with a key or a click.
    void openFor(int16_t side) {
        gTurnSequencer.nSide = side;
        turnBannerOpen();
        gTurnSequencer.nSide = -1; // the resumed turn start has nothing to run
    }
};

TEST_F(BannerWindow, TheLineFollowsTheGamesLimit) {
    struct Case {
        const char* name;
        int16_t limitValue, limitKind;
        uint32_t msLeft;
        const char* line;
    } const cases[] = {
        {"no limit", 0, 0, 0, "Turn 12"},
        {"turn limit", 40, 0, 0, "Turn 12 of 40"},
        {"one minute left", 30, 1, 90'000, "Turn 12: 1 minute left"},
        {"minutes left", 30, 1, 185'000, "Turn 12: 3 minutes left"},
    };
    gTurnSequencer.nTurn = 12;
    // The last turn stays 40 in all the cases, so "no limit" shows that a limit value of 0 alone
    // keeps "of 40" off the line.
    gTurnSequencer.nLastTurn = 40;
    std::snprintf(g.Side[1].szName, sizeof g.Side[1].szName, "Ardent");
    g.Side[1].nColour = kSideColour[1];
    g.Side[1].nColour2 = 10;
    for (const Case& c : cases) {
        g.nLimitValue = c.limitValue;
        g.nLimitKind = c.limitKind;
        gTurnSequencer.dwLastCheck = 1000;
        // The time left is the deadline less the last check, and only whole minutes count: 90 s
        // reads as 1 minute and 185 s as 3.
        gTurnSequencer.dwDeadline = 1000 + c.msLeft;
        openFor(1);
        ASSERT_EQ(topList(), kBannerList) << c.name;
        EXPECT_STREQ(labelText(1), "Ardent") << c.name;
        EXPECT_STREQ(labelText(2), c.line) << c.name;
        if (c.msLeft == 90'000) shot("turn_banner");
        // Closes the banner, so the next case opens on an empty stack.
        key(' ');
        EXPECT_EQ(topList(), 0u) << c.name;
    }
}

// A key starts the turn with the fanfare still playing; a click anywhere stops it; the screenshot
// key leaves the banner up.
TEST_F(BannerWindow, AKeyOrAClickStartsTheTurnOnlyTheClickStopsTheSound) {
    openFor(0);
    // Character 19 is the screenshot key; the banner must ignore it and wait for the next key.
    key(19);
    EXPECT_EQ(topList(), kBannerList);
    key('x');
    EXPECT_EQ(topList(), 0u);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"play 10"}));
    sounds().clear();
    openFor(0);
    // The point is measured from the window's corner and does not aim at a control, as any spot
    // will do.
    clickAt(5, 5);
    EXPECT_EQ(topList(), 0u);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"play 10", "stop 10"}));
}

// The notice stays up 3 s in a game at one machine and 1.8 s in a network game, then closes by
// itself; its random line never moves the shared dice.
TEST_F(NoticeWindows, TheSideOutNoticeClosesItselfAfterItsWait) {
    struct Case {
        int16_t players;
        uint32_t ms;
    } const cases[] = {{1, 3000}, {2, 1800}};
    std::snprintf(g.Side[1].szName, sizeof g.Side[1].szName, "Ardent");
    g.Side[1].nColour = kSideColour[1];
    g.Side[1].nColour2 = 10;
    gVorn.pfnNetPoll = [] {};
    for (const Case& c : cases) {
        gNet.nPlayers = c.players;
        // Seed and time are read just before the call, which returns only after the notice has
        // closed. The clock is virtual, so the wait can be compared exactly.
        const uint32_t seed = xGetRandomSeed(), before = platform::msClock();
        sideEliminatedOpen(1);
        EXPECT_EQ(platform::msClock() - before, c.ms) << c.players;
        EXPECT_EQ(topList(), 0u) << c.players;
        EXPECT_EQ(xGetRandomSeed(), seed) << c.players;
    }
    gNet.nPlayers = 1;
    // What it shows, seen from inside the wait's engine tick.
    gVorn.pfnNetPoll = nullptr;
    // The poll function captures nothing, so the text it sees has to be a static; it is cleared
    // because it keeps its value between runs.
    static std::string seen;
    seen.clear();
    gVorn.pfnNetPoll = [] {
        if (seen.empty() && gDialogStack.nCount > 0 && gDialogStack.xGetCurrentId() == kSideOutList) {
            seen = std::string(NoticeWindowTest::labelText(1)) + "|" + NoticeWindowTest::labelText(2);
            NoticeWindowTest::shot("side_eliminated");
        }
    };
    sideEliminatedOpen(1);
    gVorn.pfnNetPoll = nullptr;
    // The line is one of the variants of group 153, picked at random, so the text seen only has to
    // match one of them.
    std::vector<std::string> lines;
    for (int v = 0; v < gTextTable.xGetVariantCount(153); ++v)
        lines.push_back(std::string("Ardent|") + gTextTable.xGetString(153, static_cast<uint16_t>(v)));
    EXPECT_NE(std::find(lines.begin(), lines.end(), seen), lines.end()) << seen;
}

TEST_F(NoticeWindows, TheMapNoticeClosesOnOkOrAKeyButNotTheScreenshotKey) {
    mapRevealedOpen();
    ASSERT_EQ(topList(), kMapList);
    shot("map_revealed");
    key(19);
    EXPECT_EQ(topList(), kMapList);
    click(6);
    EXPECT_EQ(topList(), 0u);
    // The window is opened a second time because OK has closed it, and the key has to be tried on
    // its own.
    mapRevealedOpen();
    key('m');
    EXPECT_EQ(topList(), 0u);
}

TEST_F(NoticeWindows, TheDesertionNoticeCountsTheDesertersAndClosesOnlyOnOk) {
    struct Case {
        int16_t deserted;
        const char* line;
    } const cases[] = {
        {0, "0 unpaid armies deserted."}, {1, "One unpaid army deserted."}, {3, "3 unpaid armies deserted."}};
    for (const Case& c : cases) {
        // The count picks the wording: 1 has a line in words, while 0 and 3 are put into the
        // plural line as numbers.
        gDesertedCount = c.deserted;
        desertionOpen();
        ASSERT_EQ(topList(), kDesertionList) << c.deserted;
        EXPECT_STREQ(labelText(4), gTextTable.xGetString(94, 0));
        EXPECT_STREQ(labelText(5), c.line);
        if (c.deserted == 3) shot("desertion");
        key('q'); // other keys are ignored
        EXPECT_EQ(topList(), kDesertionList) << c.deserted;
        click(2);
        EXPECT_EQ(topList(), 0u) << c.deserted;
    }
    // The count is global and is set back to 0 for later tests.
    gDesertedCount = 0;
}

// The headless driver answers for the person: no turn notice waits for a press there.
TEST_F(NoticeWindows, UnderTheDriverNoNoticeOpens) {
    struct Case {
        const char* name;
        void (*open)();
    } const cases[] = {{"desertion", desertionOpen},
                       {"map revealed", mapRevealedOpen},
                       {"time limit", turnTimeLimitOpen},
                       {"surrender offer", surrenderOfferOpen}};
    // While this is set, each call returns without a window. It must be switched off again at the
    // end, as the other tests need real windows.
    setDriverAnswersWindows(true);
    for (const Case& c : cases) {
        c.open();
        EXPECT_EQ(topList(), 0u) << c.name;
        // Clears the stack, so a window opened by one case cannot make the next one fail.
        gDialogStack.xCloseAll();
    }
    setDriverAnswersWindows(false);
}

// The slider's value is the window's until OK, which sends it to every machine.
TEST_F(NoticeWindows, TheTimeLimitSliderPostsTheNewLimitOnOk) {
    gTurnSequencer.nTurn = 20;
    // The option counts half minutes: 6 reads as 3 minutes and 7 as 3 and a half.
    optTurnTimer.set(g.Options, 6);
    turnTimeLimitOpen();
    ASSERT_EQ(topList(), kLimitList);
    EXPECT_STREQ(labelText(3), "Turn 20");
    EXPECT_STREQ(labelText(6), "3 minutes per turn");
    EXPECT_EQ(xGetSliderPos(5), 6);
    xcControl* slider = gDialogStack.xFindControl(5);
    ASSERT_NE(slider, nullptr);
    // Held on the plus arrow for one tick of the input timer.
    int32_t px = slider->x2 - 3, py = (slider->y1 + slider->y2) / 2;
    // The control's position is relative to its window, but the view takes screen points as the
    // mouse would give them.
    gDialogStack.xToScreen(&px, &py);
    view.OnLButtonDown(px, py, 0);
    // The input timer is run by hand between press and release, so the arrow is held for exactly
    // one tick and moves the slider one step, from 6 to 7.
    gSliderRouter.pfnTick();
    view.OnLButtonUp(px, py, 0);
    dispatch();
    EXPECT_EQ(xGetSliderPos(5), 7);
    EXPECT_STREQ(labelText(6), "3 and a half minutes per turn");
    // The slider and its label already show 7 while the game's option is still 6 and nothing has
    // been sent.
    EXPECT_EQ(optTurnTimer(g.Options), 6u);
    shot("turn_time_limit");
    EXPECT_TRUE(sentIds().empty());
    // OK sends a single message. The option becomes 7 because the recording handler passes that
    // message on to the game.
    click(2);
    EXPECT_EQ(topList(), 0u);
    EXPECT_EQ(sentIds(), (std::vector<int16_t>{MSG_ADJUST_TURN_TIMER}));
    EXPECT_EQ(optTurnTimer(g.Options), 7u);
}

} // namespace
