/*
 * Finds the help title and text of a bonus record and writes them into the caller's two buffers.
 * describeAbility chooses by code: a spell's text is put together at call time from its spell file
 * and the current side's mana, while other codes are looked up in a fixed table. A code without a
 * row, or a spell whose file cannot be read, leaves both buffers untouched, so callers need to
 * fill them beforehand if they show them regardless.
 */
#include "rules/ability_help.h"

#include <string>

#include "engine/text_format.h"
#include "world/bonus_record.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/spell_files.h"

namespace {

// Rows are found by their code and not by position, so their order is free and a code may be left
// out.
struct AbilityHelp {
    int16_t nCode;
    const char* szTitle;
    const char* szText;
};

// The texts are the game's own, as they stand.
constexpr AbilityHelp kHelp[] = {
    {BONUS_LEADERSHIP, "Leadership",
     "This is the organizational bonus granted to all units stacked with a hero.  It adds points to the "
     "strength of each unit.  It is the opposite of Chaos."},
    {BONUS_CHAOS, "Chaos",
     "This is ability to sow discord amongst the enemy. It subtracts from an opponent's Leadership, but can "
     "never have more effect than -1"},
    {BONUS_MORALE, "Morale",
     "This represents a stack whose spirits are high.  It adds points to the strength of all units in a "
     "stack.  It is the opposite of Fear."},
    {BONUS_FEAR, "Fear",
     "Fear can make even the most power opponents fight poorly. It subtracts from an opponent's Morale, but "
     "can never have more effect than -1"},
    {BONUS_SIEGE, "Siege",
     "Siege is the ability to bypass or tear down defences. It subtracts from an opponent's Fortification, "
     "but can never have more effect than -1."},
    {BONUS_FORTIFY, "Fortify",
     "This represents the defences given by a city or hastily constructed fortification. It adds strength "
     "to all units defending. It is the opposite of Siege."},
    {BONUS_MOVE, "Movement",
     "Increases Movement Points. The more movement points a unit has got, the further it can move each "
     "turn."},
    {BONUS_STRENGTH, "Strength", "Increases Strength. Strength indicates how well you will do in combat."},
    {BONUS_MOVE_BONUS, "Move Bonus",
     "Allows all armies in a stack to move through difficult terrain as if they had a movement bonus."},
    {BONUS_INCOME, "Income",
     "Extra gold is generated in each city you own: the more cities... the more gold!"},
    {BONUS_ENGINEER, "Engineer",
     "Each point of engineering skill allows you to build cities and ruins for 10% discount in price."},
    {BONUS_FLIGHT, "Flight",
     "Allows all units in a stack to fly. Flying armies can pass over most terrain for only two movement "
     "points."},
    {BONUS_HITS, "Hit Points",
     "Increases Hit Points. This is the number of wounds you may take in a combat before being killed."},
    {BONUS_SPEED, "Speed",
     "Speed affects all armies in a stack. They will have their movement allowance doubled while Speed is "
     "in effect."},
    {BONUS_INVISIBLE, "Invisibility",
     "Invisible armies cannot be seen by enemies. They will become momentarily visible after they attack."},
    {BONUS_VIEW, "View Range",
     "Increases Viewing Range. This determines how far a unit can see, in a hidden map game."},
    {BONUS_POISON, "Poison",
     "Each point of poison gives you a 10% chance of poisoning any enemies you come into contact with, "
     "dropping their Strength by 1."},
    {BONUS_DISEASE, "Disease",
     "Each point of disease gives you a 10% chance of poisoning any enemies you come into contact with, "
     "dropping their Hits by 1."},
    {BONUS_ASSASSIN, "Assassin",
     "Each point of assassination gives you a 10% chance of of killing an army outright in combat. This is "
     "a good way for weak units to kill Dragons."},
    {BONUS_MISSILES, "Missile Fire",
     "Before a unit engages in combat, it can fire a number of missiles.  If any hit, (determined by "
     "Strength) the opponent is automatically killed!."},
};

// The text goes in as an argument and not as the format, because help texts hold percent signs, as
// in "10% discount". A null buffer or a zero size is skipped, so a caller may ask for the title or
// the text alone.
void put(char* out, size_t size, const char* text) {
    if (out && size) xFormatText(out, size, "%s", {text});
}

void describeSpell(const BonusRec& bonus, char* title, size_t titleSize, char* text, size_t textSize) {
    // Comes before the reads of gSideManaIncome and gSideManaUpkeep below, and runs even when the
    // spell file then cannot be read.
    computeManaIncome();
    // One zeroed byte longer than the field, so a name that fills szName completely still ends in
    // a null.
    char file[sizeof bonus.szName + 1] = {};
    std::copy(bonus.szName, bonus.szName + sizeof bonus.szName, file);
    SpellDefRec spell;
    // Leaves before either buffer is written, so a new title never stands over an old text.
    if (!file[0] || !readSpellFile(file, &spell)) return;
    put(title, titleSize, spell.szName);
    // A current side outside the playing sides, such as -1, falls back to side 0 and keeps the
    // three array reads below in range.
    const int side = g.nCurSide >= 0 && g.nCurSide < kPlayingSides ? g.nCurSide : 0;
    std::string all = spell.szDesc;
    // With a cost of 5, 40 mana, an income of 12 and an upkeep of 3, the description is followed
    // by "  ( Cost: 5 mana )  You have 40 mana, an income of 12, and an upkeep of 3".
    all += xFormatString("  ( Cost: %d mana )", {spell.nCost});
    all += xFormatString("  You have %d mana, an income of %d, and an upkeep of %d",
                         {g.Side[side].nMana, gSideManaIncome[side], gSideManaUpkeep[side]});
    put(text, textSize, all.c_str());
}

} // namespace

void describeAbility(const BonusRec& bonus, char* title, size_t titleSize, char* text, size_t textSize) {
    if (bonus.nCode == BONUS_NONE) {
        put(title, titleSize, "");
        put(text, textSize, "");
        return;
    }
    // Spells must branch off here, as kHelp has no row for them.
    if (bonus.nCode == BONUS_SPELL) return describeSpell(bonus, title, titleSize, text, textSize);
    // The first row with the code wins. The record's values play no part: a bonus of 1 and one of
    // 3 get the same text.
    for (const AbilityHelp& h : kHelp)
        if (h.nCode == bonus.nCode) {
            put(title, titleSize, h.szTitle);
            put(text, textSize, h.szText);
            return;
        }
}
