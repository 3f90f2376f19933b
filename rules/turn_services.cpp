/*
 * Stores three callbacks in two service tables: one starts the turn sequencer, the others hand
 * world code the rules' functions.
 */
#include "rules/turn_services.h"

#include "rules/turn_notices.h"
#include "rules/turn_view_mode.h"
#include "world/rule_services.h"
#include "world/scenario_load_services.h"
#include "world/turn_sequencer.h"

void installTurnServices() {
    gScenarioLoadServices.initTurnSequencer = [] { gTurnSequencer.init(); };
    gWorldRuleServices.updateTurnViewMode = updateTurnViewMode;
    gWorldRuleServices.turnBannerOpen = turnBannerOpen;
}
