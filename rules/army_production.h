#pragma once
// Creating armies of a type slot: around a city for its owner, around a cell for a side, or in
// transit to a vectoring target. Every machine creates the same armies in the same records.

#include <cstdint>

// `count` armies of the slot for the city's owner around the city; stops at the first army that
// finds no cell or no free record. Handler of MSG_PROD_ARMY.
void msgProdArmy(int16_t city, int16_t slot, int16_t count, int8_t withUpkeep);
// The same around a cell for a side, with the statistics of the city standing there (if any).
void msgProdArmyXY(int16_t side, int16_t x, int16_t y, int16_t slot, int16_t count, int8_t withUpkeep);
// One army of the city's owner in transit to the target city, with upkeep.
void prodArmyInTransit(int16_t city, int16_t slot, int8_t targetCity);

void postProdArmy(int16_t city, int16_t slot, int16_t count, int8_t withUpkeep);
void postProdArmyRequest(int16_t city, int16_t slot, int16_t count, int8_t withUpkeep);
