/*
 * Turns an offer into a hero on the map, with his allies. msgHeroJoins makes every check that can
 * refuse the offer before its first lasting change, so a refused one costs nothing and leaves no
 * half-made hero. It then sets up the army, places it, takes the price, fills the hero record,
 * produces the allies and logs the event. The two post functions only send the offer.
 */
#include "rules/hero_joins.h"

#include <algorithm>
#include <cstring>

#include "dialogs/event_log.h"
#include "rules/army_placement.h"
#include "rules/army_production.h"
#include "rules/message_senders.h"
#include "world/army_alloc.h"
#include "world/economy.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/history_file.h"

namespace {

constexpr int16_t kHeroJoinedEvent = 14;
constexpr int kMaxAllies = 3;
constexpr int kMaxHeroMoves = 99;

// The record is found, not claimed: it stays free until setHeroRecord marks it in use. The result
// is -1 when all are taken.
int16_t freeHeroRecord() {
    for (int16_t i = 0; i < kMaxHeroes; ++i)
        if (!heroInUse(g.Hero[i])) return i;
    return -1;
}

// An override of 0 or less takes the class's value; either way the value must fit its field.
int statOrDefault(int16_t override, int classValue, int lo, int hi) {
    // For a range of 1 to 9 and a class value of 5, an override of 0 gives 5 and an override of 12
    // gives 9.
    return std::clamp(override > 0 ? int(override) : classValue, lo, hi);
}

void setHeroArmy(ArmyRec& a, const HeroOfferRec& o, const HeroClassRec& cls, int16_t hero) {
    armySlot.set(a, kHeroSlot);
    a.nDestX = kNoDestination;
    a.nDestY = kNoDestination;
    armyStrength.set(a, statOrDefault(o.nStrength, cls.nStrength, 1, 9));
    armyHits.set(a, statOrDefault(o.nHits, cls.nHits, 1, 4));
    // Moves left and maximum moves get the same value, so the hero joins with his full allowance.
    const int moves = statOrDefault(o.nMoves, cls.nMoves, 1, kMaxHeroMoves);
    armyMovesLeft.set(a, moves);
    armyMaxMoves.set(a, moves);
    armyViewBonus.set(a, statOrDefault(o.nView, cls.nView, 1, 7));
    armyUpkeep.set(a, 0);
    armyHeroIndex.set(a, hero);
    // Masking with 1 keeps just the lowest bit of each offered flag, which is all a yes or no
    // needs.
    armyPoisoned.set(a, o.bPoisoned & 1);
    armyDiseased.set(a, o.bDiseased & 1);
    armyBlessed.set(a, o.bBlessed & 1);
}

void setHeroRecord(HeroRec& h, const HeroOfferRec& o) {
    h = HeroRec{};
    heroInUse.set(h, 1);
    heroClass.set(h, o.nClass);
    heroFemale.set(h, o.nGender & 1);
    heroLevel.set(h, o.nLevel & 0xF);
    heroFlies.set(h, o.bFlies & 1);
    heroMoveBonus.set(h, o.bMoveBonus & 1);
    // The record was cleared above and the last byte is not copied, so the name ends in a zero
    // even if the offer's does not.
    std::memcpy(h.szName, o.szName, sizeof h.szName - 1);
    h.nExp = static_cast<uint16_t>(std::min<int>(o.nExp, kMaxHeroExp));
    h.nPoints = 0;
    h.nHeroId = o.nHeroId;
    for (int i = 0; i < kHeroBonuses; ++i) {
        h.Bonus[i] = o.Bonus[i];
        h.Bonus[i].szName[sizeof h.Bonus[i].szName - 1] = '\0';
        // A code outside the known range empties the slot, so it never reaches the code that acts
        // on bonuses.
        if (h.Bonus[i].nCode < 0 || h.Bonus[i].nCode >= kBonusCodes) h.Bonus[i].nCode = BONUS_NONE;
    }
    // The first slot alone decides: when it is empty, the hero gets leadership there.
    if (h.Bonus[0].nCode == BONUS_NONE) h.Bonus[0] = BonusRec{BONUS_LEADERSHIP, 1, 0, {}};
}

} // namespace

void msgHeroJoins(const HeroOfferRec& o) {
    const int16_t side = static_cast<int16_t>(o.nSide);
    if (side < 0 || side >= kPlayingSides || o.nClass >= kHeroClasses) return;
    int16_t x = o.nX, y = o.nY;
    // A city takes the place of the offer's own cell, and must still belong to the side. Its index
    // is checked before the owner is read.
    if (o.nCity >= 0) {
        if (o.nCity >= g.nCity || o.nCity >= kMaxCities || g.City[o.nCity].nOwner != side) return;
        x = g.City[o.nCity].nX;
        y = g.City[o.nCity].nY;
    }
    if (g.Side[side].nGold < o.nPrice) return;
    const int16_t hero = freeHeroRecord();
    int16_t cx = 0, cy = 0;
    // The hero record and the cell are both secured before allocArmy, so no army is allocated for
    // a hero who cannot be placed.
    if (hero < 0 || !findPlacement(side, x, y, &cx, &cy)) return;
    ArmyRec* army = allocArmy(static_cast<int8_t>(side));
    if (!army) return;

    setHeroArmy(*army, o, g.HeroClass[side][o.nClass], hero);
    standArmyOnCell(*army, side, cx, cy);
    msgAddGold(side, static_cast<int16_t>(-int(o.nPrice)));
    HeroRec& h = g.Hero[hero];
    setHeroRecord(h, o);

    // At most three allies come, so an offer of 5 brings 3, and only for an ally type in the
    // allies' slot range. They are produced at the cell the hero was given, which may differ from
    // the one offered.
    const int allies = std::min<int>(o.nAllies, kMaxAllies);
    if (allies > 0 && o.nAllyType >= kFirstAllySlot && o.nAllyType < kFirstSpecialSlot)
        msgProdArmyXY(side, cx, cy, static_cast<int16_t>(o.nAllyType), static_cast<int16_t>(allies), 0);
    // The name comes from the hero record, where it is sure to be terminated, rather than from the
    // offer.
    recordHistoryEvent(kHeroJoinedEvent, static_cast<uint16_t>(side), o.nHeroId, h.szName,
                       static_cast<uint16_t>(cx), static_cast<uint16_t>(cy), o.nHeroId);
    gEventLogPanel.addEvent(kHeroJoinedEvent, side, static_cast<int16_t>(o.nHeroId), h.szName, cx, cy);
}

void postHeroJoins(const HeroOfferRec& offer) {
    postMessage(MSG_HERO_JOINS, &offer, sizeof offer);
}

void postHeroJoinsRequest(const HeroOfferRec& offer) {
    postMessage(MSG_HERO_JOINS_REQUEST, &offer, sizeof offer);
}
