#pragma once
// Spell files in a temporary game folder and heroes who know them.

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "tests/support/scenario_fixture.h"
#include "world/game_state.h"
#include "world/scenario_writer.h"

namespace spell_test {

inline BonusRec effect(int16_t code, int16_t value = 0, const char* name = "") {
    BonusRec b{code, value, 0, {}};
    std::strncpy(b.szName, name, sizeof b.szName);
    return b;
}

// SPELL\<file>.SPL with the name, cost and up to four effects.
inline void writeSpell(const char* file, const char* name, int16_t cost,
                       std::initializer_list<BonusRec> effects) {
    SpellDefRec spell{};
    fixture::setText(spell.szName, name);
    fixture::setText(spell.szDesc, "A spell of the tests.");
    spell.nCost = cost;
    std::copy(effects.begin(), effects.end(), spell.Effect);
    writeRecordFile((std::string(file) + ".SPL").c_str(), FILE_KIND_SPELL, spell);
}

// The hero army's first free entry learns the spell file.
inline void teach(int16_t army, const char* file) {
    for (BonusRec& b : g.Hero[armyHeroIndex(g.Army[army])].Bonus)
        if (b.nCode == BONUS_NONE) {
            b = effect(BONUS_SPELL, 0, file);
            return;
        }
}

} // namespace spell_test
