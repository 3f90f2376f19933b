#pragma once
// The new-game setup page and its messages.

#include <cstdint>

void gameSetupOpen();
void gameSetupPlayerLeft(int16_t player);
// player is the sender; a person controller makes him the side's player.
void msgSideController(int16_t player, int16_t side, uint16_t controller);
void msgSideBonus(int16_t side, int16_t flag);
void msgSideName(int16_t side, const char* name);
void msgSideShields(int16_t side, const char* shield1, const char* shield2, const char* shield3);
void msgSideSetup(int16_t side, const uint8_t* profile); // the 228-byte side profile
void msgVictoryCondition(int16_t condition);
void msgTimeLimit(int16_t kind, int16_t value);
void msgSetupReady(int16_t player); // -1 re-runs the all-ready test
void msgSetupCancel();
