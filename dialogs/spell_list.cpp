/*
 * Gathers the current side's active spells into gSpellList and passes their casters' cells to the
 * mini-map. The description and nearest-row lookups work on that snapshot, not on the live spell
 * table, so a row number holds only until the next gathering.
 */
#include "dialogs/spell_list.h"

#include <algorithm>
#include <cstdlib>

#include "engine/text_table.h"
#include "mapscreen/minimap_sources.h"
#include "rules/ability_texts.h"
#include "rules/war_armies.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

SpellList gSpellList;

namespace {

constexpr uint16_t kNoAbilityGroup = 10, kEffectsGroup = 104;
MiniMapSpellCell gCells[kSpellListRows];

} // namespace

void gatherSideSpells() {
    gSpellList.nSide = static_cast<int16_t>(gTurnSequencer.currentSide() % kSides);
    computeManaIncome();
    gSpellList.nCount = 0;
    // The old choice is dropped because its row may now hold another spell.
    gSpellList.nChosen = kNoSpellRow;
    for (int i = 0; i < kMaxSpells && gSpellList.nCount < kSpellListRows; ++i) {
        const SpellRec& s = g.Spell[i];
        if (!s.bActive || !isArmyIndex(s.nCaster)) continue;
        const ArmyRec& a = g.Army[s.nCaster];
        // The side is taken from the caster's army, as it stands at the time of gathering.
        if (sideOfArmy(a) != gSpellList.nSide) continue;
        SpellListEntry& e = gSpellList.Entry[gSpellList.nCount];
        e = SpellListEntry{};
        e.nCaster = s.nCaster;
        e.nX = a.nX;
        e.nY = a.nY;
        // The index in g.Spell is kept because rows skip other spells: active ones in slots 2 and
        // 7 become rows 0 and 1, but are ended by slot.
        e.nSlot = static_cast<int16_t>(i);
        // For a caster that isn't a hero army the name stays empty from the reset above.
        if (isHeroArmy(a)) copyField(e.szHero, heroOfArmy(a).szName);
        copyField(e.szSpell, s.szName);
        std::copy(std::begin(s.Effect), std::end(s.Effect), std::begin(e.Effect));
        e.nCost = s.nUpkeep;
        gCells[gSpellList.nCount] = {e.nX, e.nY};
        ++gSpellList.nCount;
    }
    gMiniMapSpells = {gCells, gSpellList.nCount};
}

std::string describeSpellEffects(int row) {
    if (row < 0 || row >= std::min<int>(gSpellList.nCount, kSpellListRows)) return "";
    std::string text;
    for (const BonusRec& b : gSpellList.Entry[row].Effect) {
        // Code 0 is an unused effect and adds no text, not even a separator.
        if (b.nCode == 0) continue;
        const char* lead = gTextTable.xGetString(kEffectsGroup, 0);
        // The text table keeps no trailing blank, so the one after the lead-in is added here.
        text += text.empty() ? std::string(lead ? lead : "") + " " : ",  ";
        char effect[kAbilityText];
        formatAbility(b, true, effect, sizeof effect);
        text += effect;
    }
    if (text.empty()) {
        const char* none = gTextTable.xGetString(kNoAbilityGroup, 0);
        text = none ? none : "";
    }
    return text;
}

int16_t nearestSpellRow(int16_t x, int16_t y) {
    int16_t best = -1;
    int bestDistance = 10000;
    for (int r = 0; r < std::min<int>(gSpellList.nCount, kSpellListRows); ++r) {
        const SpellListEntry& e = gSpellList.Entry[r];
        // The larger axis difference counts: 3 across and 5 down is a distance of 5. The strict
        // comparison keeps the first of equal rows.
        const int d = std::max(std::abs(e.nX - x), std::abs(e.nY - y));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int16_t>(r);
        }
    }
    return best;
}
