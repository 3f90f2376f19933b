/*
 * Builds g.Item for a scenario. loadItemsAndRuinContents reads the ".ITM" files named by ITEM.DAT
 * in a fixed order (always, chance, reserved), then placeItems applies ITEM.INI, and
 * decideRuinContents runs last. Two local arrays carry the state between these steps: `used` marks
 * items that ITEM.INI may no longer place, and `prizeSet` marks ruins whose prize it has fixed.
 * The map header, ruins and heroes must already be loaded, because places and holder names are
 * checked against them.
 */
#include "world/item_files.h"

#include <cstring>
#include <string>

#include "engine/dice.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/picture_binding.h"
#include "world/ruin_contents.h"
#include "world/scenario_file_records.h"
#include "world/world_services.h"

namespace {

constexpr int32_t kItemBitmap = 83;

// Where an item file places its item must lie inside the tables and on the map; else it is not
// placed.
void checkPlace(ItemRec& item) {
    // The state field has two bits, so these four cases cover all its values. The meaning of
    // nHolder follows the state: a hero index when carried, a ruin index when in a ruin.
    const unsigned state = itemState(item);
    const bool valid = state == ITEM_UNPLACED ||
                       (state == ITEM_CARRIED && item.nHolder >= 0 && item.nHolder < kMaxHeroes) ||
                       (state == ITEM_IN_RUIN && item.nHolder >= 0 && item.nHolder < g.nRuin) ||
                       (state == ITEM_ON_MAP && mapInBounds(item.nX, item.nY));
    if (!valid) itemState.set(item, ITEM_UNPLACED);
}

// Reads "%s.ITM" into the next item; false (the item is left out) when it does not open, is short
// or names an ability code outside 0-31.
bool loadItem(const char (&name)[9], int source) {
    if (g.nItem >= kMaxItems) return false;
    std::string file;
    if (!typeFileName(file, FieldText(name).c_str(), ".ITM")) return false;
    // The file is read straight into the first free slot, and g.nItem grows only at the end. A
    // refused file therefore leaves its bytes in a slot that does not count, and the next load
    // overwrites them.
    ItemRec& item = g.Item[g.nItem];
    if (!readWholeRecord(file.c_str(), FILE_KIND_ITEMS, item)) return false;
    if (!bonusesValid(item.Bonus, 2)) {
        refuseFile("%s: ability code outside 0-31, item left out", file.c_str());
        return false;
    }
    terminateField(item.szName);
    terminateField(item.szDesc);
    terminateField(item.szFile);
    checkPlace(item);
    item.nSource = static_cast<uint8_t>(source);
    ++g.nItem;
    return true;
}

int16_t findHeroByNameNoCase(const char (&name)[16]) {
    for (int16_t i = 0; i < kMaxHeroes; ++i)
        if (heroInUse(g.Hero[i]) && sameTextNoCase(g.Hero[i].szName, name)) return i;
    return -1;
}

// ITEM.INI: items on the map, in ruins or with heroes.
void placeItems(bool (&used)[kMaxItems], bool (&prizeSet)[kMaxRuins]) {
    xcFile file;
    if (!file.xOpen("ITEM.INI", xcFile::kRead, FILE_KIND_SCENARIO)) return;
    // A short record ends the list.
    readCountedRecords<ItemIniRec>(file, "ITEM.INI", [&](const ItemIniRec& rec, uint16_t n) {
        // The match is on the szFile stored inside the item record, not on the name ITEM.DAT used
        // to open it.
        const int16_t item = findItemByFile(FieldText(rec.szFile).c_str());
        // `used` is tested first, so presenceKept is not called for an item already taken.
        if (item < 0 || used[item] || !presenceKept(rec.nPresence)) return RecordStep::Next;
        ItemRec& it = g.Item[item];
        // When several flags are set, the map wins over the ruin and the ruin over the hero.
        if (rec.bOnMap) {
            if (!mapInBounds(rec.nX, rec.nY)) {
                refuseFile("ITEM.INI record %u: cell (%d, %d) off the map, passed over", n, rec.nX, rec.nY);
                return RecordStep::Next;
            }
            itemState.set(it, ITEM_ON_MAP);
            it.nX = rec.nX;
            it.nY = rec.nY;
        } else if (rec.bInRuin) {
            const int16_t ruin = findRuinByName(FieldText(rec.szHolder).c_str());
            if (ruin < 0) return RecordStep::Next;
            itemState.set(it, ITEM_IN_RUIN);
            it.nHolder = ruin;
            // The link is kept on both sides: the item holds the ruin's index and the ruin holds
            // the item's. An item index is below 40, so it fits the byte.
            g.Ruin[ruin].nPrize = PRIZE_ITEM;
            g.Ruin[ruin].nPrizeArg = static_cast<uint8_t>(item);
            prizeSet[ruin] = true;
        } else if (rec.bCarried) {
            const int16_t hero = findHeroByNameNoCase(rec.szHolder);
            if (hero < 0) return RecordStep::Next;
            it.nHolder = hero;
            itemState.set(it, ITEM_CARRIED);
        } else {
            return RecordStep::Next;
        }
        // Reached only once a place was found. A record that fails earlier leaves the item free
        // for a later record.
        used[item] = true;
        return RecordStep::Next;
    });
}

} // namespace

int16_t findItemByFile(const char* name) {
    for (int16_t i = 0; i < g.nItem && i < kMaxItems; ++i)
        if (textIs(g.Item[i].szFile, name)) return i;
    return -1;
}

int16_t findRuinByName(const char* name) {
    for (int16_t i = 0; i < g.nRuin && i < kMaxRuins; ++i)
        if (textIs(g.Ruin[i].szName, name)) return i;
    return -1;
}

void loadItemsAndRuinContents() {
    loadBitmapById(kItemBitmap);
    g.nItem = 0;
    bool used[kMaxItems] = {};
    bool prizeSet[kMaxRuins] = {};

    ItemListRec list;
    if (!readWholeRecord("ITEM.DAT", FILE_KIND_SCENARIO, list)) return;
    for (int i = 0; i < kItemListAlways; ++i)
        if (!fieldEmpty(list.szAlways[i])) loadItem(list.szAlways[i], i);
    // Each named chance item gets its own roll of 1-100 against the one shared nChance: at 25 it
    // loads on 1-25, at 0 never. Empty names use up no roll.
    for (int i = 0; i < kItemListChance; ++i)
        if (!fieldEmpty(list.szChance[i]) && xRollDice(1, 100, 0) <= list.nChance)
            loadItem(list.szChance[i], 16 + i);
    for (int i = 0; i < kItemListReserved; ++i) {
        if (fieldEmpty(list.szReserved[i]) || !loadItem(list.szReserved[i], 32 + i)) continue;
        // loadItem has just raised the count, so the new item is at g.nItem - 1. Marking it used
        // keeps ITEM.INI from placing it, and the reset below drops any place its own file gave.
        used[g.nItem - 1] = true;
        itemState.set(g.Item[g.nItem - 1], ITEM_UNPLACED);
    }
    // This must come before placeItems, so that an item the service restores is not placed again
    // by ITEM.INI. The service is optional.
    for (int16_t i = 0; i < g.nItem; ++i)
        if (gWorldServices.restoreCampaignHeroItem && gWorldServices.restoreCampaignHeroItem(i))
            used[i] = true;

    placeItems(used, prizeSet);
    decideRuinContents(used, prizeSet);
}
