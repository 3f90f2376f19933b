/*
 * Fills two service tables with pointers to the rules' functions; the one function made here only
 * fits calcNewArmyStats to the shape of its slot.
 */
#include "rules/economy_services.h"

#include "rules/army_advancement.h"
#include "rules/army_production.h"
#include "rules/hero_joins.h"
#include "rules/map_reveal.h"
#include "rules/new_army_stats.h"
#include "rules/resign_file.h"
#include "rules/stranded_armies.h"
#include "world/rule_services.h"
#include "world/scenario_load_services.h"

namespace {

// A calculation that fails gives 0 turns, the same answer as a computed 0, so a caller cannot tell
// the two apart.
int16_t productionTurns(int16_t city, int16_t side, int16_t slot) {
    NewArmyStatsRec stats{};
    return calcNewArmyStats(city, side, slot, &stats) ? stats.nTurns : 0;
}

} // namespace

void installEconomyServices() {
    gWorldRuleServices.isArmyStranded = isArmyStranded;
    gWorldRuleServices.productionTurns = productionTurns;
    gScenarioLoadServices.clearArmyAdvancedNotices = clearArmyAdvancedNotices;
    gScenarioLoadServices.readSurrenderRules = loadResignFile;
    gScenarioLoadServices.prodArmy = msgProdArmy;
    gScenarioLoadServices.prodArmyXY = msgProdArmyXY;
    gScenarioLoadServices.heroJoins = msgHeroJoins;
    gScenarioLoadServices.revealWholeMap = revealWholeMap;
    gScenarioLoadServices.revealRect = msgRevealRect;
}
