#pragma once
// The one dispatcher of game messages. The session hands it every message, this machine's own
// posts included (inside the post) and every received one; it copies the message out, checks it
// against the message table and runs its handler. Session events (-7 to -4) go to the session
// event handler.

#include <cstdint>

#include "engine/net_session.h"
#include "rules/message_authority.h"

// The session's message handler (registered with the session at start-up).
void dispatchGameMessage(const GameMsgRec* msg, uint16_t payloadSize);

// The same, with what became of the message; a refused one is logged and changed nothing.
MsgVerdict dispatchMessage(const GameMsgRec* msg, uint16_t payloadSize);

// The session's filter of what may be handled while another message is: the arrivals at the
// combat view's shared waits, which a handler waits for and nothing else reads.
bool takenDuringAnotherMessage(int16_t id);
// A request only the host acts on, answering every machine: a new host answers one the old left.
bool answeredByHost(int16_t id);

// Refused messages since the start (or the last reset). Refusals are logged at most twenty a
// second, besides the first of each id and reason; the rest are counted and their number logged
// when the second is over.
uint64_t refusedMessageCount();
void resetRefusalLog();

// Messages applied and session events handled on this machine since the start: a wait for other
// machines sees its progress here.
uint64_t appliedMessageCount();

// True while a message is being applied on this machine (its handler and what it posts).
bool applyingMessage();

// Called after a message was applied on this machine (the headless driver follows the turn flow
// with it). Null: nothing.
using MsgAppliedFn = void (*)(const MsgIn& in);
void setMessageAppliedHook(MsgAppliedFn fn);
