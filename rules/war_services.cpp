/*
 * Fills the tables of function pointers through which other modules reach the war rules, and
 * forwards sound requests through gWarServices. Nothing is wired until installWarRuleServices
 * runs; before that the two sound functions quietly do nothing.
 */
#include "rules/war_services.h"

#include "rules/active_spells.h"
#include "rules/attack_reports.h"
#include "rules/battle_resolution.h"
#include "rules/combat_options.h"
#include "rules/hero_items.h"
#include "rules/host_requests.h"
#include "rules/movement.h"
#include "rules/path_finding.h"
#include "rules/path_steps.h"
#include "rules/preference_rules.h"
#include "rules/quest_progress.h"
#include "rules/tile_reservations.h"
#include "world/rule_services.h"
#include "world/scenario_load_services.h"
#include "world/sound_effects.h"

WarServices gWarServices;

void playSoundEffect(int16_t effect, int16_t army) {
    if (gWarServices.playSoundEffect) gWarServices.playSoundEffect(effect, army);
}

void stopSoundEffect(int16_t effect) {
    if (gWarServices.stopSoundEffect) gWarServices.stopSoundEffect(effect);
}

void installWarRuleServices() {
    gWorldRuleServices.buildStackPath = buildStackPath;
    gWorldRuleServices.estimateWinChance = estimateWinChance;
    // The lambda returns nothing, so any result of findReachable is dropped for callers that come
    // through this entry.
    gWorldRuleServices.findReachable = [](int16_t side, int16_t x, int16_t y, uint32_t budget,
                                          uint16_t skills,
                                          uint16_t mode) { findReachable(side, x, y, budget, skills, mode); };
    gWorldRuleServices.resetPathCaches = resetPathCaches;
    gWorldRuleServices.checkQuestProgress = checkQuestProgress;
    installSpellRuleServices();
    installAttackReportServices();
    gWorldRuleServices.pickUpTileItems = pickUpTileItems;
    gWarServices.addHeroExperience = addHeroExperience;
    gWarServices.playSoundEffect = playGameSoundEffect;
    gWarServices.stopSoundEffect = stopGameSoundEffect;
    // load is a member function, which a plain function pointer cannot hold; the lambda needs no
    // capture because gCombatOptions is global.
    gScenarioLoadServices.loadCombatOptions = [] { return gCombatOptions.load(); };
    gScenarioLoadServices.applyStoredPreferences = applyStoredPreferences;
    // The main screen is set up for a new or a loaded game.
    gScenarioLoadServices.startMovement = [] {
        // Both clears come before the timer starts, so movement does not begin with reservations
        // or requests left from the game played before.
        clearTileReservations();
        forgetHostRequests();
        startMovementTimer();
    };
}
