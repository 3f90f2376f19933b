#pragma once
// The initial army purchase and placement.

#include <cstdint>

void msgDeployArmy(int16_t side, int16_t type, int16_t x, int16_t y);
void msgUndeployArmies(int16_t side, int16_t x, int16_t y);
void msgDeployNextSide(int16_t side);
