#pragma once
// Whether a broadcast gives a side only what the game earned it. The table's checks have made sure
// the sender plays the side; these look at the game, on every machine alike before the handler
// runs: a side's income and mana once at its turn start and never more than it earns, a Sage's gift
// only during his visit, a worse diplomatic state only as the side proposed it before its turn
// began, a razing only by a stack on the site where razing is allowed.
//
// What a side's turn start gives it is noted when its production is applied (every machine applies
// that broadcast at its turn start, once); a game started or loaded forgets it.

#include <cstdint>

struct MsgIn;

// Null when the message may act; else why it may not. An amount above what the side earned is cut
// to it in the payload.
const char* acceptEarnedMessage(MsgIn& in);

// The side's turn starts: its income, mana and one item offer are due, and the worse states it
// proposes now take effect.
void noteTurnStart(int16_t side);

// A pool item bought by the side: one at each turn start.
bool takeItemOffer(int16_t side);

void forgetEarnedMessages();

// The headless driver's scripts give a side gold at will (its "gold" command); while this scope
// lives, gold beyond what a side earned is taken. Only the driver opens it, on every machine of a
// driven game alike; the game never does.
class ScriptedGoldScope {
public:
    ScriptedGoldScope();
    ~ScriptedGoldScope();
    ScriptedGoldScope(const ScriptedGoldScope&) = delete;
    ScriptedGoldScope& operator=(const ScriptedGoldScope&) = delete;
};
