#pragma once
// A mini-map picture drawn from the map cells, for a scenario that ships none.

#include <cstdint>

// Makes bitmap `id` a blank picture of w x h and paints each pixel from the terrain tile of the cell
// under it; false when the bitmap is unknown or cannot be made.
bool renderFallbackStratPicture(int32_t id, int16_t w, int16_t h);
