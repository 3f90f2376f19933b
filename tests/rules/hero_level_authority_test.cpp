// Levels and ability choices from a forged peer over the loopback transport: the forger (player 1,
// side 1) may raise only his own hero, only to a level its experience reached with that climb's
// points, and spend only points it has on a choice of its class.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/debug_log.h"
#include "rules/state_hash.h"
#include "tests/rules/loopback_fixture.h"
#include "tests/rules/war_map_fixture.h"

using namespace war_test;

namespace {

class HeroLevelAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        plainLandMap(16);
        installWarRuleServices();
        for (int s = 0; s < 2; ++s) {
            HeroClassRec& c = g.HeroClass[s][0];
            const uint16_t exp[11] = {0, 50, 120, 210, 320, 450, 600, 760, 900, 1000, 1024};
            std::memcpy(c.nLevelExp, exp, sizeof exp);
            for (int i = 0; i < kHeroLevels; ++i) c.nLevelPoints[i] = 2;
            for (int i = 0; i < kHeroChoices; ++i) {
                c.Choice[i] = BonusRec{BONUS_LEADERSHIP, 1, 0, {}};
                c.nChoiceCost[i] = 3;
            }
        }
        hostHero = addHero(0, 5, 5, 3, 3, 10, "Avel");
        forgerHero = addHero(1, 10, 10, 3, 3, 10, "Morr");
        for (int16_t army : {hostHero, forgerHero}) g.Hero[armyHeroIndex(g.Army[army])].nExp = 60;
        g.nCurSide = 1;
    }
    HeroRec& forgers() { return g.Hero[armyHeroIndex(g.Army[forgerHero])]; }
    int16_t hostHero = 0, forgerHero = 0;
};

TEST_F(HeroLevelAuthority, AForgerGetsNoLevelOrAbilityHisHeroDidNotEarn) {
    const auto hero = [](int16_t a) { return uint16_t(a); };
    struct Case {
        const char* what;
        int16_t id;
        std::vector<uint8_t> payload;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"a level for the host's hero", MSG_HERO_LEVEL_UP, words({hero(hostHero), 1, 2}), "refused"},
        {"a level his experience does not reach", MSG_HERO_LEVEL_UP, words({hero(forgerHero), 3, 6}),
         "not one its experience reached"},
        {"points the level does not bring", MSG_HERO_LEVEL_UP, words({hero(forgerHero), 1, 500}),
         "not one its experience reached"},
        {"a choice past the class's ten", MSG_HERO_ABILITY, words({hero(forgerHero), 10}),
         "not one it can take now"},
        {"a choice without the points for it", MSG_HERO_ABILITY, words({hero(forgerHero), 0}),
         "not one it can take now"},
        {"a choice for the host's hero", MSG_HERO_ABILITY, words({hero(hostHero), 0}), "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xcDebugCapture log;
        const uint64_t before = gameStateHash();
        forge(c.id, c.payload);
        ASSERT_TRUE(until([&] { return log.xText().find(c.why) != std::string::npos; })) << log.xText();
        EXPECT_EQ(gameStateHash(), before);
    }

    // What his hero earned is his: the level its experience reached, then a choice it can pay for.
    xcDebugCapture log;
    forge(MSG_HERO_LEVEL_UP, words({hero(forgerHero), 1, 2}));
    ASSERT_TRUE(until([&] { return heroLevel(forgers()) == 1; })) << log.xText();
    EXPECT_EQ(forgers().nPoints, 2);
    forgers().nPoints = 3; // as a quest's reward would leave them
    forge(MSG_HERO_ABILITY, words({hero(forgerHero), 4}));
    ASSERT_TRUE(until([&] { return forgers().nPoints == 0; })) << log.xText();
    EXPECT_EQ(forgers().Bonus[0].nCode, BONUS_LEADERSHIP);
}

} // namespace
