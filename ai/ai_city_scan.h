#pragma once
// Look-ups over the city table and the city graph that the attack and army-move phases share. A
// city index from a task byte, a role target or a graph slot is used only inside the city table.

#include <algorithm>
#include <cstdint>

#include "ai/ai_player.h"
#include "world/game_state.h"

// gAiCurSide is a playing side: the phases do nothing otherwise.
inline bool aiPlayingSide() {
    return gAiCurSide >= 0 && gAiCurSide < kPlayingSides;
}
inline int aiCityCount() {
    return std::clamp<int>(g.nCity, 0, kMaxCities);
}
inline bool aiCityInTable(int city) {
    return city >= 0 && city < aiCityCount();
}
inline bool aiCityStanding(int city) {
    return aiCityInTable(city) && g.City[city].nLevel != 0;
}
// A standing city of the side being played.
inline bool aiCityOfSide(int city) {
    return aiCityStanding(city) && g.City[city].nOwner == gAiCurSide;
}
inline AiSideRec& aiSideRecord() {
    return g.AiSide[std::clamp<int>(gAiCurSide, 0, kPlayingSides - 1)];
}
inline bool aiIsReservedCity(int city) {
    return city == aiSideRecord().nReservedCity;
}
// The city a graph slot leads to, -1 for an empty slot or one outside the table.
inline int aiLinkCity(const CityLinkRec& link) {
    return aiCityInTable(link.nCity) ? link.nCity : -1;
}
// The cost of a link's first pass, capped at 100.
inline int aiLinkCost(const CityLinkRec& link) {
    return std::min<int>(link.Pass[0].cost, 100);
}
