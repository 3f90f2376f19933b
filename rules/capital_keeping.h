#pragma once
// Each side's capital at the start of its turn: a retaken first capital is the capital again, a lost
// one moves to the side's nearest visible city.

#include <cstdint>

// Posts MSG_SET_CAPITAL when the capital has to change; a side without a capital keeps none.
void checkCapital(int16_t side);
// MSG_SET_CAPITAL: the city becomes the side's capital when the side owns it (else nothing); the
// person whose turn it is sees the map centred on it.
void msgSetCapital(int16_t side, int16_t city);
