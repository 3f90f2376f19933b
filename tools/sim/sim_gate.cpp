#include "tools/sim/sim_gate.h"

#include <algorithm>

#include "mapscreen/turn_loop.h"
#include "rules/dispatcher.h"
#include "rules/game_messages.h"
#include "rules/turn_sides.h"

namespace dv3sim {

MessageGate gGate;

namespace {

bool endedTurn(int16_t player) {
    return player >= 0 && player < kTurnPlayers && gPlayerEndedTurn[player];
}

} // namespace

void MessageGate::resume() {
    paused_ = false;
    release();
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

bool MessageGate::deliverable(const GameMsgRec& msg) const {
    // The computer turn's barriers, and those of the battles fought in it, hold every machine at
    // the same point already: held, a machine's arrival at one would never reach the host.
    if (msg.nId == MSG_AI_TURNS_BEGIN || msg.nId == MSG_AI_TURNS_END || takenDuringAnotherMessage(msg.nId))
        return true;
    if (paused_) return false;
    const int16_t from = static_cast<int16_t>(msg.nPlayer);
    if (from == 0) return msg.nId != MSG_ALL_ENDED_TURN || allEnded();
    // A player's word that he has renumbered his players belongs to no turn.
    return msg.nId == MSG_PLAYER_VERSION || (!computer_ && !endedTurn(from));
}

void MessageGate::receive(const GameMsgRec* msg, uint16_t size) {
    const int16_t from = static_cast<int16_t>(msg->nPlayer);
    if (!active_ || msg->nId < 0 || from == gNet.nLocalPlayer || from >= kNetPlayerSlots) {
        // A player's last messages are his before he leaves: hand on what he has held first. The
        // others' stay held, to be read with the new numbers (a new host may already play on). The
        // departure is noted before the turn loop re-checks the end of the round.
        const bool departure = active_ && msg->nId == MSG_PLAYER_LEFT;
        if (departure) {
            releaseAllOf(from);
            noteDeparture();
        }
        dispatchGameMessage(msg, size);
        if (departure) release();
        return;
    }
    if (held_[from].empty() && deliverable(*msg)) {
        dispatchGameMessage(msg, size);
        release();
        return;
    }
    held_[from].push_back({*msg, size, arrivals_++});
}

std::deque<MessageGate::Held>* MessageGate::nextQueue() {
    std::deque<Held>* next = nullptr;
    for (auto& queue : held_)
        if (!queue.empty() && deliverable(queue.front().msg) &&
            (!next || queue.front().arrival < next->front().arrival))
            next = &queue;
    return next;
}

// What is held goes on in its order of arrival, not player by player: else the host's steps of
// a player's move could be applied before that player's own request for it.
void MessageGate::release() {
    if (releasing_) return;
    releasing_ = true;
    while (std::deque<Held>* queue = nextQueue()) {
        const Held h = queue->front();
        queue->pop_front();
        dispatchGameMessage(&h.msg, h.size);
    }
    releasing_ = false;
}

void MessageGate::releaseAllOf(int16_t player) {
    if (player < 0 || player >= kNetPlayerSlots) return;
    std::deque<Held>& queue = held_[player];
    while (!queue.empty()) {
        const Held h = queue.front();
        queue.pop_front();
        dispatchGameMessage(&h.msg, h.size);
    }
}

void MessageGate::playerLeft(int16_t player) {
    if (player < 0 || player >= kNetPlayerSlots) return;
    std::copy(renumbered_ + player + 1, renumbered_ + kNetPlayerSlots, renumbered_ + player);
    renumbered_[kNetPlayerSlots - 1] = false;
    std::move(held_ + player + 1, held_ + kNetPlayerSlots, held_ + player);
    held_[kNetPlayerSlots - 1].clear();
    for (int p = player; p < kNetPlayerSlots; ++p)
        for (Held& h : held_[p]) h.msg.nPlayer = static_cast<uint16_t>(p);
}

} // namespace dv3sim
