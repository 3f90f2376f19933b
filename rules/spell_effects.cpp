/*
 * Applies a cast spell effect by effect and answers whether an army flies. applySpell carries out
 * instant effects inside its loop but only notes that something lasting was seen; after the loop
 * one g.Spell entry takes the whole spell. getArmyFlight later finds flight in those entries
 * through nCaster. Bless and invisibility reach armies by position alone, without comparing sides.
 */
#include "rules/spell_effects.h"

#include <algorithm>

#include "mapscreen/fog_of_war.h"
#include "mapscreen/status_bar.h"
#include "rules/army_advancement.h"
#include "rules/army_production.h"
#include "rules/map_reveal.h"
#include "rules/war_armies.h"
#include "world/game_messages.h"
#include "world/item_records.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

// Calls fn for each army in use on the caster's cell, the caster included, and tells whether one
// of the calls returned true. The |= does not short-circuit, so a true result does not stop the
// later calls.
template <typename Fn>
bool forArmiesOnCell(const ArmyRec& caster, Fn fn) {
    bool any = false;
    for (int i = 1; i < std::clamp<int>(g.nArmy, 0, kMaxArmies); ++i) {
        ArmyRec& a = g.Army[i];
        if (armyInUse(a) && a.nX == caster.nX && a.nY == caster.nY) any |= fn(static_cast<int16_t>(i), a);
    }
    return any;
}

void reselect(int16_t army) {
    const ArmyRec& a = g.Army[army];
    if (a.nX < 0) return;
    const int16_t side = sideOfArmy(a);
    msgSelectStack(side, army, side == g.nViewSide, false, false, true);
}

// The square of `size` cells centred on the caster, clipped to the map by the reveal.
void revealAround(int16_t army, int16_t value, int16_t factor) {
    const ArmyRec& a = g.Army[army];
    // Each factor step adds half the value: 10 gives 10, 15 and 20 cells for factors 1, 2 and 3. A
    // size of 15 has half 7, so the square reaches 7 cells to either side; an even size reaches
    // one cell less to the right and below.
    const int size = value + ((factor - 1) * value) / 2, half = size / 2;
    if (size <= 0 || a.nX < 0) return;
    const int16_t side = sideOfArmy(a);
    msgRevealRect(side, static_cast<int16_t>(a.nX - half), static_cast<int16_t>(a.nY - half),
                  static_cast<int16_t>(size), static_cast<int16_t>(size));
    if (side == g.nCurSide) clearFogAround(a.nX, a.nY, static_cast<int16_t>(half));
}

SpellRec* freeSpellEntry() {
    for (SpellRec& s : g.Spell)
        if (!s.bActive) return &s;
    return nullptr;
}

void keepLasting(int16_t army, const CastSpellMsg& spell, int16_t scale) {
    SpellRec* entry = freeSpellEntry();
    if (!entry) return;
    *entry = SpellRec{};
    entry->bActive = 1;
    entry->nCaster = army;
    entry->nUpkeep = spell.nCost;
    std::copy(spell.szName, spell.szName + sizeof spell.szName, entry->szName);
    // A name that fills the field brings no terminator, so the last byte is given up for one.
    entry->szName[sizeof entry->szName - 1] = '\0';
    // Instant effects of the same spell are copied along with the lasting ones. At scale 3 a value
    // of 2 is stored as 6.
    for (int i = 0; i < kSpellEffects; ++i) {
        entry->Effect[i] = spell.Effect[i];
        entry->Effect[i].nValue = static_cast<int16_t>(spell.Effect[i].nValue * scale);
        entry->Effect[i].nValue2 = static_cast<int16_t>(spell.Effect[i].nValue2 * scale);
    }
}

} // namespace

bool isLiveHero(int16_t army) {
    return isArmyIndex(army) && armyInUse(g.Army[army]) && isHeroArmy(g.Army[army]);
}

int16_t spellLevelFactor(int16_t army) {
    const unsigned level = heroLevel(heroOfArmy(g.Army[army]));
    return level >= 8 ? 3 : (level >= 5 ? 2 : 1);
}

