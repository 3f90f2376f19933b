// Heroes who offer to join: when one does, at what price and with which allies, and who he is.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/dice.h"
#include "rules/hero_offer.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/hero_offer_record.h"
#include "world/turn_sequencer.h"

using namespace war_test;

namespace {

// Side 0 owns cities 0 and 1 of four and has gold; its hero classes have names of both genders.
class HeroOffers : public ::testing::Test {
protected:
    // Some tests call this again by hand between cases, so a case starts from the same map, gold,
    // capital and turn whatever the case before it changed.
    void SetUp() override {
        installFileFolders();
        std::strcpy(gScenario, "TEST");
        buildPlainMap(40, 40);
        prepareWar();
        placeCity(2, 2, 0);
        placeCity(10, 2, 0);
        placeCity(20, 20, 1);
        placeCity(30, 30, 1);
        // Well above 1600, the highest price expected below, so the purse stops an offer only
        // where a test lowers it.
        g.Side[0].nGold = 5000;
        g.Side[0].nCapital = 0;
        for (int c = 0; c < kHeroClasses; ++c)
            for (int n = 0; n < kHeroNames; ++n) {
                // The shared prefix "Name" is what the last test looks for to tell a name made up
                // from the class from one read out of a file.
                std::snprintf(g.HeroClass[0][c].szHeroName[n], 16, "Name%d%d", c, n);
                g.HeroClass[0][c].nHeroGender[n] = static_cast<uint8_t>(n % 2);
            }
        // Any turn after the first will do here: turn 1 follows the start-hero rule instead of the
        // dice.
        gTurnSequencer.nTurn = 5;
    }
    // The offers made for seeds 1 to 300.
    std::vector<HeroOfferRec> offers() {
        std::vector<HeroOfferRec> made;
        for (int seed = 1; seed <= 300; ++seed) {
            // Seeding anew for each try ties an offer to its seed alone, so the same 300 draws
            // repeat from run to run.
            xSetRandomSeed(static_cast<uint32_t>(seed));
            HeroOfferRec o{};
            if (decideHeroOffer(&o)) made.push_back(o);
        }
        return made;
    }
    TempGameFolder folder;
};

TEST_F(HeroOffers, PricesChancesAndAlliesFollowTheSide) {
    struct Case {
        const char* what;
        int heroes, allyTypes, low, high;
        std::set<int> slots;
    } cases[] = {
        {"no hero, no ally types", 0, 0, 301, 700, {}},
        {"a hero, one ally type", 1, 1, 1001, 1600, {8}},
        {"a hero, four ally types", 1, 4, 1001, 1600, {8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildPlainMap(40, 40);
        prepareWar();
        SetUp();
        // Heroes and ally types come after SetUp, which rebuilds the war and would wipe them out.
        for (int i = 0; i < c.heroes; ++i) addHero(0, 5, 5, 3, 3, 10);
        g.nAllyTypes[0] = static_cast<uint16_t>(c.allyTypes);
        const auto made = offers();
        // One in five of 300 seeds is about 60 offers; the bounds of 31 to 89 leave room for the
        // spread of the dice.
        EXPECT_GT(made.size(), 30u) << "about one turn in five";
        EXPECT_LT(made.size(), 90u);
        std::set<int> slots;
        for (const HeroOfferRec& o : made) {
            EXPECT_GE(o.nPrice, c.low);
            EXPECT_LE(o.nPrice, c.high);
            EXPECT_TRUE(o.nCity == 0 || o.nCity == 1) << "one of the side's standing cities";
            EXPECT_EQ(o.nAllies == 0, c.allyTypes == 0);
            EXPECT_LE(o.nAllies, 3);
            // The ally type is looked at only when allies come along. The set must match exactly,
            // so with four types each of slots 8 to 11 has to turn up at least once and no other
            // may.
            if (o.nAllies) slots.insert(o.nAllyType);
        }
        EXPECT_EQ(slots, c.slots);
    }
}

TEST_F(HeroOffers, NoOfferPastTheLimitsOrThePurse) {
    for (int i = 0; i < 5; ++i) addHero(0, 5, 5, 3, 3, 10);
    // Side 0 is left with one city of four; giving the city back makes it two of four.
    g.City[1].nOwner = 1;
    EXPECT_TRUE(offers().empty()) << "five heroes with a quarter of the cities: no sixth";
    g.City[1].nOwner = 0;
    EXPECT_FALSE(offers().empty()) << "with half the cities: a sixth";
    // The sixth hero is the last: the side still holds half the cities and yet gets no seventh.
    addHero(0, 5, 6, 3, 3, 10);
    EXPECT_TRUE(offers().empty());

    buildPlainMap(40, 40);
    prepareWar();
    SetUp();
    // One less than 301, the lowest price for a side without heroes, which this side is again
    // after the rebuild.
    g.Side[0].nGold = 300;
    EXPECT_TRUE(offers().empty()) << "no side pays less than 301";
}

TEST_F(HeroOffers, TheFirstTurnBringsAFreeStartHeroAtTheCapital) {
    gTurnSequencer.nTurn = 1;
    EXPECT_TRUE(offers().empty()) << "without the start-hero mark";
    g.Side[0].bStartHero = 1;
    const auto made = offers();
    // Every seed brings the hero, so chance plays no part once the mark is set.
    ASSERT_EQ(made.size(), 300u);
    for (const HeroOfferRec& o : made) {
        EXPECT_EQ(o.nCity, 0);
        EXPECT_EQ(o.nPrice, 0);
        EXPECT_EQ(o.nAllies, 0);
    }
    g.Side[0].nCapital = -1;
    EXPECT_TRUE(offers().empty()) << "no capital, nowhere to place him";
}

// The side's HEROID file names its heroes; a file with no records or cut short is no file.
TEST_F(HeroOffers, AHeroIdFileNamesTheHero) {
    // A record is 20 bytes: gender at 0 and class at 2 as 16-bit values, low byte first, then 16
    // bytes of name with no terminator when the name fills them.
    const auto record = [](uint16_t gender, uint16_t cls, const char* name) {
        std::string r(20, '\0');
        r[0] = static_cast<char>(gender);
        r[2] = static_cast<char>(cls);
        std::memcpy(&r[4], name, std::min<size_t>(std::strlen(name), 16));
        return r;
    };
    const auto built = [] {
        HeroOfferRec o{};
        o.nSide = 0;
        xSetRandomSeed(7);
        buildHeroOffer(&o);
        return o;
    };
    // The length is given because the count holds a zero byte, which would end a plain C string
    // after one character. The name has 17 characters: 16 go into the record and 15 come out,
    // leaving room for the terminator.
    folder.write("SCENARIO/TEST/HEROID0.DAT", std::string("\1\0", 2) + record(1, 2, "Ysolde the Bold!!"));
    HeroOfferRec o = built();
    EXPECT_STREQ(o.szName, "Ysolde the Bold") << "cut to the field, terminated";
    EXPECT_EQ(o.nGender, 1);
    EXPECT_EQ(o.nClass, 2);
    // In turn: a count of no records, a count of two with one record present, and a record whose
    // class is 9.
    for (const std::string& bad : {std::string("\0\0", 2), std::string("\2\0", 2) + record(0, 1, "Only"),
                                   std::string("\1\0", 2) + record(0, 9, "BadClass")}) {
        folder.write("SCENARIO/TEST/HEROID0.DAT", bad);
        o = built();
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the name begins with "Name".
        EXPECT_EQ(std::string(o.szName).rfind("Name", 0), 0u) << "made up from the class: " << o.szName;
    }
}

} // namespace
