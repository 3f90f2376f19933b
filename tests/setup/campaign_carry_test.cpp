// What a campaign carries to its next scenario: the best heroes with their items, and the army
// bonuses spent from a reward.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "setup/campaign_bonuses.h"
#include "setup/campaign_heroes.h"
#include "tests/support/temp_folder.h"
#include "world/army_records.h"
#include "world/army_type_records.h"
#include "world/campaign_state.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/item_records.h"

namespace {

// Gives each test an empty set of armies, heroes, items and sides, with side 1 as the person's
// side. The helpers fill single records by index, so a test decides which army slot, hero record
// and item belong together.
class CampaignCarry : public ::testing::Test {
protected:
    TempGameFolder folder;
    // These globals outlive a test, so what one test left must be wiped before the next. g.nItem
    // and g.ArmyType are not reset here; a test that depends on them sets them itself.
    void SetUp() override {
        installFileFolders();
        std::strcpy(gCampaign, "TRIAL");
        gCampaignState = {};
        std::memset(g.Army, 0, sizeof g.Army);
        std::memset(g.Hero, 0, sizeof g.Hero);
        std::memset(g.Item, 0, sizeof g.Item);
        for (SideRec& s : g.Side) s = {};
        g.Side[1].bAlive = 1;
        g.Side[1].nController = 0xFFFF;
    }
    // The campaign name is global too and would otherwise stay set for later tests in the same
    // process.
    void TearDown() override { gCampaign[0] = '\0'; }
    // A hero of side 1 in army slot `army`, hero record `hero`.
    static void hero(int army, int hero, const char* name, int level, uint16_t exp) {
        ArmyRec& a = g.Army[army];
        armyInUse.set(a, 1);
        armySlot.set(a, kHeroSlot);
        armySide.set(a, 1);
        armyHeroIndex.set(a, hero);
        HeroRec& h = g.Hero[hero];
        std::strcpy(h.szName, name);
        heroLevel.set(h, level);
        h.nExp = exp;
    }
    // The holder is a hero record index, not an army slot: holder 2 means g.Hero[2], whichever
    // army that hero is in.
    static void item(int i, const char* file, int holder) {
        std::strcpy(g.Item[i].szFile, file);
        itemState.set(g.Item[i], ITEM_CARRIED);
        g.Item[i].nHolder = static_cast<int16_t>(holder);
    }
    // Writes the raw bytes of one type record as its file under ARMY/. For the bonus tests this is
    // the only place where a type's base numbers stand, as the work record holds just names and
    // bonuses.
    void writeType(const char* name, uint8_t strength, uint8_t moves, uint8_t turns) const {
        ArmyTypeRec t{};
        std::strcpy(t.szFile, name);
        t.nStrength = strength;
        t.nMoves = moves;
        t.nHits = 2;
        t.nTurns = turns;
        t.nView = 3;
        folder.write(std::string("ARMY/") + name + ".ARM",
                     std::string(reinterpret_cast<const char*>(&t), sizeof t));
    }
};

} // namespace

