// Game messages posted and dispatched: alone (the handler runs inside the post), and between two
// processes on loopback, against a plain TCP echo of frames of the same size between two processes
// in the same run. BM_LoopbackRatio's ratio is the session's round trip / the TCP round trip (goal
// at most 1.25): a guest posts a message, the host in a child process sequences it, applies it and
// sends it on to every machine, and the guest's handler applies it: two frames, as the echo has.
// BM_AnsweredLoopbackRatio times the host's post answered by a peer with a message of its own
// (three frames: the post, the answer and the host's sequencing of the answer) against the echo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/debug_log.h"
#include "engine/net_order.h"
#include "engine/net_session.h"
#include "platform/net_transport.h"
#include "platform/socket.h"
#include "rules/dispatcher.h"
#include "rules/message_senders.h"
#include "rules/message_table.h"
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
    for (auto _ : state) postDeselectStack(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchAlone);

// The other end of a measured link: a child process, ended when the link is closed.
struct Child {
    pid_t pid = -1;
    template <typename Body>
    bool start(Body body) {
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            body();
            std::_Exit(0);
        }
        return pid > 0;
    }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// Joins the session on this port under a name: this machine's id, which comes with the host's
// welcome, or kNetFreeSlot.
uint32_t joinOnLoopback(const char* name, uint16_t port) {
    platform::NetConfig c;
    c.shortName = c.longName = name;
    std::string error;
    xNetAttach(platform::netJoin(c, "127.0.0.1", port, error));
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (gNetTransport && gNetTransport->ownId() == kNetFreeSlot && Clock::now() < end)
        gNetTransport->poll(1);
    return gNetTransport ? gNetTransport->ownId() : kNetFreeSlot;
}

// A session with its other machine in a child process, left and stopped by close().
struct ChildSession {
    Child child;

    void close() {
        gNet.xLeave();
        gNet = xcNet();
        child.stop();
    }
};

// The host is this process's session; the peer a bare transport in another process that answers
// every message with a deselection for its own side, as a player's machine would post one.
struct Loopback : ChildSession {
    bool open() {
        newGame();
        std::string error;
        xNetAttach(platform::netHost(gNet.xTransportConfig(), error));
        if (!gNetTransport) return false;
        const uint16_t port = gNetTransport->listenPort();
        const uint32_t host = gOwnPlayerId;
        int ids[2];
        if (pipe(ids) != 0) return false;
        if (!child.start([port, host, &ids] { answerEveryMessage(port, host, ids[1]); })) return false;
        ::close(ids[1]);
        // The join's handshake needs the host polled while the peer's id is awaited.
        uint32_t peerId = kNetFreeSlot;
        bool told = false;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while ((!told || gNet.nPlayers < 2) && Clock::now() < end) {
            xNetReceive(1);
            pollfd pipeEnd{ids[0], POLLIN, 0};
            if (!told && ::poll(&pipeEnd, 1, 0) == 1)
                told = read(ids[0], &peerId, sizeof peerId) == sizeof peerId;
        }
        ::close(ids[0]);
        if (!told || gNet.nPlayers < 2) return false;
        LobbyStartRec table;
        std::fill(std::begin(table.adwPlayerId), std::end(table.adwPlayerId), kNetFreeSlot);
        table.adwPlayerId[0] = gOwnPlayerId;
        table.adwPlayerId[1] = peerId;
        g.Side[1].nPlayer = 1;
        xNetTransmit(MSG_LOBBY_START, &table, sizeof table, true);
        // The peer may answer the start too: whatever it sends is taken before the first measured trip.
        waitDispatched(INT32_MAX, Clock::now() + std::chrono::milliseconds(200));
        const int before = gDispatched;
        postDeselectStack(0);
        if (!waitDispatched(before + 2, Clock::now() + std::chrono::seconds(5))) return false;
        waitDispatched(INT32_MAX, Clock::now() + std::chrono::milliseconds(200));
        return true;
    }
    // The child: a machine of the session that joins, tells its player id through `told`, then
    // answers every deselection of side 0 it applies with one of its own side until the host leaves.
    static void answerEveryMessage(uint16_t port, uint32_t, int told) {
        (void)gNetTransport.release(); // the host's, shared with the parent: not this process's to close
        gNet = xcNet();
        newGame();
        setMessageAppliedHook([](const MsgIn& in) {
            if (in.nId == MSG_DESELECT_STACK && in.nSender == 0) postDeselectStack(1);
        });
        const uint32_t own = joinOnLoopback("peer", port);
        if (write(told, &own, sizeof own) != sizeof own || !gNetTransport) return;
        gOwnPlayerId = own;
        while (gNetTransport->state() != platform::NetState::Lost) {
            xNetReceive(1);
        }
    }
    static bool waitDispatched(int count, Clock::time_point end) {
        while (gDispatched < count && Clock::now() < end) {
            xNetReceive(1);
        }
        return gDispatched >= count;
    }
    // One post to the peer and its answer dispatched here.
    void roundTrip() {
        const int before = gDispatched;
        postDeselectStack(0);
        while (gDispatched < before + 2) {
            xNetReceive(1);
        }
    }
};

