// Quest planning: which category is asked for, the fallbacks, the staging city and the hard quest's
// failures.
#include <gtest/gtest.h>

#include "ai/ai_player.h"
#include "engine/net_session.h"
#include "rules/dispatcher.h"
#include "rules/quest_generation.h"
#include "tests/rules/war_map_fixture.h"

using namespace war_test;

namespace {

// Side 0, a computer side of the highest level, on an open 80 x 40 map; quests on; posts apply at once.
class AiQuestsTest : public ::testing::Test {
protected:
    // Some tests call this again by hand to start over, so it has to rebuild the whole world: the
    // quest and cities of the round before must be gone and city indexes must start at 0 again.
    void SetUp() override {
        buildPlainMap(80, 40);
        prepareWar();
        g.Options.byRules |= 64;
        for (int s = 0; s < kPlayingSides; ++s) {
            g.Side[s].nController = 2;
            g.AiSide[s] = AiSideRec{};
        }
        // Starts without any city links, so the staging tests see just the neighbours they write
        // in themselves.
        for (auto& links : gCityLink)
            for (CityLinkRec& link : links) link = CityLinkRec{kAiNoCity, 0, {}};
        // The assignment replaces the whole session, so solo mode and the handler have to be set
        // after it. The tests read quests and army tasks straight after a call, which works
        // because the handler has already run by then.
        gNet = xcNet();
        gNet.xUseSolo();
        gNet.pfnMessageHandler = dispatchGameMessage;
        gAiCurSide = 0;
        defineArmyType(1, 0, {"Pikes", 2, 2, 10});
        xSetRandomSeed(11);
    }
    // Drops the handler with the session, so that no later test posts into this one's dispatcher.
    void TearDown() override { gNet = xcNet(); }