// Level decides first and experience only breaks ties: the two level 5 heroes lead, with 30 before
// 10, then level 3. "Low" is left out in spite of its 900 experience.
TEST_F(CampaignCarry, TheThreeBestHeroesAreKeptByLevelThenExperienceWithTheirFirstSixteenItems) {
    hero(10, 0, "Low", 2, 900);
    hero(11, 1, "Tied A", 5, 10);
    hero(12, 2, "Tied B", 5, 30);
    hero(13, 3, "Mid", 3, 0);
    hero(14, 4, "Least", 1, 0);
    hero(15, 5, "Other side", 9, 0);
    // hero() puts every hero on side 1, so the side is changed afterwards. At level 9 this one
    // would come first if sides were not told apart.
    armySide.set(g.Army[15], 2);
    g.nItem = 20;
    // Tied B carries 18 items, two more than are kept, so the last place holds I15. Item 18 stays
    // blank, leaving a gap before Mid's item at 19.
    for (int i = 0; i < 18; ++i) item(i, ("I" + std::to_string(i)).c_str(), 2);
    item(19, "MIDITEM", 3);

    keepCampaignHeroes();
    const CampaignStateRec& s = gCampaignState;
    ASSERT_EQ(s.nKept, 3);
    EXPECT_STREQ(s.Hero[0].szName, "Tied B");
    EXPECT_STREQ(s.Hero[1].szName, "Tied A");
    EXPECT_STREQ(s.Hero[2].szName, "Mid");
    EXPECT_EQ(s.Hero[0].nArmy, 12);
    EXPECT_STREQ(s.szItem[0][15], "I15");
    EXPECT_STREQ(s.szItem[1][0], "");
    EXPECT_STREQ(s.szItem[2][0], "MIDITEM");

    // Next scenario: the same hero in another record gets its item back; other items stay put.
    std::memset(g.Army, 0, sizeof g.Army);
    std::memset(g.Hero, 0, sizeof g.Hero);
    std::memset(g.Item, 0, sizeof g.Item);
    hero(40, 7, "MID", 3, 0); // names match without regard to case
    std::strcpy(g.Item[4].szFile, "miditem");
    std::strcpy(g.Item[5].szFile, "ELSE");
    EXPECT_TRUE(restoreCampaignHeroItem(4));
    EXPECT_EQ(itemState(g.Item[4]), ITEM_CARRIED);
    // The item follows the hero to its new record 7, not to record 3 where it was when saved.
    EXPECT_EQ(g.Item[4].nHolder, 7);
    EXPECT_FALSE(restoreCampaignHeroItem(5));
    heroLevel.set(g.Hero[7], 4); // a hero that grew since is someone else
    EXPECT_FALSE(restoreCampaignHeroItem(4));
    // Indexes just outside the item table are refused.
    EXPECT_FALSE(restoreCampaignHeroItem(-1));
    EXPECT_FALSE(restoreCampaignHeroItem(kMaxItems));
}

TEST_F(CampaignCarry, WithoutHeroesNoneIsKept) {
    // A count left from an earlier scenario must be overwritten, even when there is nobody to
    // keep.
    gCampaignState.nKept = 2;
    keepCampaignHeroes();
    EXPECT_EQ(gCampaignState.nKept, 0);
}

// Compares two copies of the bonuses: committed holds what earlier rewards fixed, working adds
// what is being spent now. A stat can be lowered only by points that are in working but not yet in
// committed.
TEST_F(CampaignCarry, AStatMovesOnlyWithinItsRangeAndItsPointsAndEarlierBonusesStayFrozen) {
    writeType("NEARMAX", 9, 49, 2);
    writeType("FROZEN", 4, 20, 3);
    ArmyCustomiseWork w;
    w.reward = {3, {2, 1, 5}, {1, 1, 2}}; // moves 1, strength 1, turns 2
    std::strcpy(w.working.szBonusType[0], "NEARMAX");
    std::strcpy(w.working.szBonusType[1], "FROZEN");
    // Copied once the names are in, so both copies name the same types. The strength point is then
    // set in both, which marks it as spent earlier.
    w.committed = w.working;
    w.committed.Bonus[1].nStat[1] = 1; // strength raised by an earlier reward
    w.working.Bonus[1].nStat[1] = 1;
    const struct {
        int type, stat, step;
        bool ok;
        const char* why;
    } cases[] = {{0, 2, 1, false, "49 moves cannot take 2 more"},
                 {0, 1, 1, false, "strength 9 is the top"},
                 {1, 1, 1, false, "an earlier bonus is frozen"},
                 {1, 2, 1, true, "moves 20 to 22"},
                 {1, 2, -1, false, "an unchanged stat cannot go down"},
                 {1, 3, 1, false, "the reward names no hits"},
                 {2, 2, 1, false, "an empty slot"},
                 {0, 6, 1, false, "no stat 6"},
                 {8, 1, 1, false, "no type 8"}};
    for (const auto& c : cases) EXPECT_EQ(canAdjustStat(w, c.type, c.stat, c.step), c.ok) << c.why;

    // The production turns go down as points are spent and stop at 1.
    EXPECT_EQ(pointsLeft(w, 5), 2);
    ASSERT_TRUE(canAdjustStat(w, 0, 5, 1));
    // canAdjustStat() only judges a step, so the test makes the change itself.
    ++w.working.Bonus[0].nStat[5];
    EXPECT_EQ(pointsLeft(w, 5), 1);
    // A point is still left, but NEARMAX has 2 turns and one is already taken off. FROZEN starts
    // at 3 and can still go down.
    EXPECT_FALSE(canAdjustStat(w, 0, 5, 1)) << "2 turns less one is the least";
    EXPECT_TRUE(canAdjustStat(w, 1, 5, 1));
    EXPECT_TRUE(canAdjustStat(w, 0, 5, -1));
    // Working and committed both hold 1 strength for FROZEN, a difference of 0, so the reward's
    // single point is still there.
    EXPECT_EQ(pointsLeft(w, 1), 1) << "a frozen bonus is no point spent now";
}

