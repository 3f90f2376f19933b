/*
 * Moves items between map cells and heroes, keeping each item's state, holder and place in step.
 * acceptItemRequest judges a player's request without changing anything; msgTakeItem and
 * msgDropItem make the change. pickUpTileItems feeds every item on a cell through msgTakeItem.
 * Taking or dropping may reselect the side's stack, so a flag shared by the pick-up code keeps a
 * pick-up from starting inside another.
 */
#include "rules/hero_items.h"

#include <algorithm>
#include <string>

#include "dialogs/hero_inventory.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/status_bar.h"
#include "rules/message_table.h"
#include "rules/quest_progress.h"
#include "rules/war_armies.h"
#include "rules/war_services.h"
#include "world/file_record_io.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

constexpr int16_t kSoundPickUp = 8, kSoundLost = 13;
constexpr unsigned kFeatureBridge = FEATURE_ROAD; // a road, or a bridge over water
constexpr int16_t kPickUpLineTenths = 20;

// The smaller of the game's count and the array's size is the bound, so a count larger than the
// array cannot lead past its end.
bool validItem(int16_t item) {
    return item >= 0 && item < std::min<int>(g.nItem, kMaxItems);
}

int16_t heroArmyOf(int16_t hero) {
    return hero >= 0 && hero < kMaxHeroes ? armyOfHero(hero) : int16_t(-1);
}

bool hasInvisibility(const ItemRec& item) {
    return item.Bonus[0].nCode == BONUS_INVISIBLE || item.Bonus[1].nCode == BONUS_INVISIBLE;
}

// Marks every army in use on the cell, whatever its side, not the hero alone. The status bar is
// redrawn only when the current side's selected hero is among them.
void makeCellInvisible(int16_t x, int16_t y) {
    for (int i = 1; i < std::min<int>(g.nArmy, kMaxArmies); ++i) {
        ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || a.nX != x || a.nY != y) continue;
        armyInvisible.set(a, 1);
        const int16_t side = sideOfArmy(a);
        if (side == g.nCurSide && side < kPlayingSides && gSelection[side].nHeroArmy == unsigned(i))
            gStatusBar.invalidate();
    }
}

// Water without a bridge or a working port swallows what is dropped there.
bool losesItems(int16_t x, int16_t y) {
    // A cell off the map counts as losing nothing; msgDropItem has turned such a cell away before
    // it asks.
    const MapCell* cell = mapCellAt(x, y);
    return cell && cellTerrainClass(x, y) == TERRAIN_WATER && cellFeature(*cell) != kFeatureBridge &&
           !cellPort(*cell);
}

bool gPickingUp = false; // a reselection inside a pick-up takes nothing more

} // namespace

bool heroItemCell(int16_t heroArmy, int16_t* x, int16_t* y) {
    if (!isArmyIndex(heroArmy) || heroArmy >= g.nArmy) return false;
    const ArmyRec& a = g.Army[heroArmy];
    if (!armyInUse(a) || !isHeroArmy(a)) return false;
    if (a.nX >= 0) {
        *x = a.nX;
        *y = a.nY;
        return true;
    }
    // A negative nX means the army stands on no cell, so the city it is bound for gives the place.
    // When that index is no city either, x and y keep what they held.
    if (a.nToCity < 0 || a.nToCity >= std::min<int>(g.nCity, kMaxCities)) return false;
    *x = g.City[a.nToCity].nX;
    *y = g.City[a.nToCity].nY;
    return true;
}

bool carriedBy(int16_t item, int16_t hero) {
    return validItem(item) && itemState(g.Item[item]) == ITEM_CARRIED && g.Item[item].nHolder == hero;
}

void msgTakeItem(int16_t hero, int16_t item) {
    // A hero who has just died takes nothing: the item would be lost with him.
    const int16_t army = heroArmyOf(hero);
    if (army < 0 || !validItem(item)) return;
    // Only a message that will act discards the undo; one turned away above leaves it as it was.
    discardMoveUndo();
    ItemRec& it = g.Item[item];
    // The record changes before the reselection and the quest check, so both find the item
    // carried. Its old nX and nY stay behind, which does no harm here because the state is tested
    // before the cell.
    itemState.set(it, ITEM_CARRIED);
    it.nHolder = hero;
    const ArmyRec& a = g.Army[army];
    const int16_t side = sideOfArmy(a);
    if (hasInvisibility(it)) makeCellInvisible(a.nX, a.nY);
    // The test for a playing side comes first because it guards the indexes into gSelection and
    // g.Side. Only a side played by a person is reselected here, while a drop reselects for either
    // kind of controller.
    if (side < kPlayingSides && gSelection[side].nLeader && g.Side[side].nController == kControllerPerson)
        msgSelectStack(side, int16_t(gSelection[side].nLeader), true, false, true, false);
    checkQuest(QUEST_EVENT_ITEM_TAKEN, army, a.nX, a.nY, item);
    heroInventoryItemsChanged(army);
}

