#pragma once
// Raising a city to a higher level: the host's check of a request and the change every machine makes.

#include <cstdint>

struct MsgIn;

// Null when the host relays the request; else why it refuses. The city must stand, the level be
// above its own and at most 3, the price the city's own for that level, and the owner hold it.
const char* acceptUpgradeCityRequest(const MsgIn& in);

// The owner pays the price and the city takes the level, in its record and on its four cells.
void msgUpgradeCity(int16_t city, int16_t level, int16_t price);
