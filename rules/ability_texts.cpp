/*
 * Writes a bonus record as a label, such as "Leadership +2" or, in the short form, "ldr +2". The
 * code indexes a table of patterns, which are filled with either a name or the record's values.
 */
#include "rules/ability_texts.h"

#include <algorithm>

#include "engine/text_format.h"
#include "world/bonus_record.h"
#include "world/spell_files.h"

namespace {

// A row's position in kWords is its code, so a new row goes in at its code's place; inserting one
// elsewhere shifts the labels of the codes after it.
struct AbilityWords {
    const char* szLong;
    const char* szShort;
};

// By code; "%d" is the value (code 29: and the second value), "%s" a name.
constexpr AbilityWords kWords[kBonusCodes] = {
    {"", ""},
    {"Leadership +%d", "ldr +%d"},
    {"Chaos +%d", "chaos +%d"},
    {"Morale +%d", "mrl +%d"},
    {"Fear +%d", "fear +%d"},
    {"Siege +%d", "siege +%d"},
    {"Fortify +%d", "fort +%d"},
    {"Move +%d", "mv +%d"},
    {"Strength +%d", "str +%d"},
    {"Move Bonus", "mv bonus"},
    {"Gold +%d", "gld +%d"},
    {"Income +%d / city", "inc +%d"},
    {"Engineer +%d", "eng +%d"},
    {"Flight", "fly"},
    {"Hits +%d", "hit +%d"},
    {"Speed", "speed"},
    {"Invisible", "invis"},
    {"Move +%d (grp)", "grp mv +%d"},
    {"Hits +%d (grp)", "grp hit +%d"},
    {"Port ( +2 gold )", "port"},
    {"'%s'", "'%s'"},
    {"Production -%d", "prd -%d"},
    {"Summon '%s'", "sum '%s'"},
    {"View +%d", "view +%d"},
    {"View +%d (grp)", "grp vw +%d"},
    {"Bless", "bless"},
    {"Poison +%d", "pois +%d"},
    {"Disease +%d", "dis +%d"},
    {"Assassin +%d", "ass +%d"},
    {"Reveal Map (%d x %d)", "rev map"},
    {"Missiles +%d", "msl +%d"},
    {"Medals +%d", "mdl +%d"},
};

} // namespace

void formatAbility(const BonusRec& bonus, bool longForm, char* out, size_t size) {
    if (!out || size == 0) return;
    // Emptied first, so a code outside the table yields an empty label.
    out[0] = '\0';
    if (bonus.nCode <= 0 || bonus.nCode >= kBonusCodes) return;
    const AbilityWords& w = kWords[bonus.nCode];
    const char* format = longForm ? w.szLong : w.szShort;
    // The entry's name may fill its ten bytes without a terminator.
    char name[sizeof bonus.szName + 1] = {};
    std::copy(bonus.szName, bonus.szName + sizeof bonus.szName, name);
    if (bonus.nCode == BONUS_SPELL) {
        SpellDefRec spell;
        // When the name is empty or the file cannot be read, control falls through to the record's
        // own name below.
        if (name[0] && readSpellFile(name, &spell)) {
            char spellName[sizeof spell.szName + 1] = {};
            std::copy(spell.szName, spell.szName + sizeof spell.szName, spellName);
            xFormatText(out, size, format, {static_cast<const char*>(spellName)});
            return;
        }
    }
    // These two patterns hold "%s" and need a string; the others take numbers. Both values are
    // passed each time, and a pattern uses what it needs: 10 and 8 give "Reveal Map (10 x 8)",
    // while "Flight" uses neither.
    if (bonus.nCode == BONUS_SPELL || bonus.nCode == BONUS_SUMMON)
        xFormatText(out, size, format, {static_cast<const char*>(name)});
    else
        xFormatText(out, size, format, {bonus.nValue, bonus.nValue2});
}
