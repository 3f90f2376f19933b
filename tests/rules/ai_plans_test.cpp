// The computer player's plans and hatred, as every machine applies them.
#include <gtest/gtest.h>

#include <cstring>

#include "rules/ai_plans.h"
#include "rules/hero_quest_event.h"
#include "rules/quest_progress.h"
#include "tests/rules/war_map_fixture.h"
#include "world/state_queries.h"

namespace {

using namespace war_test;

// Side 0 is a computer side with one city, number 0, and tests hand it to a person where they need
// a refusal.
class AiPlans : public ::testing::Test {
protected:
    void SetUp() override {
        buildPlainMap(20, 20);
        prepareWar();
        defineArmyType(0, 0, {"Foot", 3, 2, 10});
        defineArmyType(1, 0, {"Foot", 3, 2, 10});
        placeCity(10, 10, 0);
    }
};

TEST_F(AiPlans, AnArmysPlanMovesItAndKeepsTheRestOfItsRecord) {
    const int16_t army = addArmy(0, 0, 3, 3);
    // The plan starts as a copy of the live record, so the fields set below are the only
    // differences. Position, destination and task must be taken over, while moves and group must
    // not.
    ArmyRec planned = g.Army[army];
    planned.nX = 5;
    planned.nY = 6;
    planned.nDestX = 9;
    planned.nDestY = 9;
    planned.nHomeCity = 0;
    planned.aiTask = 4;
    planned.aiTaskArg[0] = 7;
    planned.wMoves = 0xFFFF; // not the plan's: left as it was
    planned.nGroup = 99;
    const ArmyRec before = g.Army[army];
    // The move has to update the map with the record, so both the cell left and the cell entered
    // are checked afterwards.
    ASSERT_TRUE(msgAiArmyPlan(army, planned));
    const ArmyRec& a = g.Army[army];
    EXPECT_EQ(a.nX, 5);
    EXPECT_EQ(a.nY, 6);
    EXPECT_EQ(a.nDestX, 9);
    EXPECT_EQ(a.aiTask, 4);
    EXPECT_EQ(a.aiTaskArg[0], 7);
    EXPECT_EQ(a.wMoves, before.wMoves);
    EXPECT_EQ(a.nGroup, before.nGroup);
    EXPECT_EQ(cellArmy(*mapCellAt(3, 3)), 0u) << "the cell it left is empty again";
    EXPECT_EQ(cellArmy(*mapCellAt(5, 6)), 1u);
    EXPECT_EQ(cellOwner(*mapCellAt(5, 6)), 0u);
}

// Each case spoils one thing in an otherwise valid plan, and the real army must stay the same to
// the byte, even when the plan names another army.
TEST_F(AiPlans, PlansNoMachineMayTakeAreRefusedWhole) {
    struct Case {
        const char* what;
        int16_t army; // 0: the side 0 army, 1: side 1's, else as given
        int16_t x, y;
        int8_t home;
        bool person;
    };
    const Case cases[] = {
        {"an army of a person's side", 0, 4, 4, 0, true},    {"off the map", 0, 40, 4, 0, false},
        {"a home past the city table", 0, 4, 4, 90, false},  {"army 0", -1, 4, 4, 0, false},
        {"past the army table", kMaxArmies, 4, 4, 0, false}, {"an army not in use", 1, 4, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run again by hand for each case, because a case may have given side 0 to a person, which
        // would refuse all the later ones for the wrong reason.
        SetUp();
        const int16_t army = addArmy(0, 0, 3, 3);
        int16_t target = army;
        // In the table -1 stands for army 0, since 0 there already means the army just added.
        if (c.army == -1) target = 0;
        if (c.army == kMaxArmies) target = kMaxArmies;
        // The record after the newest army has not been given out yet.
        if (c.army == 1) target = static_cast<int16_t>(army + 1);
        if (c.person) g.Side[0].nController = kControllerPerson;
        ArmyRec planned = g.Army[army];
        planned.nX = c.x;
        planned.nY = c.y;
        planned.nHomeCity = c.home;
        const ArmyRec before = g.Army[army];
        EXPECT_FALSE(msgAiArmyPlan(target, planned));
        EXPECT_EQ(std::memcmp(&g.Army[army], &before, sizeof before), 0);
    }
}

TEST_F(AiPlans, HatredIsCappedAndTakenForComputerSidesOnly) {
    // Values around the cap of 100, and 60000, which read as a signed 16-bit number would be -5536
    // and slip under it.
    const uint16_t hatred[8] = {0, 100, 101, 60000, 5, 0, 0, 0};
    ASSERT_TRUE(msgAiHatred(1, hatred));
    EXPECT_EQ(g.Diplomacy[1].nHatred[1], 100);
    EXPECT_EQ(g.Diplomacy[1].nHatred[2], 100);
    EXPECT_EQ(g.Diplomacy[1].nHatred[3], 100);
    EXPECT_EQ(g.Diplomacy[1].nHatred[4], 5);
    g.Side[2].nController = kControllerPerson;
    const uint16_t was = g.Diplomacy[2].nHatred[1];
    EXPECT_FALSE(msgAiHatred(2, hatred));
    EXPECT_EQ(g.Diplomacy[2].nHatred[1], was);
    // A side number outside 0 to 7 has to be turned away before it indexes the table.
    for (int16_t side : {-1, 8, 9}) EXPECT_FALSE(msgAiHatred(side, hatred)) << side;
}

// The city starts with no production and its new armies sent elsewhere. Choosing army type 0 finds
// slot 0, starts its countdown and also ends the sending, with -1 for no target.
TEST_F(AiPlans, AComputerCitysProductionStaysAtHome) {
    const int16_t city = 0;
    CityRec& c = g.City[city];
    c.nSlots = 1;
    c.nSlotType[0] = 0;
    c.nCurSlot = -1;
    c.bVectorOn = 1;
    c.nVectorTo = 0;
    ASSERT_TRUE(msgAiCityProduction(city, 0));
    EXPECT_EQ(c.nCurSlot, 0);
    EXPECT_GT(c.nTurnsLeft, 0);
    EXPECT_EQ(c.bVectorOn, 0);
    EXPECT_EQ(c.nVectorTo, -1);

    // An unknown type still counts as taken: the slot is left alone, but the sending is switched
    // off all the same.
    c.bVectorOn = 1;
    c.nCurSlot = -1;
    EXPECT_TRUE(msgAiCityProduction(city, 5)) << "a type the city does not offer";
    EXPECT_EQ(c.nCurSlot, -1) << "its production stays";
    EXPECT_EQ(c.bVectorOn, 0);

    // For a person's city nothing at all may change, so the sending stays on.
    g.Side[0].nController = kControllerPerson;
    c.bVectorOn = 1;
    EXPECT_FALSE(msgAiCityProduction(city, 0)) << "a person's city";
    EXPECT_EQ(c.bVectorOn, 1);
    // One below the first city and one past the last.
    for (int16_t bad : {int16_t{-1}, g.nCity}) EXPECT_FALSE(msgAiCityProduction(bad, 0)) << bad;
}

TEST_F(AiPlans, QuestEventsOfHeroesAreTakenOnlyWhereTheyMayCount) {
    const int16_t hero = addHero(0, 4, 4, 3, 3, 10);
    // The newest army, so the number after it is a record not in use.
    const int16_t foot = addArmy(1, 0, 6, 6);
    EXPECT_TRUE(msgHeroQuestEvent(QUEST_EVENT_MOVED, hero, 0, 0, 0));
    EXPECT_TRUE(msgHeroQuestEvent(QUEST_EVENT_CITY_OCCUPIED, hero, 10, 10, 0));
    EXPECT_FALSE(msgHeroQuestEvent(QUEST_EVENT_GOLD_TAKEN, hero, 0, 0, 500)) << "not an event of its own";
    EXPECT_FALSE(msgHeroQuestEvent(QUEST_EVENT_MOVED, 0, 0, 0, 0));
    EXPECT_FALSE(msgHeroQuestEvent(QUEST_EVENT_MOVED, static_cast<int16_t>(foot + 1), 0, 0, 0))
        << "not in use";
    // Changed only now, because the captured city above is accepted from a computer side alone.
    // Once a person leads the hero, walking still counts but city events sent this way are
    // refused.
    g.Side[0].nController = kControllerPerson;
    EXPECT_TRUE(msgHeroQuestEvent(QUEST_EVENT_MOVED, hero, 0, 0, 0)) << "a person's walk counts";
    EXPECT_FALSE(msgHeroQuestEvent(QUEST_EVENT_CITY_RAZED, hero, 0, 0, 0))
        << "a person's city events come from the capture itself";
}

} // namespace
