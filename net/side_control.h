#pragma once
// Side control: who plays each side.

#include <cstdint>

void msgSetSideHuman(int16_t side, int16_t on); // a person, else computer level 3

void sideControlOpen(); // the side control window
