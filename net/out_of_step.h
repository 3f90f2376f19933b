#pragma once
// What the game does when its state and another machine's have parted: a game that no longer
// agrees cannot be played on, so the player is told, the log names the round, and the machine
// leaves the network game and ends as when the host turns it away.

#include <cstdint>

inline constexpr const char* kOutOfStepTitle = "Out of step";
inline constexpr const char* kOutOfStepText = "The machines no longer agree: the network game ends.";

void endOutOfStepGame(int round, int16_t player);
