#include "tools/sim/sim_gate.h"

#include <algorithm>

#include "mapscreen/turn_loop.h"
#include "rules/dispatcher.h"
#include "rules/turn_sides.h"
#include "world/game_messages.h"

namespace dv3sim {

MessageGate gGate;

namespace {

// The barriers of a computer turn and of its battles hold every machine at one point already:
// held, a machine's arrival at one would never reach the others. Nothing else reads them.
bool barrierMark(int16_t id) {
    return id == MSG_AI_TURNS_BEGIN || id == MSG_AI_TURNS_END || takenDuringAnotherMessage(id);
}

} // namespace

// Whether or not this machine knows yet that the game is a network one: the first round's
// messages may come before it has set the game up.
void MessageGate::pause() {
    xNetHold(true, barrierMark);
}

void MessageGate::resume() {
    xNetHold(false);
}

void MessageGate::clearRound() {
    std::fill(std::begin(renumbered_), std::end(renumbered_), false);
    departed_ = false;
}

bool MessageGate::allEnded(int16_t but) const {
    return everyPlayerEnded(gPlayerEndedTurn, but);
}

bool MessageGate::allMachinesEnded() const {
    for (int16_t p = 0; p < gNet.nPlayers; ++p)
        if (p < kTurnPlayers && !gPlayerEndedTurn[p]) return false;
    return true;
}

void MessageGate::noteDeparture() {
    departed_ = true;
}

void MessageGate::markRenumbered(int16_t player) {
    if (player >= 0 && player < kNetPlayerSlots) renumbered_[player] = true;
}

bool MessageGate::allRenumbered() const {
    if (!departed_) return true;
    for (int16_t p = 0; p < gNet.nPlayers && p < kNetPlayerSlots; ++p)
        if (p != gNet.nLocalPlayer && !renumbered_[p]) return false;
    return true;
}

void MessageGate::receive(const GameMsgRec* msg, uint16_t size) {
    // The departure is noted before the turn loop re-checks the end of the round.
    if (active_ && msg->nId == MSG_PLAYER_LEFT) noteDeparture();
    dispatchGameMessage(msg, size);
}

void MessageGate::playerLeft(int16_t player) {
    if (player < 0 || player >= kNetPlayerSlots) return;
    std::copy(renumbered_ + player + 1, renumbered_ + kNetPlayerSlots, renumbered_ + player);
    renumbered_[kNetPlayerSlots - 1] = false;
}

} // namespace dv3sim
