// The A-grade stack's choice of task from its candidates, and the ratings that find them.

#include <gtest/gtest.h>

#include "rules/path_finding.h"
#include "rules/quest_generation.h"
#include "tests/ai/ai_agrade_fixture.h"

using namespace agrade_test;

namespace {

class AGradeTargets : public AGradeGame {
protected:
    // The hero with three flying allies at (10, 20), the side's selected stack, its reach flooded.
    int16_t formStack() {
        // The hero is added first and so has a lower index than his griffins. He always takes slot
        // 0 of the record, and the three griffins make the member count 3.
        leader = hero(10, 20, true);
        const int16_t a = addArmy(0, GRIFFIN, 10, 20), b = addArmy(0, GRIFFIN, 10, 20),
                      c = addArmy(0, GRIFFIN, 10, 20);
        setStack(leader, {a, b, c}, 2);
        return leader;
    }
    // Builds a candidate from its index, its path cost and the number of opportunities near it.
    static AGradeCandidate at(int index, int cost, int opportunities = 0) {
        return {static_cast<int16_t>(index), static_cast<int16_t>(cost), static_cast<int16_t>(opportunities)};
    }
    int16_t leader = 0;
};

// Candidates are written straight into the target record, so the choice is tested without a map or
// dice. Case titles count the hero, so "four" means three members besides him.
TEST_F(AGradeTargets, TheTaskFollowsStackSizeValueDistanceAndTheFavouredKind) {
    using Set = void (*)(AGradeTargetsRec&);
    struct Case {
        const char* what;
        int members; // besides the hero
        Set set;
        uint16_t bias, bonus;
        uint16_t kind, target;
    };
    // A value of 20 stands for a side's second-last city. The two cases that use this setup have
    // the same candidates and the same bonus of 17, and differ only in the kind that is favoured.
    // Favouring the hunt lifts the distant hero above the near city; favouring ruins changes
    // nothing, as no ruin is on offer.
    const Set farHeroAndSecondLastCity = [](AGradeTargetsRec& t) {
        t.Hero = at(7, 40);
        t.EnemyCity = at(2, 5);
        t.nEnemyCityValue = 20;
    };
    const Case cases[] = {
        {"a hero alone gathers in his best city", 0,
         [](AGradeTargetsRec& t) {
             t.FormCity = at(3, 0);
             t.Ruin = at(1, 5, 9);
             t.EnemyCity = at(2, 5);
             t.nEnemyCityValue = 50;
         },
         0, 0, AGRADE_FORM, 3},
        {"a hero alone with no city of his own does nothing", 0,
         [](AGradeTargetsRec& t) { t.Ruin = at(1, 5, 9); }, 0, 0, AGRADE_NONE, 0},
        {"four: a side's last city outranks a near hero", 3,
         [](AGradeTargetsRec& t) {
             t.Hero = at(7, 5);
             t.EnemyCity = at(2, 30);
             t.nEnemyCityValue = 50;
         },
         0, 0, AGRADE_ENEMY_CITY, 2},
        {"four: a near item among many chances outranks a near hero", 3,
         [](AGradeTargetsRec& t) {
             t.Hero = at(7, 5);
             t.Item = at(4, 5, 14);
         },
         0, 0, AGRADE_ITEM, 4},
        {"four: a near hero", 3, [](AGradeTargetsRec& t) { t.Hero = at(7, 5); }, 0, 0, AGRADE_HERO, 7},
        {"four: a tie keeps the earlier task", 3,
         [](AGradeTargetsRec& t) {
             t.Hero = at(7, 15);          // middle: 6
             t.NeutralCity = at(5, 8, 9); // (9 - 4) / 2 = 2, near: 6
         },
         0, 0, AGRADE_HERO, 7},
        {"four: a city of a side holding three falls to any task", 3,
         [](AGradeTargetsRec& t) {
             t.EnemyCity = at(2, 5);
             t.nEnemyCityValue = 1;
             t.Ruin = at(6, 40);
         },
         0, 0, AGRADE_RUIN, 6},
        {"three: no hunt and no city yet, the quest's city", 2,
         [](AGradeTargetsRec& t) {
             t.Hero = at(7, 5);
             t.EnemyCity = at(2, 5);
             t.nEnemyCityValue = 50;
             t.nQuestCity = 6;
             t.nQuestCost = 15;
         },
         0, 0, AGRADE_QUEST_CITY, 6},
        {"three: the quest's hero in the open is chased", 2,
         [](AGradeTargetsRec& t) {
             t.nQuestHero = 9;
             t.nQuestCost = 30;
         },
         0, 0, AGRADE_QUEST_HERO, 9},
        {"two: a near site beats a near ruin with two chances", 1,
         [](AGradeTargetsRec& t) {
             t.Ruin = at(1, 5, 2);
             t.Site = at(3, 5, 0);
         },
         0, 0, AGRADE_SITE, 3},
        {"the favoured hunt beats a side's second-last city", 3, farHeroAndSecondLastCity, AGRADE_HERO, 17,
         AGRADE_HERO, 7},
        {"without the favour it does not", 3, farHeroAndSecondLastCity, AGRADE_RUIN, 17, AGRADE_ENEMY_CITY,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each setup fills just the fields it needs, so candidates of the previous case must be
        // cleared or they would compete in this one.
        aiClearAGradeTargets();
        c.set(gAGradeTargets);
        gAGradeTargets.nMembers = static_cast<int16_t>(c.members);
        rec().nBias = c.bias;
        rec().nBiasBonus = c.bonus;
        // Starting at 99 shows that the function writes both results even when it finds nothing to
        // do, where 0 is expected as the target.
        uint16_t kind = 99, target = 99;
        aiChooseAGradeTask(&kind, &target);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(target, c.target);
    }
}

// The value is 50 for an owner's last city, 20 when he holds two and 1 when he holds three. The
// choice of task depends on these steps: 50 can outrank a hero nearby, while 1 loses even to a
// distant ruin.
TEST_F(AGradeTargets, AnEnemyCityIsWorthMoreTheFewerCitiesItsOwnerHolds) {
    struct Case {
        int moreCities;
        int16_t value;
    } cases[] = {{0, 50}, {1, 20}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moreCities);
        freshGame();
        const int16_t target = placeCity(16, 20, 1);
        // The extra cities stand at x = 36, far from the stack at (10, 20), so the city at (16,
        // 20) stays the nearest and the one rated.
        for (int i = 0; i < c.moreCities; ++i) placeCity(36, 2 + 4 * i, 1);
        // Were this razed city counted, the first case would see two cities and give 20 instead of
        // 50.
        placeCity(2, 36, 1, 0); // razed: no longer counts
        formStack();
        aiEvaluateAGradeTargets();
        EXPECT_EQ(gAGradeTargets.EnemyCity.nIndex, target);
        EXPECT_EQ(gAGradeTargets.nEnemyCityValue, c.value);
        EXPECT_EQ(gAGradeTargets.nMembers, 3);
    }
}

// The same guarded city is owned first by the neutral side and then by side 1. As a neutral city
// it is passed over for the empty one although it is much nearer. As an enemy city it is accepted
// at the same kind of odds, and the empty city remains the neutral choice.
TEST_F(AGradeTargets, ANeutralCityMustBeASureWinAnEnemyCityOnlyALikelyOne) {
    for (int owner : {kNeutralSide, 1}) {
        SCOPED_TRACE(owner);
        freshGame();
        const int16_t empty = placeCity(10, 30, kNeutralSide);
        const int16_t held = placeCity(12, 19, owner); // far nearer
        // The fixture defines footmen for sides 0 and 1 only, so the neutral side needs its own
        // type before it can have a guard. The guard's figures are picked to leave the stack a
        // likely but not certain win.
        defineArmyType(owner, FOOT, {"Guard", 3, 2, 8});
        addArmy(owner, FOOT, 12, 19);
        formStack();
        // The odds are asked for directly here, ahead of the evaluation, so the stack must be
        // selected by hand first.
        aiSelectStack(rec().nAStackArmy);
        // The held city is rated first, so the same dice give it the same odds.
        xSetRandomSeed(5);
        const int16_t win = aiWinPercent(12, 19);
        // Odds from 90 to 99 are what separates the two rules. If a change to combat or to the
        // guard moves them out of this range, the test stops here, because the results below would
        // no longer prove the difference.
        ASSERT_GE(win, 90);
        ASSERT_LT(win, 100);
        xSetRandomSeed(5);
        aiEvaluateAGradeTargets();
        EXPECT_EQ(gAGradeTargets.NeutralCity.nIndex, empty);
        EXPECT_EQ(gAGradeTargets.EnemyCity.nIndex, owner == kNeutralSide ? -1 : held);
    }
}

// The far ruin costs 10 more than the near one, and the current target is rated 15 cheaper, so it
// wins by 5. With costs of 30 and 20, for example, it would be rated 15 against 20. This keeps a
// stack from turning back for a slightly nearer ruin.
TEST_F(AGradeTargets, TheCurrentRuinIsRatedFifteenNearer) {
    g.nRuin = 2;
    g.Ruin[0].nX = 25; // the farther one
    g.Ruin[0].nY = 20;
    g.Ruin[1].nX = 10;
    g.Ruin[1].nY = 10;
    formStack();
    // Several seeds show that the choice does not hang on one run of the dice.
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        xSetRandomSeed(static_cast<uint32_t>(seed));
        // The previous round left ruin 0 as the current target, so it must be cleared before the
        // plain comparison, or the discount would apply here as well.
        rec().nTargetKind = AGRADE_NONE;
        aiEvaluateAGradeTargets();
        const int far = getPathDistance(0, 25, 20), nearer = getPathDistance(0, 10, 10);
        ASSERT_EQ(far - nearer, 10);
        EXPECT_EQ(gAGradeTargets.Ruin.nIndex, 1);
        EXPECT_EQ(gAGradeTargets.Ruin.nCost, nearer);

        rec().nTargetKind = AGRADE_RUIN;
        rec().nTargetIndex = 0;
        aiEvaluateAGradeTargets();
        EXPECT_EQ(gAGradeTargets.Ruin.nIndex, 0);
        EXPECT_EQ(gAGradeTargets.Ruin.nCost, far - 15);
    }
}

