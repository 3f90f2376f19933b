/*
 * Works out how a side's selected stack moves as one body. The member list is first packed, then
 * one pass finds who flies, is aboard or must be carried, and a second pass combines this with
 * moves, view and skills into the stack's mode and flags. Last come the destination, the picture
 * and the path request. The order matters, because whether a hero is carried depends on all
 * members, and the picture comes from the first packed one.
 */
#include "world/stack_movement.h"

#include "engine/net_session.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/picture_binding.h"
#include "world/rule_services.h"
#include "world/selection.h"

namespace {

constexpr int16_t kFlightNone = 0;
// Flight values are 0 for none, 1 for a member that flies by its own record and 2 for this one;
// only the getArmyFlight service can yield 2.
constexpr int16_t kFlightMagic = 2; // through an item or a spell
constexpr int32_t kStackBitmap = 64;
constexpr int16_t kViewEffect = 23;
constexpr int16_t kGroupViewEffect = 24;

bool isHero(const ArmyRec& a) {
    return armySlot(a) == kHeroSlot && armyHeroIndex(a) < unsigned(kMaxHeroes);
}

const HeroRec& heroOf(const ArmyRec& a) {
    return g.Hero[armyHeroIndex(a)];
}

const HeroClassRec& classOf(int16_t side, const ArmyRec& a) {
    return g.HeroClass[side][heroClass(heroOf(a))];
}

const ArmyTypeRec& typeOf(int16_t side, const ArmyRec& a) {
    // The remainder keeps the index inside the table even for an army in the hero slot whose hero
    // index is out of range, which isHero() rejects.
    return g.ArmyType[side][armySlot(a) % kArmyTypeSlots];
}

int16_t flightOf(int16_t side, int16_t army) {
    const ArmyRec& a = g.Army[army];
    if (!isHero(a)) return typeOf(side, a).nMoveKind == MOVE_KIND_FLY ? 1 : kFlightNone;
    if (gWorldRuleServices.getArmyFlight) return gWorldRuleServices.getArmyFlight(army);
    return classOf(side, a).nMoveKind == MOVE_KIND_FLY || heroFlies(heroOf(a)) ? 1 : kFlightNone;
}

int16_t effect(int16_t (*best)(int16_t, int16_t, int16_t, int16_t), int16_t army, int16_t code) {
    // A service that is not set counts as no bonus.
    return best ? best(army, g.Army[army].nX, g.Army[army].nY, code) : 0;
}

int16_t bestEffects(int16_t army, int16_t code) {
    return static_cast<int16_t>(effect(gWorldRuleServices.getBestItemEffect, army, code) +
                                effect(gWorldRuleServices.getBestSpellEffect, army, code));
}

uint16_t terrainSkills(int16_t side, const ArmyRec& a) {
    // A hero with the move bonus has both skills whatever the class says.
    if (isHero(a) && heroMoveBonus(heroOf(a))) return kMoveFlagSkillFirst | kMoveFlagSkillSecond;
    const uint8_t kind = isHero(a) ? classOf(side, a).nMoveKind : typeOf(side, a).nMoveKind;
    uint16_t skills = 0;
    if (kind == MOVE_KIND_FIRST || kind == MOVE_KIND_BOTH) skills |= kMoveFlagSkillFirst;
    if (kind == MOVE_KIND_SECOND || kind == MOVE_KIND_BOTH) skills |= kMoveFlagSkillSecond;
    return skills;
}

// The member heroes' leader for quests and hero commands.
uint16_t stackHero(int16_t side, const SelectionRec& sel) {
    const QuestRec& quest = g.Quest[side];
    uint16_t best = 0;
    for (int i = 0; i < sel.nCount; ++i) {
        const ArmyRec& a = g.Army[sel.nArmy[i]];
        if (!isHero(a)) continue;
        // While a quest is active only its own hero qualifies, and without that hero in the stack
        // the result is 0. Otherwise the most experienced hero wins, the earlier one on a tie.
        if (optQuests(g.Options) && quest.bActive) {
            if (sel.nArmy[i] == quest.nArmy) return sel.nArmy[i];
        } else if (!best || heroOf(a).nExp > heroOf(g.Army[best]).nExp) {
            best = sel.nArmy[i];
        }
    }
    return best;
}

void setPicture(int16_t side, SelectionRec& sel) {
    const ArmyRec& first = g.Army[sel.nArmy[0]];
    // With several players in the session each side has its own bitmap, so side 3 uses 64 + 3 =
    // 67; otherwise all share 64.
    const int32_t bitmap = kStackBitmap + (gNet.nPlayers > 1 ? static_cast<int32_t>(armySide(first)) : 0);
    sel.nCursorBitmap = static_cast<uint32_t>(bitmap);
    const ArmyTypeRec& ship = g.ArmyType[side][kExtraSlot];
    if (armyAboard(first)) {
        loadBitmapFile(bitmap, FieldText(ship.szFile).c_str(), FILE_KIND_ARMY);
        sel.nFacing = ship.nFacing;
    } else if (isHero(first)) {
        const HeroClassRec& cls = classOf(side, first);
        loadBitmapFile(bitmap, FieldText(cls.szPicture[heroFemale(heroOf(first))]).c_str(), FILE_KIND_HERO);
        sel.nFacing = g.ArmyType[side][heroClass(heroOf(first))].nFacing;
    } else {
        loadBitmapFile(bitmap, FieldText(typeOf(side, first).szFile).c_str(), FILE_KIND_ARMY);
        sel.nFacing = typeOf(side, first).nFacing;
    }
    sel.nFrame = 0;
    sel.nAnimFromX = first.nX;
    sel.nAnimFromY = first.nY;
}

} // namespace

