/*
 * Rebuilds movement points and invisibility flags from scratch. For moves, a base value overwrites
 * what each army had left, then items, spells and hero abilities add to it, so the base pass must
 * come first. Group effects reach armies through the hero's cell, not through a group number.
 * Invisibility likewise clears every flag before its sources set them again.
 */
#include "rules/turn_moves.h"

#include <algorithm>

#include "rules/active_spells.h"
#include "rules/message_senders.h"
#include "world/economy.h"
#include "world/game_state.h"

namespace {

constexpr unsigned kMostMoves = 99;

int armyCount() {
    return std::clamp<int>(g.nArmy, 0, kMaxArmies);
}

bool onMapOf(const ArmyRec& a, int16_t side) {
    return armyInUse(a) && a.nX >= 0 && armySide(a) == static_cast<unsigned>(side);
}

bool isHero(const ArmyRec& a) {
    return armyInUse(a) && armySlot(a) == kHeroSlot;
}

// Capped at each addition, so stacked bonuses stop at 99: 95 plus 10 gives 99.
void addMoves(ArmyRec& a, unsigned n) {
    armyMovesLeft.set(a, std::min(armyMovesLeft(a) + n, kMostMoves));
}

// Every army in use on the hero's cell; `own` adds each army's own maximum, else `n`.
template <typename Fn>
void forArmiesOnCell(const ArmyRec& hero, Fn fn) {
    // Slot 0 is never an army here. The hero itself is among the matches, and the side is not
    // compared.
    for (int i = 1; i < armyCount(); ++i) {
        ArmyRec& a = g.Army[i];
        if (armyInUse(a) && a.nX == hero.nX && a.nY == hero.nY) fn(a);
    }
}

void addOwnMaximumOnCell(const ArmyRec& hero) {
    forArmiesOnCell(hero, [](ArmyRec& a) { addMoves(a, armyMaxMoves(a)); });
}

void addOnCell(const ArmyRec& hero, unsigned n) {
    forArmiesOnCell(hero, [n](ArmyRec& a) { addMoves(a, n); });
}

// A negative value counts as 0; cast to unsigned it would become a huge bonus.
unsigned bonusValue(const BonusRec& b) {
    return b.nValue > 0 ? static_cast<unsigned>(b.nValue) : 0;
}

// The first hero army (from 1) of the hero, in use; 0 none.
int16_t heroArmyOf(int16_t hero) {
    // Matches the hero's index, not the army's slot. Since the scan starts at slot 1, 0 is free to
    // mean none.
    for (int i = 1; i < armyCount(); ++i)
        if (isHero(g.Army[i]) && armyHeroIndex(g.Army[i]) == static_cast<unsigned>(hero)) return i;
    return 0;
}

void refreshBaseMoves(int16_t side) {
    for (int i = armyCount() - 1; i >= 1; --i) {
        ArmyRec& a = g.Army[i];
        if (!onMapOf(a, side)) continue;
        // At most 2 unspent points carry over: with a maximum of 12, an army with 5 left gets 14
        // and one with 1 left gets 13.
        const unsigned carry = std::min(armyMovesLeft(a), 2u);
        const unsigned most = armyAboard(a) ? g.ArmyType[side][kExtraSlot].nMoves : armyMaxMoves(a);
        armyMovesLeft.set(a, most + carry);
        // An army already standing on its destination has arrived, so the order is cleared.
        if (a.nX == a.nDestX && a.nY == a.nDestY) a.nDestX = a.nDestY = kNoDestination;
    }
}

void addItemMoves(int16_t side) {
    for (int i = 0; i < std::clamp<int>(g.nItem, 0, kMaxItems); ++i) {
        const ItemRec& item = g.Item[i];
        if (itemState(item) != ITEM_CARRIED) continue;
        const int16_t h = heroArmyOf(item.nHolder);
        if (h == 0 || !onMapOf(g.Army[h], side)) continue;
        ArmyRec& hero = g.Army[h];
        // A speed bonus adds each army's own maximum, a move bonus helps the hero alone, and a
        // group bonus gives the whole cell the same amount. An army at 14 with maximum 12 reaches
        // 26 through speed. Several items add up.
        for (const BonusRec& b : item.Bonus)
            if (b.nCode == BONUS_SPEED) addOwnMaximumOnCell(hero);
        for (const BonusRec& b : item.Bonus)
            if (b.nCode == BONUS_MOVE) addMoves(hero, bonusValue(b));
        for (const BonusRec& b : item.Bonus)
            if (b.nCode == BONUS_GROUP_MOVE) addOnCell(hero, bonusValue(b));
    }
}

void addSpellMoves(int16_t side) {
    // Spell effects are looked up by the hero's army slot, while items are tied to the hero's
    // index.
    for (int16_t h = static_cast<int16_t>(armyCount() - 1); h >= 1; --h) {
        ArmyRec& hero = g.Army[h];
        if (!isHero(hero) || !onMapOf(hero, side)) continue;
        const auto move = static_cast<unsigned>(getCasterSpellEffect(h, BONUS_MOVE));
        const auto groupMove = static_cast<unsigned>(getCasterSpellEffect(h, BONUS_GROUP_MOVE));
        if (casterHasSpellEffect(h, BONUS_SPEED)) addOwnMaximumOnCell(hero);
        if (move) addMoves(hero, move);
        if (groupMove) addOnCell(hero, groupMove);
    }
}

void addAbilityMoves(int16_t side) {
    for (int h = 1; h < armyCount(); ++h) {
        const ArmyRec& hero = g.Army[h];
        if (isHero(hero) && onMapOf(hero, side) && findHeroAbility(h, BONUS_SPEED, nullptr))
            addOwnMaximumOnCell(hero);
    }
}

void markCell(const ArmyRec& hero) {
    forArmiesOnCell(hero, [](ArmyRec& a) { armyInvisible.set(a, 1); });
}

} // namespace

