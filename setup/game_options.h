#pragma once
// The game options block's messages.

#include <cstdint>

struct OptionsRec;

void msgGameOptions(const OptionsRec& block);
void msgOptionsPreset(int16_t preset);
void msgTurnTimer(int16_t halfMinutes);
