// A computer side's production classes, spending rule, city production and city upgrades.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/ai/ai_city_fixture.h"

using namespace ai_test;

namespace {

// Checks how a computer side chooses what its cities build, when it may spend gold and which city
// it raises a level. The tests set up types, cities and gold, call the production or upgrade
// routines and read the result from return values, city records and posted messages. Heroes are
// placed, away from the cities, because spendOk without one wants 1000 gold left after the price,
// and the side starts with 1000.
class Production : public AiCityTest {
protected:
    // A city of side 0 building the listed types (none: no production slot).
    static int16_t producer(int x, int y, std::initializer_list<uint8_t> types,
                            uint8_t role = AI_ROLE_ACTIVE) {
        const int16_t c = city(x, y, 0, role);
        CityRec& rec = g.City[c];
        for (uint8_t t : types) {
            std::strncpy(rec.szProd[rec.nSlots], g.ArmyType[0][t].szFile, 8);
            rec.bProdFlag[rec.nSlots] = 1;
            rec.nSlotType[rec.nSlots++] = t;
        }
        return c;
    }
};

TEST_F(Production, ClassesOfTheStandardTypes) {
    struct Case {
        TypeDef type;
        uint16_t classes;
        int16_t value; // without dice
    } const cases[] = {
        {{"QFLY", 3, 12, 2, 2, 10, MOVE_KIND_FLY}, AI_CLASS_QUICK_FLYER | AI_CLASS_QUICK, 7},
        {{"SFLY", 4, 12, 2, 3, 10, MOVE_KIND_FLY}, AI_CLASS_STRONG_FLYER | AI_CLASS_STRONG, 8},
        {{"TALENT", 3, 12, 1, 3, 10, MOVE_KIND_NONE, BONUS_MOVE}, AI_CLASS_STRONG | AI_CLASS_ABILITY, 6},
        {{"RAM", 1, 8, 4, 4, 10, MOVE_KIND_NONE, BONUS_SIEGE}, AI_CLASS_SIEGE | AI_CLASS_ABILITY, 11},
        {{"AMPHI", 2, 16, 1, 3, 10, MOVE_KIND_BOTH}, AI_CLASS_BOTH_TERRAINS | AI_CLASS_FAST, 6},
        {{"RIDER", 3, 24, 1, 3, 10}, AI_CLASS_FAST | AI_CLASS_VERY_FAST, 7},
        {{"PLAIN", 3, 15, 1, 3, 10}, 0, 5},
        {{"EIGHTH", 9, 30, 1, 1, 10}, 0, 11}, // past the side's standard types
    };
    // The table sits on the limits: 15 moves is not fast and 16 is; strength 3 is strong only with
    // BONUS_MOVE, as TALENT and PLAIN show. EIGHTH has 30 moves and gets no class, because only
    // the first seven types are standard, yet it still has a value.
    int slot = 0;
    for (const Case& c : cases) defineType(0, slot++, c.type);
    g.nStdTypes[0] = 7;
    aiClassifyArmyTypes();
    uint16_t all = 0;
    for (slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(gAiTypeClass[slot], cases[slot].classes) << cases[slot].type.file;
        EXPECT_EQ(aiArmyTypeValue(static_cast<int16_t>(slot), 0), cases[slot].value) << cases[slot].type.file;
        all |= cases[slot].classes;
    }
    EXPECT_EQ(gAiClassUnion, all);
}

TEST_F(Production, TheSearchingArmyIsChosenOnceQuickestAndFastest) {
    defineType(0, 3, {"HAWK", 2, 20, 2, 2, 30, MOVE_KIND_FLY}); // 1000 + 44 + 200 + 2
    aiPrepareProduction();
    EXPECT_EQ(g.AiSide[0].nSearchType, T_SCOUT); // 1000 + 300 + 44 + 1
    // One turn less to build lifts that part of the score from 200 to 300, so the hawk now has
    // 1346 against 1345. The scout still stays until the choice is reset.
    defineType(0, 3, {"HAWK", 2, 20, 2, 1, 30, MOVE_KIND_FLY});
    aiPrepareProduction();
    EXPECT_EQ(g.AiSide[0].nSearchType, T_SCOUT) << "kept once chosen";
    g.AiSide[0].nSearchType = kAiNoSearchType;
    aiPrepareProduction();
    EXPECT_EQ(g.AiSide[0].nSearchType, 3);
}

TEST_F(Production, SpendingRuleReasons) {
    // The price is taken off first and the rest is judged: 1 is enough with a hero, 1000 without,
    // 1500 without hero and slot. The turn limit needs three turns to go: 13 - 10 passes, 12 - 10
    // does not. Later checks overwrite the reason, so the last case, which also fails on gold and
    // role turns, reports 5.
    struct Case {
        const char* what;
        int32_t gold, cost;
        bool hero, slots;
        uint8_t roleTurns;
        uint16_t forQuest, victory, limitKind, limitValue;
        int16_t ok, reason;
    } const cases[] = {
        {"nothing left", 1000, 1000, true, true, 10, 0, 0, 0, 0, 0, 1},
        {"no hero, 999 left", 1000, 1, false, true, 10, 0, 0, 0, 0, 0, 1},
        {"no hero, 1000 left", 1100, 100, false, true, 10, 0, 0, 0, 0, 1, 0},
        {"no hero, no slot, 1499 left", 1599, 100, false, false, 10, 0, 0, 0, 0, 0, 2},
        {"no hero, no slot, 1500 left", 1600, 100, false, false, 10, 0, 0, 0, 0, 1, 0},
        {"a hero, 1 left", 101, 100, true, true, 10, 0, 0, 0, 0, 1, 0},
        {"4 turns in its role", 1000, 100, true, true, 4, 0, 0, 0, 0, 0, 3},
        {"4 turns in its role, for a quest", 1000, 100, true, true, 4, 1, 0, 0, 0, 1, 0},
        {"4 turns in its role, no slot", 1000, 100, true, false, 4, 0, 0, 0, 0, 1, 0},
        {"victory points, 12 turns at turn 10", 1000, 100, true, true, 10, 0, 2, 0, 12, 0, 4},
        {"victory points, 13 turns at turn 10", 1000, 100, true, true, 10, 0, 2, 0, 13, 1, 0},
        {"victory points, no limit", 1000, 100, true, true, 10, 0, 2, 0, 0, 1, 0},
        {"victory points, a limit in minutes", 1000, 100, true, true, 10, 0, 2, 1, 5, 1, 0},
        {"most money", 1000, 100, true, true, 10, 0, 3, 0, 0, 0, 5},
        {"most money, no slot", 1000, 100, true, false, 10, 0, 3, 0, 0, 1, 0},
        {"the last reason counts", 1000, 1, false, true, 4, 0, 3, 0, 0, 0, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        if (k.hero) hero(0, 30, 20);
        const int16_t c = k.slots ? producer(2, 2, {T_SPEAR}) : producer(2, 2, {});
        g.AiSide[0].nRoleTurns[c] = k.roleTurns;
        g.Side[0].nGold = k.gold;
        g.nVictoryCond = k.victory;
        g.nLimitKind = k.limitKind;
        g.nLimitValue = k.limitValue;
        // Starts at a value that no case expects, so a success has to write 0 itself.
        int16_t reason = -1;
        EXPECT_EQ(spendOk(k.cost, c, k.forQuest, &reason), k.ok);
        EXPECT_EQ(reason, k.reason);
    }
}

TEST_F(Production, CitiesBuildByRoleAtHomeWithVectoringOff) {
    const int16_t idle = producer(2, 2, {T_SPEAR, T_GIANT});
    const int16_t busy = producer(6, 2, {T_SPEAR});
    for (int16_t c : {idle, busy}) {
        g.City[c].bVectorOn = 1;
        g.City[c].nVectorTo = busy;
    }
    // nCurSlot holds the army type, not the place in the slot list, unlike the slot that
    // aiChooseProductionSlot gives back.
    g.City[busy].nCurSlot = T_SPEAR;
    g.City[busy].nTurnsLeft = 1;
    prodCity();

    const CityRec& c = g.City[idle];
    EXPECT_EQ(c.nCurSlot, T_GIANT) << "an active city builds its strongest";
    EXPECT_EQ(c.nTurnsLeft, 4);
    // The vector is cleared where a new build starts, so the busy city, which starts none, keeps
    // its own.
    EXPECT_EQ(c.bVectorOn, 0);
    EXPECT_EQ(c.nVectorTo, -1);
    EXPECT_EQ(g.City[busy].nTurnsLeft, 1) << "production under way goes on";
    EXPECT_EQ(g.City[busy].bVectorOn, 1);
}

TEST_F(Production, ACityWithoutSlotsBuysAQuickTypeWhenItCan) {
    // With neither slot nor hero the spending rule would want 1500 gold left; the hero brings that
    // down to 1, so 1000 gold is enough to buy.
    hero(0, 30, 20);
    const int16_t c = producer(2, 2, {}, AI_ROLE_NEW);
    prodCity();
    const CityRec& rec = g.City[c];
    ASSERT_EQ(rec.nSlots, 1);
    EXPECT_LT(g.ArmyType[0][rec.nSlotType[0]].nTurns, 3);
    EXPECT_EQ(rec.nCurSlot, rec.nSlotType[0]);
    EXPECT_EQ(rec.nTurnsLeft, g.ArmyType[0][rec.nSlotType[0]].nTurns);
    EXPECT_LT(g.Side[0].nGold, 1000);

    TearDown();
    SetUp();
    g.Side[0].nGold = 99; // nothing is advised below 100
    const int16_t poor = producer(2, 2, {}, AI_ROLE_NEW);
    prodCity();
    EXPECT_EQ(g.City[poor].nSlots, 0);
    EXPECT_EQ(g.City[poor].nCurSlot, -1);
}

TEST_F(Production, SlotChoiceByRole) {
    hero(0, 30, 20);
    defineType(0, 4, {"HAWK", 2, 20, 2, 2, 30, MOVE_KIND_FLY});
    defineType(0, 5, {"BRUTE", 4, 8, 1, 3, 40});
    defineType(0, T_KNIGHT, {"PIKE", 3, 12, 2, 3, 30}); // the giant is the one strong type worth buying
    // The count has to cover types 4 and 5, since a type past it gets no class.
    g.nStdTypes[0] = 6;
    int16_t slot = -1;

    const int16_t search = producer(2, 2, {T_SPEAR, 4, T_KNIGHT}, AI_ROLE_SEARCH);
    EXPECT_EQ(aiChooseProductionSlot(search, &slot), 1);
    EXPECT_EQ(slot, 1) << "the quick flyer";

    g.AiSide[0].nSearchType = T_SCOUT;
    const int16_t walkers = producer(6, 2, {T_SPEAR}, AI_ROLE_SEARCH);
    // The city has no flyer of its own, so the search type is bought into the next free slot and
    // slot points there.
    EXPECT_EQ(aiChooseProductionSlot(walkers, &slot), 1);
    EXPECT_EQ(g.City[walkers].nSlots, 2);
    EXPECT_EQ(g.City[walkers].nSlotType[slot], T_SCOUT) << "the searching army, bought";

    const int16_t leave = producer(10, 2, {T_SPEAR}, AI_ROLE_LEAVE);
    EXPECT_EQ(aiChooseProductionSlot(leave, &slot), 0);

    g.Side[0].nGold = 499;
    const int16_t weak = producer(14, 2, {T_SPEAR, 5});
    EXPECT_EQ(aiChooseProductionSlot(weak, &slot), 1);
    EXPECT_EQ(slot, 1) << "below 500 gold nothing better is bought";
    EXPECT_EQ(g.City[weak].nSlots, 2);
    g.Side[0].nGold = 1000;
    EXPECT_EQ(aiChooseProductionSlot(weak, &slot), 1);
    EXPECT_EQ(g.City[weak].nSlots, 3);
    EXPECT_EQ(g.City[weak].nSlotType[slot], T_GIANT) << "the far better type, bought";
}

TEST_F(Production, BuyingIntoAFullCityIsNoPurchase) {
    hero(0, 30, 20);
    const int16_t full = producer(2, 2, {T_SCOUT, T_SPEAR, T_KNIGHT, T_GIANT});
    // One request goes by class and one names a type. Four slots fill a city, so both must end
    // before a message is posted or gold is taken.
    EXPECT_EQ(aiBuyAdvisedProduction(full, AI_CLASS_QUICK, 128), 0);
    EXPECT_EQ(aiBuyAdvisedProduction(full, 0, T_SPEAR), 0);
    EXPECT_TRUE(posted(MSG_BUY_PRODUCTION).empty());
    EXPECT_EQ(g.Side[0].nGold, 1000);
}

// The payload is raw bytes, so it is copied rather than cast, which avoids a misaligned read. Pass
// only MSG_UPGRADE_CITY messages: a shorter payload would be read past its end.
UpgradeCityMsg upgradeOf(const PostedMsg& m) {
    UpgradeCityMsg u{};
    std::memcpy(&u, m.payload.data(), sizeof u);
    return u;
}

TEST_F(Production, OneUpgradePerTurnButQuestsMayFollow) {
    hero(0, 30, 20);
    const int16_t a = producer(2, 2, {T_SPEAR}), b = producer(6, 2, {T_SPEAR}),
                  young = producer(10, 2, {T_SPEAR});
    g.AiSide[0].nRoleTurns[young] = 2;
    EXPECT_EQ(aiUpgradeCityForQuest(a, 2, 0), 1);
    EXPECT_EQ(aiUpgradeCityForQuest(b, 2, 0), 0) << "once per turn";
    EXPECT_EQ(aiUpgradeCityForQuest(b, 3, 1), 1) << "for a quest";
    EXPECT_EQ(aiUpgradeCityForQuest(young, 2, 1), 1) << "a young role does not stop a quest";
    // A city already at the wanted level counts as success without a message, which is why three
    // are posted and not four.
    EXPECT_EQ(aiUpgradeCityForQuest(young, 1, 0), 1) << "already there";
    const auto ups = posted(MSG_UPGRADE_CITY);
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_EQ(upgradeOf(ups[0]).nPrice, 100);
    EXPECT_EQ(upgradeOf(ups[1]).nPrice, 500);
    // Without the reset, the refusal below could come from the once-per-turn rule instead of the 2
    // turns in the role.
    aiResetUpgradeFlag();
    g.City[young].nLevel = 1; // raised for the quest above
    EXPECT_EQ(aiUpgradeCityForQuest(young, 2, 0), 0) << "reason 3";
}

TEST_F(Production, BuildUpRaisesTheBestDefendedOldCity) {
    hero(0, 31, 21);
    const int16_t razed = producer(2, 2, {T_SPEAR});
    g.City[razed].nLevel = 0;
    const int16_t attacker = producer(6, 2, {T_SPEAR}, AI_ROLE_ATTACK);
    // The attacker has to win: razed has level 0, bare has no army and fresh only 5 turns in its
    // role.
    const int16_t bare = producer(10, 2, {T_SPEAR});
    const int16_t fresh = producer(14, 2, {T_SPEAR});
    g.AiSide[0].nRoleTurns[fresh] = 5;
    g.City[bare].nLevel = 2;
    for (int16_t c : {razed, attacker, fresh}) army(0, T_SPEAR, g.City[c].nX, g.City[c].nY);
    aiBuildUpCityPhase();
    auto ups = posted(MSG_UPGRADE_CITY);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(upgradeOf(ups[0]).nCity, attacker);
    EXPECT_EQ(upgradeOf(ups[0]).nLevel, 3) << "level 3 is within the gold";
    EXPECT_EQ(upgradeOf(ups[0]).nPrice, 500);
    aiBuildUpCityPhase();
    EXPECT_EQ(posted(MSG_UPGRADE_CITY).size(), 1u) << "once per turn";

    aiResetUpgradeFlag();
    g.City[attacker].nLevel = 1; // as it was: with less gold only level 2 is within it
    // Level 3 costs 500 and would leave 0, where the rule wants at least 1, so the choice drops to
    // level 2 at 100.
    g.Side[0].nGold = 500;
    aiBuildUpCityPhase();
    ups = posted(MSG_UPGRADE_CITY);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(upgradeOf(ups[1]).nLevel, 2);
    EXPECT_EQ(upgradeOf(ups[1]).nPrice, 100);
}

} // namespace
