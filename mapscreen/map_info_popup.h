#pragma once
// The map information popup (window 38): what stands on a square — a city, a ruin the viewing side
// knows of, a site, or the terrain with its move cost and the nearest places — and five buttons to
// the windows that concern it.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kMapInfoWindow = 38;
inline constexpr int kMapInfoFlags = 5;

// 0 own cities > 0, 1 own cities > 1, 2 ruins, 3 sites, 4 own cities >= 1; none while waiting.
void mapInfoFlags(uint8_t out[kMapInfoFlags]);
// Buttons 2-6 for the square (x, y).
bool mapInfoButtonEnabled(int16_t x, int16_t y, int32_t button);

// One line of the description, at a point of the window's area.
struct MapInfoLine {
    int32_t x, y;
    int16_t font, colour, outline;
    int16_t align; // 0 left, 1 centred
    std::string text;
};
// The lines describing square (cx, cy) in an area whose corner is (x, y).
std::vector<MapInfoLine> mapInfoLines(int16_t cx, int16_t cy, int32_t x, int32_t y);

// At the screen point (sx, sy) for square (x, y); sx or sy negative: centred.
void mapInfoOpen(int16_t sx, int16_t sy, int16_t x, int16_t y);
void runMapInfoCommand(int32_t button);