// Places are counted around the cell (20, 20), where the hero also stands. Near ones add 2,
// farther ones 1, and beyond a certain distance nothing. Explored ruins, razed or owned cities and
// a ruin on the cell itself add nothing.
TEST_F(AGradeTargets, NearbyRuinsAndNeutralCitiesCountAsOpportunities) {
    struct Ruin {
        int16_t x, y;
        uint8_t explored;
    } ruins[] = {
        {20, 30, 0}, // 10 away: 2
        {20, 0, 0},  // 20 away: 1
        {39, 39, 0}, // 26 away: nothing
        {22, 22, 1}, // explored
        {20, 20, 0}, // on the cell itself
    };
    g.nRuin = 5;
    for (int i = 0; i < 5; ++i) {
        g.Ruin[i].nX = ruins[i].x;
        g.Ruin[i].nY = ruins[i].y;
        g.Ruin[i].bExplored = ruins[i].explored;
    }
    placeCity(8, 20, kNeutralSide);    // 12 away: 2
    placeCity(20, 2, kNeutralSide, 0); // razed
    placeCity(30, 34, 1);              // not neutral
    leader = hero(20, 20, true);
    const uint16_t list[8] = {static_cast<uint16_t>(leader)};
    // The count is called without the evaluation around it, so the test selects the stack and
    // floods its reach itself.
    aiSelectStack(list);
    aiFloodFromStack(400);
    // The ruin 10 away gives 2, the ruin 20 away gives 1 and the neutral city 12 away gives 2.
    EXPECT_EQ(aiCountNearbyOpportunities(20, 20), 2 + 1 + 2);
    g.Options.byRules |= 16; // ruins must be discovered: none is known
    // Both ruins drop out and the city's 2 is all that is left.
    EXPECT_EQ(aiCountNearbyOpportunities(20, 20), 2);
}

