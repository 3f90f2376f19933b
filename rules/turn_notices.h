#pragma once
// The notices between and at the start of turns: the turn banner that hands a hot-seat turn to
// the next person side, and the notice that a side is out of the game.

#include <cstdint>

// The banner for TurnSequencer::currentSide(); a key or a click starts the turn.
void turnBannerOpen();
// The notice for a side that left the game; it closes by itself.
void sideEliminatedOpen(int16_t side);

// The banner's second line: text 18 in a variant by the game's limit, formatted with the turn and,
// for a turn limit the last turn, for a time limit the minutes left.
struct TurnBannerText {
    uint16_t nVariant; // 0 no limit, 1 turn limit, 2 one minute left, 3 more (or fewer) minutes
    int16_t nTurn;
    int16_t nValue; // last turn or minutes left; 0 without a limit
};
TurnBannerText turnBannerText();