// The grid takes x from 0 to 479 and y from 0 to 164. Types count from 0 but stats from 1, so the
// first corner gives type 0, stat 1 and the opposite one type 7, stat 5.
TEST_F(CampaignCarry, TheGridCellOfAPointIsBoundedToTheTypesAndStats) {
    const struct {
        int x, y;
        bool inside;
        int type, stat;
    } cases[] = {{0, 0, true, 0, 1},    {479, 164, true, 7, 5}, {480, 0, false, 0, 0},
                 {0, 165, false, 0, 0}, {-1, 5, false, 0, 0},   {5, -1, false, 0, 0}};
    for (const auto& c : cases) {
        int type = -1, stat = -1;
        EXPECT_EQ(statGridCell(c.x, c.y, &type, &stat), c.inside) << c.x << ", " << c.y;
        if (c.inside) {
            // Packs both results into one number, so the last cell compares as 75. Points outside
            // have no expected cell, hence the check on inside.
            EXPECT_EQ(type * 10 + stat, c.type * 10 + c.stat);
        }
    }
}

TEST_F(CampaignCarry, BonusesGoToThePersonsFirstMatchingStandardTypeOnly) {
    g.nStdTypes[1] = 3;
    const char* names[] = {"SPEAR", "BOW", "SPEAR"};
    for (int t = 0; t < 3; ++t) {
        g.ArmyType[1][t] = {};
        std::strcpy(g.ArmyType[1][t].szFile, names[t]);
        g.ArmyType[1][t].nStrength = 3;
        g.ArmyType[1][t].nMoves = 12;
        g.ArmyType[1][t].nTurns = 3;
    }
    // Side 2 gets a type of the same name, which would change too if the side were not checked.
    g.ArmyType[2][0] = g.ArmyType[1][0];
    // Slot 4 is used with the earlier slots empty, and the name differs in case, yet the bonus
    // must still find its type.
    std::strcpy(gCampaignState.szBonusType[4], "spear");
    gCampaignState.Bonus[4].nStat[1] = 2;
    gCampaignState.Bonus[4].nStat[2] = 3;
    gCampaignState.Bonus[4].nStat[5] = 1;
    EXPECT_TRUE(applyCampaignArmyBonuses());
    EXPECT_EQ(g.ArmyType[1][0].nStrength, 5);
    // One point of moves is worth 2, so 12 + 3 * 2 = 18, while strength adds its points singly and
    // turns go down by them.
    EXPECT_EQ(g.ArmyType[1][0].nMoves, 18);
    EXPECT_EQ(g.ArmyType[1][0].nTurns, 2);
    EXPECT_EQ(g.ArmyType[1][2].nStrength, 3) << "only the first type of the name";
    EXPECT_EQ(g.ArmyType[2][0].nStrength, 3) << "only the person's side";
}