// This process a guest of a session hosted by a child process; the guest's side is 1.
struct GuestLoopback : ChildSession {
    bool open() {
        int ids[2];
        if (pipe(ids) != 0) return false;
        if (!child.start([&ids] { hostTheSession(ids[1]); })) return false;
        ::close(ids[1]);
        uint16_t port = 0;
        pollfd pipeEnd{ids[0], POLLIN, 0};
        const bool told = ::poll(&pipeEnd, 1, 5000) == 1 && read(ids[0], &port, sizeof port) == sizeof port;
        ::close(ids[0]);
        if (!told) return false;
        newGame();
        g.Side[1].nPlayer = 1;
        gOwnPlayerId = joinOnLoopback("guest", port);
        if (gOwnPlayerId == kNetFreeSlot) return false;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (gNetTransport && !gNet.xTableSet() && Clock::now() < end) xNetReceive(1);
        if (!gNetTransport || !gNet.xTableSet()) return false;
        return roundTrip();
    }
    // The child: hosts, starts the game with the guest as player 1, then takes in and sequences
    // until it is ended.
    static void hostTheSession(int told) {
        gNet = xcNet();
        newGame();
        g.Side[1].nPlayer = 1;
        std::string error;
        xNetAttach(platform::netHost(gNet.xTransportConfig(), error));
        if (!gNetTransport) return;
        const uint16_t port = gNetTransport->listenPort();
        if (write(told, &port, sizeof port) != sizeof port) return;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (gNet.nPlayers < 2 && Clock::now() < end) xNetReceive(1);
        LobbyStartRec table;
        std::fill(std::begin(table.adwPlayerId), std::end(table.adwPlayerId), kNetFreeSlot);
        table.adwPlayerId[0] = gOwnPlayerId;
        for (const platform::NetPlayerInfo& p : gNetTransport->players())
            if (p.id != gOwnPlayerId) table.adwPlayerId[1] = p.id;
        xNetTransmit(MSG_LOBBY_START, &table, sizeof table, true);
        while (gNetTransport && gNetTransport->state() != platform::NetState::Lost) xNetReceive(1);
    }
    // The guest's post, sequenced by the host and applied here (false when it never came back).
    bool roundTrip() {
        const int before = gDispatched;
        postDeselectStack(1); // returns once its handler ran here, unless it timed out
        if (gDispatched != before) return true;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (gDispatched == before && gNetTransport && Clock::now() < end) xNetReceive(1);
        return gDispatched != before;
    }
};

// A frame as the transport sends it: length, type and the message.
constexpr size_t kFrameSize = 4 + 1 + 4 + sizeof(SideMsg);

