#pragma once
// Small questions the war rules ask of an army record: is it a hero, of which type and class, and
// what its items and spells give it on a cell.

#include <cstdint>

#include "world/game_state.h"
#include "world/map_records.h"
#include "world/rule_services.h"

inline bool isArmyIndex(int army) {
    return army >= 1 && army < kMaxArmies;
}

inline bool isHeroArmy(const ArmyRec& a) {
    return armySlot(a) == kHeroSlot && armyHeroIndex(a) < unsigned(kMaxHeroes);
}

inline HeroRec& heroOfArmy(const ArmyRec& a) {
    return g.Hero[armyHeroIndex(a) % kMaxHeroes];
}

inline int16_t sideOfArmy(const ArmyRec& a) {
    return static_cast<int16_t>(armySide(a) % kSides);
}

// The army's type record; a hero has none (slot 16), so callers ask isHeroArmy first.
inline const ArmyTypeRec& typeOfArmy(const ArmyRec& a) {
    return g.ArmyType[sideOfArmy(a)][armySlot(a) % kArmyTypeSlots];
}

inline const HeroClassRec& classOfHero(const ArmyRec& a) {
    return g.HeroClass[sideOfArmy(a) % kPlayingSides][heroClass(heroOfArmy(a))];
}

inline int16_t bestItemEffect(int16_t army, int16_t x, int16_t y, int16_t code) {
    return gWorldRuleServices.getBestItemEffect ? gWorldRuleServices.getBestItemEffect(army, x, y, code) : 0;
}

inline int16_t bestSpellEffect(int16_t army, int16_t x, int16_t y, int16_t code) {
    return gWorldRuleServices.getBestSpellEffect ? gWorldRuleServices.getBestSpellEffect(army, x, y, code)
                                                 : 0;
}

// 0 cannot fly, 1 by itself or its class, 2 through an item or a spell.
inline int16_t armyFlight(int16_t army) {
    const ArmyRec& a = g.Army[army];
    if (!isHeroArmy(a)) return typeOfArmy(a).nMoveKind == MOVE_KIND_FLY ? 1 : 0;
    if (gWorldRuleServices.getArmyFlight) return gWorldRuleServices.getArmyFlight(army);
    return classOfHero(a).nMoveKind == MOVE_KIND_FLY || heroFlies(heroOfArmy(a)) ? 1 : 0;
}

inline void checkQuest(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value) {
    if (gWorldRuleServices.checkQuestProgress)
        gWorldRuleServices.checkQuestProgress(event, army, x, y, value);
}

// The terrain class of the cell's terrain record (-1 off the map or past the terrain table).
inline int cellTerrainClass(int16_t x, int16_t y) {
    const MapCell* cell = mapCellAt(x, y);
    if (!cell || cellTerrain(*cell) >= unsigned(kMaxTerrains)) return -1;
    return gTerrainSet.Terrain[cellTerrain(*cell)].nClass;
}

// Movement points at another rate (land and ship moves), truncating, kept within the 0-99 the
// moves field holds; an empty ship slot (0 moves) leaves them unchanged.
inline int rescaleMovePoints(int points, int to, int from) {
    if (from <= 0) return points;
    const int scaled = points * to / from;
    return scaled < 0 ? scaled : (scaled > 99 ? 99 : scaled);
}

// The army leaves its ship: its points go from the ship's rate to the stack's.
inline void landArmy(ArmyRec& a, int landMoves, int shipMoves) {
    armyAboard.set(a, 0);
    armyMovesLeft.set(a, rescaleMovePoints(static_cast<int>(armyMovesLeft(a)), landMoves, shipMoves));
}

inline void boardArmy(ArmyRec& a, int landMoves, int shipMoves) {
    armyAboard.set(a, 1);
    armyMovesLeft.set(a, rescaleMovePoints(static_cast<int>(armyMovesLeft(a)), shipMoves, landMoves));
}
