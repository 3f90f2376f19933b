// The ruins phase sends idle heroes in cities to the nearest open ruin; the Sage's gift a computer
// hero takes.
#include <gtest/gtest.h>

#include "ai/ai_player.h"
#include "rules/sage_gifts.h"
#include "tests/ai/ai_attack_fixture.h"
#include "tests/ai/ai_dispatch_here.h"
#include "world/turn_sequencer.h"

using namespace ai_test;

namespace {

int16_t addRuin(int x, int y, uint8_t prize = 1) {
    RuinRec& r = g.Ruin[g.nRuin];
    r = RuinRec{};
    r.nX = static_cast<int16_t>(x);
    r.nY = static_cast<int16_t>(y);
    r.nPrize = prize;
    return g.nRuin++;
}

class AiRuinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildPlainMap(60, 60);
        prepareWar();
        gTurnSequencer = TurnSequencer{};
        gAiCurSide = 0;
        g.AiSide[0] = AiSideRec{};
        xSetRandomSeed(3);
    }
    AiDispatchHere dispatch;
};

TEST_F(AiRuinsTest, HeroInACitySetsOffForTheNearestOpenRuinInTheFirstTurnsOnly) {
    for (int16_t turn : {5, 6}) {
        SetUp();
        placeCity(10, 10, 0);
        const int16_t hero = addHero(0, 10, 10, 3, 3, 20);
        addRuin(18, 10);
        const int16_t near = addRuin(14, 12);
        g.Ruin[addRuin(12, 10)].bExplored = 1;
        gTurnSequencer.nTurn = turn;
        aiRuinsPhase();
        const ArmyRec& h = g.Army[hero];
        if (turn < 6) {
            EXPECT_EQ(h.aiTask, AI_TASK_RUIN);
            EXPECT_EQ(h.aiTaskArg[0], near);
        } else {
            EXPECT_EQ(h.aiTask, AI_TASK_NULL) << "the phase is over from turn 6";
        }
    }
}

TEST_F(AiRuinsTest, HiddenRuinsAndUnseenRuinsAreLeftAlone) {
    placeCity(10, 10, 0);
    const int16_t hero = addHero(0, 10, 10, 3, 3, 20);
    const int16_t unknown = addRuin(12, 10), unseen = addRuin(10, 13), open = addRuin(16, 10);
    g.Options.byRules |= 16; // ruins must be known
    g.Options.byView |= 16;  // the map is hidden
    for (int16_t r : {unseen, open}) g.Ruin[r].byKnownBy = 1;
    g.Ruin[unknown].byKnownBy = 2;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) cell(x, y).bySeenBy = 1;
    cell(10, 13).bySeenBy = 0;
    gTurnSequencer.nTurn = 1;
    aiRuinsPhase();
    EXPECT_EQ(g.Army[hero].aiTaskArg[0], open);
}

TEST_F(AiRuinsTest, SageGiftRatesListedPrizesAndHiddenRegions) {
    SageVisit visit;
    visit.nSide = 0;
    visit.List.nCount = 2;
    visit.List.Entry[0].nPrize = 1; // treasure
    visit.List.Entry[1].nPrize = 2; // mana crystals
    g.Options.byRules |= 16;
    aiChooseSageGift(visit);
    EXPECT_EQ(visit.nKind, SAGE_GEM) << "treasure and crystals rate 0 and never win";

    visit.List.nCount = 3;
    visit.List.Entry[2].nPrize = 4; // allies: 6 to 15
    aiChooseSageGift(visit);
    EXPECT_EQ(visit.nKind, SAGE_RUIN);
    EXPECT_EQ(visit.nRow, 2);

    // Hidden cities packed around the centre: a region beats the list.
    g.Options.byView |= 16;
    for (int i = 0; i < 80; ++i) {
        placeCity(21 + (i % 8) * 2, 20 + (i / 8) * 2, 8);
        g.AiSide[0].bCityHidden[i] = 1;
    }
    aiChooseSageGift(visit);
    EXPECT_EQ(visit.nKind, SAGE_REGION);
    EXPECT_GE(visit.nRow, 0);
    EXPECT_LT(visit.nRow, kSageRegions);

    // The visiting side counts, not the side the computer player is playing.
    gAiCurSide = 3;
    aiChooseSageGift(visit);
    EXPECT_EQ(visit.nKind, SAGE_REGION);
    visit.nSide = 1; // nothing is hidden from side 1
    aiChooseSageGift(visit);
    EXPECT_EQ(visit.nKind, SAGE_RUIN);
}

// Heroes walk and search here: every post is dispatched at once.
using RuinsSearched = AiWarGame;

// A hero who reaches every ruin of a row this turn searches them nearest first, at most five.
TEST_F(RuinsSearched, AHeroSearchesAtMostFiveRuinsATurnNearestFirst) {
    const struct {
        int ruins;
        const char* explored; // by ruin, the row's nearest first
    } cases[] = {{4, "xxxx"}, {7, "xxxxx.."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ruins);
        startPlain(40, 12);
        placeCity(2, 2, kAi);
        addHero(kAi, 2, 2, 9, 9, 60);
        for (int i = c.ruins - 1; i >= 0; --i) addRuin(5 + i, 2); // the farthest has the lowest index
        gTurnSequencer.nTurn = 1;
        aiRuinsPhase();
        std::string explored;
        for (int r = g.nRuin - 1; r >= 0; --r) explored += g.Ruin[r].bExplored ? 'x' : '.';
        EXPECT_EQ(explored, c.explored);
    }
}

TEST_F(AiRuinsTest, RegionSizeIsAFifteenthOfTheMapAtLeastFourByFive) {
    const struct {
        int width, height;
        int16_t w, h;
    } cases[] = {{60, 60, 4, 5}, {128, 160, 8, 10}, {30, 200, 4, 13}};
    for (const auto& c : cases) {
        setMapSize(c.width, c.height);
        int16_t w = 0, h = 0;
        aiSageRegionSize(&w, &h);
        EXPECT_EQ(w, c.w) << c.width;
        EXPECT_EQ(h, c.h) << c.height;
    }
}

} // namespace
