#pragma once
// The bars of the sides' present values and the line graph of their history that the gold, city,
// army and ranking reports draw, and the arithmetic behind them.

#include <array>
#include <cstdint>
#include <vector>

using SideValues = std::array<int32_t, 8>;

// The top of a scale: the largest of 2 and the values, rounded up to even.
int32_t reportScale(const int32_t* values, std::size_t count);
// A graph point of row r of `rows` (the newest last) and a value on the scale, from the graph's
// corner: x 40 + r x 225 / (rows - 1), y 239 - value x 230 / scale.
int32_t graphPointX(int32_t row, int32_t rows);
int32_t graphPointY(int32_t value, int32_t scale);

// One bar per side in play, its shield and the scale's axis, at a window point.
void drawSideBars(int32_t x, int32_t y, const SideValues& values);
// The history (one row per turn) in the sides' colours with the chosen turn's marker; markerOnly
// redraws the turn axis and the marker alone. Nothing on the game's first turn.
void drawHistoryGraph(int32_t x, int32_t y, const std::vector<SideValues>& rows, bool markerOnly,
                      int32_t turn);

// The sides in the game (and alive, when asked) whose value is above the side's: its rank from 0.
// A tie is not ahead.
int sidesAhead(const SideValues& row, int16_t side, bool aliveOnly);
