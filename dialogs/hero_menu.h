#pragma once
// The hero actions the hero menu, the army menu and the stack menu offer for the current side's
// selected stack.

#include <cstdint>

enum HeroMenuFlag : uint8_t {
    HERO_SEARCH,
    HERO_GET_QUEST,
    HERO_CAST_SPELL,
    HERO_GET_ITEMS,
    HERO_DEEDS,
    HERO_LEVELS,
    HERO_SHOW_QUEST,
    HERO_REPORT,
    HERO_VIEW_SPELLS,
    HERO_SELL_ITEMS,
    HERO_ABILITY_POINTS,
    kHeroMenuFlags
};

void getHeroMenuFlags(bool out[kHeroMenuFlags]);
