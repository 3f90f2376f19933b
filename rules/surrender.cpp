/*
 * Carries out the answer to a surrender offer. Accepting posts a removal for each live side not
 * allied with the current one, and the handler checks the offer again before it changes anything.
 */
#include "rules/surrender.h"

#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "world/army_alloc.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

constexpr uint8_t kAllied = 0;

// Reads one direction only, side's own row. Both callers pass the accepting side first, so they
// test the same entry.
bool alliedWith(int16_t side, int16_t other) {
    return g.Diplomacy[side].nState[other] == kAllied;
}

} // namespace

void surrenderAccept() {
    const int16_t me = g.nCurSide;
    if (me < 0 || me >= kPlayingSides) return;
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (s != me && isLiveSide(s) && !alliedWith(me, s)) postRemoveSide(s, me);
    g.bVictory = 1;
    startTurn(kStageSurrender);
}

void surrenderRefuse() {
    startTurn(kStageSurrender);
}

void msgRemoveSide(int16_t side, int16_t acceptor) {
    if (side == acceptor || !isLiveSide(side) || !isLiveSide(acceptor)) return;
    // A removal naming an acceptor other than the side the offer was made to changes nothing.
    if (g.nSurrenderSide != uint16_t(acceptor) || alliedWith(acceptor, side)) return;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && armySide(a) == unsigned(side)) msgRemoveArmy(i, false);
    }
    g.Side[side].bAlive = 0;
    // Cities at level 0 keep their old owner.
    for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c)
        if (g.City[c].nOwner == side && g.City[c].nLevel > 0) setCityOwner(c, acceptor);
    rebuildMapOccupancy();
}
