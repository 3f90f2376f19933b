#pragma once
// The windows of the hero menu: the hero levels (20) and the hero deeds (70).

#include <cstdint>
#include <vector>

inline constexpr int32_t kHeroLevelsWindow = 20;
inline constexpr int32_t kHeroDeedsWindow = 70;
inline constexpr int32_t kHeroLevelsList = 620, kHeroDeedsList = 670; // their ids on the stack

void heroInventoryOpen();
void heroDeedsOpen();
void heroLevelsOpen();
void itemSaleOpen();

// One row of the hero levels.
struct HeroLevelRow {
    int16_t nSide = 0;
    uint16_t nArmy = 0; // 0: an empty row
    int16_t nHero = 0;
    char szName[17] = {};
    int16_t nLevel = 0; // 0-9
    int16_t nExp = 0;
    int16_t nNext = -1; // experience of the next level, -1 at the last
};
inline constexpr int kHeroLevelRows = 48, kHeroLevelsShown = 6;

// The current side's heroes (at most 6) or every hero the viewing side may see (at most 48),
// highest level first, then most experience.
std::vector<HeroLevelRow> buildHeroLevelRows(bool all);
