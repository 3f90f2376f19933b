#pragma once
// The build window and rebuilding a razed site; a city's upgrade is rules/city_upgrade.h.

#include <cstdint>

inline constexpr int32_t kBuildCityWindow = 51;

// The side's best Engineer bonus over its heroes (own ability, spells and items on the cell); each
// point is 10 per cent off a price. 0 without a hero.
int16_t bestEngineerBonus(int16_t side);

void msgRebuildSite(int16_t site, int16_t price, int16_t side);

// The build window on the city nearest (x, y) (negative: the middle of the view).
void buildCityOpen(int16_t x, int16_t y);
