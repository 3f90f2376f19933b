// When a machine of a network game applies what it receives. The session hands every machine the
// same messages in the same order; the turn loop moves the turn on between two of them (the end of a
// round, the end of a computer side's turn) outside any handler, so meanwhile the session is held
// and what comes waits, in its order, until this machine has passed that point too.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/net_session.h"

namespace dv3sim {

class MessageGate {
public:
    // Off (alone, or before the game starts): everything is handed on at once.
    void setActive(bool on) { active_ = on; }
    // Holds what comes while this machine moves the turn on.
    void pause();
    void resume();

    // A new round: no player has renumbered since a departure.
    void clearRound();
    // Every player with a live side played by a person has ended his turn, as the turn loop counts
    // it; `but` (this machine, or -1) is left out.
    bool allEnded(int16_t but = -1) const;
    // Every machine, a watcher's too, has ended its turn of this round.
    bool allMachinesEnded() const;

    // After a player left, every machine says it has renumbered its players (MSG_PLAYER_VERSION);
    // until all have, a host message would be read with the old numbers somewhere.
    void noteDeparture();
    void markRenumbered(int16_t player);
    bool allRenumbered() const;

    // The session's message handler.
    void receive(const GameMsgRec* msg, uint16_t size);
    // The player left and the players behind him moved down one slot.
    void playerLeft(int16_t player);

private:
    bool active_ = false;
    bool departed_ = false;
    bool renumbered_[kNetPlayerSlots] = {};
};

extern MessageGate gGate;

} // namespace dv3sim