    // Own cities in a row from x = 2, 12 cells apart, the hero in the first.
    int16_t ownCitiesWithHero(int count) {
        // On a fresh map these cities get the indexes 0 to count - 1, and the tests count on that:
        // index 0 is the hero's city, index 1 the next one. Five cities end at x = 2 + 12 * 4 =
        // 50.
        for (int i = 0; i < count; ++i) placeCity(2 + 12 * i, 2, 0);
        return addHero(0, 2, 2, 3, 3, 16);
    }
    // Enemy cities far down the map, out of reach of any quest.
    static void farEnemyCities(int count) {
        // The hero stands at y = 2, so this row is 35 cells down, beyond the 31 that an occupy
        // quest allows.
        for (int i = 0; i < count; ++i) placeCity(2 + 10 * i, 37, 1);
    }
};

// Only the highest level plans quests.
TEST_F(AiQuestsTest, PlanningAsksForAHardQuestOnlyWithFiveCitiesOneOfThemAttacking) {
    struct Case {
        uint16_t controller;
        int cities;
        bool attacking;
        uint16_t category; // 0: no quest
    } cases[] = {{2, 5, true, 4}, {2, 5, false, 3}, {2, 4, true, 3}, {1, 5, true, 0}, {0, 5, false, 0}};
    for (const Case& c : cases) {
        SetUp();
        g.Side[0].nController = c.controller;
        const int16_t hero = ownCitiesWithHero(c.cities);
        const int16_t enemy = placeCity(30, 12, 1); // occupy: 8 to 31 cells from the hero
        // Together with the city at (30, 12) this makes seven enemy cities. With five in all, hard
        // quests would count as not needed and category 4 could not come up.
        farEnemyCities(6);
        if (c.attacking) {
            g.AiSide[0].nCityRole[1] = AI_ROLE_ATTACK;
            g.AiSide[0].nRoleTarget[1] = static_cast<uint8_t>(enemy);
        }
        aiPlanQuests();
        // Stops here on a mismatch, since the army and category below mean something only while a
        // quest is active.
        ASSERT_EQ(g.Quest[0].bActive != 0, c.category != 0) << "level " << c.controller + 1;
        if (!c.category) continue;
        EXPECT_EQ(g.Quest[0].nArmy, hero);
        EXPECT_EQ(g.Quest[0].nCategory, c.category) << c.cities << " cities, attacking " << c.attacking;
    }
}

TEST_F(AiQuestsTest, HardRequestsFallBackOnlyWhenNotStrictAndNeverWithFewEnemyCities) {
    const int16_t hero = ownCitiesWithHero(3);
    farEnemyCities(6); // no enemy city near enough for a category 4 quest
    // The last argument makes the request strict: it fails and leaves no quest behind. The same
    // request without it, below, drops to category 3.
    EXPECT_EQ(aiRequestQuest(hero, 4, 1), 0);
    EXPECT_FALSE(g.Quest[0].bActive);
    EXPECT_EQ(aiRequestQuest(hero, 4, 0), 1);
    EXPECT_EQ(g.Quest[0].nCategory, 3);
    EXPECT_EQ(g.Quest[0].nKind, QUEST_VISIT_CITY);

    SetUp();
    const int16_t again = ownCitiesWithHero(3);
    placeCity(30, 12, 1);
    farEnemyCities(4); // five enemy cities in all: hard quests are not needed
    EXPECT_EQ(aiHardQuestsNotNeeded(), 1);
    // This request is not strict, yet it gets no easier quest: having few enemy cities refuses a
    // hard request outright instead of starting the fallback. An outright request for category 3
    // still succeeds.
    EXPECT_EQ(aiRequestQuest(again, 5, 0), 0);
    EXPECT_EQ(aiRequestQuest(again, 4, 1), 0);
    EXPECT_EQ(aiRequestQuest(again, 3, 0), 1);
}

TEST_F(AiQuestsTest, StagingCityIsTheCheapestOwnNeighbourWithTheHerosCityFavoured) {
    const int16_t target = placeCity(40, 20, 1);
    const int16_t near = placeCity(30, 20, 0), far = placeCity(50, 20, 0), foreign = placeCity(40, 10, 2);
    const struct {
        int16_t city;
        uint8_t cost;
    } links[] = {{near, 30}, {far, 50}, {foreign, 5}};
    for (int i = 0; i < 3; ++i) {
        gCityLink[target][i].nCity = static_cast<uint8_t>(links[i].city);
        gCityLink[target][i].Pass[0].cost = links[i].cost;
    }
    // With -1 no city is favoured, so the plain costs decide: 30 beats 50. The link of cost 5 is
    // passed over because its city belongs to side 2.
    EXPECT_EQ(aiChooseQuestStagingCity(-1, target), near);
    EXPECT_EQ(aiChooseQuestStagingCity(far, target), far) << "50 - 40 beats 30";
    // Level 0 razes both own cities. That leaves the foreign neighbour, and 65535 is the answer
    // for no staging city.
    g.City[near].nLevel = g.City[far].nLevel = 0;
    EXPECT_EQ(aiChooseQuestStagingCity(-1, target), 65535);
}

TEST_F(AiQuestsTest, AHardQuestOnACityNowOwnedIsDroppedAndItsRolesCleared) {
    const int16_t hero = ownCitiesWithHero(2);
    const int16_t target = placeCity(30, 12, 1);
    // The quest is written straight into the record, so the test does not depend on what the
    // planner would have picked.
    g.Quest[0] = QuestRec{
        1, 0, static_cast<uint16_t>(hero), QUEST_OCCUPY_CITY, static_cast<uint16_t>(target), 1, 0, 0, 4};
    aiSetQuestAttackRole(1, target);
    // The owner changes after the role was given, so the pursuit meets a quest and a role that are
    // both out of date.
    g.City[target].nOwner = 0;
    aiPursueHardQuests();
    EXPECT_FALSE(g.Quest[0].bActive);
    EXPECT_EQ(g.AiSide[0].nCityRole[1], AI_ROLE_ACTIVE);
    EXPECT_EQ(g.AiSide[0].nReservedCity, kAiNoReservedCity);
}

TEST_F(AiQuestsTest, AHeroAloneInTheStagingCityStaysAndTheCityStagesTheAttack) {
    const int16_t hero = ownCitiesWithHero(1);
    const int16_t target = placeCity(30, 2, 1);
    gCityLink[target][0].nCity = 0;
    gCityLink[target][0].Pass[0].cost = 40;
    g.Quest[0] = QuestRec{
        1, 0, static_cast<uint16_t>(hero), QUEST_OCCUPY_CITY, static_cast<uint16_t>(target), 1, 0, 0, 4};
    aiPursueHardQuests();
    EXPECT_TRUE(g.Quest[0].bActive);
    EXPECT_EQ(g.AiSide[0].nReservedCity, target);
    EXPECT_EQ(g.AiSide[0].nCityRole[0], AI_ROLE_QUEST_ATTACK);
    EXPECT_EQ(g.AiSide[0].nRoleTarget[0], target);
    EXPECT_EQ(g.AiSide[0].nRoleCount[0], 100);
}

// The staging city's role lasts only until the hero sets off from it with his stack.
TEST_F(AiQuestsTest, TheStagingCityGoesBackToDutyWhenTheHeroSetsOff) {
    defineArmyType(0, 0, {"Pikes", 2, 2, 10});
    const int16_t hero = ownCitiesWithHero(1);
    // A second army in the hero's cell is what differs from the test before: the hero now has a
    // stack to set off with.
    addArmy(0, 0, 2, 2);
    const int16_t target = placeCity(12, 2, 1);
    gCityLink[target][0].nCity = 0;
    gCityLink[target][0].Pass[0].cost = 40;
    g.Quest[0] = QuestRec{
        1, 0, static_cast<uint16_t>(hero), QUEST_OCCUPY_CITY, static_cast<uint16_t>(target), 1, 0, 0, 4};
    // Gives the city its role beforehand, so that the checks below show it being taken away and
    // not merely never set.
    aiSetQuestAttackRole(0, target);
    aiPursueHardQuests();
    EXPECT_TRUE(g.Quest[0].bActive);
    EXPECT_EQ(g.Army[hero].aiTask, AI_TASK_CITY_DIRECT) << "the stack sets off for the quest's city";
    EXPECT_EQ(g.Army[hero].aiTaskArg[0], target);
    EXPECT_EQ(g.AiSide[0].nCityRole[0], AI_ROLE_ACTIVE);
    EXPECT_EQ(g.AiSide[0].nRoleTarget[0], 0);
    EXPECT_EQ(g.AiSide[0].nRoleCount[0], 0);
}

} // namespace
