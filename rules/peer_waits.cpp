#include "rules/peer_waits.h"

#include "engine/application.h"
#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "platform/clock.h"
#include "platform/net_transport.h"
#include "rules/combat_view.h"
#include "rules/dispatcher.h"

namespace {

uint32_t gTimeoutMs = platform::NetConfig{}.handshakeMs;

bool sessionLost() {
    return gNetTransport && gNetTransport->state() == platform::NetState::Lost;
}

} // namespace

void setPeerWaitTimeoutMs(uint32_t ms) {
    gTimeoutMs = ms;
}

uint32_t peerWaitTimeoutMs() {
    return gTimeoutMs;
}

PeerWait::PeerWait(const char* what)
    : szWhat(what), nApplied(appliedMessageCount()), dwDeadline(platform::msClock() + gTimeoutMs),
      dwRealDeadline(platform::msRealClock() + gTimeoutMs) {}

bool PeerWait::going(bool ownWork) {
    if (bGaveUp) return false;
    if (gVorn.xQuitRequested()) return false;
    const uint32_t now = platform::msClock(), realNow = platform::msRealClock();
    // A battle shown here plays at its own pace, with nothing to receive meanwhile.
    if (ownWork || combatViewReplay() != nullptr || appliedMessageCount() != nApplied) {
        nApplied = appliedMessageCount();
        dwDeadline = now + gTimeoutMs;
        dwRealDeadline = realNow + gTimeoutMs;
    }
    const bool lost = sessionLost();
    // A peer's silence lasts in real time too: a scripted run's virtual clock races ahead while
    // this machine only waits, however busy the other one still is.
    const bool silent = platform::msReached(now, dwDeadline) &&
                        (!gNetTransport || platform::msReached(realNow, dwRealDeadline));
    if (!lost && !silent) return true;
    bGaveUp = true;
    xDebugLog(0, "gave up waiting for %s: %s\n", szWhat,
              lost ? "the session is lost" : "nothing came for the session's timeout");
    return false;
}
