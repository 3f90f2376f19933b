#pragma once
// The results of a game ended by its limit: the sides in play ranked by the victory condition,
// and the results file of an e-mail game.

#include <cstdint>
#include <string>
#include <vector>

struct GameResultRow {
    int16_t nSide;
    int16_t nPlace; // 0: shares the place of the side before
    int32_t nScore, nCities, nGold;
};

// Sides in the game and alive, largest first by the condition (0 and 2 score, 1 cities, 3 gold),
// equal values in side order; a side whose value equals the one before has no place of its own.
std::vector<GameResultRow> rankGameResults();
// The lines of the results file of an e-mail game.
std::vector<std::string> gameResultLines(const std::vector<GameResultRow>& rows);
