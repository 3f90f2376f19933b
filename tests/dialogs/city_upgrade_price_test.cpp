// What raising a city costs its owner.

#include "dialogs/city_upgrade_price.h"

#include <gtest/gtest.h>

#include "tests/rules/war_map_fixture.h"
#include "world/hero_records.h"

namespace {

// The prices fit 100 for reaching level 2 and 400 for level 3, doubled for a person, less a tenth
// per engineer point: 800 less three tenths is 560, and 10 points leave 0. A refused raise also
// costs 0.
TEST(CityUpgradePrice, ByLevelsControllerAndEngineer) {
    struct Case {
        const char* what;
        uint16_t controller;
        uint8_t owner, level;
        int16_t to, engineer, price;
    } const cases[] = {
        {"computer 1 to 2, 2 points", 1, 0, 1, 2, 2, 80},
        {"person 1 to 3, 3 points", kControllerPerson, 0, 1, 3, 3, 560},
        {"person 1 to 2", kControllerPerson, 0, 1, 2, 0, 200},
        {"computer 2 to 3", 0, 0, 2, 3, 0, 400},
        {"razed", 1, 0, 0, 2, 0, 0},
        {"level 3", 1, 0, 3, 3, 0, 0},
        {"not above", 1, 0, 2, 2, 0, 0},
        {"neutral", 1, kNeutralSide, 1, 2, 0, 0},
        {"10 points", 1, 0, 1, 2, 10, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        war_test::buildPlainMap(8, 8);
        const int16_t c = war_test::placeCity(2, 2, k.owner, k.level);
        // The neutral owner is no playing side, so no controller is set for it.
        if (k.owner < kPlayingSides) g.Side[k.owner].nController = k.controller;
        // The engineer stands on the city's own cell; without points no hero is placed.
        if (k.engineer) {
            const int16_t a = war_test::addHero(0, 2, 2, 5, 3, 20);
            g.Hero[armyHeroIndex(g.Army[a])].Bonus[0] = BonusRec{BONUS_ENGINEER, k.engineer, 0, {}};
        }
        EXPECT_EQ(cityUpgradeCost(c, k.to), k.price);
    }
}

} // namespace
