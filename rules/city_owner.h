#pragma once
// A city changing hands, and the open windows that must hear of a changed city or cell.

#include <cstdint>

// The city's owner, in its record and on its four cells (corner, owner, razed bit, level, set),
// then its production is resolved again for the new owner.
void setCityOwner(int16_t city, int16_t side);

// The windows told of a changed city, in this order, and of a changed cell. A window that is not
// built has no handler; each window installs its own.
enum CityChangedSlot : int {
    CITY_CHANGED_PRODUCTION,
    CITY_CHANGED_BUILD_CITY,
    CITY_CHANGED_VECTORING,
    CITY_CHANGED_CITY_REPORT,
    CITY_CHANGED_RANKING,
    kCityChangedSlots
};
enum TileChangedSlot : int {
    TILE_CHANGED_STACK_DIALOG,
    TILE_CHANGED_SPELLS,
    TILE_CHANGED_HERO_ABILITIES,
    TILE_CHANGED_QUEST_REWARD,
    TILE_CHANGED_QUEST_CHOICE,
    TILE_CHANGED_GET_QUEST,
    TILE_CHANGED_HERO_INVENTORY,
    TILE_CHANGED_ITEM_SALE,
    kTileChangedSlots
};
using CityChangedFn = void (*)(int16_t city);
using TileChangedFn = void (*)(int16_t x, int16_t y);
void setCityChangedHandler(CityChangedSlot slot, CityChangedFn fn);
void setTileChangedHandler(TileChangedSlot slot, TileChangedFn fn);

void broadcastCityChanged(int16_t city);
void broadcastTileChanged(int16_t x, int16_t y);