void msgRefreshMoves(int16_t side) {
    // The side indexes the army type table below, so one out of range must stop here.
    if (side < 0 || side >= kSides) return;
    refreshBaseMoves(side);
    addItemMoves(side);
    addSpellMoves(side);
    addAbilityMoves(side);
    // The base pass does not cap its sum, and an army without bonuses never goes through addMoves:
    // maximum 98 plus 2 carried would stay at 100 without this pass.
    for (int i = 1; i < armyCount(); ++i) {
        ArmyRec& a = g.Army[i];
        if (armyInUse(a) && armySide(a) == static_cast<unsigned>(side) && armyMovesLeft(a) > kMostMoves)
            armyMovesLeft.set(a, kMostMoves);
    }
}

void refreshSideMoves(int16_t side) {
    postRefreshMoves(side);
}

void updateInvisibility() {
    // Everything after this only sets flags, so an army whose source of invisibility is gone loses
    // its flag here.
    for (int i = 1; i < armyCount(); ++i)
        if (armyInUse(g.Army[i])) armyInvisible.set(g.Army[i], 0);
    for (int i = 0; i < std::clamp<int>(g.nItem, 0, kMaxItems); ++i) {
        const ItemRec& item = g.Item[i];
        if (itemState(item) != ITEM_CARRIED) continue;
        // Only the first two bonus entries of an item are looked at.
        if (item.Bonus[0].nCode != BONUS_INVISIBLE && item.Bonus[1].nCode != BONUS_INVISIBLE) continue;
        const int16_t h = heroArmyOf(item.nHolder);
        if (h != 0 && g.Army[h].nX >= 0) markCell(g.Army[h]);
    }
    for (int h = 1; h < armyCount(); ++h) {
        const ArmyRec& hero = g.Army[h];
        if (!isHero(hero)) continue;
        if (casterHasSpellEffect(h, BONUS_INVISIBLE) || findHeroAbility(h, BONUS_INVISIBLE, nullptr))
            markCell(hero);
    }
    // Unlike a hero's effect, an army type's ability hides only that army, not the others on its
    // cell.
    for (int i = 1; i < armyCount(); ++i) {
        ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || armySlot(a) == kHeroSlot) continue;
        const unsigned side = armySide(a), slot = armySlot(a);
        if (side < kSides && slot < kArmyTypeSlots && g.ArmyType[side][slot].Ability.nCode == BONUS_INVISIBLE)
            armyInvisible.set(a, 1);
    }
}
