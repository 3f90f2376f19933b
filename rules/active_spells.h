#pragma once
// Active spells: casting, ending, and the searches that tell the movement, battle and income rules
// what the spells and items of a hero give an army.

#include <cstdint>

struct CastSpellMsg;
struct MsgIn;
struct SpellDefRec;

// Handler of MSG_CAST_SPELL: a hero in use pays the cost in mana and casts the spell.
void msgCastSpell(int16_t army, const CastSpellMsg& spell);
// Handler of MSG_END_SPELL.
void msgEndSpell(int16_t slot);
// Handler of MSG_END_SIDE_SPELLS: the side's spells end in table order until their upkeep covers
// `amount`.
void msgEndSideSpells(int16_t side, int16_t amount);
void endSpellsOfArmy(int16_t army);

// The largest value of the code's effects among the spells the hero army cast (0 for no hero).
int16_t getCasterSpellEffect(int16_t army, int16_t code);
bool casterHasSpellEffect(int16_t army, int16_t code);
// Group codes (18, 24) count the spells and items of the army's side's heroes that are the army or
// stand on (x, y); other codes only the army's own.
int16_t getBestSpellEffect(int16_t army, int16_t x, int16_t y, int16_t code);
int16_t getBestItemEffect(int16_t army, int16_t x, int16_t y, int16_t code);

// The spell file of the hero's known spell (code-20 entry) whose spell name is `name`, ignoring case.
bool findKnownSpell(int16_t army, const char* name, SpellDefRec* out);
// The host's check of a cast request: a hero of the sender's side who knows the spell, at its own
// cost, with the mana for it; the block is rebuilt from the host's spell file.
const char* acceptCastSpellRequest(MsgIn& in);

// Installs the flight, effect and spell-ending searches the world's records ask for.
void installSpellRuleServices();
