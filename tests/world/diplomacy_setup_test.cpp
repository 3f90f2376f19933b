/*
 * Checks how loadDiplomacy fills g.Diplomacy, where row a, column b holds what side a feels about
 * side b. It starts from a general state of war or peace chosen by the options, applies the
 * DIPLOM.INI records to single pairs, and finally turns a game in which all are allied into one at
 * peace. Part of the matrix is random, so the tests seed the dice and check ranges or compare two
 * runs.
 */
#include "world/diplomacy_setup.h"

#include <gtest/gtest.h>

#include "engine/dice.h"
#include "tests/support/scenario_test.h"

namespace {

class Diplomacy : public ScenarioFileTest {
protected:
    void SetUp() override {
        ScenarioFileTest::SetUp();
        xSetRandomSeed(3);
        // A leftover gift that the load has to clear, even with diplomacy off.
        g.nGoldGift[2][3] = 50;
    }
    void withRecords(std::vector<DiplomIniRec> records) {
        fx.diplomacy = std::move(records);
        fx.write();
    }
};

} // namespace

TEST_F(Diplomacy, OffMeansWarEverywhere) {
    g.Options.byRules = 0;
    ASSERT_EQ(loadDiplomacy(), 1);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(g.Diplomacy[r].nState[c], DIPLO_WAR);
            // The check takes in the diagonal too: a side starts at war with itself, and only the
            // neutral column has no hatred.
            EXPECT_EQ(g.Diplomacy[r].nHatred[c], c == kNeutralSide ? 0 : 20);
        }
    EXPECT_EQ(g.nGoldGift[2][3], 0);
}

TEST_F(Diplomacy, OnMeansPeaceThenTheFile) {
    // After the leading 100 come the two sides, the kind of record and its value. Kind 1 sets the
    // bias, kind 0 the state, where 0 means allied.
    DiplomIniRec bias{100, 3, 4, 1, -30};
    DiplomIniRec allied{100, 2, 5, 0, 0};
    DiplomIniRec deepWar{100, 6, 7, 0, 3};
    DiplomIniRec unknownValue{100, 2, 3, 0, 9};
    // A side number outside the matrix skips that record only; the load still succeeds and the
    // others apply.
    DiplomIniRec badSides{100, 8, 20, 0, 2};
    DiplomIniRec negative{100, -1, 0, 1, 5};
    withRecords({bias, allied, deepWar, unknownValue, badSides, negative});
    ASSERT_EQ(loadDiplomacy(), 1);
    EXPECT_EQ(g.Diplomacy[3].nBias[4], -30);
    EXPECT_EQ(g.Diplomacy[4].nBias[3], -30);
    EXPECT_EQ(g.Diplomacy[2].nState[5], DIPLO_ALLIED);
    // An alliance also brings a bias of -25, seen here from the second side of the pair.
    EXPECT_EQ(g.Diplomacy[5].nBias[2], -25);
    EXPECT_EQ(g.Diplomacy[7].nHatred[6], 50);
    EXPECT_EQ(g.Diplomacy[2].nState[3], DIPLO_PEACE);
    // Peace draws its hatred and bias at random, so only the bounds can be checked.
    EXPECT_LE(g.Diplomacy[2].nHatred[3], 9);
    EXPECT_GE(g.Diplomacy[0].nBias[1], -1);
    EXPECT_LE(g.Diplomacy[0].nBias[1], 6);
    EXPECT_EQ(g.Diplomacy[0].nState[kNeutralSide], DIPLO_WAR);
    EXPECT_EQ(g.Diplomacy[0].nHatred[kNeutralSide], 0);
}

// When every pair of sides in play (each with itself too) is allied, they are at peace instead.
TEST_F(Diplomacy, AllAlliedBecomesPeace) {
    withRecords({{100, 0, 1, 0, 0}, {100, 0, 0, 0, 0}, {100, 1, 1, 0, 0}});
    ASSERT_EQ(loadDiplomacy(), 1);
    EXPECT_EQ(g.Diplomacy[0].nState[1], DIPLO_PEACE);
    EXPECT_EQ(g.Diplomacy[1].nState[1], DIPLO_PEACE);

    // Without the record for side 1 with itself, one pair is only at peace, so the alliance of 0
    // and 1 stands.
    withRecords({{100, 0, 1, 0, 0}, {100, 0, 0, 0, 0}});
    ASSERT_EQ(loadDiplomacy(), 1);
    EXPECT_EQ(g.Diplomacy[0].nState[1], DIPLO_ALLIED);
}

TEST_F(Diplomacy, ShortFileKeepsWhatWasRead) {
    // The count says three records, but one whole record and a single byte follow.
    std::vector<uint8_t> bytes = {3, 0};
    const DiplomIniRec allied{100, 0, 1, 0, 0};
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&allied),
                 reinterpret_cast<const uint8_t*>(&allied) + sizeof allied);
    bytes.push_back(100);
    writeGameFile("DIPLOM.INI", FILE_KIND_SCENARIO, bytes.data(), bytes.size());
    ASSERT_EQ(loadDiplomacy(), 1);
    EXPECT_EQ(g.Diplomacy[0].nState[1], DIPLO_ALLIED);
}

TEST_F(Diplomacy, SameSeedSameMatrix) {
    xSetRandomSeed(8);
    loadDiplomacy();
    DiplomacyRec first[8];
    std::memcpy(first, g.Diplomacy, sizeof first);
    // Seeding again restarts the dice; otherwise the second load would go on from where the first
    // stopped.
    xSetRandomSeed(8);
    loadDiplomacy();
    EXPECT_EQ(std::memcmp(first, g.Diplomacy, sizeof first), 0);
}
