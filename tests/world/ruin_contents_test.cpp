/*
 * Checks how each ruin gets its prize, guardian and hidden flag from its record and the dice, and
 * which sides know of hidden ruins. The decide helper writes the ruins to file, loads them, seeds
 * the dice and runs decideRuinContents, and the tests read the outcome from g.Ruin and g.Item. The
 * dice are shared by all machines, so the number of rolls matters as much as their results.
 */
#include "world/ruin_contents.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/dice.h"
#include "tests/support/scenario_test.h"
#include "world/map_files.h"
#include "world/ruin_site_files.h"
#include "world/terrain_files.h"

namespace {

class RuinContents : public ScenarioFileTest {
protected:
    void SetUp() override {
        ScenarioFileTest::SetUp();
        // The terrain set comes before the map, because map cells are checked against it.
        ASSERT_EQ(loadTerrainSet(false), 1);
        ASSERT_EQ(loadMapFile(), 1);
    }
    // The ruins of RUIN.DAT with their contents decided from a seed.
    void decide(std::vector<RuinFileRec> ruins, uint32_t seed) {
        fx.ruins = std::move(ruins);
        fx.write();
        // A failed ASSERT leaves only this helper. The calling test goes on and its own checks
        // fail in turn.
        ASSERT_EQ(loadRuins(), 1);
        // Seeded after loading and just before the decision, so nothing done while reading files
        // can shift the rolls.
        xSetRandomSeed(seed);
        // Both arrays are all false: no item counts as used and no ruin as already set, so every
        // loaded ruin is decided here.
        bool used[kMaxItems] = {};
        const bool set[kMaxRuins] = {};
        decideRuinContents(used, set);
    }
};

// Switches off gold and items and then lets the callback turn on just what a test wants. The
// callback is a plain function pointer, so the lambdas passed in cannot capture anything.
RuinFileRec only(void (*allow)(RuinFileRec&)) {
    RuinFileRec r = fixture::ruin("R", 3, 3);
    r.bGold = r.bItem = 0;
    allow(r);
    return r;
}

} // namespace

TEST_F(RuinContents, RecordDefaultsAndReadingByIndex) {
    RuinFileRec rec;
    // Index 5 gives the default record: no guardian, and the four ordinary prizes allowed.
    readRuinRecord(5, rec);
    EXPECT_EQ(rec.nGuardian, -1);
    EXPECT_EQ(rec.bMana, 0) << "mana only with the spells option";
    EXPECT_EQ(rec.bGold + rec.bItem + rec.bSage + rec.bAllies, 4);
    EXPECT_EQ(rec.bNothing + rec.bRich + rec.bUnusual, 0);
    optSpells.set(g.Options, 1);
    readRuinRecord(1, rec);
    EXPECT_STREQ(rec.szName, "Sunken Vault");
    // The record still holds "Sunken Vault" from the call before, so the empty name shows that a
    // bad index resets it. Mana is now allowed because the spells option was turned on in between.
    readRuinRecord(-1, rec);
    EXPECT_EQ(rec.bMana, 1);
    EXPECT_EQ(rec.szName[0], '\0');
}

TEST_F(RuinContents, EachPrizeKind) {
    RuinFileRec sage = only([](RuinFileRec& r) { r.bSage = 1; });
    RuinFileRec allies = only([](RuinFileRec& r) { r.bAllies = 1; });
    RuinFileRec richAllies = only([](RuinFileRec& r) { r.bAllies = r.bRich = 1; });
    RuinFileRec none = only([](RuinFileRec&) {});
    RuinFileRec unusual = only([](RuinFileRec& r) {
        r.bUnusual = r.bRich = 1;
        r.Unusual.nCode = BONUS_STRENGTH;
        // Copies the ten letters without a terminator. The prize text checked later keeps the
        // first eight.
        std::memcpy(r.szUnusual, "WELLSPRING", 10);
    });
    RuinFileRec guarded = only([](RuinFileRec& r) {
        r.bNothing = 1;
        r.nGuardian = 6;
    });
    RuinFileRec pastTable = only([](RuinFileRec& r) {
        r.bNothing = 1;
        r.nGuardian = 8;
    });
    std::vector<RuinFileRec> ruins = {sage, allies, richAllies, none, unusual, guarded, pastTable};
    for (std::size_t i = 0; i < ruins.size(); ++i)
        fixture::setText(ruins[i].szName, ("R" + std::to_string(i)).c_str());
    decide(ruins, 11);
    EXPECT_EQ(g.Ruin[0].nPrize, PRIZE_SAGE);
    EXPECT_EQ(g.Ruin[0].nGuardian, kNoGuardianSageOrAllies);
    EXPECT_EQ(g.Ruin[1].nPrize, PRIZE_ALLIES);
    // Allies come from slots 8 to 11 in an ordinary ruin and from 10 to 11 in a rich one.
    EXPECT_GE(g.Ruin[1].nPrizeArg, 8);
    EXPECT_LE(g.Ruin[1].nPrizeArg, 11);
    EXPECT_EQ(g.Ruin[2].bHidden, 1) << "rich allies come from slots 10-11";
    EXPECT_GE(g.Ruin[2].nPrizeArg, 10);
    EXPECT_EQ(g.Ruin[3].nPrize, PRIZE_GOLD) << "nothing allowed means gold";
    EXPECT_EQ(g.Ruin[4].nPrize, PRIZE_UNUSUAL);
    EXPECT_STREQ(g.Ruin[4].szPrize, "WELLSPRI");
    EXPECT_EQ(g.Ruin[4].nPrizeData.nCode, BONUS_STRENGTH);
    EXPECT_EQ(g.Ruin[4].bHidden, 1);
    EXPECT_EQ(g.Ruin[5].nGuardian, 6);
    EXPECT_EQ(g.Ruin[6].nGuardian, kNoGuardian) << "a guardian kind past the table guards nothing";
}

