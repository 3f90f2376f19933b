#pragma once
// Upgrading a city and rebuilding a razed site.

#include <cstdint>

void msgUpgradeCity(int16_t city, int16_t level, int16_t price);
void msgRebuildSite(int16_t site, int16_t price, int16_t side);
