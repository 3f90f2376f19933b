#pragma once
// Vectoring: armies sent to another city of their side without walking the map. A city can send
// its production to a target; a stack standing in a city can be sent to the city's target or to a
// city of its choice. The armies travel in transit and arrive two turn starts later.

#include <cstdint>

// Handler of MSG_CITY_VECTOR: the city's target, -1 none.
void msgCityVector(int16_t city, int16_t target);
// Handlers of MSG_VECTOR_STACK and MSG_VECTOR_STACK_TO: the side's selected stack, whose leader
// stands in a city, leaves for the city's target or for `target`.
void msgVectorStack(int16_t side);
void msgVectorStackTo(int16_t side, int16_t target);

void postCityVector(int16_t city, int16_t target);
void postVectorStack(int16_t side);
void postVectorStackTo(int16_t side, int16_t target);
