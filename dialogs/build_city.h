#pragma once
// The build window (a city's higher level) and the rebuild window (a razed site); the city's
// upgrade itself is rules/city_upgrade.h, the site's rebuilding rules/site_rebuild.h.

#include <cstdint>

inline constexpr int32_t kBuildCityWindow = 51;
inline constexpr int32_t kRebuildSiteWindow = 56;
inline constexpr int32_t kBuildCityList = 55; // the id the dialog stack shows for window 51
inline constexpr int32_t kRebuildSiteList = 656;

// The side's best Engineer bonus over its heroes (own ability, spells and items on the cell); each
// point is 10 per cent off a price. 0 without a hero.
int16_t bestEngineerBonus(int16_t side);

// The build window on the current side's city nearest (x, y) (negative: the middle of the view).
void buildCityOpen(int16_t x, int16_t y);
// The rebuild window for a razed site; nothing for a standing one.
void rebuildSiteOpen(int16_t site);
// A city changed by a message: the build window showing it is refilled.
void buildCityRefreshShown(int16_t city);
// The city the build window shows, -1 when it is not open.
int16_t buildCityShown();