void receiveFrame(platform::TcpSocket& s, uint8_t* buffer) {
    size_t done = 0, n = 0;
    while (done < kFrameSize) {
        s.waitReadable(100);
        const platform::IoResult r = s.receive(buffer + done, kFrameSize - done, n);
        if (r == platform::IoResult::Done) done += n;
        if (r == platform::IoResult::Closed || r == platform::IoResult::Failed) std::_Exit(0);
    }
}

// The same frames echoed by a plain TCP server in another process.
struct TcpEcho {
    platform::TcpSocket client;
    Child child;

    bool open() {
        std::string error;
        platform::TcpSocket listener = platform::TcpSocket::listenOn("127.0.0.1", 0, error);
        if (!listener.valid()) return false;
        if (!child.start([&listener] {
                platform::TcpSocket server;
                while (!server.valid()) {
                    listener.waitReadable(10);
                    server = listener.accept();
                }
                uint8_t frame[kFrameSize];
                size_t sent = 0;
                for (;;) {
                    receiveFrame(server, frame);
                    server.send(frame, sizeof frame, sent);
                }
            }))
            return false;
        client = platform::TcpSocket::connectTo("127.0.0.1", listener.localPort(), error);
        client.waitWritable(1000);
        return client.valid() && client.connectError() == 0;
    }
    void close() {
        client = platform::TcpSocket();
        child.stop();
    }
    void roundTrip() {
        uint8_t frame[kFrameSize] = {};
        size_t sent = 0;
        client.send(frame, sizeof frame, sent);
        receiveFrame(client, frame);
    }
};

void quiet(const char*) {}

void quietLog() {
    xDebugSettings log = xGetDebugSettings();
    log.pfnPrint = quiet;
    xSetDebugSettings(log);
}

// Opens a loopback pair for a benchmark; skips it when the pair does not open.
template <typename Pair>
bool opened(benchmark::State& state, Pair& pair, const char* error) {
    if (pair.open()) return true;
    pair.close();
    state.SkipWithError(error);
    return false;
}

void BM_DispatchLoopback(benchmark::State& state) {
    quietLog();
    Loopback net;
    if (!opened(state, net, "no loopback session")) return;
    for (auto _ : state) net.roundTrip();
    state.SetItemsProcessed(state.iterations() * 2);
    net.close();
}
BENCHMARK(BM_DispatchLoopback);

void BM_GuestMessageLoopback(benchmark::State& state) {
    quietLog();
    GuestLoopback net;
    if (!opened(state, net, "no loopback session")) return;
    for (auto _ : state)
        if (!net.roundTrip()) {
            state.SkipWithError("the host did not send the message back");
            break;
        }
    state.SetItemsProcessed(state.iterations());
    net.close();
}
BENCHMARK(BM_GuestMessageLoopback);

void BM_TcpEcho(benchmark::State& state) {
    TcpEcho echo;
    if (!opened(state, echo, "no loopback connection")) return;
    for (auto _ : state) echo.roundTrip();
    state.SetItemsProcessed(state.iterations() * 2);
    echo.close();
}
BENCHMARK(BM_TcpEcho);

// A session's round trips and the echo's, alternating in batches so they share the machine's state.
template <typename Session>
void loopbackRatio(benchmark::State& state) {
    quietLog();
    Session net;
    TcpEcho echo;
    if (!opened(state, net, "no loopback session")) return;
    if (!opened(state, echo, "no loopback connection")) {
        net.close();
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
    echo.close();
}

void BM_LoopbackRatio(benchmark::State& state) {
    loopbackRatio<GuestLoopback>(state);
}
BENCHMARK(BM_LoopbackRatio);

void BM_AnsweredLoopbackRatio(benchmark::State& state) {
    loopbackRatio<Loopback>(state);
}
BENCHMARK(BM_AnsweredLoopbackRatio);

} // namespace
