#pragma once
// What a cast spell does: instant effects on the caster's cell (Summon, Bless, Reveal Map) and
// lasting ones kept as an active spell; and whether an army flies.

#include <cstdint>

struct CastSpellMsg;

// A hero army in use.
bool isLiveHero(int16_t army);
// The caster's level factor: 1, 2 from level field 5, 3 from level field 8.
int16_t spellLevelFactor(int16_t army);
// The hero army casts the spell (its name, cost and four effects; the caster field is not read).
// Lasting effects, scaled by the level factor, fill the first free active spell; with none free
// they are lost.
void applySpell(int16_t army, const CastSpellMsg& spell);

// 0 cannot fly, 1 by itself or its class, 2 through a carried item or an active spell it cast.
int16_t getArmyFlight(int16_t army);

// Instant effects on the caster's cell.
void summonArmies(int16_t army, const char* typeName, int16_t count);
void blessStack(int16_t army);
void makeStackInvisible(int16_t army);
