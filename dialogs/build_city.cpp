// Stand-in until the build window is built: it opens nothing and no site is rebuilt.
#include "dialogs/build_city.h"

#include "world/economy.h"
#include "world/game_state.h"
#include "world/rule_services.h"

int16_t bestEngineerBonus(int16_t side) {
    int16_t best = 0;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || armySide(a) != unsigned(side) || armySlot(a) != kHeroSlot) continue;
        BonusRec own{};
        int total = findHeroAbility(i, BONUS_ENGINEER, &own) ? own.nValue : 0;
        if (gWorldRuleServices.getBestSpellEffect)
            total += gWorldRuleServices.getBestSpellEffect(i, a.nX, a.nY, BONUS_ENGINEER);
        if (gWorldRuleServices.getBestItemEffect)
            total += gWorldRuleServices.getBestItemEffect(i, a.nX, a.nY, BONUS_ENGINEER);
        if (total > best) best = static_cast<int16_t>(total);
    }
    return best;
}

void msgRebuildSite(int16_t, int16_t, int16_t) {}

void buildCityOpen(int16_t, int16_t) {}
