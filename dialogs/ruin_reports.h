#pragma once
// The ruin discovery notice (window 53).

#include <cstdint>

void ruinDiscoveryOpen(int16_t ruin, const char* text);
