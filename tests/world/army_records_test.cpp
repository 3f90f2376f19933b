/*
 * Tests how army records are taken and freed, what a lost hero leaves behind, how group numbers
 * are cleared, who leads a stack and how an army's sound is picked. Each test starts from a newly
 * built game in the shared state g, adds armies or heroes to it, calls the functions under test
 * and checks what they return or leave in g.
 */
#include "world/army_alloc.h"

#include <gtest/gtest.h>

#include "engine/dice.h"
#include "tests/world/game_builder.h"
#include "world/army_sound.h"
#include "world/stack_primitives.h"

namespace {

class ArmyRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { testgame::build({16, 16, 0, 0, false}); }
};

TEST_F(ArmyRecordsTest, RecordsAreReusedAndTheHighWaterMarkStays) {
    const int16_t a = testgame::addArmy(0, 3, 3, 0);
    const int16_t b = testgame::addArmy(0, 3, 3, 1);
    EXPECT_EQ(a, 1);
    // nArmy is one past the highest record used, not the number of armies: records 1 and 2 make it
    // 3, and removals do not lower it.
    EXPECT_EQ(g.nArmy, 3);
    msgRemoveArmy(b, false);
    EXPECT_EQ(g.nArmy, 3);
    EXPECT_EQ(g.Army[b].nX, -1);
    EXPECT_EQ(armySide(g.Army[b]), unsigned(kNeutralSide));
    msgRemoveArmy(a, false);
    // Records 1 and 2 are both free here, and the lower one is handed out.
    EXPECT_EQ(testgame::addArmy(1, 4, 4, 0), 1);
    int made = 0;
    while (allocArmy(0)) ++made;
    EXPECT_EQ(made, 998) << "records 1-999, one in use";
    EXPECT_EQ(g.nArmy, kMaxArmies);
    EXPECT_EQ(allocArmy(9), nullptr);
}

// Items of a lost hero: gone at sea and off the map, on his cell on land. A second removal of the
// same record repeats nothing.
TEST_F(ArmyRecordsTest, HeroLossDropsItemsOnceAndRecordsOnce) {
    struct Case {
        int x, y;
        uint8_t state;
    };
    for (const Case& c : {Case{5, 5, ITEM_ON_MAP}, Case{0, 5, ITEM_UNPLACED}, Case{-2, -2, ITEM_UNPLACED}}) {
        testgame::build({16, 16, 0, 0, false});
        const int16_t hero = testgame::addHero(0, 3, 3, 2, "Bran");
        g.Army[hero].nX = static_cast<int16_t>(c.x);
        g.Army[hero].nY = static_cast<int16_t>(c.y);
        g.nItem = 1;
        itemState.set(g.Item[0], ITEM_CARRIED);
        // nHolder is the hero's number, 2, not the number of his army record.
        g.Item[0].nHolder = 2;
        resetHistoryEvents();
        msgRemoveArmy(hero, false);
        EXPECT_EQ(itemState(g.Item[0]), c.state) << c.x;
        EXPECT_EQ(g.Item[0].nX, c.state == ITEM_ON_MAP ? c.x : -1);
        EXPECT_EQ(gHistoryEvent[0][0].nKind, 15);
        EXPECT_EQ(heroInUse(g.Hero[2]), 0u);
        // Undoes the traces of the first removal, so that a second round of the same work would
        // show.
        gHistoryEvent[0][0].nKind = 0;
        itemState.set(g.Item[0], ITEM_CARRIED);
        msgRemoveArmy(hero, true);
        EXPECT_EQ(gHistoryEvent[0][0].nKind, 0) << "a free record is left alone";
        EXPECT_EQ(itemState(g.Item[0]), unsigned(ITEM_CARRIED));
    }
}

TEST_F(ArmyRecordsTest, SingleGroupsAreFreedAndLeaderIsTheHighestRank) {
    const int16_t a = testgame::addArmy(0, 3, 3, 0), b = testgame::addArmy(0, 4, 4, 0);
    const int16_t c = testgame::addArmy(0, 4, 4, 1), d = testgame::addArmy(0, 6, 6, 1);
    g.Army[a].nGroup = 5;
    g.Army[b].nGroup = 5;
    g.Army[c].nGroup = 7;
    g.Army[d].nGroup = 1;
    // Group 5 has two members and stays; group 7 has one and is cleared to 0. Group 1 stays
    // although it has one member too, which makes 2 the lowest free number.
    msgClearSingleGroups(0);
    EXPECT_EQ(g.Army[a].nGroup, 5);
    EXPECT_EQ(g.Army[c].nGroup, 0);
    EXPECT_EQ(g.Army[d].nGroup, 1);
    EXPECT_EQ(findFreeGroupId(), 2);

    for (int i = 0; i < 3; ++i) testgame::addArmy(1, 9, 9, i);
    const int16_t hero = testgame::addHero(1, 9, 9, 0, "Lead");
    int16_t count = 0;
    EXPECT_EQ(stackLeaderAt(9, 9, &count), hero);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(stackLeaderAt(1, 1, &count), 0);
}

// The sound is for show: it leaves the shared dice alone and needs variants to pick from.
TEST_F(ArmyRecordsTest, ArmySoundUsesItsOwnRandomnessAndNeedsVariants) {
    const int16_t army = testgame::addArmy(0, 3, 3, 1);
    ArmyTypeRec& type = g.ArmyType[0][1];
    // The index links the two arrays: event 5 in slot 1 uses the variant count in slot 1.
    type.nSoundEvent[1] = 5;
    ArmySoundChoice choice;
    EXPECT_FALSE(chooseArmySound(army, 5, &choice)) << "no variants";
    type.nSoundVariants[1] = 3;
    xSetRandomSeed(4242);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(chooseArmySound(army, 5, &choice));
        EXPECT_EQ(choice.nMediaId, 31);
        EXPECT_EQ(std::string(choice.szName).substr(0, 7), "KNIGHT1");
        // The variant digit follows the seven characters of the name, so three variants allow 0 to
        // 2.
        EXPECT_LT(choice.szName[7] - '0', 3);
    }
    EXPECT_EQ(xGetRandomSeed(), 4242u);
    EXPECT_FALSE(chooseArmySound(army, 4, &choice));
}

} // namespace
