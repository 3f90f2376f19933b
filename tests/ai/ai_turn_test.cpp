// The computer turn: its progress in order, the deselect it ends with, the side records across a
// new game and a load, the evaluation, the trace's copy of a text and the host's notes it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_player.h"
#include "platform/clock.h"
#include "rules/message_senders.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/posted_messages.h"

namespace {

using namespace war_test;

// Side 1, a computer side, on a small plain with two cities of its own and one of side 2.
class AiTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildPlainMap(24, 16);
        prepareWar();
        defineArmyType(1, 0, {"Scout", 2, 2, 12});
        placeCity(2, 2, 1);
        placeCity(8, 2, 1);
        placeCity(16, 10, 2);
        g.nCurSide = 1;
        gNet = xcNet();
        gNet.xUseSolo();
        gNet.pfnMessageHandler = recordAndDispatch;
        gPostedMsgs.clear();
        gAiProgress = 0;
        aiReset(1, 1);
    }
    void TearDown() override {
        gNet = xcNet();
        gAiTraceOn = 0;
    }
};

TEST_F(AiTurnTest, ProgressRisesThroughTheFixedStepsAndNeverGoesBack) {
    aiTurn(0);
    std::vector<int> absolute;
    int shown = 0;
    for (const PostedMsg& p : postedOf(MSG_AI_PROGRESS)) {
        const auto value = static_cast<int16_t>(p.word(0));
        if (p.word(2) == 0) absolute.push_back(value);
        // What the status panel shows after each post, relative steps of the phases included.
        const int next =
            p.word(2) == 0 ? value : std::min<int>(shown + value, static_cast<int16_t>(p.word(4)));
        EXPECT_GE(next, shown);
        shown = next;
    }
    EXPECT_EQ(absolute, (std::vector<int>{10, 20, 25, 30, 40, 50, 55, 60, 65, 70, 75, 80, 90, 95}));
    EXPECT_EQ(gAiProgress, 95);
    EXPECT_EQ(gAiCurSide, 1);
    // The role upkeep ran before the phases and the evaluation: the side's cities have roles and count.
    EXPECT_NE(g.AiSide[1].nCityRole[0], AI_ROLE_NULL);
    EXPECT_EQ(g.AiSide[1].nCityRole[2], AI_ROLE_NULL);
    EXPECT_EQ(gAiEval.nOwnCities, 2);
}

// Whatever the phases leave selected when the last of them is done (set here as the final progress
// post arrives), the turn ends with one deselect for it, or none.
bool gLeaveSelected = false;
int16_t gLeftArmy = 0;
void leaveAtTheEnd(const GameMsgRec* msg, uint16_t size) {
    recordAndDispatch(msg, size);
    if (msg->nId != MSG_AI_PROGRESS || gPostedMsgs.back().word(0) != 95) return;
    if (gLeaveSelected)
        msgSelectStack(1, gLeftArmy, false, false, false, true);
    else
        msgDeselectStack(1);
}

TEST_F(AiTurnTest, ATurnEndsWithOneDeselectOnlyWhenAStackIsLeftSelected) {
    gNet.pfnMessageHandler = leaveAtTheEnd;
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        gLeaveSelected = selected;
        gLeftArmy = addArmy(1, 0, 5, 8);
        gPostedMsgs.clear();
        gAiProgress = 0;
        aiTurn(0);
        size_t last = 0;
        for (size_t i = 0; i < gPostedMsgs.size(); ++i)
            if (gPostedMsgs[i].id == MSG_AI_PROGRESS) last = i;
        std::vector<uint16_t> deselected;
        for (size_t i = last; i < gPostedMsgs.size(); ++i)
            if (gPostedMsgs[i].id == MSG_DESELECT_STACK) deselected.push_back(gPostedMsgs[i].word(0));
        EXPECT_EQ(deselected, selected ? std::vector<uint16_t>{1} : std::vector<uint16_t>{});
        EXPECT_EQ(+gSelection[1].nLeader, 0);
    }
}

