#include "rules/stranded_armies.h"

#include "rules/war_services.h"
#include "world/army_alloc.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/rule_services.h"

namespace {

constexpr int16_t kFlightMagic = 2; // through an item or a spell
constexpr int16_t kStrandedSound = 13;

bool isHero(const ArmyRec& a) {
    return armySlot(a) == kHeroSlot;
}

// 0 cannot fly, 1 by itself or its class, 2 through an item or a spell.
int16_t heroFlight(int16_t army) {
    if (gWorldRuleServices.getArmyFlight) return gWorldRuleServices.getArmyFlight(army);
    const ArmyRec& a = g.Army[army];
    const unsigned side = armySide(a), hero = armyHeroIndex(a);
    if (side >= unsigned(kPlayingSides) || hero >= unsigned(kMaxHeroes)) return 0;
    const HeroRec& h = g.Hero[hero];
    return heroFlies(h) || g.HeroClass[side][heroClass(h)].nMoveKind == MOVE_KIND_FLY ? 1 : 0;
}

bool typeFlies(const ArmyRec& a) {
    const unsigned side = armySide(a), slot = armySlot(a);
    return side < unsigned(kSides) && slot < unsigned(kArmyTypeSlots) &&
           g.ArmyType[side][slot].nMoveKind == MOVE_KIND_FLY;
}

bool onOpenWater(const ArmyRec& a) {
    const MapCell* cell = mapCellAt(a.nX, a.nY);
    if (!cell || cellPort(*cell) || cellFeature(*cell) == FEATURE_ROAD) return false;
    const unsigned t = cellTerrain(*cell);
    return t < unsigned(kMaxTerrains) && gTerrainSet.Terrain[t].nClass == TERRAIN_WATER;
}

// Some other army on the cell keeps this one up: a hero flying by magic carries everyone, and a
// hero also rides with a flyer of its own group.
bool carriedOnCell(int16_t army) {
    const ArmyRec& a = g.Army[army];
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& o = g.Army[i];
        if (i == army || !armyInUse(o) || o.nX != a.nX || o.nY != a.nY) continue;
        if (isHero(o) && heroFlight(i) == kFlightMagic) return true;
        if (isHero(a) && o.nGroup == a.nGroup && (isHero(o) ? heroFlight(i) != 0 : typeFlies(o))) return true;
    }
    return false;
}

} // namespace

bool isArmyStranded(int16_t side, int16_t army) {
    if (army < 1 || army >= kMaxArmies) return false;
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySide(a) != unsigned(side) || a.nX < 0 || armyAboard(a)) return false;
    if (!onOpenWater(a)) return false;
    if (isHero(a) ? heroFlight(army) != 0 : typeFlies(a)) return false;
    return !carriedOnCell(army);
}

void removeStrandedArmies(int16_t side) {
    bool lost = false;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        if (!isArmyStranded(side, i)) continue;
        msgRemoveArmy(i, false);
        lost = true;
    }
    if (lost) playSoundEffect(kStrandedSound, -1);
}