// Needs a hero with an army, a valid item and a cell on the map. Whether the hero carries the item
// is settled by acceptItemRequest, not here.
void msgDropItem(int16_t hero, int16_t item, int16_t x, int16_t y) {
    const int16_t army = heroArmyOf(hero);
    if (army < 0 || !validItem(item) || !mapCellAt(x, y)) return;
    discardMoveUndo();
    ItemRec& it = g.Item[item];
    itemState.set(it, ITEM_ON_MAP);
    it.nX = x;
    it.nY = y;
    const int16_t side = sideOfArmy(g.Army[army]);
    if (side < kPlayingSides && gSelection[side].nLeader)
        msgSelectStack(side, int16_t(gSelection[side].nLeader), true, false, false, false);
    // The item was put on the map above; on open water it now leaves it again, and no pick-up can
    // find it because that looks only for ITEM_ON_MAP.
    if (losesItems(x, y)) {
        itemState.set(it, ITEM_UNPLACED);
        playSoundEffect(kSoundLost, 0);
    }
    heroInventoryItemsChanged(army);
}

void pickUpTileItems(int16_t x, int16_t y, int16_t heroArmy) {
    if (gPickingUp || !isArmyIndex(heroArmy) || heroArmy >= g.nArmy) return;
    const ArmyRec& a = g.Army[heroArmy];
    if (!armyInUse(a) || !isHeroArmy(a)) return;
    const int16_t hero = int16_t(armyHeroIndex(a));
    const bool shownHere = sideOfArmy(a) == g.nViewSide;
    gPickingUp = true;
    bool taken = false;
    for (int16_t i = 0; i < std::min<int>(g.nItem, kMaxItems); ++i) {
        const ItemRec& it = g.Item[i];
        if (itemState(it) != ITEM_ON_MAP || it.nX != x || it.nY != y) continue;
        msgTakeItem(hero, i);
        // msgTakeItem reports nothing back, so the item itself is asked whether the hero now has
        // it.
        if (!carriedBy(i, hero)) continue;
        taken = true;
        if (shownHere) {
            char line[128];
            xFormatText(line, sizeof line, gTextTable.xGetString(233, 0),
                        {FieldText(g.Hero[hero].szName).c_str(), FieldText(it.szName).c_str()});
            postMapMessage(line, kPickUpLineTenths);
        }
    }
    gPickingUp = false;
    // One sound for the whole cell, however many items were taken.
    if (taken) playSoundEffect(kSoundPickUp, 0);
}

void addHeroExperience(int16_t army, int16_t amount) {
    if (!isArmyIndex(army) || !armyInUse(g.Army[army]) || !isHeroArmy(g.Army[army])) return;
    HeroRec& hero = heroOfArmy(g.Army[army]);
    // The sum is made and clamped as an int before it is narrowed: 1000 plus 100 ends at 1024, and
    // a loss larger than what the hero has ends at 0 instead of wrapping.
    hero.nExp = uint16_t(std::clamp(int(hero.nExp) + amount, 0, kMaxHeroExp));
}

// Any id other than the take request is read as a drop. A take needs the hero himself on the
// item's cell, while a drop also works for a hero on his way to a city, through heroItemCell.
const char* acceptItemRequest(const MsgIn& in) {
    if (in.nId == MSG_TAKE_ITEM_REQUEST) {
        const HeroItemMsg p = in.as<HeroItemMsg>();
        const int16_t hero = int16_t(p.nHero), item = int16_t(p.nItem);
        const int16_t army = heroArmyOf(hero);
        if (army < 0 || !validItem(item)) return "names no hero or no item";
        const ArmyRec& a = g.Army[army];
        const ItemRec& it = g.Item[item];
        if (a.nX < 0 || itemState(it) != ITEM_ON_MAP || it.nX != a.nX || it.nY != a.nY)
            return "takes an item not lying on the hero's cell";
        return nullptr;
    }
    const DropItemMsg p = in.as<DropItemMsg>();
    const int16_t hero = int16_t(p.nHero), item = int16_t(p.nItem);
    int16_t x = -1, y = -1;
    if (!heroItemCell(heroArmyOf(hero), &x, &y)) return "names no hero";
    if (!carriedBy(item, hero)) return "drops an item the hero does not carry";
    if (p.nX != x || p.nY != y) return "drops an item away from the hero";
    return nullptr;
}
