// Hatred terms one by one, the enemy choice and the incident counts.
#include <gtest/gtest.h>

#include <functional>

#include "ai/ai_player.h"
#include "tests/ai/ai_dispatch_here.h"
#include "tests/rules/war_map_fixture.h"

using namespace war_test;

namespace {

// Starts from a state in which side 0's hatred of side 1 is 0, so each test sees just the terms it
// adds. Sides 0 to 3 are alive and the others dead, all of them computer sides at peace.
class AiDiplomacyTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildPlainMap(40, 20);
        prepareWar();
        for (int s = 0; s < kPlayingSides; ++s) {
            g.Side[s].bAlive = s < 4;
            g.Side[s].nController = 2;
            for (int o = 0; o < kSides; ++o) {
                g.Diplomacy[s].nState[o] = o == s ? DIPLO_ALLIED : DIPLO_PEACE;
                g.Diplomacy[s].nProposal[o] = DIPLO_PEACE;
            }
            g.AiSide[s] = AiSideRec{};
        }
        // Links and claims are globals that feed hatred. Left over from an earlier case, they
        // would add points for cities the new map numbers afresh.
        for (auto& links : gCityLink)
            for (CityLinkRec& link : links) link = CityLinkRec{kAiNoCity, 0, {}};
        for (uint8_t& claim : gCityClaim) claim = kAiNoClaim;
        gAiCurSide = 0;
        xSetRandomSeed(7);
    }
    // Hatred is a stored result: it has to be computed again after each change before the table is
    // read.
    static int hatredOf0For(int other) {
        aiComputeHatred(0, 0);
        return g.Diplomacy[0].nHatred[other];
    }
    // Only the city number is set and the pass costs stay 0, so the border term depends on the
    // link's target alone.
    static void link(int from, int to) { gCityLink[from][0].nCity = static_cast<uint8_t>(to); }
    AiDispatchHere dispatch;
};

TEST_F(AiDiplomacyTest, EachTermAddsItsWeight) {
    struct Case {
        const char* term;
        std::function<void()> set;
        int hatred; // of side 0 toward side 1
    };
    // Each case changes a fresh setup and names the hatred expected. Where several terms meet, the
    // sum is written out part by part.
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"border link to a city of side 1",
         [] {
             placeCity(2, 2, 0);
             placeCity(10, 2, 1);
             link(0, 1);
             // Both claims match the owners, so the claim terms stay silent and the single point
             // comes from the border link.
             gCityClaim[0] = 0;
             gCityClaim[1] = 1;
         },
         1},
        {"war", [] { g.Diplomacy[1].nState[0] = DIPLO_WAR; }, 10},
        {"alliance offered and allied (clamped at 0)",
         [] {
             // These terms lower hatred, and with nothing to offset them the sum would fall below
             // 0; it is held at 0.
             g.Diplomacy[1].nState[0] = DIPLO_ALLIED;
             g.Diplomacy[1].nProposal[0] = DIPLO_ALLIED;
         },
         0},
        {"at war with our ally",
         [] {
             g.Diplomacy[0].nState[2] = DIPLO_ALLIED;
             g.Diplomacy[1].nState[2] = DIPLO_WAR;
         },
         5},
        {"two wars declared on us, one on a side at peace with us, one on an enemy",
         [] {
             // Two wars on us count 10 each. The one on side 2, at peace with us, counts 5, and
             // the one on side 3, our enemy, counts 1: 26 in all.
             g.AiSide[1].nTreachery[0] = 2;
             g.AiSide[1].nTreachery[2] = 1;
             g.AiSide[1].nTreachery[3] = 1;
             g.Diplomacy[0].nState[3] = DIPLO_WAR;
         },
         20 + 5 + 1},
        {"a city we claim held by side 1",
         [] {
             placeCity(2, 2, 1);
             gCityClaim[0] = 0;
         },
         5},
        {"a city side 1 claims held by us",
         [] {
             placeCity(2, 2, 0);
             gCityClaim[0] = 1;
         },
         5},
        {"an ally's city that the ally itself claims",
         [] {
             g.Diplomacy[0].nState[1] = DIPLO_ALLIED;
             // Side 1's own state toward us stays at peace. Were it allied too, the alliance term
             // would lower the sum and hide the 2 points.
             g.Diplomacy[1].nState[0] = DIPLO_PEACE;
             placeCity(2, 2, 1);
             gCityClaim[0] = 1;
         },
         2},
        {"a city of a dead claimant held by side 1",
         [] {
             placeCity(2, 2, 1);
             // Side 5 is one of those the setup marks dead.
             gCityClaim[0] = 5;
         },
         4},
        {"razed twice, not an ally", [] { g.AiSide[1].nRazedCount = 2; }, 40},
        {"razed twice, an ally",
         [] {
             g.AiSide[1].nRazedCount = 2;
             g.Diplomacy[0].nState[1] = DIPLO_ALLIED;
         },
         10},
        {"two heroes and ten armies more",
         [] {
             // The armies need a defined type in slot 0. Side 1 has no units, so side 0's lead is
             // its whole force: 10 points for the heroes and 10 for the armies.
             defineArmyType(0, 0, {"Pikes", 3, 2, 12});
             addHero(0, 1, 1, 4, 2, 16);
             addHero(0, 1, 2, 4, 2, 16, "Bera");
             for (int i = 0; i < 10; ++i) addArmy(0, 0, 5 + i, 5);
         },
         10 + 10},
        {"permanent bias", [] { g.Diplomacy[0].nBias[1] = 33; }, 33},
        {"clamped at 100",
         [] {
             // At the 20 points a razing costs above, nine would make 180, and the bias adds 30;
             // the result stops at 100.
             g.AiSide[1].nRazedCount = 9;
             g.Diplomacy[0].nBias[1] = 30;
         },
         100},
    };
    for (const Case& c : cases) {
        // Every case needs its own clean map and tables. The dispatch member lives as long as the
        // fixture object, so repeating the setup does not install the handler twice.
        SetUp();
        c.set();
        EXPECT_EQ(hatredOf0For(1), c.hatred) << c.term;
    }
}

