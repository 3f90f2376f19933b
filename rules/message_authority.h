#pragma once
// Whether a message may act: its size against its id, and its sender against what it names. The
// header's sender is the slot of the connection it came by (the transport stamps it), so these
// checks see who really sent it; the dispatcher runs them before any handler.

#include <cstdint>

#include "rules/message_table.h"

enum class MsgVerdict : uint8_t {
    Apply,  // the handler runs
    Pass,   // the message does not act on this machine (a request off the host, a copy on the host)
    Reject, // refused: logged and dropped, nothing changes
};

struct MsgCheck {
    MsgVerdict verdict;
    const char* szReason; // Reject: why
};

// The size and sender checks of one message on this machine (player slot `local`, `players` in the
// session). Unknown ids are rejected.
MsgCheck checkGameMessage(const MessageRule* rule, const MsgIn& in, int16_t local, int16_t players);

// The sender plays the side: alone every side is his; in a network game a person's side is its
// player's, and the computer's and the neutral side are the host's.
bool senderControlsSide(int16_t sender, int16_t side, int16_t players);
