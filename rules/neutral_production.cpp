/*
 * Counts down the builds of neutral cities, hands a finished one to msgProdArmy and tries to start
 * the next. nTurnsLeft is the state both functions share: above 0 a build is running, and 0 marks
 * an idle city, the only kind that rearmNeutralCity will start.
 */
#include "rules/neutral_production.h"

#include "rules/army_production.h"
#include "rules/new_army_stats.h"
#include "world/game_state.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

void runNeutralProduction() {
    for (int16_t i = 0; i < g.nCity && i < kMaxCities; ++i) {
        CityRec& c = g.City[i];
        if (c.nOwner < kNeutralSide || c.nLevel == 0 || c.nTurnsLeft == 0) continue;
        if (c.nTurnsLeft > 1) {
            --c.nTurnsLeft;
            continue;
        }
        // Must be 0 before rearmNeutralCity runs, or that function returns without choosing a new
        // build.
        c.nTurnsLeft = 0;
        msgProdArmy(i, c.nCurSlot, 1, 0);
        rearmNeutralCity(i);
    }
}

void rearmNeutralCity(int16_t city) {
    if (city < 0 || city >= g.nCity || city >= kMaxCities || !optNeutralProduce(g.Options)) return;
    CityRec& c = g.City[city];
    if (c.nTurnsLeft != 0 || c.nSlots == 0) return;
    int armies = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            armies += armiesAt(static_cast<int16_t>(c.nX + dx), static_cast<int16_t>(c.nY + dy), nullptr);
    if (armies >= c.nLevel + 3) return;
    // The slot count comes from files: never index past the four slots.
    const int slots = c.nSlots < kCityProdSlots ? c.nSlots : kCityProdSlots;
    const int turn = gTurnSequencer.turnNumber() > 0 ? gTurnSequencer.turnNumber() : 0;
    // With 3 slots, turn 7 takes index 1 (7 mod 3).
    const int16_t slot = c.nSlotType[turn % slots];
    NewArmyStatsRec stats;
    if (!calcNewArmyStats(city, kNeutralSide, slot, &stats)) return;
    c.nCurSlot = static_cast<int8_t>(slot);
    c.nTurnsLeft = stats.nTurns;
}
