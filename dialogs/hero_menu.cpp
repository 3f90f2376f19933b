/*
 * Works out which hero commands the side on turn may use, from its selected stack, the cell under
 * that stack's leader and the game options. getHeroMenuFlags clears the whole array first, so when
 * no playing side is on turn every flag stays false. Selected army numbers pass through
 * armyIfInUse, which turns an unusable one into 0, and the later tests read 0 as no army. Game
 * state is only read here.
 */
#include "dialogs/hero_menu.h"

#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

// The range is tested before g.Army is indexed, so a stale or out-of-range selection gives 0 and
// does not read past the table.
uint16_t armyIfInUse(uint16_t army) {
    return army >= 1 && army < kMaxArmies && armyInUse(g.Army[army]) ? army : 0;
}

bool holdsSpell(uint16_t heroArmy) {
    const int16_t hero = static_cast<int16_t>(armyHeroIndex(g.Army[heroArmy]));
    if (hero < 0 || hero >= kMaxHeroes) return false;
    for (const BonusRec& b : g.Hero[hero].Bonus)
        if (b.nCode == BONUS_SPELL) return true;
    return false;
}

int16_t heroPoints(uint16_t heroArmy) {
    const int16_t hero = static_cast<int16_t>(armyHeroIndex(g.Army[heroArmy]));
    return hero >= 0 && hero < kMaxHeroes ? g.Hero[hero].nPoints : 0;
}

} // namespace

void getHeroMenuFlags(bool out[kHeroMenuFlags]) {
    for (int i = 0; i < kHeroMenuFlags; ++i) out[i] = false;
    const uint16_t side = gTurnSequencer.currentSide();
    if (side >= kPlayingSides) return;
    const SelectionRec& sel = gSelection[side];
    const uint16_t leader = armyIfInUse(sel.nLeader);
    const uint16_t hero = armyIfInUse(sel.nHeroArmy);
    const bool waiting = gTurnSequencer.isWaiting();
    int heroes = 0;
    for (int a = 1; a < kMaxArmies; ++a) {
        const ArmyRec& army = g.Army[a];
        // Each match adds 1. The count covers the side's heroes on the whole map, so the report
        // needs no selected stack.
        heroes += armyInUse(army) && armySide(army) == side && armySlot(army) == 16;
    }
    bool onUnexploredRuin = false;
    bool inLivingCity = false;
    if (leader) {
        const ArmyRec& l = g.Army[leader];
        if (const MapCell* cell = mapCellAt(l.nX, l.nY)) {
            if (cellFeature(*cell) == FEATURE_RUIN) {
                const int16_t ruin = ruinAt(l.nX, l.nY);
                // byKnownBy holds one bit per side: for side 2, a value of 4 shifted right by 2
                // leaves 1, so the ruin is known. The 0-7 test keeps both the shift and the index
                // valid.
                onUnexploredRuin = ruin >= 0 && ruin < kMaxRuins && g.nCurSide >= 0 && g.nCurSide < 8 &&
                                   (g.Ruin[ruin].byKnownBy >> g.nCurSide & 1) && !g.Ruin[ruin].bExplored;
            } else if (cellFeature(*cell) == FEATURE_CITY) {
                const int16_t city = cityAt(l.nX, l.nY);
                // A city whose level is 0 does not count, so no quest is offered there.
                inLivingCity = city >= 0 && city < kMaxCities && g.City[city].nLevel != 0;
            }
        }
    }
    const bool hasQuest = g.nCurSide >= 0 && g.nCurSide < kPlayingSides && g.Quest[g.nCurSide].bActive;
    const bool spells = optSpells(g.Options) != 0;
    out[HERO_SEARCH] = !waiting && leader && hero && onUnexploredRuin;
    out[HERO_GET_QUEST] = !waiting && optQuests(g.Options) && !hasQuest && hero && inLivingCity;
    out[HERO_CAST_SPELL] = spells && hero && holdsSpell(hero) && !waiting;
    out[HERO_GET_ITEMS] = !waiting && leader && hero;
    out[HERO_DEEDS] = true;
    out[HERO_LEVELS] = true;
    out[HERO_SHOW_QUEST] = hasQuest;
    out[HERO_REPORT] = heroes >= 1;
    out[HERO_VIEW_SPELLS] = spells;
    out[HERO_SELL_ITEMS] = !waiting && heroes >= 1 && g.Side[side].bHeroCommand;
    out[HERO_ABILITY_POINTS] = !waiting && leader && hero && heroPoints(hero) > 0;
}
