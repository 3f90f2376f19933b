#pragma once
// The waits of the rules for what other machines send: a host's steps or answer, the arrivals at a
// battle's or a computer turn's barrier, the host's computer turn. A wait ends when what it waits
// for has come, when the program quits, when the session is lost, or when no message at all has been
// applied here for the session's timeout while this machine only waited (on the engine's clock and,
// with a session open, in real time): a peer that is gone never holds a machine for ever. A wait that
// gives up changes nothing shared; its caller goes on as after a wait that its peer's departure ended.

#include <cstdint>

#include "engine/net_session.h"

// The session's timeout in milliseconds: the transport's own unless the program sets it (the
// headless driver gives its --timeout).
void setPeerWaitTimeoutMs(uint32_t ms);
uint32_t peerWaitTimeoutMs();

class PeerWait {
public:
    // `what` names the wait in the log line of a wait that gives up.
    explicit PeerWait(const char* what);

    // Before each pass of the wait's loop: false once the wait has given up. `ownWork` says that
    // this machine is busy with its own part (it presents a battle, or its person chooses), which
    // no peer's silence can cut short: the timeout starts again.
    bool going(bool ownWork = false);
    bool gaveUp() const { return bGaveUp; }

private:
    NetPeerWaitScope waiting; // a departure meanwhile may end it
    const char* szWhat;
    uint64_t nApplied;
    uint32_t dwDeadline;
    uint32_t dwRealDeadline;
    bool bGaveUp = false;
};
