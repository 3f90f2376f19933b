// A joining hero: paid for, placed, its statistics from the offer or its class, its allies.

#include <gtest/gtest.h>

#include <cstring>

#include "rules/hero_joins.h"
#include "rules/host_requests.h"
#include "tests/rules/economy_fixture.h"
#include "world/hero_offer_record.h"

using namespace econ_test;
using war_test::placeCity;

namespace {

// Tests the hiring of a hero at a city by two routes. Request tests register the offer with
// noteHeroOffer and then call postHeroJoinsRequest, which this one-machine game answers at once;
// the order matters, since a request without a noted offer brings no hero. The other tests call
// msgHeroJoins directly to try its own limits and refusals. They share the city, class figures and
// offer set up by resetGame, change the offer, and then read armies, hero records and gold.
class HeroJoins : public EconomyTest {
protected:
    // Runs from SetUp through the virtual call and again before each refused case, so it must
    // rebuild the offer as well as the game.
    void resetGame() override {
        EconomyTest::resetGame();
        city = placeCity(5, 5, 0);
        HeroClassRec& cls = g.HeroClass[0][1];
        cls.nStrength = 5;
        cls.nMoves = 14;
        cls.nHits = 2;
        cls.nView = 3;
        // The type has an upkeep of 2, so allies that show 0 must have had it waived.
        defineType(0, 9, {"WOLF", 2, 18, 1, 1, 2, 2, 0});
        offer = HeroOfferRec{};
        offer.nSide = 0;
        offer.nCity = city;
        std::strcpy(offer.szName, "Arvid");
        offer.nClass = 1;
        offer.nPrice = 300;
        // -1 leaves a figure to the class: strength 5, moves 14, hits 2 and view 3.
        offer.nStrength = offer.nMoves = offer.nHits = offer.nView = -1;
        offer.nHeroId = 4242;
    }
    // Returns the lowest army index that holds a hero, or -1. It cannot tell one hero from two, so
    // the test of repeated hires counts them instead.
    int16_t heroArmy() const {
        for (int i = 1; i < g.nArmy; ++i)
            if (armyInUse(g.Army[i]) && armySlot(g.Army[i]) == kHeroSlot) return static_cast<int16_t>(i);
        return -1;
    }
    int16_t city = -1;
    HeroOfferRec offer{};
};

TEST_F(HeroJoins, DefaultsComeFromTheClassAndThePriceIsPaid) {
    // 0 counts as not given, just like -1, so the class's 5 is expected below.
    offer.nStrength = 0;
    noteHeroOffer(offer);
    postHeroJoinsRequest(offer);
    const int16_t a = heroArmy();
    ASSERT_GT(a, 0);
    const ArmyRec& army = g.Army[a];
    EXPECT_EQ(army.nX, 5);
    EXPECT_EQ(armyStrength(army), 5u);
    EXPECT_EQ(armyMovesLeft(army), 14u);
    EXPECT_EQ(armyHits(army), 2u);
    EXPECT_EQ(armyViewBonus(army), 3u);
    EXPECT_EQ(armyUpkeep(army), 0u);
    EXPECT_EQ(g.Side[0].nGold, 700);
    const HeroRec& h = g.Hero[armyHeroIndex(army)];
    EXPECT_TRUE(heroInUse(h));
    EXPECT_EQ(heroClass(h), 1u);
    EXPECT_STREQ(h.szName, "Arvid");
    EXPECT_EQ(h.nHeroId, 4242);
    EXPECT_EQ(h.Bonus[0].nCode, BONUS_LEADERSHIP); // an empty first ability becomes Leadership 1
    EXPECT_EQ(h.Bonus[0].nValue, 1);
}

// The host answers with the hero it offered, once, in the turn it offered him: the player may
// rename him and choose his gender, and nothing else.
TEST_F(HeroJoins, TheHostAnswersOnlyTheHeroItOffered) {
    auto heroes = [] {
        int n = 0;
        for (int i = 1; i < g.nArmy; ++i) n += armyInUse(g.Army[i]) && armySlot(g.Army[i]) == kHeroSlot;
        return n;
    };
    postHeroJoinsRequest(offer);
    EXPECT_EQ(heroes(), 0) << "nobody offered a hero";
    noteHeroOffer(offer);
    struct Forged {
        const char* what;
        void (*forge)(HeroOfferRec&);
    } const forged[] = {
        {"a higher level", [](HeroOfferRec& o) { o.nLevel = 15; }},
        {"experience", [](HeroOfferRec& o) { o.nExp = 255; }},
        {"an ability",
         [](HeroOfferRec& o) {
             o.Bonus[0] = BonusRec{BONUS_ASSASSIN, 100, 0, {}};
         }},
        {"its own strength", [](HeroOfferRec& o) { o.nStrength = 9; }},
        {"no price", [](HeroOfferRec& o) { o.nPrice = 0; }},
        {"allies",
         [](HeroOfferRec& o) {
             o.nAllies = 3;
             o.nAllyType = 9;
         }},
        {"another side", [](HeroOfferRec& o) { o.nSide = 1; }},
    };
    for (const Forged& f : forged) {
        // Each forgery changes a fresh copy, and its refusal does not use up the noted offer: the
        // true hero is still accepted further down.
        HeroOfferRec o = offer;
        f.forge(o);
        postHeroJoinsRequest(o);
        EXPECT_EQ(heroes(), 0) << f.what;
    }
    HeroOfferRec chosen = offer;
    std::strcpy(chosen.szName, "Brisa");
    chosen.nGender = 1;
    // The offer was noted in turn 5, so a request in turn 6 comes too late. The counter then goes
    // back for the valid hire.
    ++gTurnSequencer.nTurn;
    postHeroJoinsRequest(chosen);
    EXPECT_EQ(heroes(), 0) << "offered in the turn before";
    --gTurnSequencer.nTurn;
    postHeroJoinsRequest(chosen);
    ASSERT_EQ(heroes(), 1);
    const HeroRec& h = g.Hero[armyHeroIndex(g.Army[heroArmy()])];
    EXPECT_STREQ(h.szName, "Brisa");
    EXPECT_TRUE(heroFemale(h));
    EXPECT_EQ(heroLevel(h), 0u);
    EXPECT_EQ(g.Side[0].nGold, 700);
    // The 700 gold left would cover another 300, so it is the spent offer that stops this hire,
    // not the price.
    postHeroJoinsRequest(chosen);
    EXPECT_EQ(heroes(), 1) << "an offer is taken once";
    EXPECT_EQ(g.Side[0].nGold, 700);
}

// A peer's block can name any value: each lands in its field's range, never in the next field.
TEST_F(HeroJoins, OversizedStatisticsStayInTheirFields) {
    offer.nStrength = 200;
    offer.nHits = 9;
    offer.nMoves = 500;
    offer.nView = 40;
    offer.nLevel = 0xFFFF;
    offer.nGender = 3;
    offer.nExp = 60000;
    offer.bPoisoned = 0xFF;
    offer.Bonus[1].nCode = 99;
    // Fills the name to its last byte without a terminator; the hero's record must still end in
    // one.
    std::memset(offer.Bonus[1].szName, 'x', sizeof offer.Bonus[1].szName);
    msgHeroJoins(offer);
    const ArmyRec& a = g.Army[heroArmy()];
    EXPECT_EQ(armyStrength(a), 9u);
    EXPECT_EQ(armyHits(a), 4u);
    EXPECT_EQ(armyMovesLeft(a), 99u);
    EXPECT_EQ(armyMaxMoves(a), 99u);
    EXPECT_EQ(armyViewBonus(a), 7u);
    // No oversized value was meant for the side or the slot, so a wrong one here would mean that a
    // neighbouring figure spilled over.
    EXPECT_EQ(armySide(a), 0u);
    EXPECT_EQ(armySlot(a), unsigned(kHeroSlot));
    EXPECT_TRUE(armyPoisoned(a));
    EXPECT_FALSE(armyDiseased(a));
    const HeroRec& h = g.Hero[armyHeroIndex(a)];
    EXPECT_EQ(heroLevel(h), 15u);
    EXPECT_EQ(heroClass(h), 1u);
    EXPECT_TRUE(heroFemale(h));
    EXPECT_EQ(h.nExp, kMaxHeroExp);
    EXPECT_EQ(h.Bonus[1].nCode, BONUS_NONE);
    EXPECT_EQ(h.Bonus[1].szName[sizeof h.Bonus[1].szName - 1], '\0');
}

TEST_F(HeroJoins, AlliesComeWithoutUpkeep) {
    offer.nAllies = 7; // an offer brings at most 3
    offer.nAllyType = 9;
    msgHeroJoins(offer);
    int allies = 0;
    for (int i = 1; i < g.nArmy; ++i)
        if (armyInUse(g.Army[i]) && armySlot(g.Army[i]) == 9) {
            ++allies;
            EXPECT_EQ(armyUpkeep(g.Army[i]), 0u);
        }
    EXPECT_EQ(allies, 3);
}

TEST_F(HeroJoins, RefusedOffersChangeNothing) {
    struct Case {
        const char* name;
        void (*spoil)(HeroOfferRec&);
    };
    // Two cases sit just past their limit: a price of 1001 against 1000 gold, and class 4 where 0
    // to 3 exist.
    const Case cases[] = {
        {"too dear", [](HeroOfferRec& o) { o.nPrice = 1001; }},
        {"a foreign city", [](HeroOfferRec& o) { g.City[o.nCity].nOwner = 1; }},
        {"a city past the table", [](HeroOfferRec& o) { o.nCity = 80; }},
        {"a neutral side", [](HeroOfferRec& o) { o.nSide = kNeutralSide; }},
        {"a class past the four", [](HeroOfferRec& o) { o.nClass = 4; }},
        {"every hero record taken",
         [](HeroOfferRec&) {
             // With no free hero record the hire must fail as a whole, leaving no army behind and
             // taking no gold.
             for (HeroRec& h : g.Hero) heroInUse.set(h, 1);
         }},
    };
    for (const Case& c : cases) {
        // A spoiler may change the game as well as the offer, as the foreign city does, so both
        // are rebuilt for each case.
        resetGame();
        c.spoil(offer);
        msgHeroJoins(offer);
        EXPECT_EQ(heroArmy(), -1) << c.name;
        EXPECT_EQ(g.Side[0].nGold, 1000) << c.name;
    }
}

} // namespace
