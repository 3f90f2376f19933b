// The ruins phase sends idle heroes in cities to the nearest open ruin; the Sage's gift a computer
// hero takes.
#include <gtest/gtest.h>

#include "ai/ai_player.h"
#include "rules/sage_gifts.h"
#include "rules/turn_sequencer.h"
#include "tests/rules/war_map_fixture.h"

using namespace war_test;

namespace {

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
    static int16_t addRuin(int x, int y, uint8_t prize = 1) {
        RuinRec& r = g.Ruin[g.nRuin];
        r = RuinRec{};
        r.nX = static_cast<int16_t>(x);
        r.nY = static_cast<int16_t>(y);
        r.nPrize = prize;
        return g.nRuin++;
    }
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
