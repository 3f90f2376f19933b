// Quest rewards: what each category's table draws, the room armies need, what the host grants, and
// what a reward gives on every machine.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "dialogs/event_log.h"
#include "rules/quest_generation.h"
#include "rules/quest_progress.h"
#include "rules/quest_rewards.h"
#include "rules/war_services.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"

using namespace war_test;

namespace {

// Side 0 is played by a person and has one hero, who receives the rewards. The tests either draw
// rewards straight from the generator or pass them through the message handlers, which the base
// fixture makes available.
class QuestRewards : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        buildPlainMap(30, 30);
        prepareWar();
        personSide(0, 0);
        hero = addHero(0, 10, 10, 3, 3, 10);
        // Slots 8 and 9 are the ally types and 12 the special one. The two counts below must agree
        // with them, since the draws choose among as many types as the counts state.
        for (int slot : {8, 9, 12}) defineArmyType(0, slot, {"Ally", 3, 2, 10});
        g.nAllyTypes[0] = 2;
        g.nSpecialTypes[0] = 1;
    }
    // Every reward drawn for seeds 1 to 80 with only `kinds` allowed.
    std::vector<QuestRewardRec> drawOnly(uint16_t category, std::set<int> kinds) {
        // As the generator takes forbidden kinds, the allowed set is turned into its complement
        // within 1 to 6.
        std::vector<int16_t> excluded;
        for (int16_t k = 1; k <= 6; ++k)
            if (!kinds.count(k)) excluded.push_back(k);
        std::vector<QuestRewardRec> made;
        // A seed that yields nothing is skipped, so 80 results mean that each seed gave a reward.
        for (int seed = 1; seed <= 80; ++seed) {
            xSetRandomSeed(static_cast<uint32_t>(seed));
            QuestRewardRec r{};
            if (generateReward(static_cast<uint16_t>(hero), category, &r, excluded.data(),
                               static_cast<int16_t>(excluded.size())))
                made.push_back(r);
        }
        return made;
    }
    // Packs a reward as a player's machine would send it: the record travels as raw bytes behind
    // the army index.
    static std::vector<uint8_t> request(int16_t army, const QuestRewardRec& r) {
        QuestRewardMsg m{static_cast<uint16_t>(army), {}};
        std::memcpy(m.abReward, &r, sizeof r);
        return bytesOf(m);
    }
    int16_t hero = 0;
};

TEST_F(QuestRewards, GoldAndArmiesComeFromTheirCategorysRanges) {
    // The limits are inclusive. For gold the count is the amount and the argument stays 0; for
    // armies the argument is the type slot and the count the number of armies. Category 0 allies,
    // for example, are one army of slot 8, while category 1 may also draw slot 9.
    struct Case {
        uint16_t category;
        int kind, argLow, argHigh, countLow, countHigh;
    } cases[] = {
        {0, REWARD_GOLD, 0, 0, 101, 200},       {1, REWARD_GOLD, 0, 0, 501, 1000},
        {2, REWARD_GOLD, 0, 0, 1201, 2400},     {4, REWARD_GOLD, 0, 0, 801, 1600},
        {0, REWARD_ALLIES, 8, 8, 1, 1},         {1, REWARD_ALLIES, 8, 9, 1, 4},
        {2, REWARD_ALLIES, 8, 9, 4, 7},         {5, REWARD_SPECIAL_ARMIES, 12, 12, 3, 18},
        {1, REWARD_ABILITY_POINTS, 0, 0, 1, 1}, {2, REWARD_ABILITY_POINTS, 0, 0, 2, 4},
    };
    for (const Case& c : cases) {
        const auto made = drawOnly(c.category, {c.kind});
        ASSERT_EQ(made.size(), 80u) << c.category << "/" << c.kind;
        for (const QuestRewardRec& r : made) {
            EXPECT_EQ(r.nKind, c.kind);
            EXPECT_EQ(r.nCategory, c.category);
            EXPECT_GE(r.nArg, c.argLow);
            EXPECT_LE(r.nArg, c.argHigh);
            EXPECT_GE(r.nCount, c.countLow) << c.category << "/" << c.kind;
            EXPECT_LE(r.nCount, c.countHigh) << c.category << "/" << c.kind;
            // Generator and host check must agree on the ranges: were the check narrower, a reward
            // offered to a player could be refused when he asks for it.
            EXPECT_TRUE(rewardFits(static_cast<uint16_t>(hero), r))
                << "what the table draws, the host grants";
        }
    }
}

