#pragma once
// The hero lists (window 108): for any side in the game its four hero classes, their pictures and
// figures, the level table (titles, experience and ability points) and the level-up choices.

#include <cstdint>

#include "world/hero_class_records.h"

inline constexpr int32_t kHeroClassesWindow = 108;
inline constexpr int32_t kHeroClassesList = 708; // its id on the dialog stack

// The experience and ability points of level 1-10 in the level table: the base values for level 1,
// else those the level below rises with.
uint16_t heroTableExp(const HeroClassRec& c, int level);
uint16_t heroTablePoints(const HeroClassRec& c, int level);
