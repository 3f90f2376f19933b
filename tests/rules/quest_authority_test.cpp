// Quests and quest rewards from a forged peer over the loopback transport: the forger (player 1,
// side 1) may take a quest and claim a reward only for his own hero and only as the game earned
// them; nothing else he sends changes the host's game.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/debug_log.h"
#include "rules/quest_generation.h"
#include "rules/quest_rewards.h"
#include "rules/state_hash.h"
#include "tests/rules/loopback_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/hero_offer_record.h"
#include "world/turn_sequencer.h"

using namespace war_test;

namespace {

class QuestAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        plainLandMap(32);
        resetPathCaches();
        for (int s = 0; s < kPlayingSides; ++s)
            for (int o = 0; o < kSides; ++o) g.Diplomacy[s].nState[o] = o == s ? DIPLO_ALLIED : DIPLO_WAR;
        installWarRuleServices();
        hostHero = addHero(0, 5, 5, 3, 3, 10, "Avel");
        forgerHero = addHero(1, 10, 10, 3, 3, 10, "Morr");
        g.nCurSide = 1;
    }
    static std::vector<uint8_t> quest(int16_t side, const QuestRec& q) {
        SetQuestMsg m{static_cast<uint16_t>(side), q};
        std::vector<uint8_t> b(sizeof m);
        std::memcpy(b.data(), &m, sizeof m);
        return b;
    }
    static std::vector<uint8_t> reward(int16_t army, const QuestRewardRec& r) {
        QuestRewardMsg m{static_cast<uint16_t>(army), {}};
        std::memcpy(m.abReward, &r, sizeof r);
        std::vector<uint8_t> b(sizeof m);
        std::memcpy(b.data(), &m, sizeof m);
        return b;
    }
    static QuestRec gold(int16_t army, uint16_t goal) {
        return QuestRec{1, 0, static_cast<uint16_t>(army), QUEST_GATHER_GOLD, 0, 0, goal, 0, 0};
    }
    int16_t hostHero = 0, forgerHero = 0;
};

TEST_F(QuestAuthority, AForgerGetsNoQuestOrRewardHisSideDidNotEarn) {
    expectRefused({
        {"a quest for the host's side", MSG_SET_QUEST, quest(0, gold(hostHero, 300)), "refused"},
        {"a quest for his hero with a goal no table gives", MSG_SET_QUEST, quest(1, gold(forgerHero, 9000)),
         "quest for side 1 refused"},
        {"a quest for another side's hero", MSG_SET_QUEST, quest(1, gold(hostHero, 300)),
         "quest for side 1 refused"},
        {"a reward for the host's hero", MSG_QUEST_REWARD_REQUEST, reward(hostHero, {REWARD_GOLD, 0, 150, 0}),
         "refused"},
        {"a reward without a done quest", MSG_QUEST_REWARD_REQUEST,
         reward(forgerHero, {REWARD_GOLD, 0, 150, 0}), "no done quest"},
        {"a quest for his hero in no city", MSG_SET_QUEST, quest(1, gold(forgerHero, 300)),
         "quest for side 1 refused"},
    });
    placeCity(9, 9, 1); // his hero now stands in his side's city of level 1
    // The computer's category 3: a visit to a city of his own 8 to 42 cells away.
    const auto far = static_cast<uint16_t>(placeCity(25, 25, 1));
    const QuestRec computers{1, 0, static_cast<uint16_t>(forgerHero), QUEST_VISIT_CITY, far, 0, 0, 0, 3};
    expectRefused({{"a quest of the computer's category", MSG_SET_QUEST, quest(1, computers),
                    "quest for side 1 refused"}});

    // What his hero could be given now is his to take.
    xcDebugCapture log;
    forge(MSG_SET_QUEST, quest(1, gold(forgerHero, 300)));
    ASSERT_TRUE(until([] { return g.Quest[1].bActive == 1; })) << log.xText();
    EXPECT_EQ(g.Quest[1].nGoal, 300);
}

// A hero is hired only as the host offered him: a seasoned hero with an ability of his own, a free
// hero after the first turn, or a hero for the host's side are refused.
TEST_F(QuestAuthority, AForgerGetsNoHeroNoOfferCouldBring) {
    gTurnSequencer.nTurn = 4;
    g.nCity = 1;
    g.City[0].nOwner = 1;
    g.City[0].nLevel = 1;
    g.Side[1].nGold = 5000;
    const auto offer = [](int16_t side, uint16_t price, void (*spoil)(HeroOfferRec&)) {
        HeroOfferRec o{};
        o.nSide = static_cast<uint16_t>(side);
        o.nCity = 0;
        std::strcpy(o.szName, "Usurper");
        o.nPrice = price;
        o.nStrength = o.nMoves = o.nHits = o.nView = -1;
        spoil(o);
        std::vector<uint8_t> b(sizeof o);
        std::memcpy(b.data(), &o, sizeof o);
        return b;
    };
    expectRefused({
        {"a hero for the host's side", MSG_HERO_JOINS_REQUEST, offer(0, 1200, [](HeroOfferRec&) {}),
         "refused"},
        {"a seasoned hero", MSG_HERO_JOINS_REQUEST, offer(1, 1200, [](HeroOfferRec& o) { o.nLevel = 9; }),
         "nobody offered"},
        {"an ability of his own", MSG_HERO_JOINS_REQUEST,
         offer(1, 1200,
               [](HeroOfferRec& o) {
                   o.Bonus[0] = BonusRec{BONUS_ASSASSIN, 255, 0, {}};
               }),
         "nobody offered"},
        {"a free hero after the first turn", MSG_HERO_JOINS_REQUEST, offer(1, 0, [](HeroOfferRec&) {}),
         "nobody offered"},
    });
}

} // namespace
