// A guest's mercenary offers from a forged peer over the loopback transport: the host draws each
// offer of the forger's side (player 1, side 1) once a turn, and sends armies only for that band.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/debug_log.h"
#include "rules/mercenary_offer_host.h"
#include "tests/rules/loopback_fixture.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/options_records.h"
#include "world/turn_sequencer.h"

using namespace war_test;

namespace {

// The host's answers, as it applied them.
std::vector<MercenaryOfferMsg> answers() {
    return appliedAs<MercenaryOfferMsg>(MSG_MERCENARY_OFFER);
}

class MercenaryOfferAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        plainLandMap(32);
        resetPathCaches();
        installWarRuleServices();
        city = placeCity(10, 10, 1);
        optMercenaries.set(g.Options, 1);
        g.Side[1].nGold = 30000;
        g.Side[1].bHireAllies = 1;
        g.nSpecialTypes[1] = 1;
        gTurnSequencer.nTurn = 3;
        forgetHostRequests();
        gApplied.clear();
        setMessageAppliedHook(recordApplied);
    }
    void TearDown() override {
        setMessageAppliedHook(nullptr);
        LoopbackGame::TearDown();
    }
    static std::vector<uint8_t> ask(uint16_t side) {
        MercenaryOfferMsg m{};
        m.nSide = side;
        return bytesOf(m);
    }
    static std::vector<uint8_t> band(const MercenaryOfferRec& o) {
        return bytesOf(ProdArmyMsg{o.nCity, o.nType, o.nCount, 0});
    }
    MercenaryOfferMsg askedOffer() {
        const size_t before = answers().size();
        forge(MSG_MERCENARY_OFFER_REQUEST, ask(1));
        EXPECT_TRUE(until([&] { return answers().size() > before; }));
        return answers().empty() ? MercenaryOfferMsg{} : answers().back();
    }
    static int mercenariesOf(int16_t side) {
        int n = 0;
        for (int i = 1; i < g.nArmy; ++i)
            n += armyInUse(g.Army[i]) && armySlot(g.Army[i]) >= 12 && armySlot(g.Army[i]) < 15 &&
                 armySide(g.Army[i]) == unsigned(side);
        return n;
    }
    int16_t city = 0;
};

// What a forger could take: a band nobody offered, an offer in the host's place, or another side's.
TEST_F(MercenaryOfferAuthority, NoBandWithoutTheHostsOfferAndNoOfferForAnotherSide) {
    const MercenaryOfferRec cheap{1, static_cast<uint16_t>(city), 12, 8, 0};
    MercenaryOfferMsg forged{};
    forged.nSide = 1;
    forged.bOffered = 1;
    forged.Offer = cheap;
    expectRefused({
        {"a free band nobody offered", MSG_PROD_ARMY_REQUEST, band(cheap), "asks for armies nobody offered"},
        {"an offer in the host's place", MSG_MERCENARY_OFFER, bytesOf(forged), "only the host sends it"},
        {"an offer to another player's side", MSG_MERCENARY_OFFER_REQUEST, ask(2),
         "names a side the sender does not play"},
        {"an offer to the computer's side", MSG_MERCENARY_OFFER_REQUEST, ask(3),
         "names a side the sender does not play"},
    });
    EXPECT_TRUE(answers().empty());
    EXPECT_EQ(mercenariesOf(1), 0);
}

// Turn after turn the host draws: a band now and then, not every turn. The first it offers comes
// as offered, once; another band, a second request in a turn and the band again are refused.
TEST_F(MercenaryOfferAuthority, TheHostDrawsEachTurnsOfferOnceAndSendsOnlyThatBand) {
    constexpr int kTurns = 120;
    int offers = 0;
    bool hired = false;
    for (int turn = 0; turn < kTurns; ++turn, ++gTurnSequencer.nTurn) {
        SCOPED_TRACE(gTurnSequencer.nTurn);
        const MercenaryOfferMsg answer = askedOffer();
        ASSERT_EQ(answer.nSide, 1);
        if (turn == 0)
            expectRefused({{"a second offer in the turn", MSG_MERCENARY_OFFER_REQUEST, ask(1),
                            "a second mercenary offer"}});
        if (!answer.bOffered) continue;
        ++offers;
        EXPECT_EQ(answer.Offer.nSide, 1);
        EXPECT_EQ(answer.Offer.nCity, city) << "the side's one city";
        if (hired) continue;
        MercenaryOfferRec more = answer.Offer;
        more.nCount = static_cast<uint16_t>(more.nCount == 8 ? 7 : more.nCount + 1);
        expectRefused(
            {{"a bigger band", MSG_PROD_ARMY_REQUEST, band(more), "other armies than were offered"}});
        forge(MSG_PROD_ARMY_REQUEST, band(answer.Offer));
        ASSERT_TRUE(until([&] { return mercenariesOf(1) == answer.Offer.nCount; }));
        expectRefused(
            {{"the band again", MSG_PROD_ARMY_REQUEST, band(answer.Offer), "armies nobody offered"}});
        hired = true;
    }
    EXPECT_TRUE(hired);
    EXPECT_LT(offers, kTurns / 4) << "about one turn in twelve";
}

} // namespace
