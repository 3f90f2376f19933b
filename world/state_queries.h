#pragma once
// Look-ups over g and the map: what stands on a cell, the nearest city, ruin or site, the armies of
// a cell, and the rebuild of the map's ownership and army marks. "None" is -1 throughout.

#include <cstdint>

// Index of the ruin or site standing exactly on the cell, else -1.
int16_t ruinAt(int16_t x, int16_t y);
int16_t siteAt(int16_t x, int16_t y);
// First city whose name equals `name` without regard to ASCII case, else -1.
int16_t findCityByName(const char* name);
// First city whose 2 x 2 block covers the cell (razed cities too), else -1.
int16_t cityAt(int16_t x, int16_t y);

inline constexpr uint16_t kAnyOwner = 9;
// Nearest city by the larger of the column and row differences (first found on a tie), razed ones
// included; `owner` 9 takes any owner. With `visibleOnly` and the hidden map, cities whose top-left
// cell the viewing side has not explored are passed over.
int16_t nearestCity(int16_t x, int16_t y, uint16_t owner, bool visibleOnly);
// The same without an owner; `visibleOnly` also passes over ruins the viewing side does not know
// when ruins must be discovered.
int16_t nearestRuin(int16_t x, int16_t y, bool visibleOnly);
int16_t nearestSite(int16_t x, int16_t y, bool visibleOnly);
// The standing city a site belongs to: the nearest one in the site's area, else the nearest one.
int16_t cityOfSite(int16_t site);

// The army in use of the hero type slot that stands for hero `hero`, else -1.
int16_t armyOfHero(int16_t hero);

// Number of armies in use on the cell; the first 8 indexes go to `list` (8 entries, may be null),
// whose unused entries are 0.
int16_t armiesAt(int16_t x, int16_t y, uint16_t* list);
// Slot 0-15 of the side's army type whose file name is `name` (case counts), else -1.
int16_t findArmyTypeSlot(int16_t side, const char* name);
// The side's 17 ranks by type slot, or null for a side outside 0-8.
uint16_t* sideArmyTypeOrder(int16_t side);

// Rewrites every cell's owner field and army mark from the cities and armies, and every ruin cell's
// known-by bits from its ruin.
void rebuildMapOccupancy();
// The same for one cell (off the map: nothing), leaving its ruin bits alone.
void restampCell(int16_t x, int16_t y);
