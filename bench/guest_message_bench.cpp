// A guest's game message from its post to its handler on every machine of a network game of three
// (the host, this guest and another), against one plain TCP round trip between this guest and the
// host's process. The session's globals allow one session a process, so the host and the other
// guest are forked processes of their own on 127.0.0.1; each tells the time its handler ran through
// shared memory (the steady clock is the machine's, the same in every process). The goal: the
// ratio counter at most 2.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "platform/net_transport.h"
#include "platform/socket.h"
#include "rules/dispatcher.h"
#include "rules/message_senders.h"
#include "setup/world_services.h"
#include "tools/sim/sim_fixture.h"
#include "tools/sim/sim_session.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMachines = 3; // 0 the host, 1 the other guest, 2 this process
constexpr int kMeasured = 2;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// What the processes tell each other.
struct Shared {
    std::atomic<int> applied[kMachines];
    std::atomic<int64_t> appliedAt[kMachines]; // when the last message was handled there
    std::atomic<uint16_t> echoPort;
    std::atomic<int> failed;
};
Shared* gShared = nullptr;
int gMachine = kMeasured;

void noteApplied(const MsgIn& in) {
    if (in.nId != MSG_DESELECT_STACK) return;
    gShared->appliedAt[gMachine].store(nowNs());
    gShared->applied[gMachine].fetch_add(1);
}

void quiet(const char*) {}

// The built-in game with sides 0 to 2 played by the players of those slots.
void newGame(int machine) {
    installWorldServices();
    gMachine = machine;
    xDebugSettings log = xGetDebugSettings();
    log.pfnPrint = quiet;
    xSetDebugSettings(log);
    dv3sim::buildTestGame();
    for (int16_t s = 0; s < kMachines; ++s) g.Side[s].nPlayer = s;
    gTurnSequencer = TurnSequencer{};
    gTurnSequencer.init();
    setMessageAppliedHook(noteApplied);
    gNet.pfnMessageHandler = dispatchGameMessage;
}

[[noreturn]] void serveSession() {
    for (;;) {
        if (!gNetTransport || gNetTransport->state() == platform::NetState::Lost) _exit(0);
        gNetTransport->poll(1);
        gNet.xPoll();
    }
}

// A frame as the transport sends a two-byte message: length, type, header and payload.
constexpr size_t kFrameSize = 4 + 1 + kNetHeaderSize + 2;

bool receiveFrame(platform::TcpSocket& s, uint8_t* buffer) {
    size_t done = 0, n = 0;
    while (done < kFrameSize) {
        s.waitReadable(100);
        const platform::IoResult r = s.receive(buffer + done, kFrameSize - done, n);
        if (r == platform::IoResult::Done)
            done += n;
        else if (r != platform::IoResult::WouldBlock)
            return false;
    }
    return true;
}

// The host's echo of plain frames, on a thread of its own beside the session.
void echoFrames(platform::TcpSocket listener) {
    platform::TcpSocket peer;
    while (!peer.valid()) {
        listener.waitReadable(100);
        peer = listener.accept();
    }
    uint8_t frame[kFrameSize];
    size_t sent = 0;
    while (receiveFrame(peer, frame)) peer.send(frame, sizeof frame, sent);
}

[[noreturn]] void runHost(FILE* portOut) {
    newGame(0);
    std::string error;
    platform::TcpSocket listener = platform::TcpSocket::listenOn("127.0.0.1", 0, error);
    gShared->echoPort.store(listener.localPort());
    std::thread(echoFrames, std::move(listener)).detach();
    dv3sim::SimOptions opt;
    opt.players = kMachines;
    opt.timeoutSeconds = 10;
    if (!dv3sim::hostSession(opt, "bench", portOut, error)) {
        gShared->failed.store(1);
        _exit(1);
    }
    serveSession();
}

bool join(uint16_t port) {
    dv3sim::SimOptions opt;
    opt.joinHost = "127.0.0.1";
    opt.joinPort = port;
    opt.timeoutSeconds = 10;
    std::string error;
    return dv3sim::joinSession(opt, error);
}

// The three machines, made once for the process: the forked ones end with it.
struct Machines {
    platform::TcpSocket echo;
    int16_t side = -1;
    bool ok = false;

