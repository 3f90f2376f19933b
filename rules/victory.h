#pragma once
// The end of sides and of the game: beaten sides, victory, the game's limits and the computer
// sides' surrender offer. The sequencer's own checks (TurnSequencer::removeDefeatedSides,
// checkVictory, checkGameLimits) are declared with it.

#include <cstdint>

inline constexpr const char* kEverybodyGone = "Everybody's Gone!";
inline constexpr const char* kTotalVictory = "Total Victory";
inline constexpr const char* kAlliedVictory = "Allied Victory";

// No standing city (level above 0) belongs to the side, or there is no city at all.
bool isSideDefeated(uint8_t side);

// At one machine: whether the computer sides now offer their surrender to the one live person
// side; true when an offer has just become pending (it is shown at that side's next turn).
bool checkSurrenderOffer();
