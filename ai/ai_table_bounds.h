#pragma once
// Bounded reads of the game's tables for the rescue, search and neutral phases: counts clipped to
// their tables, the side being played, the hidden-map option and a city's linked cities.

#include "ai/ai_player.h"
#include "world/game_state.h"
#include "world/options_records.h"

namespace ai_tables {

inline int armyCount() {
    return g.nArmy < 0 ? 0 : (g.nArmy > kMaxArmies ? kMaxArmies : g.nArmy);
}
inline int cityCount() {
    return g.nCity < 0 ? 0 : (g.nCity > kMaxCities ? kMaxCities : g.nCity);
}
inline bool isCity(int city) {
    return city >= 0 && city < cityCount();
}
inline bool sidePlayed() {
    return gAiCurSide >= 0 && gAiCurSide < kPlayingSides;
}
inline bool hiddenMapOn() {
    return optHiddenMap(g.Options) != 0;
}
inline bool isHero(const ArmyRec& a) {
    return armySlot(a) == unsigned(kHeroSlot);
}
// An army record in use of the side, standing on the map.
inline bool isOwnArmy(int army, int side) {
    if (army < 1 || army >= armyCount()) return false;
    const ArmyRec& a = g.Army[army];
    return armyInUse(a) && int(armySide(a)) == side && a.nX >= 0 && a.nY >= 0;
}
// The standing city that link k of city c leads to, -1 for an empty slot or a razed city.
inline int linkedCity(int c, int k) {
    if (!isCity(c) || k < 0 || k >= kAiCityLinks) return -1;
    const int t = gCityLink[c][k].nCity;
    return isCity(t) && g.City[t].nLevel != 0 ? t : -1;
}

} // namespace ai_tables
