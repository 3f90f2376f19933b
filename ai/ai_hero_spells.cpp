// Stand-in until spell casting is built: computer heroes cast no spells.
#include "ai/ai_hero_spells.h"

bool aiCastHeroSpells(int16_t) {
    return false;
}
