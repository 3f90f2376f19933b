// A guest's hero offers from a forged peer over the loopback transport: the host draws each offer
// of the forger's side (player 1, side 1) once a turn, and takes a hire only as it offered it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/debug_log.h"
#include "rules/hero_offer_host.h"
#include "tests/rules/loopback_fixture.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/hero_offer_record.h"
#include "world/turn_sequencer.h"

using namespace war_test;

namespace {

// The host's answers, as it applied them.
std::vector<HeroOfferMsg> answers() {
    return appliedAs<HeroOfferMsg>(MSG_HERO_OFFER);
}

class HeroOfferAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        plainLandMap(32);
        resetPathCaches();
        installWarRuleServices();
        placeCity(10, 10, 1);
        g.Side[1].nGold = 30000;
        g.nAllyTypes[1] = 4;
        gTurnSequencer.nTurn = 3;
        forgetHeroOfferRequests();
        gApplied.clear();
        setMessageAppliedHook(recordApplied);
    }
    void TearDown() override {
        setMessageAppliedHook(nullptr);
        LoopbackGame::TearDown();
    }
    static std::vector<uint8_t> ask(uint16_t side) {
        HeroOfferMsg m{};
        m.nSide = side;
        return bytesOf(m);
    }
    // The forger asks for his side's offer of this turn: the host's answer.
    HeroOfferMsg askedOffer() {
        const size_t before = answers().size();
        forge(MSG_HERO_OFFER_REQUEST, ask(1));
        EXPECT_TRUE(until([&] { return answers().size() > before; }));
        return answers().empty() ? HeroOfferMsg{} : answers().back();
    }
    static int heroesOf(int16_t side) {
        int n = 0;
        for (int i = 1; i < g.nArmy; ++i)
            n += armyInUse(g.Army[i]) && armySlot(g.Army[i]) == kHeroSlot &&
                 armySide(g.Army[i]) == unsigned(side);
        return n;
    }
};

// What the forger used to take every turn: a hero at the lowest price with the best allies, one his
// turn could have drawn. Nobody drew it, so nobody offered it.
TEST_F(HeroOfferAuthority, NoHireWithoutTheHostsOfferAndNoOfferForAnotherSide) {
    HeroOfferRec cheap{};
    cheap.nSide = 1;
    cheap.nCity = 0;
    cheap.nPrice = 301;
    cheap.nAllies = 3;
    cheap.nAllyType = 11;
    cheap.nStrength = cheap.nMoves = cheap.nHits = cheap.nView = -1;
    HeroOfferMsg forged{};
    forged.nSide = 1;
    forged.bOffered = 1;
    forged.Offer = cheap;
    expectRefused({
        {"a cheap hero nobody offered", MSG_HERO_JOINS_REQUEST, bytesOf(cheap),
         "asks for a hero nobody offered"},
        {"an offer in the host's place", MSG_HERO_OFFER, bytesOf(forged), "only the host sends it"},
        {"an offer to another player's side", MSG_HERO_OFFER_REQUEST, ask(2),
         "names a side the sender does not play"},
        {"an offer to the computer's side", MSG_HERO_OFFER_REQUEST, ask(3),
         "names a side the sender does not play"},
    });
    EXPECT_TRUE(answers().empty());
}

// Turn after turn the host draws: a hero now and then, not every turn, at the prices it rolls. The
// first he offers is hired as offered (the name is the player's), once; another price, other
// allies or a second hire are refused, and so is a second offer in a turn.
TEST_F(HeroOfferAuthority, TheHostDrawsEachTurnsOfferOnceAndTakesTheHireOnlyAsOffered) {
    constexpr int kTurns = 40;
    int offers = 0;
    std::set<int> prices;
    bool hired = false;
    for (int turn = 0; turn < kTurns; ++turn, ++gTurnSequencer.nTurn) {
        SCOPED_TRACE(gTurnSequencer.nTurn);
        const HeroOfferMsg answer = askedOffer();
        ASSERT_EQ(answer.nSide, 1);
        if (turn == 0)
            expectRefused(
                {{"a second offer in the turn", MSG_HERO_OFFER_REQUEST, ask(1), "a second hero offer"}});
        if (!answer.bOffered) continue;
        ++offers;
        prices.insert(answer.Offer.nPrice);
        EXPECT_EQ(answer.Offer.nSide, 1);
        EXPECT_EQ(answer.Offer.nCity, 0) << "the side's one city";
        if (hired) continue;
        HeroOfferRec dearer = answer.Offer, allies = answer.Offer;
        dearer.nPrice = static_cast<uint16_t>(dearer.nPrice == 301 ? 302 : 301);
        allies.nAllies = allies.nAllies == 3 ? 1 : 3;
        expectRefused({
            {"another price", MSG_HERO_JOINS_REQUEST, bytesOf(dearer), "another hero than was offered"},
            {"other allies", MSG_HERO_JOINS_REQUEST, bytesOf(allies), "another hero than was offered"},
        });
        HeroOfferRec named = answer.Offer;
        std::strcpy(named.szName, "Usurper");
        const int32_t gold = g.Side[1].nGold;
        forge(MSG_HERO_JOINS_REQUEST, bytesOf(named));
        ASSERT_TRUE(until([] { return heroesOf(1) == 1; }));
        EXPECT_EQ(g.Side[1].nGold, gold - answer.Offer.nPrice);
        expectRefused(
            {{"the hire again", MSG_HERO_JOINS_REQUEST, bytesOf(named), "a second hero in a turn"}});
        hired = true;
    }
    EXPECT_TRUE(hired);
    EXPECT_LT(offers, kTurns / 2) << "about one turn in five";
    EXPECT_GT(prices.size(), 1u) << "the host's own rolls";
}

} // namespace
