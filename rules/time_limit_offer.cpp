/*
 * Decides when the turn limit is offered for change, stores the new value and picks its text.
 */
#include "rules/time_limit_offer.h"

#include "engine/net_session.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int16_t kOfferEvery = 10;

} // namespace

bool checkTurnTimerOffer() {
    // Turns 10, 20 and 30 pass; turn 7 leaves remainder 7 and does not.
    if (optTurnTimer(g.Options) == 0 || gTurnSequencer.turnNumber() % kOfferEvery != 0) return false;
    if (gNet.nLocalPlayer != 0 || !isPersonSide(g.nCurSide)) return false;
    turnTimeLimitOpen();
    return true;
}

void msgAdjustTurnTimer(uint16_t halfMinutes) {
    optTurnTimer.set(g.Options, halfMinutes);
}

TurnLimitText turnLimitText(int16_t halfMinutes) {
    if (halfMinutes <= 2) return {static_cast<uint16_t>(halfMinutes < 0 ? 0 : halfMinutes), 0};
    // From 3 up, an odd value has a half minute left over: 4 gives variant 3 with 2 minutes, 5
    // gives variant 4 with 2.
    return {static_cast<uint16_t>(halfMinutes % 2 == 0 ? 3 : 4), static_cast<int16_t>(halfMinutes / 2)};
}
