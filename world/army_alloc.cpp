/*
 * Takes army records for new armies and takes them out of play again, all in the fixed array
 * g.Army. Allocation picks the lowest free record and resets only part of it, so the caller must
 * fill in the rest. Removal checks that the record is in use, deselects its stack, does the extra
 * work a hero needs and frees the record last, since the earlier steps still read its side,
 * position and hero index.
 */
#include "world/army_alloc.h"

#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/map_records.h"
#include "world/rule_services.h"
#include "world/selection.h"
#include "world/state_queries.h"
#include "world/world_services.h"

namespace {

constexpr int kHistoryHeroLost = 15;
constexpr int kHistoryHeroDisbanded = 16;
constexpr int kLogHeroLost = 15;
constexpr int kLogHeroDisbanded = 24;
constexpr int kQuestEventCheck = 0;
constexpr int16_t kQuestEverySide = -1; // the check runs in a handler: every side's quest

void freeRecord(ArmyRec& a) {
    armyInUse.set(a, 0);
    a.nX = kArmyFree;
    a.nY = kArmyFree;
    armySide.set(a, kNeutralSide);
}

bool onWater(int x, int y) {
    const MapCell* cell = mapCellAt(x, y);
    // Treating it as water makes dropItems mark the items unplaced.
    if (!cell) return true; // an army off the map has no cell to leave its items on
    const unsigned terrain = cellTerrain(*cell);
    return terrain < unsigned(kMaxTerrains) && gTerrainSet.Terrain[terrain].nClass == TERRAIN_WATER;
}

void endSpellsOf(int16_t army) {
    // An installed service replaces the loop below entirely.
    if (gWorldRuleServices.endSpellsOfArmy) return gWorldRuleServices.endSpellsOfArmy(army);
    for (SpellRec& spell : g.Spell)
        if (spell.bActive && spell.nCaster == army) spell.bActive = 0;
}

void dropItems(int hero, int x, int y) {
    // Decided once for the whole load, so a hero's items are either all lost or all left on the
    // same cell.
    const bool lost = onWater(x, y);
    for (int i = 0; i < g.nItem && i < kMaxItems; ++i) {
        ItemRec& item = g.Item[i];
        if (itemState(item) != ITEM_CARRIED || item.nHolder != hero) continue;
        itemState.set(item, lost ? ITEM_UNPLACED : ITEM_ON_MAP);
        item.nX = static_cast<int16_t>(lost ? -1 : x);
        item.nY = static_cast<int16_t>(lost ? -1 : y);
    }
}

} // namespace

ArmyRec* allocArmy(int8_t side) {
    if (side < 0 || side >= kSides) return nullptr;
    for (int i = 1; i < kMaxArmies; ++i) {
        ArmyRec& a = g.Army[i];
        if (armyInUse(a)) continue;
        // Reusing a gap leaves the mark alone: with nArmy 5, taking record 3 keeps 5, while taking
        // record 5 raises it to 6.
        if (i >= g.nArmy) g.nArmy = static_cast<int16_t>(i + 1);
        armySide.set(a, side);
        a.byUnused11 = 0;
        armyWantsOrders.set(a, 1);
        armyVisited.set(a, 0);
        armySkip.set(a, 0);
        armyCaster.set(a, 0);
        a.nToCity = -1;
        a.nFromCity = -1;
        a.nGroup = 0;
        armyMedals.set(a, 0);
        armyAboard.set(a, 0);
        armyPoisoned.set(a, 0);
        armyDiseased.set(a, 0);
        armyBlessed.set(a, 0);
        a.nHomeCity = 0;
        a.aiTask = 0;
        a.aiTaskArg[0] = 0;
        // Clears the two lowest bits, among them the moved mark of armyAiMoved, and keeps the
        // other six.
        a.byAiFlags = static_cast<uint8_t>(a.byAiFlags & ~3u);
        armyInUse.set(a, 1);
        return &a;
    }
    return nullptr;
}

void msgRemoveArmy(int16_t army, bool disbanded) {
    if (army < 1 || army >= kMaxArmies || !armyInUse(g.Army[army])) return;
    callWorldService(gWorldServices.discardMoveUndo); // an undo would bring the freed record back
    ArmyRec& a = g.Army[army];
    // Read before freeRecord, which resets the side to neutral.
    const int16_t side = static_cast<int16_t>(armySide(a));
    if (side < kPlayingSides && isStackMember(side, army)) msgDeselectStack(side);
    // Any army without a valid hero record needs no more than this.
    if (armySlot(a) != kHeroSlot || armyHeroIndex(a) >= unsigned(kMaxHeroes)) return freeRecord(a);

    const int hero = static_cast<int>(armyHeroIndex(a));
    HeroRec& h = g.Hero[hero];
    const FieldText name(h.szName);
    recordHistoryEvent(disbanded ? kHistoryHeroDisbanded : kHistoryHeroLost, static_cast<uint16_t>(side), 0,
                       name.c_str(), static_cast<uint16_t>(a.nX), static_cast<uint16_t>(a.nY), h.nHeroId);
    callWorldService(gWorldServices.logEvent, disbanded ? kLogHeroDisbanded : kLogHeroLost, side, int16_t{0},
                     name.c_str(), a.nX, a.nY);
    heroInUse.set(h, 0);
    endSpellsOf(army);
    dropItems(hero, a.nX, a.nY);
    // Runs once the hero is out of use and its items are dropped, so the check meets the state
    // after the loss.
    if (gWorldRuleServices.checkQuestProgress)
        gWorldRuleServices.checkQuestProgress(kQuestEventCheck, kQuestEverySide, 0, 0, 0);
    freeRecord(a);
}

void msgDisbandArmy(uint16_t army) {
    // A number above 32767 turns negative in the cast and is turned away by the range check in
    // msgRemoveArmy.
    msgRemoveArmy(static_cast<int16_t>(army), true);
    rebuildMapOccupancy();
}
