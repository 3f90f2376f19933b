// A hero's new levels and ability points: the class tables as the levels read them, the scan's
// climb, the two messages applied only as the hero earned them, and the computer's spending.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/ai_hero_choices.h"
#include "engine/debug_log.h"
#include "rules/hero_levels.h"
#include "rules/quest_rewards.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/history_file.h"

using namespace war_test;

namespace {

class HeroLevels : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        buildPlainMap(12, 12);
        g.Side[0].bInGame = g.Side[0].bAlive = 1;
        HeroClassRec& c = g.HeroClass[0][0];
        // Entry 0 is the first level's, as in a ".HER" file: a hero of level field L rises at entry L + 1.
        const uint16_t exp[11] = {0, 50, 120, 210, 320, 450, 600, 760, 900, 1000, 1024};
        const uint16_t points[10] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        std::memcpy(c.nLevelExp, exp, sizeof exp);
        std::memcpy(c.nLevelPoints, points, sizeof points);
        for (int i = 0; i < kHeroChoices; ++i) {
            c.Choice[i] = BonusRec{BONUS_LEADERSHIP, 1, 0, {}};
            c.nChoiceCost[i] = 2;
        }
        army = addHero(0, 3, 3, 5, 2, 10);
        g.nBonusCap = 20; // no ability reaches its cap here
    }
    HeroRec& hero() { return g.Hero[armyHeroIndex(g.Army[army])]; }
    int16_t army = 0;
};

TEST_F(HeroLevels, TheLevelTablesReadOneEntryOnFromTheFirstLevel) {
    HeroClassRec c{};
    auto* bytes = reinterpret_cast<uint8_t*>(&c);
    // The rise from level field L: experience at byte 398 + 2 (L + 1), points at 420 + 2 (L + 1).
    for (int level = 0; level < kHeroLevels; ++level) {
        const auto e = static_cast<uint16_t>(100 + level), p = static_cast<uint16_t>(level + 1);
        std::memcpy(bytes + 398 + 2 * (level + 1), &e, 2);
        if (level < kHeroLevels - 1) std::memcpy(bytes + 420 + 2 * (level + 1), &p, 2);
    }
    for (int level = 0; level < kHeroLevels; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(levelUpExp(c, level), 100 + level);
        EXPECT_EQ(levelUpPoints(c, level), level < kHeroLevels - 1 ? level + 1 : 0);
    }
    EXPECT_EQ(levelUpExp(c, kHeroLevels), 0xFFFF) << "no level past the tables";
}

TEST_F(HeroLevels, TheScanClimbsEveryLevelTheExperienceReachesAndCollectsTheirPoints) {
    hero().nExp = 130; // past 50 and 120, short of 210
    hero().nPoints = 1;
    beginLevelUpScan(0);
    ASSERT_TRUE(findNextLevelUp());
    EXPECT_EQ(gLevelUp.nArmy, army);
    EXPECT_EQ(gLevelUp.nLevel, 2);
    EXPECT_EQ(gLevelUp.nPoints, 1 + 2 + 3);
    EXPECT_EQ(gLevelUp.nNextLevel, 3);
    EXPECT_EQ(gLevelUp.nNextExp, 210);
    EXPECT_FALSE(findNextLevelUp()) << "each hero once";

    msgHeroLevelUp(army, gLevelUp.nLevel, gLevelUp.nPoints);
    EXPECT_EQ(heroLevel(hero()), 2u);
    EXPECT_EQ(hero().nPoints, 6);
    beginLevelUpScan(0);
    EXPECT_FALSE(findNextLevelUp()) << "the level was taken";
}

TEST_F(HeroLevels, TheLastLevelIsNeverPassed) {
    hero().nExp = 1024;
    beginLevelUpScan(0);
    ASSERT_TRUE(findNextLevelUp());
    EXPECT_EQ(gLevelUp.nLevel, 9);
    EXPECT_EQ(gLevelUp.nNextLevel, 10);
    msgHeroLevelUp(army, 9, gLevelUp.nPoints);
    ASSERT_EQ(heroLevel(hero()), 9u);
    beginLevelUpScan(0);
    EXPECT_FALSE(findNextLevelUp()) << "a hero of the last level is never found";
    msgHeroLevelUp(army, 10, 100);
    EXPECT_EQ(heroLevel(hero()), 9u);
}