TEST_F(RuinContents, RichRuinsTakeOnlyPowerfulItems) {
    // Items are put straight into the game state. Only item 1 has power 2, so two rich ruins
    // compete for a single powerful item, and ruin 0 is decided first.
    g.nItem = 3;
    g.Item[0].nPower = 1;
    g.Item[1].nPower = 2;
    g.Item[2].nPower = 1;
    RuinFileRec rich = only([](RuinFileRec& r) { r.bItem = r.bRich = 1; });
    // Has the same flags as rich, despite its name, and differs only in the name it is given next.
    RuinFileRec poorer = only([](RuinFileRec& r) { r.bItem = r.bRich = 1; });
    fixture::setText(poorer.szName, "S");
    decide({rich, poorer}, 2);
    EXPECT_EQ(g.Ruin[0].nPrize, PRIZE_ITEM);
    EXPECT_EQ(g.Ruin[0].nPrizeArg, 1);
    EXPECT_EQ(g.Ruin[0].bHidden, 1);
    EXPECT_EQ(itemState(g.Item[1]), static_cast<unsigned>(ITEM_IN_RUIN));
    EXPECT_EQ(g.Item[1].nHolder, 0);
    EXPECT_EQ(g.Ruin[1].nPrize, PRIZE_GOLD) << "no powerful item left: gold";
    EXPECT_EQ(g.Ruin[1].bHidden, 1);
}

// Every machine decides the same contents from the same seed, and rolls the same dice for it.
TEST_F(RuinContents, SameSeedSameContents) {
    std::vector<RuinFileRec> ruins;
    for (int i = 0; i < 12; ++i) {
        RuinFileRec r = fixture::ruin(("R" + std::to_string(i)).c_str(), 3, 3);
        // Many prize kinds are allowed at once so that the result really depends on the rolls.
        // Ruins 0, 3, 6 and 9 are rich too.
        r.bMana = r.bSage = r.bAllies = r.bNothing = 1;
        r.bRich = i % 3 == 0;
        ruins.push_back(r);
    }
    auto contents = [&](uint32_t seed) {
        decide(ruins, seed);
        std::vector<int> out;
        for (int i = 0; i < g.nRuin; ++i)
            out.insert(out.end(),
                       {g.Ruin[i].nPrize, g.Ruin[i].nGuardian, g.Ruin[i].bHidden, g.Ruin[i].nPrizeArg});
        // The final seed is compared as well. It exposes an extra or missing roll even when all
        // contents agree, and such a roll would put the machines out of step afterwards.
        out.push_back(static_cast<int>(xGetRandomSeed()));
        return out;
    };
    EXPECT_EQ(contents(321), contents(321));
    EXPECT_NE(contents(321), contents(322));
}

TEST_F(RuinContents, HiddenRuinsKnownByCapitalArea) {
    ASSERT_EQ(loadRuins(), 1); // Old Tomb at (6, 6) in area 1, Sunken Vault at (10, 9) in area 2
    g.Ruin[0].bHidden = g.Ruin[1].bHidden = 1;
    g.nCity = 2;
    g.City[0].nX = 2;
    g.City[0].nY = 2;
    g.City[1].nX = 12;
    g.City[1].nY = 12;
    // nCapital is an index into g.City: side 0 has its capital at (2, 2) and side 1 at (12, 12).
    g.Side[0].nCapital = 0;
    g.Side[1].nCapital = 1;
    revealHiddenRuinsByArea();
    EXPECT_EQ(g.Ruin[0].byKnownBy, 0xFF) << "without the discovery option nothing changes";

    optRuinsHidden.set(g.Options, 1);
    // Takes side 1's capital out of any area, so side 1 matches neither ruin.
    cellArea.set(*mapCellAt(12, 12), 0);
    revealHiddenRuinsByArea();
    // Each bit stands for a side. Bit 0 alone means that side 0, whose capital shares area 1 with
    // the ruin, knows of it.
    EXPECT_EQ(g.Ruin[0].byKnownBy, 0x01);
    EXPECT_EQ(g.Ruin[1].byKnownBy, 0x00) << "a capital in area 0 learns nothing";
}