TEST_F(AiDiplomacyTest, GoldGivenLowersHatredByTheControllersDivisor) {
    // A bias of 100 leaves room for the gold to pull hatred down without reaching the floor of 0.
    g.Diplomacy[0].nBias[1] = 100;
    aiRecordIncident(2, 1, 0, 1000);
    g.Side[0].nController = 0;
    // Integer division gives 76, so hatred is 24. At level 2 the same gold takes off only 20 and
    // leaves 80, which also shows that hatred is rebuilt each time and not lowered step by step.
    EXPECT_EQ(hatredOf0For(1), 100 - 1000 / 13);
    g.Side[0].nController = 2;
    EXPECT_EQ(hatredOf0For(1), 100 - 1000 / 50);
}

TEST_F(AiDiplomacyTest, PersonsAndComputersClaimsWhenTheGreatestRuleIsOn) {
    g.Options.byRules |= 1;
    g.Side[1].nController = kControllerPerson;
    placeCity(2, 2, 1);
    gCityClaim[0] = 0; // a person holds our city: 5 for the city and 20 more
    EXPECT_EQ(hatredOf0For(1), 25);
    placeCity(10, 2, 2);
    gCityClaim[1] = 1; // a computer side holds a person's city
    // The bias keeps the sum above 0, so that the full 10 points taken off can be seen: 15 becomes
    // 5.
    g.Diplomacy[0].nBias[2] = 15;
    aiComputeHatred(0, 0);
    EXPECT_EQ(g.Diplomacy[0].nHatred[2], 15 - 10);
}

TEST_F(AiDiplomacyTest, IncidentsCountAndStopAtTheirLimits) {
    aiRecordIncident(1, 2, 3, 0);
    aiRecordIncident(1, 2, 3, 0);
    // Kind 1 counts per victim, while kind 3 adds to one count for the side that did it. Kind 9 is
    // unknown and changes neither.
    aiRecordIncident(3, 2, 7, 0);
    aiRecordIncident(9, 2, 3, 0);
    EXPECT_EQ(g.AiSide[2].nTreachery[3], 2);
    EXPECT_EQ(g.AiSide[2].nRazedCount, 1);

    aiRecordIncident(2, 2, 1, 30000);
    aiRecordIncident(2, 2, 1, 30000);
    // A total of 60000 still accepts a further 4001. At 64001 the next 20000 is dropped whole, not
    // cut down to fit.
    aiRecordIncident(2, 2, 1, 4001); // 64001: past the limit from now on
    aiRecordIncident(2, 2, 1, 20000);
    EXPECT_EQ(g.AiSide[2].nLoot[1], 64001);

    g.AiSide[2].nTreachery[3] = 255;
    g.AiSide[2].nRazedCount = 255;
    aiRecordIncident(1, 2, 3, 0);
    aiRecordIncident(3, 2, 0, 0);
    EXPECT_EQ(g.AiSide[2].nTreachery[3], 255) << "counts saturate instead of wrapping to 0";
    EXPECT_EQ(g.AiSide[2].nRazedCount, 255);
    aiRecordIncident(1, 9, 3, 0); // out of range: ignored
    aiRecordIncident(2, 2, 9, 10);
}

TEST_F(AiDiplomacyTest, EnemyIsTheMostHatedLivingSide) {
    // Only biases are set, so the choice has to work out the hatred from them itself. Side 5 has
    // the highest bias, but it is dead and must be passed over.
    g.Diplomacy[0].nBias[2] = 40;
    g.Diplomacy[0].nBias[3] = 20;
    g.Diplomacy[0].nBias[5] = 90; // dead
    EXPECT_EQ(aiChooseEnemy(), 2);
    g.Side[2].bAlive = 0;
    EXPECT_EQ(aiChooseEnemy(), 3);
    // Side 0 stays alive, yet the answer is -1: a side does not choose itself as its enemy.
    for (int s = 1; s < kPlayingSides; ++s) g.Side[s].bAlive = 0;
    EXPECT_EQ(aiChooseEnemy(), -1);
}

} // namespace
