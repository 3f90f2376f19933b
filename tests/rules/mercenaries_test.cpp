// Mercenary offers: when the dice are rolled at all, their order, and the hiring.

#include <gtest/gtest.h>

#include "rules/army_production.h"
#include "rules/host_requests.h"
#include "rules/mercenaries.h"
#include "rules/mercenary_offer_host.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;
using war_test::placeCity;

namespace {

// Mercenary offers come from seeded dice, so the tests replay the same rolls by hand and compare
// both the offer and the seed left behind; a roll added, dropped or moved would show. The hiring
// tests follow a band from the offer noted by the host, through the request for its armies, to
// their arrival and the payment. An offer must be noted before it is accepted, or the host refuses
// the armies. The reset opens every condition for an offer, and each test then closes the one it
// is about.
class Mercenaries : public EconomyTest {
protected:
    void resetGame() override {
        EconomyTest::resetGame();
        optMercenaries.set(g.Options, 1);
        g.Side[0].bHireAllies = 1;
        g.nSpecialTypes[0] = 1;
        // Both cities belong to side 0 and get numbers 0 and 1, so a city drawn as first or second
        // of the side is also that city's number plus one.
        placeCity(2, 2, 0);
        placeCity(8, 2, 0);
    }
    // The first seed from `from` whose first roll makes an offer.
    uint32_t offeringSeed(uint32_t from = 1) {
        // The search has no upper limit, since 8 seeds in 100 will do. It uses up the first roll,
        // so the caller must set the returned seed again before drawing the offer.
        for (uint32_t s = from;; ++s) {
            xSetRandomSeed(s);
            if (xRollDice(1, 100, 0) <= 8) return s;
        }
    }
};

TEST_F(Mercenaries, NoOfferAndNoRollWhenTheRulesForbidIt) {
    struct Case {
        const char* name;
        void (*spoil)();
    } const cases[] = {
        {"option off", [] { optMercenaries.set(g.Options, 0); }},
        {"turn 1", [] { gTurnSequencer.nTurn = 1; }},
        {"turn 2 of the tutorial",
         [] {
             gTurnSequencer.nTurn = 2;
             g.bTutorial = 1;
         }},
        {"no hiring", [] { g.Side[0].bHireAllies = 0; }},
        {"no special type", [] { g.nSpecialTypes[0] = 0; }},
    };
    for (const Case& c : cases) {
        resetGame();
        c.spoil();
        xSetRandomSeed(77);
        MercenaryOfferRec offer{};
        EXPECT_FALSE(checkMercenaryOffer(&offer)) << c.name;
        // An unchanged seed proves that the conditions are checked before any dice are rolled.
        EXPECT_EQ(xGetRandomSeed(), 77u) << c.name;
    }
}

TEST_F(Mercenaries, TheDiceDecideInTheirOrder) {
    g.nSpecialTypes[0] = 3;
    for (int i = 12; i < 15; ++i) defineType(0, i, {"DRAKE", 4, 20, 2, 4, 6, 4, 0});
    // Twenty different offers are compared; each search goes on one past the last seed, or it
    // would find the same one again.
    for (uint32_t seed = offeringSeed(), tries = 0; tries < 20; seed = offeringSeed(seed + 1), ++tries) {
        xSetRandomSeed(seed);
        xRollDice(1, 100, 0);
        // Adding 65535 in 16 bits takes one off the die, so 1 to 3 becomes 0 to 2 and the type is
        // 12, 13 or 14.
        const int type = 12 + xRollDice(1, 3, 65535);
        // Two dice of eight give 2 to 16, halved and rounded down to 1 to 8; a throw of 7, for
        // example, brings 3 armies.
        const int count = xRollDice(2, 8, 0) / 2;
        // A roll of 1 to 5 makes the band free, so 5 offers in 100 cost nothing.
        const bool free = xRollDice(1, 100, 0) < 6;
        const int k = xRollDice(1, 2, 0);
        const uint32_t after = xGetRandomSeed();

        xSetRandomSeed(seed);
        MercenaryOfferRec offer{};
        ASSERT_TRUE(checkMercenaryOffer(&offer));
        // The same seed at the end means exactly these five rolls were made: chance, type, count,
        // free or not, and city.
        EXPECT_EQ(xGetRandomSeed(), after);
        EXPECT_EQ(offer.nSide, 0);
        EXPECT_EQ(offer.nType, type);
        EXPECT_EQ(offer.nCount, count);
        EXPECT_GE(offer.nCount, 1);
        EXPECT_LE(offer.nCount, 8);
        EXPECT_EQ(offer.nPrice, free ? 0 : 50 * count); // strength 4
        EXPECT_EQ(offer.nCity, k - 1);
    }
}

// The city is drawn last; with none the offer ends before that roll.
TEST_F(Mercenaries, ASideWithoutCitiesGetsNoOffer) {
    for (int i = 0; i < g.nCity; ++i) g.City[i].nOwner = 1;
    const uint32_t seed = offeringSeed();
    xSetRandomSeed(seed);
    xRollDice(1, 100, 0);
    // The type is rolled even when there is only one to choose from, so the replay has to spend
    // this roll too.
    xRollDice(1, 1, 65535);
    xRollDice(2, 8, 0);
    xRollDice(1, 100, 0);
    const uint32_t afterFour = xGetRandomSeed();
    xSetRandomSeed(seed);
    MercenaryOfferRec offer{};
    EXPECT_FALSE(checkMercenaryOffer(&offer));
    EXPECT_EQ(xGetRandomSeed(), afterFour);
}

TEST_F(Mercenaries, ABankruptSideIsNotOfferedEvenAFreeBand) {
    g.Side[0].nGold = -1;
    MercenaryOfferRec offer{};
    // About 240 of these seeds pass the first roll and about a dozen of those would bring a free
    // band, so the debt is tested against free offers as well.
    for (uint32_t seed = 1; seed < 3000; ++seed) {
        xSetRandomSeed(seed);
        EXPECT_FALSE(checkMercenaryOffer(&offer)) << seed;
    }
}

TEST_F(Mercenaries, AComputerSideHiresAtOnce) {
    g.Side[0].nController = 1;
    // The fields are side, city, type, count and price. The offer is noted first because the
    // armies are granted only for a band the host knows of.
    noteMercenaryOffer({0, 1, 12, 3, 150});
    mercenaryOfferOpen({0, 1, 12, 3, 150});
    EXPECT_EQ(countArmies(0), 3);
    // City 1 stands at (8, 2), so the band appears in the city the offer named.
    EXPECT_EQ(armiesAt(8, 2, nullptr), 3);
    EXPECT_EQ(armyUpkeep(g.Army[g.nArmy - 1]), 0u);
    EXPECT_EQ(g.Side[0].nGold, 850);

    g.Side[0].nController = kControllerPerson; // the window is declined for now
    mercenaryOfferOpen({0, 1, 12, 3, 0});
    EXPECT_EQ(countArmies(0), 3);
}

// The host answers a request for mercenaries only with a band it offered, once, paid for.
TEST_F(Mercenaries, TheHostAnswersOnlyTheBandItOffered) {
    g.Side[0].nController = 1;
    postProdArmyRequest(0, 12, 8, 0);
    EXPECT_EQ(countArmies(0), 0) << "nobody offered a band";
    MercenaryOfferRec offer{};
    // Draws until an offer has a price, because a free band could not show that payment is
    // required. The record is cleared each time so that nothing from an earlier draw remains.
    for (uint32_t seed = offeringSeed(); offer.nPrice == 0; seed = offeringSeed(seed + 1)) {
        xSetRandomSeed(seed);
        offer = {};
        drawMercenaryOffer(&offer); // the host's own offer, noted as made
    }
    const int16_t city = static_cast<int16_t>(offer.nCity), type = static_cast<int16_t>(offer.nType);
    const int16_t count = static_cast<int16_t>(offer.nCount);
    // Each request differs from the offer in one field. A count of 8 is changed to 7 instead of 9,
    // which keeps it within the 1 to 8 a band can have.
    struct Forged {
        const char* what;
        int16_t city, type, count;
        int8_t upkeep;
    } const forged[] = {
        {"in another city", static_cast<int16_t>(1 - city), type, count, 0},
        {"of another type", city, 1, count, 0},
        {"heroes", city, kHeroSlot, count, 0},
        {"more of them", city, type, static_cast<int16_t>(count == 8 ? 7 : count + 1), 0},
        {"with upkeep", city, type, count, 1},
    };
    for (const Forged& f : forged) {
        postProdArmyRequest(f.city, f.type, f.count, f.upkeep);
        EXPECT_EQ(countArmies(0), 0) << f.what;
    }
    // One gold short. The refusal must not use up the offer, since the same band is accepted just
    // below once the side has the money.
    g.Side[0].nGold = offer.nPrice - 1;
    postProdArmyRequest(city, type, count, 0);
    EXPECT_EQ(countArmies(0), 0) << "the side cannot pay";
    g.Side[0].nGold = 1000;
    acceptMercenaryOffer(offer);
    EXPECT_EQ(countArmies(0), count);
    EXPECT_EQ(g.Side[0].nGold, 1000 - offer.nPrice);
    postProdArmyRequest(city, type, count, 0);
    EXPECT_EQ(countArmies(0), count) << "an offer is taken once";
}

// The price is paid when the host's armies come: a band the host refuses (an offer another machine
// made) costs nothing, and only the machine that accepted a band pays for it, once.
TEST_F(Mercenaries, ABandIsPaidForOnlyWhenItsArmiesCome) {
    const MercenaryOfferRec offer{0, 1, 12, 3, 150};
    acceptMercenaryOffer({0, 1, 12, 2, 100}); // the host offered nothing
    EXPECT_EQ(countArmies(0), 0);
    EXPECT_EQ(g.Side[0].nGold, 1000) << "refused armies are not paid for";

    // These armies match no band accepted here: the one asked for above had 2 armies and was
    // refused. Their arrival must therefore cost this side nothing.
    mercenaryArmiesArrived(1, 12, 3); // the armies of a band another machine accepted
    EXPECT_EQ(g.Side[0].nGold, 1000);

    noteMercenaryOffer(offer);
    // Accepting sends the request, the host grants it and the arrival takes the price, all within
    // this call: 1000 - 150 leaves 850.
    acceptMercenaryOffer(offer);
    EXPECT_EQ(countArmies(0), 3);
    EXPECT_EQ(g.Side[0].nGold, 850);
    // The same arrival again finds no payment still due, because the first one settled it.
    mercenaryArmiesArrived(1, 12, 3);
    EXPECT_EQ(g.Side[0].nGold, 850) << "paid once";
}

} // namespace