// A new game clears every record; a loaded one keeps them and only sets up a record never used.
TEST_F(AiTurnTest, ANewGameClearsTheRecordsALoadedGameKeepsThem) {
    optHiddenMap.set(g.Options, 1);
    for (const uint16_t clear : {0, 1}) {
        SCOPED_TRACE(clear);
        for (AiSideRec& r : g.AiSide) r.bInit = 1;
        AiSideRec& kept = g.AiSide[1];
        kept.nRazeMode = 3;
        kept.nRoleTarget[0] = 2;
        kept.nRoleCount[0] = 7;
        kept.nAStackArmy[0] = 5;
        g.AiSide[4].bInit = 0;
        aiReset(1, clear);
        EXPECT_EQ(gCityGraphBuilt, 1);
        EXPECT_EQ(kept.nRazeMode, clear ? 0 : 3);
        EXPECT_EQ(kept.nRoleTarget[0], clear ? 0 : 2);
        EXPECT_EQ(kept.nRoleCount[0], clear ? 0 : 7);
        EXPECT_EQ(kept.nAStackArmy[0], 5) << "the A-grade stack is the stack's own to reset";
        EXPECT_EQ(g.AiSide[4].bInit, 1);
        EXPECT_EQ(g.AiSide[4].nSearchType, kAiNoSearchType);
        EXPECT_EQ(g.AiSide[4].nReservedCity, kAiNoReservedCity);
        for (int c = 0; c < g.nCity; ++c) EXPECT_EQ(g.AiSide[4].bCityHidden[c], 1) << c;
    }
}

TEST_F(AiTurnTest, TheEvaluationCountsTheSidesStandingCities) {
    placeCity(12, 2, 1, 0); // razed
    gAiCurSide = 1;
    aiEvaluate(0);
    EXPECT_EQ(gAiEval.nOwnCities, 2);
    gAiCurSide = 2;
    aiEvaluate(0);
    EXPECT_EQ(gAiEval.nOwnCities, 1);
}

// The trace keeps a copy cut to the line; the caller's text, here read-only, stays whole.
TEST_F(AiTurnTest, TheTraceCopiesALongTextCutToItsLine) {
    static const std::string kLong(100, 'x');
    aiLog(3, kLong.c_str());
    EXPECT_STREQ(aiLogLine(3), "") << "nothing while the trace is off";
    gAiTraceOn = 1;
    aiLog(3, kLong.c_str());
    aiLog(30, "ignored");
    EXPECT_EQ(std::string(aiLogLine(3)), std::string(79, 'x'));
    EXPECT_EQ(kLong, std::string(100, 'x'));
    EXPECT_EQ(aiLogLine(30), nullptr);
    aiLog(3, "Real AI Player");
    EXPECT_STREQ(aiLogLine(3), "Real AI Player");
    aiClearLog();
    EXPECT_STREQ(aiLogLine(3), "");
}

// On the host of a network game the turn ends with the side's notes for the others, in two halves.
TEST_F(AiTurnTest, TheHostSendsTheSidesNotesAtTheEndOfItsTurn) {
    gNet.bSolo = 0;
    gNet.nPlayers = 2;
    gNet.nLocalPlayer = 0;
    platform::setVirtualClock(true); // the pauses after each progress post take no time
    aiTurn(0);
    platform::setVirtualClock(false);
    const std::vector<PostedMsg> notes = postedOf(MSG_AI_SIDE_STATE);
    ASSERT_EQ(notes.size(), 2u);
    for (uint16_t part = 0; part < 2; ++part) {
        EXPECT_EQ(notes[part].word(0), 1);
        EXPECT_EQ(notes[part].word(2), part);
    }
    EXPECT_EQ(std::memcmp(notes[0].payload.data() + 4, &g.AiSide[1], kAiSideStatePartBytes), 0);
    EXPECT_EQ(gPostedMsgs.back().id, MSG_AI_SIDE_STATE) << "after everything else of the turn";
}

} // namespace