    Machines() {
        void* memory =
            mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return;
        gShared = new (memory) Shared{};
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        const pid_t parent = getpid();
        if (fork() == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(0);
            close(pipeFds[0]);
            runHost(fdopen(pipeFds[1], "w"));
        }
        close(pipeFds[1]);
        FILE* in = fdopen(pipeFds[0], "r");
        unsigned port = 0;
        const bool listening = in && std::fscanf(in, "listening on %u", &port) == 1;
        if (in) std::fclose(in);
        if (!listening) return;
        if (fork() == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(0);
            newGame(1);
            if (!join(static_cast<uint16_t>(port))) _exit(1);
            serveSession();
        }
        newGame(kMeasured);
        if (!join(static_cast<uint16_t>(port))) return;
        side = gNet.nLocalPlayer;
        std::string error;
        echo = platform::TcpSocket::connectTo("127.0.0.1", gShared->echoPort.load(), error);
        ok = echo.valid() && echo.waitWritable(1000) && echo.connectError() == 0 && side > 0;
    }

    // One message of this guest's side, until every machine has handled it; its time, or a negative
    // one when a machine did not handle it within a second.
    Clock::duration message() {
        int before[kMachines];
        for (int m = 0; m < kMachines; ++m) before[m] = gShared->applied[m].load();
        const int64_t sent = nowNs();
        postDeselectStack(side);
        const int64_t give = sent + 1'000'000'000;
        for (int m = 0; m < kMachines; ++m)
            while (gShared->applied[m].load() == before[m]) {
                if (nowNs() > give) return Clock::duration(-1);
                gNetTransport->poll(0);
                gNet.xPoll();
            }
        int64_t last = sent;
        for (int m = 0; m < kMachines; ++m) last = std::max(last, gShared->appliedAt[m].load());
        return std::chrono::nanoseconds(last - sent);
    }
    Clock::duration tcpRoundTrip() {
        uint8_t frame[kFrameSize] = {};
        size_t sent = 0;
        const auto t0 = Clock::now();
        echo.send(frame, sizeof frame, sent);
        if (!receiveFrame(echo, frame)) return Clock::duration(-1);
        return Clock::now() - t0;
    }
};

Machines& machines() {
    static Machines* m = new Machines; // never destroyed: the forked machines die with this process
    return *m;
}

// The machines, or null with the benchmark skipped.
Machines* ready(benchmark::State& state) {
    Machines& m = machines();
    if (m.ok) return &m;
    state.SkipWithError("the three machines could not be started");
    return nullptr;
}

template <typename Step>
void measure(benchmark::State& state, Step step) {
    Machines* machine = ready(state);
    if (!machine) return;
    Machines& m = *machine;
    for (auto _ : state) {
        const Clock::duration d = step(m);
        if (d.count() < 0) {
            state.SkipWithError("a machine did not answer within a second");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(d).count());
    }
}

void BM_GuestMessageOnEveryMachine(benchmark::State& state) {
    measure(state, [](Machines& m) { return m.message(); });
}
BENCHMARK(BM_GuestMessageOnEveryMachine)->UseManualTime();

void BM_TcpRoundTripToTheHost(benchmark::State& state) {
    measure(state, [](Machines& m) { return m.tcpRoundTrip(); });
}
BENCHMARK(BM_TcpRoundTripToTheHost)->UseManualTime();

// Both in turns, in the same run: the counter "ratio" is message / round trip (goal at most 2).
void BM_GuestMessageRatio(benchmark::State& state) {
    Machines* machine = ready(state);
    if (!machine) return;
    Machines& m = *machine;
    Clock::duration session{}, tcp{};
    for (auto _ : state) {
        const Clock::duration a = m.message(), b = m.tcpRoundTrip();
        if (a.count() < 0 || b.count() < 0) {
            state.SkipWithError("a machine did not answer within a second");
            return;
        }
        session += a;
        tcp += b;
    }
    state.counters["ratio"] = tcp.count() ? static_cast<double>(session.count()) / tcp.count() : 0.0;
}
BENCHMARK(BM_GuestMessageRatio);

} // namespace
