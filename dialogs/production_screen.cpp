// Stand-in until the production screen is built: sets production (the type's own time), no window.
#include "dialogs/production_screen.h"

#include "world/game_state.h"

void productionOpen(int16_t, int16_t, int16_t) {}

void msgCityProduction(int16_t city, int16_t slot) {
    if (city < 0 || city >= kMaxCities) return;
    CityRec& c = g.City[city];
    if (slot < 0 || slot >= kArmyTypeSlots || c.nOwner >= kSides) {
        c.nCurSlot = 0;
        c.nTurnsLeft = 0;
        return;
    }
    c.nCurSlot = static_cast<int8_t>(slot);
    c.nTurnsLeft = g.ArmyType[c.nOwner][slot].nTurns;
}

void productionOnCityChanged(int16_t) {}
