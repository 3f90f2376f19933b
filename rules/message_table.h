#pragma once
// The message table: for each game id its payload size, where it acts, who may send it, whether the
// host answers it with a broadcast, and the function that applies it. The dispatcher and the
// authority checks read it; nothing else decides what a received message may do.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/game_messages.h"

// A received message as the handlers see it: the sender's player slot and a zero-filled copy of the
// payload, so a short or nested message can never show a handler stale or foreign bytes.
struct MsgIn {
    int16_t nId;
    int16_t nSender;
    uint16_t nSize;
    uint8_t abPayload[kNetMaxPayload];

    template <typename T>
    T as() const {
        static_assert(sizeof(T) <= kNetMaxPayload);
        T t;
        std::memcpy(&t, abPayload, sizeof t);
        return t;
    }
};

using MsgHandlerFn = void (*)(const MsgIn& in);

// A text field of a received payload, forced to end inside its field.
template <std::size_t N>
void terminateText(char (&text)[N]) {
    text[N - 1] = 0;
}

// Where a message acts.
enum class MsgAct : uint8_t {
    All,         // every machine runs the handler
    HostRequest, // only the host, which posts the answer id with the same payload
    HostCopy,    // every machine but the host
    OwnMachine,  // only the machine the sender plays on
    Ignored,     // nowhere
};

// Who may send it. The word at MessageRule::byAt (and byAt2) of the payload names what is checked.
enum class MsgWho : uint8_t {
    Anyone,     // any player of the session
    Host,       // player 0 only
    Side,       // a player for a side he controls (the host for computer sides and the neutral side)
    SideOrNone, // as Side, or no side (0xFFFF)
    EitherSide, // a player who controls one of the two sides named
    Army,       // the side of the army (1-999, in use)
    City,       // the owner of the city (0-79)
    Hero,       // the side of the hero's army (hero 0-39)
    Spell,      // the side of the active spell's caster (slot 0-39)
    SetupSide,  // set-up: any side but a person's side given to another player
    SelfPlayer, // the payload's player word is the sender himself
    Stack,      // the one side of every army of a stack dialog record (1-8 armies, each in use)
    Diplomacy,  // a pair's change of state: its maker's row, the other row with it, a better state agreed
    GoldGift,   // a gift its giver's; clearing an escrow (a negative amount) its giver's or receiver's
};

struct MessageRule {
    int16_t nId;
    const char* szName;
    uint16_t nMinSize; // payload bytes; exact when equal to nMaxSize
    uint16_t nMaxSize;
    MsgAct act;
    MsgWho who;
    uint8_t byAt;            // payload offset of the word the check reads
    uint8_t byAt2;           // EitherSide: the second side's offset
    int16_t nAnswerId;       // HostRequest: the broadcast the host posts
    MsgHandlerFn pfnHandler; // null for ignored ids and requests
};

// The rule of a game id 301-462, or null for an id without one (an unused or foreign id).
const MessageRule* findMessageRule(int16_t id);

// Rows by subsystem, merged by findMessageRule. Each row's id appears once across them.
struct MessageRuleSpan {
    const MessageRule* pRules;
    int nCount;
};
MessageRuleSpan setupMessageRules();
MessageRuleSpan turnMessageRules();
MessageRuleSpan playMessageRules();
