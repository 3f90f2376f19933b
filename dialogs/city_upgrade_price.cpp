/*
 * Looks up the price of a city's upgrade by its present and wanted level and by who controls the
 * owner, then takes off the owner's engineer discount.
 */
#include "dialogs/city_upgrade_price.h"

#include "dialogs/build_city.h"
#include "world/game_state.h"

namespace {

struct UpgradeBase {
    int16_t from, to, person, computer;
};
constexpr UpgradeBase kBases[] = {{1, 2, 200, 100}, {1, 3, 800, 500}, {2, 3, 600, 400}};

} // namespace

int16_t cityUpgradeCost(int16_t city, int16_t level) {
    if (city < 0 || city >= g.nCity || city >= kMaxCities) return 0;
    const CityRec& c = g.City[city];
    if (c.nOwner >= kNeutralSide || level <= c.nLevel) return 0;
    const bool computer = g.Side[c.nOwner].nController != kControllerPerson;
    for (const UpgradeBase& b : kBases) {
        if (b.from != c.nLevel || b.to != level) continue;
        const int base = computer ? b.computer : b.person;
        // Multiplied before dividing: a person's 1 to 3 upgrade with a bonus of 2 costs 800 - 1600
        // / 10 = 640.
        return static_cast<int16_t>(base - bestEngineerBonus(c.nOwner) * base / 10);
    }
    return 0;
}
