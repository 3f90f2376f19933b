// What a forged peer's side may be given over the loopback transport: the forger (player 1, side 1)
// plays only his own side, and even for it gets gold, mana, map, a ruin's secret, a war, a razed site
// or a pool item only as the game earned them.
#include <gtest/gtest.h>

#include "rules/earned_messages.h"
#include "rules/message_senders.h"
#include "rules/sage_gifts.h"
#include "rules/side_production.h"
#include "tests/rules/loopback_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/options_records.h"

using namespace war_test;

namespace {

constexpr uint16_t kMinus50 = 0xFFCE;

class EarnedAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        plainLandMap(32);
        resetPathCaches();
        for (int s = 0; s < kPlayingSides; ++s)
            for (int o = 0; o < kSides; ++o)
                g.Diplomacy[s].nState[o] = g.Diplomacy[s].nProposal[o] = o == s ? DIPLO_ALLIED : DIPLO_PEACE;
        installWarRuleServices();
        forgerHero = addHero(1, 10, 10, 3, 3, 10, "Morr");
        addHero(0, 20, 20, 3, 3, 10, "Avel");
        g.nSite = 2;
        g.Site[0] = SiteRec{10, 10, "Forge", "", 0, 0}; // under the forger's hero
        g.Site[1] = SiteRec{20, 20, "Mill", "", 0, 0};  // under the host's
        optRazing.set(g.Options, 1);
        g.nItem = 1;
        g.Item[0].nValue = 75;
        g.Side[1].nGold = 350;
        g.Side[1].nManaMax = 50;
        g.nCurSide = 1;
        forgetEarnedMessages();
    }
    int16_t forgerHero = 0;
};

TEST_F(EarnedAuthority, AForgerGetsNothingHisSideDidNotEarn) {
    expectRefused({
        {"gold outside his turn start", MSG_ADD_GOLD, words({1, 30000}), "did not earn"},
        {"mana outside his turn start", MSG_ADD_MANA, words({1, 500, 0}), "did not earn"},
        {"a raised mana maximum", MSG_ADD_MANA, words({1, 500, 1}), "raises a mana maximum"},
        {"the whole map with cities unseen", MSG_REVEAL_RECT, words({1, 0, 0, 32, 32}), "uncovers map"},
        {"a region with no Sage visiting", MSG_REVEAL_RECT, words({1, 3, 3, 8, 8}), "uncovers map"},
        {"a ruin with no Sage visiting", MSG_RUIN_KNOWN, sized(words({1, 0, 1}), 70), "no Sage told of"},
        {"war with no proposal or declaration", MSG_DIPLOMACY_STATE, words({1, 0, DIPLO_WAR, 1}),
         "worse state than the side proposed"},
        {"a lone second row", MSG_DIPLOMACY_STATE, words({0, 1, DIPLO_WAR, 0}),
         "second row without its first"},
        {"a site no stack of his stands on", MSG_RAZE_SITE, words({1, 1}), "no stack of the side"},
        {"a site that is no site", MSG_RAZE_SITE, words({7, 1}), "names no site"},
        {"a pool item at the computer's price", MSG_BUY_ITEM, words({uint16_t(forgerHero), 0, 50}),
         "no offer to the side asks"},
        {"a pool item with no offer made", MSG_BUY_ITEM, words({uint16_t(forgerHero), 0, 90}),
         "no offer this turn"},
    });
    optRazing.set(g.Options, 0);
    expectRefused({{"a site with razing off", MSG_RAZE_SITE, words({0, 1}), "razing is off"}});
}

// His turn start, applied on every machine, gives his side its income and mana once, cut to what
// it earns; payments are his own loss; then nothing more.
TEST_F(EarnedAuthority, HisTurnStartGivesHisIncomeOnceAndNoMore) {
    const int gold = sideGoldBalance(1), mana = sideManaBalance(1);
    postSideProduction(1);
    xcDebugCapture log;
    forge(MSG_ADD_GOLD, words({1, 30000}));
    forge(MSG_ADD_MANA, words({1, 500, 0}));
    ASSERT_TRUE(until([&] { return log.xText().find("mana for side 1 cut") != std::string::npos; }))
        << log.xText();
    EXPECT_EQ(g.Side[1].nGold, 350 + gold);
    EXPECT_EQ(g.Side[1].nMana, std::clamp(mana, 0, 50));
    forge(MSG_ADD_GOLD, words({1, kMinus50}));
    ASSERT_TRUE(until([&] { return g.Side[1].nGold == 300 + gold; }));
    expectRefused({{"gold a second time", MSG_ADD_GOLD, words({1, 100}), "did not earn"}});

    // The turn start also makes a pool item offer, once, at a person's price.
    forge(MSG_BUY_ITEM, words({uint16_t(forgerHero), 0, 90}));
    ASSERT_TRUE(until([] { return itemState(g.Item[0]) == ITEM_CARRIED; }));
}

// A war he proposed before his turn began takes effect at it, both rows; a Sage's region during his
// visit; a razing by his own stack.
TEST_F(EarnedAuthority, WhatTheGameEarnedHisSideIsTaken) {
    forge(MSG_DIPLOMACY_PROPOSAL, words({1, 0, DIPLO_WAR}));
    ASSERT_TRUE(until([] { return g.Diplomacy[1].nProposal[0] == DIPLO_WAR; }));
    expectRefused({{"his proposal before his turn begins", MSG_DIPLOMACY_STATE, words({1, 0, DIPLO_WAR, 1}),
                    "worse state than the side proposed"}});
    postSideProduction(1);
    forge(MSG_DIPLOMACY_STATE, words({1, 0, DIPLO_WAR, 1}));
    forge(MSG_DIPLOMACY_STATE, words({0, 1, DIPLO_WAR, 0}));
    ASSERT_TRUE(until([] { return g.Diplomacy[0].nState[1] == DIPLO_WAR; }));
    EXPECT_EQ(g.Diplomacy[1].nState[0], DIPLO_WAR);

    noteSageVisit(1, uint16_t(forgerHero), 0, 500);
    expectRefused(
        {{"the whole map for a region", MSG_REVEAL_RECT, words({1, 0, 0, 32, 32}), "uncovers map"}});
    forge(MSG_REVEAL_RECT, words({1, 3, 3, 8, 8}));
    ASSERT_TRUE(until([] { return !sageVisitPending(1); }));
    EXPECT_TRUE((cell(5, 5).bySeenBy >> 1) & 1);

    forge(MSG_RAZE_SITE, words({0, 1}));
    ASSERT_TRUE(until([] { return g.Site[0].bRazed == 1; }));
    expectRefused({{"a site already razed", MSG_RAZE_SITE, words({0, 1}), "already razed"}});
}

} // namespace