TEST_F(QuestRewards, ArmiesNeedTypesAndRoomAroundTheHero) {
    // With both counts at zero there is no type to choose, so no army reward may come out however
    // much room there is.
    g.nAllyTypes[0] = g.nSpecialTypes[0] = 0;
    EXPECT_TRUE(drawOnly(2, {REWARD_ALLIES, REWARD_SPECIAL_ARMIES}).empty()) << "a side without the types";
    g.nAllyTypes[0] = g.nSpecialTypes[0] = 1;
    // Water all round but the hero's own cell, which holds him: 7 places.
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x)
            if (x != 10 || y != 10) drawCell(x, y, '~');
    // A cell holds eight armies and the hero takes one place in his own, which leaves 7 while the
    // eight cells around him are water.
    cellOwner.set(cell(10, 10), 0);
    EXPECT_TRUE(hasRoomAround(0, 10, 10, 7));
    EXPECT_FALSE(hasRoomAround(0, 10, 10, 8));
    for (const QuestRewardRec& r : drawOnly(2, {REWARD_ALLIES, REWARD_SPECIAL_ARMIES}))
        EXPECT_LE(r.nCount, 7) << "only as many as there is room for";
    // The corner becomes land but belongs to a neutral city. The room must stay at 7, so asking
    // for 8 still fails.
    drawCell(11, 11, '.');
    placeCity(11, 11, kNeutralSide);
    EXPECT_FALSE(hasRoomAround(0, 10, 10, 8)) << "an unowned city cell gives no room";
    drawCell(10, 11, '.');
    EXPECT_TRUE(hasRoomAround(0, 10, 10, 15)) << "open land does: 7 + 8";
    // 16 is one more than the hero's cell and the open cell offer together, which also shows that
    // the city cell still adds nothing.
    EXPECT_FALSE(hasRoomAround(0, 10, 10, 16));
}

// Three rewards of a window never share a kind: each is drawn with the kinds before it excluded.
TEST_F(QuestRewards, ExcludedKindsAreNeverDrawn) {
    // The item gives the draw something to hand out once gold and allies are barred; each of the
    // 50 seeds must still find a reward.
    g.nItem = 1;
    const int16_t kinds[] = {REWARD_GOLD, REWARD_ALLIES};
    for (int seed = 1; seed <= 50; ++seed) {
        xSetRandomSeed(static_cast<uint32_t>(seed));
        QuestRewardRec r{};
        ASSERT_TRUE(generateReward(static_cast<uint16_t>(hero), 0, &r, kinds, 2));
        EXPECT_NE(r.nKind, REWARD_GOLD);
        EXPECT_NE(r.nKind, REWARD_ALLIES);
    }
}

