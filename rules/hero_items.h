#pragma once
// Heroes' items: a hero takes an item (from his cell, a ruin or on arrival) or drops it on his cell,
// where on open water it is lost; and a hero's experience, kept within 0-1024. The take and drop
// requests reach the host, which answers only for the sender's own hero and an item he can reach.

#include <cstdint>

struct MsgIn;

// The item becomes the hero's (hero index); ignored while the hero has no army in use.
void msgTakeItem(int16_t hero, int16_t item);
// The item lies on the cell, or is lost on water without a port.
void msgDropItem(int16_t hero, int16_t item, int16_t x, int16_t y);
// The hero army takes every item lying on the cell, in item order; 0 takes nothing.
void pickUpTileItems(int16_t x, int16_t y, int16_t heroArmy);
void addHeroExperience(int16_t army, int16_t amount);

// The cell the hero's items are taken from and dropped on: his own, or for a hero on his way to a
// city that city's top-left cell. False for no hero army.
bool heroItemCell(int16_t heroArmy, int16_t* x, int16_t* y);
// Whether the item is carried by the hero (index).
bool carriedBy(int16_t item, int16_t hero);

// The host's answer to a take or drop request: null when it is relayed, else why not.
const char* acceptItemRequest(const MsgIn& in);
