/*
 * Checks how items are read from their files, then placed on the map, with a hero or in a ruin.
 * SetUp loads terrain, misc data, map and ruins in that order and names hero 3, so placements have
 * something to refer to. The tests then change the fixture data or single .ITM files, call
 * loadItemsAndRuinContents, and look at the results in the global g.
 */
#include "world/item_files.h"

#include <gtest/gtest.h>

#include "engine/dice.h"
#include "tests/support/scenario_test.h"
#include "world/map_files.h"
#include "world/misc_file.h"
#include "world/ruin_site_files.h"
#include "world/terrain_files.h"

namespace {

class ItemFiles : public ScenarioFileTest {
protected:
    void SetUp() override {
        fx.itemList.nChance = 100;
        ScenarioFileTest::SetUp();
        xSetRandomSeed(5);
        ASSERT_EQ(loadTerrainSet(false), 1);
        ASSERT_EQ(loadMiscFile(), 1);
        ASSERT_EQ(loadMapFile(), 1);
        ASSERT_EQ(loadRuins(), 1);
        heroInUse.set(g.Hero[3], 1);
        fixture::setText(g.Hero[3].szName, "Elara");
    }
    ItemIniRec place(const char* file, int where, const char* holder = "", int16_t x = 0, int16_t y = 0) {
        ItemIniRec r{};
        fixture::setText(r.szFile, file);
        // The where code sets one flag: 0 map, 1 carried, 2 ruin. Any other value leaves all three
        // clear.
        r.bOnMap = where == 0;
        r.bCarried = where == 1;
        r.bInRuin = where == 2;
        r.nPresence = 100;
        r.nX = x;
        r.nY = y;
        fixture::setText(r.szHolder, holder);
        return r;
    }
};

} // namespace

TEST_F(ItemFiles, ListsAndPlaces) {
    // RING's first record names the hero, so the later two must not move it from hero 3 to the
    // map. CROWN is the reserved item here and stays unplaced despite its record.
    fx.itemPlaces = {place("RING", 1, "ELARA"),   place("SWORD", 0, "", 5, 6), place("SWORD", 2, "Old Tomb"),
                     place("CROWN", 0, "", 1, 1), place("ring", 0, "", 2, 2),  place("RING", 0, "", 40, 40)};
    fx.write();
    loadItemsAndRuinContents();
    ASSERT_EQ(g.nItem, 3);
    EXPECT_EQ(g.Item[0].nSource, 0);
    // nSource rises by 16 for each item in list order: 0, 16, 32.
    EXPECT_EQ(g.Item[1].nSource, 16);
    EXPECT_EQ(g.Item[2].nSource, 32);
    EXPECT_EQ(itemState(g.Item[1]), static_cast<unsigned>(ITEM_CARRIED)) << "hero names ignore the case";
    EXPECT_EQ(g.Item[1].nHolder, 3);
    EXPECT_EQ(itemState(g.Item[0]), static_cast<unsigned>(ITEM_ON_MAP))
        << "the second SWORD record is ignored";
    EXPECT_EQ(g.Item[0].nX, 5);
    EXPECT_EQ(itemState(g.Item[2]), static_cast<unsigned>(ITEM_UNPLACED))
        << "a reserved item is never placed";
    for (int r = 0; r < g.nRuin; ++r) {
        if (g.Ruin[r].nPrize == PRIZE_ITEM) {
            EXPECT_NE(g.Ruin[r].nPrizeArg, 2) << "nor given to a ruin";
        }
    }
}

TEST_F(ItemFiles, WithoutTheListNoItemsAndNoContents) {
    fx.withItems = false;
    fx.write();
    loadItemsAndRuinContents();
    EXPECT_EQ(g.nItem, 0);
    for (int r = 0; r < g.nRuin; ++r) {
        EXPECT_EQ(g.Ruin[r].nPrize, PRIZE_NOTHING);
        EXPECT_EQ(g.Ruin[r].nGuardian, kNoGuardian);
    }
}

TEST_F(ItemFiles, BrokenItemFilesAreLeftOutOrUnplaced) {
    ItemRec bad = fx.items[1];
    bad.Bonus[1].nCode = 99;
    writeRecordFile("RING.ITM", FILE_KIND_ITEMS, bad);
    ItemRec stray = fx.items[2];
    itemState.set(stray, ITEM_CARRIED);
    // A holder index of 99 drops just the placement: CROWN still loads but ends unplaced.
    stray.nHolder = 99;
    writeRecordFile("CROWN.ITM", FILE_KIND_ITEMS, stray);
    // Only the first 150 bytes of the record are written, so SWORD is left out as too short.
    writeGameFile("SWORD.ITM", FILE_KIND_ITEMS, &fx.items[0], 150);
    loadItemsAndRuinContents();
    ASSERT_EQ(g.nItem, 1);
    EXPECT_STREQ(g.Item[0].szFile, "CROWN");
    EXPECT_EQ(itemState(g.Item[0]), static_cast<unsigned>(ITEM_UNPLACED));
}

TEST_F(ItemFiles, FindByExactNames) {
    loadItemsAndRuinContents();
    EXPECT_EQ(findItemByFile("RING"), 1);
    EXPECT_EQ(findItemByFile("ring"), -1);
    EXPECT_EQ(findRuinByName("Sunken Vault"), 1);
    EXPECT_EQ(findRuinByName("sunken vault"), -1);
}
