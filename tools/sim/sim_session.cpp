/*
 * Opens the driver's network session and blocks until the game can start. A host listens, attaches
 * its transport to the session, waits for enough players and sends them the table of player ids. A
 * joiner first waits for its connection to open, then attaches the transport and waits for
 * gLobbyDone. These waits go through pumpUntil, which also keeps the transport polled, and
 * gSessionRunning is set only after the last step has succeeded.
 */
#include "tools/sim/sim_session.h"

#include <chrono>

#include "engine/application.h"
#include "engine/net_session.h"
#include "platform/net_transport.h"

namespace dv3sim {

namespace {

// Runs the transport until `done`. A transport not yet handed to the session is polled alone; once
// it is the session's, the session may end it (turned away by the host), so it is looked up anew.
template <typename Pred>
bool pumpUntil(platform::NetTransport* own, int seconds, Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tested before the deadline, so a wait that is already fulfilled succeeds
    // whatever the time limit.
    while (!done()) {
        platform::NetTransport* t = own ? own : gNetTransport.get();
        if (!t || t->state() == platform::NetState::Lost || gVorn.xQuitRequested() ||
            std::chrono::steady_clock::now() > deadline)
            return false;
        t->poll(5);
        if (!own) gNet.xPoll();
    }
    return true;
}

platform::NetConfig sessionConfig(const SimOptions& opt) {
    platform::NetConfig config = gNet.xTransportConfig();
    config.testDelayMs = static_cast<uint32_t>(opt.netDelayMs);
    return config;
}

} // namespace

bool hostSession(const SimOptions& opt, const std::string& name, FILE* out, std::string& error) {
    platform::NetConfig config = sessionConfig(opt);
    config.session = name;
    config.bindAddress = opt.bind;
    config.port = opt.hostPort;
    auto transport = platform::netHost(config, error);
    if (!transport) {
        error = "cannot host a game on " + opt.bind + ":" + std::to_string(opt.hostPort) + ": " + error;
        return false;
    }
    // With hostPort 0 the port is chosen while opening, so it has to be asked of the transport.
    // The flush lets a program reading this output learn the port while the host is still waiting.
    std::fprintf(out, "listening on %u\n", transport->listenPort());
    std::fflush(out);
    gNet.bSolo = 0;
    // The move empties the local pointer; from here on the transport is reached through
    // gNetTransport.
    xNetAttach(std::move(transport));
    if (!pumpUntil(nullptr, opt.timeoutSeconds, [&] { return gNet.nPlayers >= opt.players; })) {
        error = "not every player joined in time";
        return false;
    }
    LobbyStartRec table;
    std::fill(std::begin(table.adwPlayerId), std::end(table.adwPlayerId), kNetFreeSlot);
    table.adwPlayerId[0] = gOwnPlayerId;
    int n = 1;
    // The bound keeps extra arrivals out of the table. With opt.players 3, slot 0 holds this
    // machine, slots 1 and 2 the first two ids listed, and the rest stay kNetFreeSlot.
    for (const platform::NetPlayerInfo& p : gNetTransport->players())
        if (n < opt.players) table.adwPlayerId[n++] = p.id;
    if (!xNetTransmit(MSG_LOBBY_START, &table, sizeof table, true)) {
        error = "the player table could not be sent";
        return false;
    }
    gSessionRunning = 1;
    return true;
}

bool joinSession(const SimOptions& opt, std::string& error) {
    platform::NetConfig config = sessionConfig(opt);
    config.session.clear();
    auto transport = platform::netJoin(config, opt.joinHost, opt.joinPort, error);
    if (!transport) {
        error = "cannot join the game at " + opt.joinHost + ":" + std::to_string(opt.joinPort) + ": " + error;
        return false;
    }
    platform::NetTransport& t = *transport;
    if (!pumpUntil(&t, opt.timeoutSeconds, [&] { return t.state() == platform::NetState::Open; })) {
        error = "cannot join the game at " + opt.joinHost + ":" + std::to_string(opt.joinPort);
        return false;
    }
    gNet.bSolo = 0;
    xNetAttach(std::move(transport));
    if (!pumpUntil(nullptr, opt.timeoutSeconds, [] { return gLobbyDone != 0; })) {
        // pumpUntil gives no cause for its failure, so a pending quit request is what tells being
        // turned away from the other endings.
        error = gVorn.xQuitRequested() ? "the host turned this machine away: the game has started"
                                       : "the host did not start the game in time";
        return false;
    }
    gSessionRunning = 1;
    return true;
}

} // namespace dv3sim