void applySpell(int16_t army, const CastSpellMsg& spell) {
    if (!isLiveHero(army)) return;
    // The reveal's size and Medals' unscaled entry never change the factor of the other effects.
    const int16_t factor = spellLevelFactor(army);
    int16_t scale = factor;
    bool lasting = false, flight = false;
    for (const BonusRec& e : spell.Effect) {
        switch (e.nCode) {
        case BONUS_NONE:
            break;
        case BONUS_FLIGHT:
            flight = lasting = true;
            break;
        case BONUS_INVISIBLE:
            makeStackInvisible(army);
            lasting = true;
            break;
        case BONUS_SUMMON: {
            // One byte longer than the field and zeroed, so a name that fills szName still ends
            // properly.
            char name[sizeof e.szName + 1] = {};
            std::copy(e.szName, e.szName + sizeof e.szName, name);
            summonArmies(army, name, static_cast<int16_t>(e.nValue * factor));
            break;
        }
        case BONUS_BLESS:
            blessStack(army);
            break;
        case BONUS_REVEAL_MAP:
            revealAround(army, e.nValue, factor);
            break;
        case BONUS_MEDALS:
            // Holds for the whole entry, wherever Medals stands among the effects, because the
            // entry is written after the loop.
            scale = 1;
            lasting = true;
            break;
        default:
            // A code without a case of its own counts as lasting.
            lasting = true;
        }
    }
    if (lasting) keepLasting(army, spell, scale);
    // The entry has to be stored first, since getArmyFlight finds a flight spell only there.
    if (flight && g.Army[army].nX >= 0) reselect(army);
}

int16_t getArmyFlight(int16_t army) {
    if (!isArmyIndex(army)) return 0;
    const ArmyRec& a = g.Army[army];
    if (!isHeroArmy(a)) return typeOfArmy(a).nMoveKind == MOVE_KIND_FLY ? 1 : 0;
    const int hero = static_cast<int>(armyHeroIndex(a));
    // Items and spells are searched before the class, so a hero who flies by himself and also
    // carries a flight item answers 2, not 1.
    for (int i = 0; i < std::clamp<int>(g.nItem, 0, kMaxItems); ++i) {
        const ItemRec& item = g.Item[i];
        if (itemState(item) == ITEM_CARRIED && item.nHolder == hero &&
            (item.Bonus[0].nCode == BONUS_FLIGHT || item.Bonus[1].nCode == BONUS_FLIGHT))
            return 2;
    }
    for (const SpellRec& s : g.Spell) {
        if (!s.bActive || s.nCaster != army) continue;
        for (const BonusRec& e : s.Effect)
            if (e.nCode == BONUS_FLIGHT) return 2;
    }
    return classOfHero(a).nMoveKind == MOVE_KIND_FLY || heroFlies(heroOfArmy(a)) ? 1 : 0;
}

void summonArmies(int16_t army, const char* typeName, int16_t count) {
    if (!isLiveHero(army) || count < 1) return;
    const ArmyRec& a = g.Army[army];
    const int16_t side = sideOfArmy(a);
    const int16_t slot = findArmyTypeSlot(side, typeName);
    // Nothing is summoned when the side has no such type or the caster has no place on the map.
    if (slot < 0 || a.nX < 0) return;
    msgProdArmyXY(side, a.nX, a.nY, slot, count, 0);
    reselect(army);
}

void blessStack(int16_t army) {
    if (!isLiveHero(army)) return;
    const bool any = forArmiesOnCell(g.Army[army], [](int16_t i, ArmyRec& a) {
        // An army already blessed reports no change, so the status bar is redrawn only when at
        // least one was newly blessed.
        if (armyBlessed(a)) return false;
        blessArmy(i);
        return true;
    });
    if (any) gStatusBar.update(1);
}

void makeStackInvisible(int16_t army) {
    if (!isLiveHero(army)) return;
    const bool any = forArmiesOnCell(g.Army[army], [](int16_t, ArmyRec& a) {
        // As with blessing, armies already invisible are passed over and cause no redraw.
        if (armyInvisible(a)) return false;
        armyInvisible.set(a, 1);
        return true;
    });
    if (any) gStatusBar.update(1);
}