// The host grants a reward only for a done quest, once, and only one the quest's table could give.
TEST_F(QuestRewards, TheHostGrantsOneFittingRewardForADoneQuest) {
    // This machine is the host, player 0, and side 1 belongs to player 1, so the requests below
    // are judged as coming from another machine.
    playAs(0, 2);
    personSide(1, 1);
    const int16_t guestHero = addHero(1, 20, 20, 3, 3, 10, "Morr");
    g.nCurSide = 1;
    g.Quest[1] = QuestRec{1, 0, static_cast<uint16_t>(guestHero), QUEST_GATHER_GOLD, 0, 0, 100, 0, 1};
    // 700 lies within the 501 to 1000 of category 1, so this reward is valid in itself. Its
    // refusals below come from the quest's state or from the sender.
    const QuestRewardRec gold{REWARD_GOLD, 0, 700, 1};
    EXPECT_EQ(receive(MSG_QUEST_REWARD_REQUEST, 1, request(guestHero, gold)), MsgVerdict::Reject)
        << "the quest is not done";
    g.nQuestStatus[1] = QUEST_STATUS_DONE;
    EXPECT_EQ(receive(MSG_QUEST_REWARD_REQUEST, 1, request(guestHero, {REWARD_GOLD, 0, 9999, 1})),
              MsgVerdict::Reject)
        << "more gold than the table gives";
    // 2000 would be right for category 2, which gives 1201 to 2400, but the quest is of category
    // 1. The category named in the request does not decide which table applies.
    EXPECT_EQ(receive(MSG_QUEST_REWARD_REQUEST, 1, request(guestHero, {REWARD_GOLD, 0, 2000, 2})),
              MsgVerdict::Reject)
        << "another category's table";
    // A quest made for the computer before a person took the side: the person's table pays it.
    g.Quest[1].nCategory = 4;
    // 1500 fits the 801 to 1600 of category 4 but exceeds the 1000 that category 1 allows, so the
    // refusal shows that the quest's stored category is not used as it stands for a person.
    EXPECT_EQ(receive(MSG_QUEST_REWARD_REQUEST, 1, request(guestHero, {REWARD_GOLD, 0, 1500, 4})),
              MsgVerdict::Reject)
        << "the computer's table for a person";
    // Category 1 is put back, so that the next refusal can only be due to the sender, player 0,
    // who does not play side 1.
    g.Quest[1].nCategory = 1;
    EXPECT_EQ(receive(MSG_QUEST_REWARD_REQUEST, 0, request(guestHero, gold)), MsgVerdict::Reject)
        << "for another player's hero";
    // The person's machine clears the quest, then his window asks.
    EXPECT_EQ(receive(MSG_CLEAR_QUEST, 1, bytesOf(SideValueMsg{1, 1})), MsgVerdict::Apply);
    // The done status is already gone when the reward is asked for. The host must therefore
    // remember from the clearing that a reward is owed; going by the status alone would refuse the
    // request that follows.
    EXPECT_EQ(g.nQuestStatus[1], QUEST_STATUS_NONE);
    EXPECT_EQ(receive(MSG_QUEST_REWARD_REQUEST, 1, request(guestHero, gold)), MsgVerdict::Apply);
    EXPECT_EQ(appliedCount(MSG_QUEST_REWARD), 1);
    // Granting uses up what was owed, so the identical request now fails.
    EXPECT_EQ(receive(MSG_QUEST_REWARD_REQUEST, 1, request(guestHero, gold)), MsgVerdict::Reject)
        << "a second reward for the same quest";
}

// Kept outside the test so that the lambda installed below, which captures nothing, can add to it.
int gExperience = 0;

// The rewards go to the same hero one after another and their effects pile up. Each kind appears
// once, so the checks after the loop can still tell which reward caused what.
TEST_F(QuestRewards, ARewardGivesItsKindAndAlwaysTheExperience) {
    gWarServices.addHeroExperience = [](int16_t, int16_t amount) { gExperience += amount; };
    // One item and one ruin make index 0, the argument of those two rewards, a valid entry.
    g.nItem = 1;
    g.nRuin = 1;
    struct Case {
        QuestRewardRec reward;
        // The experience follows the category, not the kind: 2 for categories 0 and 3, 7 for
        // category 1, and 14 for 2 and 4. The first row gives nothing else and still brings its
        // 14.
        int experience;
    } cases[] = {{{REWARD_NONE, 0, 0, 2}, 14},
                 {{REWARD_GOLD, 0, 150, 0}, 2},
                 {{REWARD_ITEM, 0, 2, 1}, 7},
                 {{REWARD_RUIN_MAP, 0, 2, 3}, 2},
                 {{REWARD_ABILITY_POINTS, 0, 3, 4}, 14},
                 {{REWARD_ALLIES, 9, 3, 1}, 7}};
    const int16_t gold = g.Side[0].nGold;
    for (const Case& c : cases) {
        // Cleared for each row, so the sum is that of one reward.
        gExperience = 0;
        msgQuestReward(static_cast<uint16_t>(hero), c.reward);
        EXPECT_EQ(gExperience, c.experience) << c.reward.nKind;
    }
    // The hook is global, so it is taken out again before other tests run.
    gWarServices.addHeroExperience = nullptr;
    const HeroRec& h = g.Hero[armyHeroIndex(g.Army[hero])];
    EXPECT_EQ(g.Side[0].nGold, gold + 150);
    EXPECT_EQ(itemState(g.Item[0]), ITEM_CARRIED);
    EXPECT_EQ(g.Item[0].nHolder, static_cast<int16_t>(armyHeroIndex(g.Army[hero])));
    // Bit 0 stands for side 0, whose hero received the map.
    EXPECT_EQ(g.Ruin[0].byKnownBy & 1, 1);
    EXPECT_EQ(h.nPoints, 3);
    int allies = 0;
    // Records not in use are passed over, and slot 9 is the type named by the last reward, so its
    // count of 3 must be found here.
    for (int i = 1; i < g.nArmy; ++i) allies += armyInUse(g.Army[i]) && armySlot(g.Army[i]) == 9;
    EXPECT_EQ(allies, 3);
}

} // namespace
