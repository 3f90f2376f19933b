// Game messages posted and dispatched: alone (the handler runs inside the post), and between two
// sessions on loopback (a post goes to a peer, which answers with a message of the same size that
// the dispatcher checks and applies), against a plain TCP echo of frames of the same size in the
// same run. The ratio counter is session round trip / TCP round trip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "engine/debug_log.h"
#include "engine/net_order.h"
#include "engine/net_session.h"
#include "platform/net_transport.h"
#include "platform/socket.h"
#include "rules/dispatcher.h"
#include "rules/message_senders.h"
#include "setup/world_services.h"
#include "tools/sim/sim_fixture.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

using Clock = std::chrono::steady_clock;

int gDispatched = 0;
void countApplied(const MsgIn&) {
    ++gDispatched;
}

void newGame() {
    installWorldServices();
    dv3sim::buildTestGame();
    gTurnSequencer = TurnSequencer{};
    gTurnSequencer.init();
    setMessageAppliedHook(countApplied);
    gNet.pfnMessageHandler = dispatchGameMessage;
}

void BM_DispatchAlone(benchmark::State& state) {
    newGame();
    gNet.xUseSolo();
    for (auto _ : state) postAddGold(1, 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchAlone);

// The host is this process's session; the peer a bare transport that answers every message with a
// gold message for its own side, as a player's machine would post one.
struct Loopback {
    std::unique_ptr<platform::NetTransport> peer;
    uint8_t answer[4 + sizeof(AddGoldMsg)];
    uint32_t submitted = 0;

    bool open() {
        newGame();
        std::string error;
        xNetAttach(platform::netHost(gNet.xTransportConfig(), error));
        if (!gNetTransport) return false;
        platform::NetConfig c;
        c.shortName = c.longName = "peer";
        peer = platform::netJoin(c, "127.0.0.1", gNetTransport->listenPort(), error);
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (peer && gNet.nPlayers < 2 && Clock::now() < end) {
            peer->poll(1);
            gNet.xPoll();
        }
        if (gNet.nPlayers < 2) return false;
        LobbyStartRec table;
        std::fill(std::begin(table.adwPlayerId), std::end(table.adwPlayerId), kNetFreeSlot);
        table.adwPlayerId[0] = gOwnPlayerId;
        table.adwPlayerId[1] = peer->ownId();
        xNetTransmit(MSG_LOBBY_START, &table, sizeof table, true);
        g.Side[1].nPlayer = 1;
        const int16_t id = MSG_ADD_GOLD;
        const uint16_t sender = 1;
        const AddGoldMsg gold{1, 1};
        std::memcpy(answer, &id, 2);
        std::memcpy(answer + 2, &sender, 2);
        std::memcpy(answer + 4, &gold, sizeof gold);
        return true;
    }
    void close() {
        peer.reset();
        gNet.xLeave();
        gNet = xcNet();
    }
    // One post to the peer and its answer dispatched here.
    void roundTrip() {
        const int before = gDispatched;
        postAddGold(0, 1);
        for (bool echoed = false; !echoed;) {
            peer->poll(1);
            platform::NetEvent e;
            while (peer->receive(e))
                if (e.kind == platform::NetEventKind::Message) {
                    const auto frame = orderSubmitFrame(++submitted, answer, sizeof answer);
                    peer->sendTo(gOwnPlayerId, frame.data(), frame.size());
                    echoed = true;
                }
        }
        while (gDispatched < before + 2) {
            gNetTransport->poll(1);
            gNet.xPoll();
        }
    }
};

// A frame as the transport sends it: length, type and the message.
constexpr size_t kFrameSize = 4 + 1 + 4 + sizeof(AddGoldMsg);

struct TcpEcho {
    platform::TcpSocket client, server;

    bool open() {
        std::string error;
        platform::TcpSocket listener = platform::TcpSocket::listenOn("127.0.0.1", 0, error);
        client = platform::TcpSocket::connectTo("127.0.0.1", listener.localPort(), error);
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (!server.valid() && Clock::now() < end) {
            listener.waitReadable(10);
            server = listener.accept();
        }
        client.waitWritable(1000);
        return server.valid() && client.connectError() == 0;
    }
    static void receiveFrame(platform::TcpSocket& s, uint8_t* buffer) {
        size_t done = 0, n = 0;
        while (done < kFrameSize) {
            s.waitReadable(100);
            if (s.receive(buffer + done, kFrameSize - done, n) == platform::IoResult::Done) done += n;
        }
    }
    void roundTrip() {
        uint8_t frame[kFrameSize] = {};
        size_t sent = 0;
        client.send(frame, sizeof frame, sent);
        receiveFrame(server, frame);
        server.send(frame, sizeof frame, sent);
        receiveFrame(client, frame);
    }
};

void quiet(const char*) {}

void BM_DispatchLoopback(benchmark::State& state) {
    xDebugSettings log = xGetDebugSettings();
    log.pfnPrint = quiet;
    xSetDebugSettings(log);
    Loopback net;
    if (!net.open()) {
        state.SkipWithError("no loopback session");
        return;
    }
    for (auto _ : state) net.roundTrip();
    state.SetItemsProcessed(state.iterations() * 2);
    net.close();
}
BENCHMARK(BM_DispatchLoopback);

void BM_TcpEcho(benchmark::State& state) {
    TcpEcho echo;
    if (!echo.open()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    for (auto _ : state) echo.roundTrip();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TcpEcho);

void BM_LoopbackRatio(benchmark::State& state) {
    Loopback net;
    TcpEcho echo;
    if (!net.open() || !echo.open()) {
        state.SkipWithError("no loopback");
        return;
    }
    Clock::duration session{}, tcp{};
    constexpr int kBatch = 32;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) net.roundTrip();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) echo.roundTrip();
        session += t1 - t0;
        tcp += Clock::now() - t1;
    }
    state.counters["ratio"] = tcp.count() ? static_cast<double>(session.count()) / tcp.count() : 0.0;
    net.close();
}
BENCHMARK(BM_LoopbackRatio);

} // namespace