void computeStackMovement(int16_t side, int16_t x, int16_t y) {
    if (side < 0 || side >= kPlayingSides) return;
    SelectionRec& sel = gSelection[side];
    int n = 0;
    // Packs valid members to the front in place, which works because n never passes i: 5, 0, 9
    // becomes 5, 9, 0.
    for (int i = 0; i < kStackMembers; ++i)
        if (sel.nArmy[i] > 0 && sel.nArmy[i] < kMaxArmies) sel.nArmy[n++] = sel.nArmy[i];
    for (int i = n; i < kStackMembers; ++i) sel.nArmy[i] = 0;
    // Starting values for the minimums taken below; an empty stack keeps 100.
    sel.nMaxMoves = sel.nMovesLeft = 100;
    sel.nCount = static_cast<uint16_t>(n);
    sel.nHeroArmy = sel.nLeader && sel.nLeader < kMaxArmies && isHero(g.Army[sel.nLeader]) ? sel.nLeader : 0;
    if (n == 0) return;
    // A result of 0 leaves the leader chosen above, if that is a hero.
    if (const uint16_t hero = stackHero(side, sel)) sel.nHeroArmy = hero;

    int16_t flight[kStackMembers] = {};
    bool aboard[kStackMembers] = {}, carried[kStackMembers] = {};
    bool anyFlies = false, heroNeedsCarrier = false;
    for (int i = 0; i < n; ++i) {
        const ArmyRec& a = g.Army[sel.nArmy[i]];
        flight[i] = flightOf(side, static_cast<int16_t>(sel.nArmy[i]));
        aboard[i] = armyAboard(a);
        sel.bMemberFlies[i] = flight[i] != kFlightNone;
        anyFlies = anyFlies || flight[i] != kFlightNone;
        heroNeedsCarrier = heroNeedsCarrier || (isHero(a) && !aboard[i] && flight[i] != kFlightMagic);
    }
    for (int i = n; i < kStackMembers; ++i) sel.bMemberFlies[i] = 0;
    // Once any member flies, heroes without flight are carried: they are shown as flying and do
    // not count as walkers. Their flight value stays 0, so allFly still turns false.
    if (anyFlies && heroNeedsCarrier)
        for (int i = 0; i < n; ++i)
            if (isHero(g.Army[sel.nArmy[i]]) && !sel.bMemberFlies[i]) {
                carried[i] = true;
                sel.bMemberFlies[i] = 1;
            }

    int view = 0;
    uint16_t skills = 0;
    bool anyAboard = false, walker = false, magicHero = false, allFly = true, allNonHeroesFly = true;
    for (int i = 0; i < n; ++i) {
        const int16_t army = static_cast<int16_t>(sel.nArmy[i]);
        const ArmyRec& a = g.Army[army];
        const bool hero = isHero(a);
        const int moves = static_cast<int>(armyMovesLeft(a)), most = static_cast<int>(armyMaxMoves(a));
        // The stack goes at the pace of its slowest member, so both figures are minimums.
        if (moves < sel.nMovesLeft) sel.nMovesLeft = static_cast<int16_t>(moves);
        if (most < sel.nMaxMoves) sel.nMaxMoves = static_cast<int16_t>(most);
        int memberView = static_cast<int>(armyViewBonus(a));
        if (hero) memberView += bestEffects(army, kViewEffect);
        if (memberView > view) view = memberView;
        skills |= terrainSkills(side, a);
        // Last resort when neither the leader nor stackHero() gave a hero: the first one in the
        // stack.
        if (!sel.nHeroArmy && hero) sel.nHeroArmy = sel.nArmy[i];
        anyAboard = anyAboard || aboard[i];
        walker = walker || (!aboard[i] && flight[i] == kFlightNone && !carried[i]);
        magicHero = magicHero || (hero && !aboard[i] && flight[i] == kFlightMagic);
        allFly = allFly && flight[i] != kFlightNone;
        if (!hero) allNonHeroesFly = allNonHeroesFly && flight[i] != kFlightNone;
    }
    // The group effect is asked for the first member only and added after the best single view is
    // known. The sum is held to 1-7.
    view += bestEffects(static_cast<int16_t>(sel.nArmy[0]), kGroupViewEffect);
    sel.nViewRadius = static_cast<uint16_t>(view < 1 ? 1 : (view > 7 ? 7 : view));

    // One hero flying by magic and not aboard lifts the whole stack. Otherwise nobody may be
    // aboard, and all members, or all but the heroes, must fly. A flying creature with a walking
    // hero passes by the last test; anyFlies is needed there because allNonHeroesFly is also true
    // for a stack of heroes alone.
    const bool flying = magicHero || (allFly && !anyAboard) || (allNonHeroesFly && !anyAboard && anyFlies);
    sel.nMoveMode = flying ? kMoveModeFlying : kMoveModeGround;
    // Being aboard is tested before flight, and it drops the terrain skills.
    if (anyAboard)
        sel.wMoveFlags = walker ? kMoveFlagAboard | kMoveFlagWalker : kMoveFlagAboard;
    else if (!flying)
        sel.wMoveFlags = static_cast<uint16_t>((walker ? kMoveFlagWalker : 0) | skills);
    else
        sel.wMoveFlags = 0;

    if (!sel.nLeader) sel.nLeader = sel.nArmy[0];
    // Every member gets the same destination, so the first can stand for the stack below.
    for (int i = 0; i < n; ++i) {
        g.Army[sel.nArmy[i]].nDestX = x;
        g.Army[sel.nArmy[i]].nDestY = y;
    }
    setPicture(side, sel);

    const ArmyRec& first = g.Army[sel.nArmy[0]];
    // A stack already at its destination requests no path. A negative destination means none, and
    // clears the stored path instead.
    if (first.nDestX == first.nX && first.nDestY == first.nY) return;
    if (first.nDestX >= 0 && first.nDestY >= 0)
        msgSetDestination(side, first.nDestX, first.nDestY);
    else
        sel.nPathStep = sel.nPathLen = sel.nPathAffordable = 0;
}