// A quest city and a quest hero are separate fields, and -1 means there is none. Targets such as
// city 200 or hero 2000 must be turned down before they are used as an index. The gold quest's
// target of 0 must be judged by the quest's kind, since 0 could also be read as a city.
TEST_F(AGradeTargets, OnlyTheStacksHeroOnItsOwnQuestOfACityOrHeroHasAQuestTarget) {
    const int16_t own = placeCity(16, 20, 0);
    const int16_t razed = placeCity(4, 20, 1, 0);
    formStack();
    const int16_t prey = addHero(1, 14, 24, 1, 1, 8, "Prey");
    struct Case {
        const char* what;
        bool questsOn, ofTheHero;
        uint16_t kind, target;
        int16_t city, enemy;
    } cases[] = {
        {"a city to visit", true, true, QUEST_VISIT_CITY, uint16_t(own), own, -1},
        {"quests off", false, true, QUEST_VISIT_CITY, uint16_t(own), -1, -1},
        {"another hero's quest", true, false, QUEST_VISIT_CITY, uint16_t(own), -1, -1},
        {"a razed city", true, true, QUEST_OCCUPY_CITY, uint16_t(razed), -1, -1},
        {"a city past the table", true, true, QUEST_OCCUPY_CITY, 200, -1, -1},
        {"gold names no city", true, true, QUEST_GATHER_GOLD, 0, -1, -1},
        {"a hero in the open", true, true, QUEST_KILL_HERO, uint16_t(prey), -1, prey},
        {"a hero past the table", true, true, QUEST_KILL_HERO, 2000, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bit 64 turns quests on. The whole option byte is assigned, so no rule of an earlier case
        // stays set.
        g.Options.byRules = c.questsOn ? 64 : 0;
        QuestRec& q = g.Quest[0];
        q = QuestRec{};
        q.bActive = 1;
        // The hero's index plus one is simply an army that is not the leader, which is enough to
        // make the quest someone else's.
        q.nArmy = c.ofTheHero ? uint16_t(leader) : uint16_t(leader + 1);
        q.nKind = c.kind;
        q.nTarget = c.target;
        aiEvaluateAGradeTargets();
        EXPECT_EQ(gAGradeTargets.nQuestCity, c.city);
        EXPECT_EQ(gAGradeTargets.nQuestHero, c.enemy);
        // The exact path cost is left open; the checks ask for a positive cost below 10000, and
        // only where a target was found.
        if (c.city >= 0 || c.enemy >= 0) {
            EXPECT_GT(gAGradeTargets.nQuestCost, 0);
            EXPECT_LT(gAGradeTargets.nQuestCost, 10000);
        }
    }
}

} // namespace
