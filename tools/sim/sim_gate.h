// The order in which a machine of a network game applies what it receives. Every machine must
// apply the same messages before each point where the turn moves on (the end of a round, the end
// of a computer side's turn); over a mesh of connections the messages of different players may
// arrive in any order. So a player's messages that belong after such a point are held until this
// machine has passed it too, and the host's end of the round waits until every player's end of
// turn has arrived here. Each player's own messages keep their order.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/net_session.h"

namespace dv3sim {

class MessageGate {
public:
    // Off (alone, or before the game starts): everything is handed on at once.
    void setActive(bool on) { active_ = on; }
    // Holds every message from the other machines while this one moves the turn on.
    void pause() { paused_ = true; }
    void resume();
    // A computer side plays: only the host's messages belong to it.
    void setComputerPhase(bool on) { computer_ = on; }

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
    struct Held {
        GameMsgRec msg;
        uint16_t size;
        uint64_t arrival; // held messages are handed on in the order they arrived
    };
    bool deliverable(const GameMsgRec& msg) const;
    // The queue whose first message arrived first, among those whose first message may go now;
    // null when none.
    std::deque<Held>* nextQueue();
    void release();
    // Everything the player's queue holds, whether it may go or not.
    void releaseAllOf(int16_t player);

    bool active_ = false;
    bool paused_ = false;
    bool computer_ = false;
    bool releasing_ = false;
    bool departed_ = false;
    uint64_t arrivals_ = 0;
    bool renumbered_[kNetPlayerSlots] = {};
    std::deque<Held> held_[kNetPlayerSlots];
};

extern MessageGate gGate;

} // namespace dv3sim