TEST_F(HeroLevels, ALevelOrPointsTheHeroDidNotEarnAreRefused) {
    hero().nExp = 60; // level 0 reaches level 1 with 2 points
    struct Case {
        const char* what;
        int16_t army, level, points;
    } const cases[] = {
        {"a level the experience does not reach", army, 2, 5},
        {"more points than the level brings", army, 1, 30},
        {"a level below the hero's own", army, 0, 0},
        {"a level past the tables", army, 12, 2},
        {"a negative level", army, -1, 0},
        {"an army that is no hero", 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xcDebugCapture log;
        msgHeroLevelUp(c.army, c.level, c.points);
        EXPECT_NE(log.xText().find("refused"), std::string::npos);
        EXPECT_EQ(heroLevel(hero()), 0u);
        EXPECT_EQ(hero().nPoints, 0);
    }
    msgHeroLevelUp(army, 1, 2);
    EXPECT_EQ(heroLevel(hero()), 1u);
    EXPECT_EQ(hero().nPoints, 2);
    EXPECT_EQ(gHistoryEvent[0][0].nKind, 10);
}

TEST_F(HeroLevels, AnAbilityChoiceNeedsAChoiceOfTheClassAndThePointsForIt) {
    HeroClassRec& c = g.HeroClass[0][0];
    c.Choice[3] = BonusRec{BONUS_MORALE, 2, 0, {}};
    c.nChoiceCost[3] = 3;
    hero().nPoints = 2;
    for (int16_t choice : {int16_t(3), int16_t(10), int16_t(-1), int16_t(400)}) {
        SCOPED_TRACE(choice);
        xcDebugCapture log;
        msgHeroAbility(army, choice);
        EXPECT_NE(log.xText().find("refused"), std::string::npos);
        EXPECT_EQ(hero().nPoints, 2) << "points never go below what a choice costs";
        EXPECT_EQ(hero().Bonus[0].nCode, BONUS_NONE);
    }
    hero().nPoints = 3;
    msgHeroAbility(army, 3);
    EXPECT_EQ(hero().nPoints, 0);
    EXPECT_EQ(hero().Bonus[0].nCode, BONUS_MORALE);
    EXPECT_EQ(hero().Bonus[0].nValue, 2);
}

TEST_F(HeroLevels, TheComputerSpendsWhatItCanAffordAndStops) {
    hero().nPoints = 3; // every choice costs 2
    aiChooseAbilities(army);
    EXPECT_EQ(hero().nPoints, 1);
    const auto leadership = [&] {
        int value = 0;
        for (const BonusRec& b : hero().Bonus) value += b.nCode == BONUS_LEADERSHIP ? b.nValue : 0;
        return value;
    };
    EXPECT_EQ(leadership(), 1);

    // A level-up record is taken and its points spent at once.
    hero().nExp = 130;
    beginLevelUpScan(0);
    ASSERT_TRUE(findNextLevelUp());
    aiHeroLevelUp(gLevelUp);
    EXPECT_EQ(heroLevel(hero()), 2u);
    EXPECT_EQ(hero().nPoints, 0) << "1 + 2 + 3 points, three choices of 2";

    // A computer side's quest reward of points is spent by the host, which plays the side.
    g.Side[0].nController = 1;
    msgQuestReward(uint16_t(army), QuestRewardRec{REWARD_ABILITY_POINTS, 0, 4, 3});
    EXPECT_EQ(hero().nPoints, 0);
    EXPECT_EQ(leadership(), 6);
    playAs(1, 2); // elsewhere the host's choices arrive as messages
    msgQuestReward(uint16_t(army), QuestRewardRec{REWARD_ABILITY_POINTS, 0, 4, 3});
    EXPECT_EQ(hero().nPoints, 4);
}

} // namespace
