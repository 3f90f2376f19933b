#include "platform/net_transport.h"
#include "platform/net_wire.h"
#include "platform/socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

std::vector<std::string> gLog;
void captureLog(const char* line) {
    gLog.push_back(line);
}

bool logHas(const std::string& part) {
    for (auto& l : gLog)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

NetConfig config(const std::string& name, uint32_t timeoutMs = 1000) {
    NetConfig c;
    c.shortName = name;
    c.longName = name + " the long";
    c.session = "test game";
    c.handshakeMs = timeoutMs;
    c.log = captureLog;
    return c;
}

// A host and its joiners, all in this process; every pump polls them all.
struct Mesh {
    std::vector<std::unique_ptr<NetTransport>> t;
    std::vector<std::vector<NetEvent>> got;
    std::vector<std::function<void()>> extra; // raw sockets to read on every pump
    uint32_t timeoutMs = 1000;
    uint32_t delayMs = 0; // the transports' test delay

    NetTransport& host() { return *t[0]; }
    NetConfig configFor(const std::string& name) const {
        NetConfig c = config(name, timeoutMs);
        c.testDelayMs = delayMs;
        return c;
    }

    void addHost() {
        std::string error;
        t.push_back(netHost(configFor("host"), error));
        ASSERT_TRUE(t.back()) << error;
        got.emplace_back();
    }
    void addJoiner(const std::string& name, uint16_t port = 0) {
        std::string error;
        t.push_back(netJoin(configFor(name), "127.0.0.1", port ? port : host().listenPort(), error));
        ASSERT_TRUE(t.back()) << error;
        got.emplace_back();
    }
    void pump() {
        for (size_t i = 0; i < t.size(); ++i) {
            if (!t[i]) continue;
            t[i]->poll(1);
            NetEvent e;
            while (t[i]->receive(e)) got[i].push_back(std::move(e));
        }
        for (auto& f : extra) f();
    }
    bool until(const std::function<bool()>& done, int ms = 3000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            pump();
        }
        return true;
    }
    bool allOpen() {
        for (auto& x : t)
            if (x && x->state() != NetState::Open) return false;
        return true;
    }
    // Host and n joiners, each join finished before the next starts.
    void build(int joiners) {
        addHost();
        for (int i = 0; i < joiners; ++i) {
            addJoiner("joiner" + std::to_string(i + 1));
            ASSERT_TRUE(until([&] { return allOpen() && count(0, NetEventKind::PlayerJoined) == i + 1; }));
        }
    }
    int count(size_t who, NetEventKind kind) {
        int n = 0;
        for (auto& e : got[who]) n += e.kind == kind;
        return n;
    }
    std::vector<uint32_t> idsOf(size_t who, NetEventKind kind) {
        std::vector<uint32_t> ids;
        for (auto& e : got[who])
            if (e.kind == kind) ids.push_back(e.player);
        return ids;
    }
    std::vector<NetEvent> messages(size_t who) {
        std::vector<NetEvent> m;
        for (auto& e : got[who])
            if (e.kind == NetEventKind::Message) m.push_back(e);
        return m;
    }
};

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<uint8_t> frame(const void* body, size_t size) {
    std::vector<uint8_t> f(4 + size);
    uint32_t n = static_cast<uint32_t>(size);
    std::memcpy(f.data(), &n, 4);
    std::memcpy(f.data() + 4, body, size);
    return f;
}

netwire::HelloRec hello(uint8_t kind) {
    netwire::HelloRec h{};
    h.byType = netwire::kFrameHello;
    h.dwMagic = netwire::kMagic;
    h.wVersion = netwire::kVersion;
    h.byKind = kind;
    h.wListenPort = 9;
    netwire::setNameField(h.szApplication, "Dravans 3");
    netwire::setNameField(h.szSession, "test game");
    netwire::setNameField(h.szShortName, "raw");
    return h;
}

// A socket that speaks the wire by hand.
struct Raw {
    TcpSocket s;
    std::vector<uint8_t> in;
    bool closed = false;

    Raw() = default;
    explicit Raw(uint16_t port) {
        std::string error;
        s = TcpSocket::connectTo("127.0.0.1", port, error);
        EXPECT_TRUE(s.valid()) << error;
        EXPECT_TRUE(s.waitWritable(1000));
    }
    // Sends what the socket takes now; the bytes taken.
    size_t trySend(const uint8_t* data, size_t size) {
        size_t n = 0;
        return s.send(data, size, n) == IoResult::Done ? n : 0;
    }
    void send(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            size_t n = 0;
            ASSERT_EQ(s.send(bytes.data() + done, bytes.size() - done, n), IoResult::Done);
            done += n;
        }
    }
    void read() {
        uint8_t buf[4096];
        size_t n = 0;
        for (;;) {
            IoResult r = s.receive(buf, sizeof buf, n);
            if (r == IoResult::Done && n > 0)
                in.insert(in.end(), buf, buf + n);
            else {
                closed |= r == IoResult::Closed || r == IoResult::Failed;
                return;
            }
        }
    }
    // The next whole frame's body, or false when none has come yet.
    bool takeFrame(std::vector<uint8_t>& body) {
        if (in.size() < 4) return false;
        uint32_t n;
        std::memcpy(&n, in.data(), 4);
        if (in.size() < 4 + n) return false;
        body.assign(in.begin() + 4, in.begin() + 4 + n);
        in.erase(in.begin(), in.begin() + 4 + n);
        return true;
    }
};

class NetTcp : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
};

TEST_F(NetTcp, JoinersMeetInAFullMesh) {
    Mesh m;
    m.build(2);
    uint32_t h = m.t[0]->ownId(), a = m.t[1]->ownId(), b = m.t[2]->ownId();
    EXPECT_NE(h, a);
    EXPECT_NE(a, b);
    for (auto& x : m.t) {
        EXPECT_EQ(x->hostId(), h);
        EXPECT_EQ(x->sessionName(), "test game");
        EXPECT_EQ(x->players().size(), 2u);
    }
    EXPECT_TRUE(m.t[0]->isHost());
    EXPECT_FALSE(m.t[1]->isHost());
    // The host hears of both joins with their names, the first joiner of the second, the second of none.
    ASSERT_EQ(m.idsOf(0, NetEventKind::PlayerJoined), (std::vector<uint32_t>{a, b}));
    EXPECT_EQ(m.got[0][1].shortName, "joiner2");
    EXPECT_EQ(m.got[0][1].longName, "joiner2 the long");
    EXPECT_EQ(m.idsOf(1, NetEventKind::PlayerJoined), (std::vector<uint32_t>{b}));
    EXPECT_TRUE(m.idsOf(2, NetEventKind::PlayerJoined).empty());
    auto seen = m.t[2]->players();
    EXPECT_EQ(seen[0].id, h);
    EXPECT_EQ(seen[0].shortName, "host");
    EXPECT_EQ(seen[1].id, a);
    EXPECT_EQ(seen[1].longName, "joiner1 the long");
}

// Seven joiners from one address, as in a game of eight on one machine.
TEST_F(NetTcp, JoinsAtTheSameTimeAreServedInTurn) {
    Mesh m;
    m.addHost();
    for (int i = 0; i < 7; ++i) m.addJoiner("j" + std::to_string(i));
    ASSERT_TRUE(m.until([&] { return m.allOpen() && m.count(0, NetEventKind::PlayerJoined) == 7; }));
    for (auto& x : m.t) EXPECT_EQ(x->players().size(), 7u);
}

TEST_F(NetTcp, DeliveryIsOrderedToAllAndToOneAndStampedWithTheSender) {
    // Under the test delay as well: each link keeps its order, and the messages take their time.
    for (uint32_t delay : {0u, 25u}) {
        SCOPED_TRACE(delay);
        Mesh m;
        m.delayMs = delay;
        m.build(2);
        const int n = 300;
        const auto start = std::chrono::steady_clock::now();
        // Every machine sends n numbered messages to all, and every tenth one also to its right neighbour.
        for (int k = 0; k < n; ++k)
            for (size_t i = 0; i < 3; ++i) {
                std::string all = "all " + std::to_string(m.t[i]->ownId()) + " " + std::to_string(k);
                ASSERT_TRUE(m.t[i]->sendToAll(all.data(), all.size()));
                if (k % 10 == 0) {
                    std::string one = "one " + std::to_string(m.t[i]->ownId()) + " " + std::to_string(k);
                    ASSERT_TRUE(m.t[i]->sendTo(m.t[(i + 1) % 3]->ownId(), one.data(), one.size()));
                }
            }
        auto total = [&](size_t i) { return m.messages(i).size(); };
        ASSERT_TRUE(m.until([&] {
            return total(0) == 2 * n + n / 10 && total(1) == 2 * n + n / 10 && total(2) == 2 * n + n / 10;
        }));
        // The last of a link's hundreds of messages waits the longest of their random delays.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(delay / 2));
        m.pump();
        for (size_t i = 0; i < 3; ++i) {
            std::map<uint32_t, int> nextAll, nextOne;
            uint32_t left = m.t[(i + 2) % 3]->ownId();
            for (auto& e : m.messages(i)) {
                std::string text(e.data.begin(), e.data.end());
                std::string kind = text.substr(0, 3);
                uint32_t from = static_cast<uint32_t>(std::stoul(text.substr(4)));
                int k = std::stoi(text.substr(text.rfind(' ') + 1));
                EXPECT_EQ(e.player, from) << "stamped with the connection's player";
                if (kind == "all")
                    EXPECT_EQ(k, nextAll[from]++);
                else {
                    EXPECT_EQ(from, left) << "a message to one reached another";
                    EXPECT_EQ(k, nextOne[from]);
                    nextOne[from] += 10;
                }
            }
        }
        EXPECT_FALSE(m.host().sendTo(12345, "x", 1));
        std::vector<uint8_t> big(kNetDefaultMaxFrame);
        EXPECT_FALSE(m.host().sendToAll(big.data(), big.size()));
    }
}

TEST_F(NetTcp, APlayerLeavesAfterHisLastMessages) {
    Mesh m;
    m.delayMs = 25; // what the delay holds back still goes before the close
    m.build(2);
    uint32_t leaver = m.t[2]->ownId();
    for (int k = 0; k < 5; ++k) m.t[2]->sendToAll(&k, sizeof k);
    m.t[2]->leave(1000);
    EXPECT_EQ(m.t[2]->state(), NetState::Lost);
    ASSERT_TRUE(m.until([&] {
        return m.count(0, NetEventKind::PlayerLeft) == 1 && m.count(1, NetEventKind::PlayerLeft) == 1;
    }));
    for (size_t i = 0; i < 2; ++i) {
        auto& g = m.got[i];
        ASSERT_GE(g.size(), 6u);
        EXPECT_EQ(g.back().kind, NetEventKind::PlayerLeft);
        EXPECT_EQ(g.back().player, leaver);
        EXPECT_EQ(m.messages(i).size(), 5u);
        EXPECT_EQ(m.count(i, NetEventKind::BecameHost), 0);
    }
    EXPECT_EQ(m.t[1]->hostId(), m.t[0]->ownId());
}

TEST_F(NetTcp, WhenTheHostLeavesTheOthersAgreeOnTheNext) {
    struct Case {
        const char* name;
        bool succession; // reversed order given: the last joiner takes over
        bool crash;      // the host vanishes without leave()
    };
    for (Case c : {Case{"lowest id", false, false}, Case{"succession order", true, false},
                   Case{"crash", false, true}}) {
        SCOPED_TRACE(c.name);
        Mesh m;
        m.build(3);
        std::vector<uint32_t> order{m.t[0]->ownId(), m.t[3]->ownId(), m.t[2]->ownId(), m.t[1]->ownId()};
        if (c.succession)
            for (auto& x : m.t) x->setSuccession(order);
        uint32_t old = m.t[0]->ownId();
        if (c.crash)
            m.t[0].reset();
        else
            m.t[0]->leave(1000), m.t[0].reset();
        size_t next = c.succession ? 3 : 1;
        ASSERT_TRUE(m.until([&] { return m.count(next, NetEventKind::BecameHost) == 1; }));
        m.until([] { return false; }, 50);
        for (size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(m.idsOf(i, NetEventKind::PlayerLeft), (std::vector<uint32_t>{old}));
            EXPECT_EQ(m.t[i]->hostId(), m.t[next]->ownId());
            EXPECT_EQ(m.count(i, NetEventKind::BecameHost), i == next ? 1 : 0);
            // The departure comes before the new host's notice.
            if (i == next) {
                EXPECT_EQ(m.got[i].back().kind, NetEventKind::BecameHost);
            }
        }
        // The rest of the mesh still talks, and the new host takes a newcomer.
        m.t[2]->sendToAll("after", 5);
        ASSERT_TRUE(m.until([&] { return m.messages(1).size() == 1 && m.messages(3).size() == 1; }));
        m.t[0] = nullptr;
        m.addJoiner("late", m.t[next]->listenPort());
        ASSERT_TRUE(m.until([&] {
            return m.t[4]->state() == NetState::Open && m.count(next, NetEventKind::PlayerJoined) >= 1;
        }));
        EXPECT_EQ(m.t[4]->hostId(), m.t[next]->ownId());
        EXPECT_EQ(m.t[4]->players().size(), 3u);
    }
}

TEST_F(NetTcp, AFailedJoinIsASessionLost) {
    // A port where nobody listens.
    std::string error;
    uint16_t freePort;
    {
        TcpSocket probe = TcpSocket::listenOn("127.0.0.1", 0, error);
        freePort = probe.localPort();
    }
    // A listener that accepts and hangs up.
    TcpSocket mute = TcpSocket::listenOn("127.0.0.1", 0, error);
    std::vector<TcpSocket> accepted;

    struct Case {
        const char* name;
        std::function<NetConfig(NetConfig)> change;
        int target; // 0 the host, 1 nobody, 2 the mute listener
        const char* reason;
    };
    std::vector<Case> cases = {
        {"nobody listens", [](NetConfig c) { return c; }, 1, "broke"},
        {"the host hangs up", [](NetConfig c) { return c; }, 2, "broke"},
        {"another session",
         [](NetConfig c) {
             c.session = "other";
             return c;
         },
         0, "no such session"},
        {"another program",
         [](NetConfig c) {
             c.application = "Other";
             return c;
         },
         0, "a different program"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        m.addHost();
        m.extra.push_back([&] {
            for (TcpSocket s = mute.accept(); s.valid(); s = mute.accept()) s.close();
        });
        uint16_t port = c.target == 0 ? m.host().listenPort() : c.target == 1 ? freePort : mute.localPort();
        m.t.push_back(netJoin(c.change(config("joiner")), "127.0.0.1", port, error));
        ASSERT_TRUE(m.t.back());
        m.got.emplace_back();
        ASSERT_TRUE(m.until([&] { return m.count(1, NetEventKind::SessionLost) == 1; }));
        EXPECT_EQ(m.t[1]->state(), NetState::Lost);
        EXPECT_NE(m.got[1][0].reason.find(c.reason), std::string::npos) << m.got[1][0].reason;
        EXPECT_FALSE(m.t[1]->sendToAll("x", 1));
        EXPECT_EQ(m.count(0, NetEventKind::PlayerJoined), 0);
    }
}

TEST_F(NetTcp, ABadFrameDropsOnlyThatConnection) {
    auto unterminated = hello(netwire::kHelloJoin);
    std::memset(unterminated.szShortName, 'x', sizeof unterminated.szShortName);
    auto control = hello(netwire::kHelloJoin);
    control.szLongName[0] = '\n';
    auto oldVersion = hello(netwire::kHelloJoin);
    oldVersion.wVersion = 0;
    auto shortHello = frame(&oldVersion, sizeof oldVersion - 1);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    std::vector<Case> cases = {
        {"zero length", {0, 0, 0, 0}, "a frame of 0 bytes"},
        {"over the limit", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, "a frame of 2147483647 bytes"},
        {"garbage", bytesOf("GET / HTTP/1.0\r\n\r\n"), "a frame of"},
        {"data before a hello", frame("\x07hi", 3), "no valid hello"},
        {"short hello", shortHello, "no valid hello"},
        {"unterminated name", frame(&unterminated, sizeof unterminated), "invalid names"},
        {"control character", frame(&control, sizeof control), "invalid names"},
        {"old version", frame(&oldVersion, sizeof oldVersion), "protocol version"},
    };
    Mesh m;
    m.build(1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        gLog.clear();
        Raw raw(m.host().listenPort());
        raw.send(c.bytes);
        ASSERT_TRUE(m.until([&] {
            raw.read();
            return raw.closed;
        }));
        EXPECT_TRUE(logHas(c.logged)) << (gLog.empty() ? "" : gLog.back());
        // The honest joiner is untouched.
        size_t before = m.messages(1).size();
        m.host().sendToAll("still", 5);
        ASSERT_TRUE(m.until([&] { return m.messages(1).size() == before + 1; }));
    }
    EXPECT_EQ(m.count(0, NetEventKind::PlayerLeft), 0);
    EXPECT_EQ(m.host().players().size(), 1u);
}

// A raw joiner's listening socket, which answers the host's address check.
struct RawListener {
    TcpSocket listener;
    RawListener() {
        std::string error;
        listener = TcpSocket::listenOn("127.0.0.1", 0, error);
        EXPECT_TRUE(listener.valid()) << error;
    }
    uint16_t port() const { return listener.localPort(); }
    // Takes the probe and answers it; false when none came.
    bool answerProbe(Mesh& m) {
        Raw probe;
        std::vector<uint8_t> body;
        bool got = m.until([&] {
            if (!probe.s.valid()) probe.s = listener.accept();
            if (!probe.s.valid()) return false;
            probe.read();
            return probe.takeFrame(body);
        });
        netwire::HelloRec h;
        if (!got || !netwire::readRecord(body.data(), body.size(), h) || h.byKind != netwire::kHelloProbe)
            return false;
        const netwire::ProbeReplyRec r{netwire::kFrameProbeReply, h.qwToken};
        probe.send(frame(&r, sizeof r));
        return true;
    }
};

// Joins the mesh's host by hand (hello, the address check, welcome, joined, baseline); the raw
// player's id, 0 on failure.
uint32_t joinByHand(Mesh& m, Raw& raw) {
    RawListener listening;
    auto h = hello(netwire::kHelloJoin);
    h.wListenPort = listening.port();
    raw.send(frame(&h, sizeof h));
    if (!listening.answerProbe(m)) return 0;
    std::vector<uint8_t> body;
    if (!m.until([&] {
            raw.read();
            return raw.takeFrame(body);
        }) ||
        body[0] != netwire::kFrameWelcome)
        return 0;
    netwire::WelcomeRec w;
    std::memcpy(&w, body.data(), sizeof w);
    uint8_t joined = netwire::kFrameJoined;
    raw.send(frame(&joined, 1));
    const size_t before = m.count(0, NetEventKind::PlayerJoined);
    if (!m.until([&] { return m.count(0, NetEventKind::PlayerJoined) == static_cast<int>(before) + 1; }))
        return 0;
    const netwire::BaselineRec b{netwire::kFrameBaseline, 0};
    raw.send(frame(&b, sizeof b));
    return w.dwYourId;
}

// A data frame to all naming the given counts of other players' messages.
std::vector<uint8_t> dataFrame(const std::string& payload, const std::vector<netwire::DepRec>& deps = {}) {
    const netwire::DataRec d{netwire::kFrameData, netwire::kDataToAll, static_cast<uint8_t>(deps.size())};
    std::vector<uint8_t> body(sizeof d);
    std::memcpy(body.data(), &d, sizeof d);
    for (const auto& dep : deps) {
        const auto* p = reinterpret_cast<const uint8_t*>(&dep);
        body.insert(body.end(), p, p + sizeof dep);
    }
    body.insert(body.end(), payload.begin(), payload.end());
    return frame(body.data(), body.size());
}

std::vector<std::string> textsOf(const std::vector<NetEvent>& events) {
    std::vector<std::string> texts;
    for (const auto& e : events)
        texts.push_back(e.kind == NetEventKind::Message ? std::string(e.data.begin(), e.data.end())
                                                        : "left " + std::to_string(e.player));
    return texts;
}

TEST_F(NetTcp, AMemberSendingAnOversizeFrameIsDroppedAsLeaving) {
    Mesh m;
    m.build(1);
    Raw raw(m.host().listenPort());
    const uint32_t rawId = joinByHand(m, raw);
    ASSERT_NE(rawId, 0u);
    EXPECT_EQ(m.idsOf(0, NetEventKind::PlayerJoined).back(), rawId);

    // A data frame is stamped with the raw peer's id whatever its bytes say.
    raw.send(dataFrame(std::string("\x01\0\0\0", 4)));
    ASSERT_TRUE(m.until([&] { return m.messages(0).size() == 1; }));
    EXPECT_EQ(m.messages(0)[0].player, rawId);

    raw.send({0x00, 0x00, 0x10, 0x00}); // 1 MiB announced
    ASSERT_TRUE(m.until([&] { return m.count(0, NetEventKind::PlayerLeft) == 1; }));
    EXPECT_EQ(m.idsOf(0, NetEventKind::PlayerLeft), (std::vector<uint32_t>{rawId}));
    EXPECT_TRUE(logHas("a frame of 1048576 bytes"));
    EXPECT_EQ(m.host().players().size(), 1u);
}

// A message that names messages not yet received here waits for them (and for nothing that cannot
// come any more); the frames that break the rule drop their sender.
TEST_F(NetTcp, AMessageWaitsForTheMessagesItFollows) {
    Mesh m;
    m.build(1);
    const uint32_t joiner = m.t[1]->ownId();
    Raw raw(m.host().listenPort());
    const uint32_t rawId = joinByHand(m, raw);
    ASSERT_NE(rawId, 0u);
    auto received = [&] { return textsOf(m.messages(0)); };

    // The raw player answers a message of the joiner's that has not reached the host yet; a count
    // naming nobody in the session holds nothing back.
    raw.send(dataFrame("answer", {{joiner, 1}, {999, 7}}));
    raw.send(dataFrame("after the answer"));
    m.until([] { return false; }, 100);
    EXPECT_TRUE(received().empty());
    m.t[1]->sendToAll("cause", 5);
    ASSERT_TRUE(m.until([&] { return received().size() == 3; }));
    EXPECT_EQ(received(), (std::vector<std::string>{"cause", "answer", "after the answer"}));

    // A message naming one the joiner never sends is handed out once he has left, after his departure.
    raw.send(dataFrame("waits for a third", {{joiner, 3}}));
    m.t[1]->sendToAll("last", 4);
    m.t[1]->leave(1000);
    ASSERT_TRUE(m.until([&] { return received().size() == 5; }));
    EXPECT_EQ(textsOf(m.got[0]).back(), "waits for a third");
    EXPECT_EQ(received()[3], "last");
    EXPECT_EQ(m.count(0, NetEventKind::PlayerLeft), 1);

    // What the host sends names what it has handed out: the raw player's three messages.
    std::vector<uint8_t> body;
    m.host().sendToAll("x", 1);
    ASSERT_TRUE(m.until([&] {
        raw.read();
        while (raw.takeFrame(body))
            if (body[0] == netwire::kFrameData) return true;
        return false;
    }));
    netwire::DataRec d;
    std::memcpy(&d, body.data(), sizeof d);
    ASSERT_EQ(d.byDeps, 1);
    netwire::DepRec dep;
    std::memcpy(&dep, body.data() + sizeof d, sizeof dep);
    EXPECT_EQ(dep.dwPlayerId, rawId);
    EXPECT_EQ(dep.dwCount, 3u);

    struct Case {
        const char* name;
        std::vector<uint8_t> before, bytes;
        const char* logged;
    };
    const netwire::DataRec lying{netwire::kFrameData, netwire::kDataToAll, 3};
    const netwire::BaselineRec again{netwire::kFrameBaseline, 0};
    for (const Case& c :
         {Case{"deps past the frame", {}, frame(&lying, sizeof lying), "a malformed data frame"},
          Case{"a second baseline", {}, frame(&again, sizeof again), "a second or malformed baseline"}}) {
        SCOPED_TRACE(c.name);
        Raw bad(m.host().listenPort());
        ASSERT_NE(joinByHand(m, bad), 0u);
        bad.send(c.bytes);
        ASSERT_TRUE(m.until([&] { return logHas(c.logged); }));
    }
}

// A send that fails on a connection the peer closed does not lose what he sent before he went.
TEST_F(NetTcp, APeerWhoHangsUpIsHeardToTheEndOfWhatHeSent) {
    Mesh m;
    m.build(1);
    Raw raw(m.host().listenPort());
    const uint32_t rawId = joinByHand(m, raw);
    ASSERT_NE(rawId, 0u);
    m.pump();
    raw.send(dataFrame("last words"));
    raw.s.close();
    // The first send meets the closed socket, the peer's reset makes the second one fail.
    for (const char* text : {"first", "second"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m.host().sendToAll(text, std::strlen(text));
    }
    ASSERT_TRUE(m.until([&] { return m.count(0, NetEventKind::PlayerLeft) == 1; }));
    const auto texts = textsOf(m.got[0]);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "last words");
    EXPECT_EQ(texts.back(), "left " + std::to_string(rawId));
}

TEST_F(NetTcp, APeerCannotPoseAsAnotherPlayer) {
    Mesh m;
    m.build(1);
    NetTransport& member = *m.t[1];
    auto tryHello = [&](uint32_t id, uint64_t token, std::vector<uint8_t> after) {
        gLog.clear();
        Raw raw(member.listenPort());
        auto h = hello(netwire::kHelloPeer);
        h.dwPlayerId = id;
        h.qwToken = token;
        raw.send(frame(&h, sizeof h));
        if (!after.empty()) raw.send(after);
        bool closed = m.until([&] {
            raw.read();
            return raw.closed;
        });
        return closed;
    };
    // The host's own id, a made-up id, a made-up id that goes on to send data, and a join hello to a member.
    EXPECT_TRUE(tryHello(m.host().ownId(), 0, {}));
    EXPECT_TRUE(logHas("not announced"));
    EXPECT_TRUE(tryHello(77, 1234, frame("\x07hi", 3)));
    EXPECT_TRUE(logHas("before its acceptance"));
    EXPECT_TRUE(tryHello(78, 1234, {}));
    EXPECT_TRUE(logHas("timed out")) << "an unannounced peer waits for the host at most the handshake time";
    {
        Raw raw(member.listenPort());
        auto h = hello(netwire::kHelloJoin);
        raw.send(frame(&h, sizeof h));
        ASSERT_TRUE(m.until([&] {
            raw.read();
            return raw.closed;
        }));
        EXPECT_TRUE(logHas("not the host"));
    }
    EXPECT_EQ(member.players().size(), 1u);
    EXPECT_EQ(m.count(1, NetEventKind::PlayerJoined), 0);
    EXPECT_EQ(m.count(1, NetEventKind::Message), 0);
}

// Joins by hand as a full member: hello to the host, a peer hello to every other member the welcome
// lists, the baselines, then "joined". The raw player's id, 0 on failure.
uint32_t joinEverywhere(Mesh& m, Raw& host, std::vector<std::unique_ptr<Raw>>& peers) {
    RawListener listening;
    auto h = hello(netwire::kHelloJoin);
    h.wListenPort = listening.port();
    host.send(frame(&h, sizeof h));
    if (!listening.answerProbe(m)) return 0;
    std::vector<uint8_t> body;
    auto next = [&](Raw& r, uint8_t type) {
        return m.until([&] {
            r.read();
            while (r.takeFrame(body))
                if (body[0] == type) return true;
            return false;
        });
    };
    if (!next(host, netwire::kFrameWelcome)) return 0;
    netwire::WelcomeRec w;
    std::vector<netwire::MemberRec> members;
    if (netwire::parseWelcome(body.data(), body.size(), w, members)) return 0;
    const netwire::BaselineRec b{netwire::kFrameBaseline, 0};
    for (const auto& member : members) {
        if (member.dwPlayerId == w.dwHostId) continue;
        peers.push_back(std::make_unique<Raw>(member.wPort));
        auto p = hello(netwire::kHelloPeer);
        p.dwPlayerId = w.dwYourId;
        p.qwToken = w.qwToken;
        peers.back()->send(frame(&p, sizeof p));
        if (!next(*peers.back(), netwire::kFramePeerAccept)) return 0;
        peers.back()->send(frame(&b, sizeof b));
    }
    uint8_t joined = netwire::kFrameJoined;
    host.send(frame(&joined, 1));
    const int before = m.count(0, NetEventKind::PlayerJoined);
    if (!m.until([&] { return m.count(0, NetEventKind::PlayerJoined) == before + 1; })) return 0;
    host.send(frame(&b, sizeof b));
    return w.dwYourId;
}

std::vector<std::string> textsFrom(Mesh& m, size_t who, uint32_t from) {
    std::vector<std::string> texts;
    for (const auto& e : m.messages(who))
        if (e.player == from) texts.emplace_back(e.data.begin(), e.data.end());
    return texts;
}

// Both honest machines hear each other's next message: they are still in step.
void expectInStep(Mesh& m) {
    for (size_t i = 0; i < 2; ++i) {
        const std::string text = "in step " + std::to_string(i);
        ASSERT_TRUE(m.t[i]->sendToAll(text.data(), text.size()));
    }
    ASSERT_TRUE(m.until([&] {
        auto a = textsFrom(m, 0, m.t[1]->ownId()), b = textsFrom(m, 1, m.t[0]->ownId());
        return !a.empty() && a.back() == "in step 1" && !b.empty() && b.back() == "in step 0";
    }));
}

// A member sends a message to all to the joiner only. The joiner's messages then name one the host
// never gets: they wait out the timeout, come out whole and in order, and the joiner's later
// claims about that member hold nothing back. Nobody is dropped.
TEST_F(NetTcp, AMessageToAllWithheldFromOneMachineHoldsOthersOnlyUntilTheTimeout) {
    Mesh m;
    m.build(1);
    NetTransport& joiner = *m.t[1];
    Raw raw(m.host().listenPort());
    std::vector<std::unique_ptr<Raw>> peers;
    const uint32_t rawId = joinEverywhere(m, raw, peers);
    ASSERT_NE(rawId, 0u);
    ASSERT_EQ(peers.size(), 1u);
    ASSERT_TRUE(m.until([&] { return joiner.players().size() == 2; }));

    peers[0]->send(dataFrame("withheld"));
    ASSERT_TRUE(m.until([&] { return textsFrom(m, 1, rawId).size() == 1; }));
    const int n = 4200;
    std::vector<std::string> sent;
    for (int k = 0; k < n; ++k) {
        sent.push_back("j" + std::to_string(k));
        ASSERT_TRUE(joiner.sendToAll(sent.back().data(), sent.back().size()));
    }
    ASSERT_TRUE(m.until([&] { return textsFrom(m, 0, joiner.ownId()).size() == n; }, 5000));
    EXPECT_EQ(textsFrom(m, 0, joiner.ownId()), sent);
    EXPECT_TRUE(logHas("not waited for any more"));

    ASSERT_TRUE(joiner.sendToAll("after", 5));
    EXPECT_TRUE(m.until([&] { return textsFrom(m, 0, joiner.ownId()).back() == "after"; }, 500))
        << "the same claim is not waited for twice";
    EXPECT_EQ(m.count(0, NetEventKind::PlayerLeft), 0);
    EXPECT_EQ(m.host().players().size(), 2u);
    expectInStep(m);
}

// A member names a message no one will ever send, then hangs up: his messages and then his
// departure come out within the timeout, and the honest joiner's traffic is not held meanwhile.
TEST_F(NetTcp, AMadeUpCountCannotHideADeparture) {
    Mesh m;
    m.build(1);
    NetTransport& joiner = *m.t[1];
    Raw raw(m.host().listenPort());
    std::vector<std::unique_ptr<Raw>> peers;
    const uint32_t rawId = joinEverywhere(m, raw, peers);
    ASSERT_NE(rawId, 0u);

    raw.send(dataFrame("a million", {{joiner.ownId(), 1000000}}));
    raw.send(dataFrame("behind it"));
    ASSERT_TRUE(joiner.sendToAll("honest", 6));
    ASSERT_TRUE(m.until([&] { return textsFrom(m, 0, joiner.ownId()).size() == 1; }, 500));
    EXPECT_TRUE(textsFrom(m, 0, rawId).empty());
    raw.s.close();
    for (auto& p : peers) p->s.close();
    ASSERT_TRUE(m.until([&] { return m.count(0, NetEventKind::PlayerLeft) == 1; }));
    const auto texts = textsOf(m.got[0]);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"a million", "behind it", "left " + std::to_string(rawId)}));
    expectInStep(m);
}

// A sender whose frames wait is not read past a few MiB: the rest stays in his socket. One whose
// frames name ever more messages that never come stays over the cap and is dropped after the
// timeout; one whose frames wait for a message that comes late, or name one message that never
// comes, is read again once they have gone, and is not dropped.
TEST_F(NetTcp, HeldFramesAreCappedAndASenderWhoStaysOverTheCapIsDropped) {
    struct Case {
        const char* name;
        bool escalate;   // each frame names one more message than the one before
        bool causeComes; // the joiner sends the message named, late
        int frames;      // of 60 kB: well past the cap and what the sockets hold
    };
    for (Case c : {Case{"names ever more messages that never come", true, false, 1100},
                   Case{"waits for a message that comes late", false, true, 160},
                   Case{"names one message that never comes", false, false, 160}}) {
        SCOPED_TRACE(c.name);
        gLog.clear();
        Mesh m;
        m.build(1);
        Raw raw(m.host().listenPort());
        const uint32_t rawId = joinByHand(m, raw);
        ASSERT_NE(rawId, 0u);
        const uint32_t joiner = m.t[1]->ownId();
        std::vector<uint8_t> stream;
        std::vector<std::string> sent;
        for (int k = 0; k < c.frames; ++k) {
            sent.push_back(std::to_string(k) + std::string(60000, 'x'));
            const auto f = dataFrame(sent.back(), {{joiner, c.escalate ? 1000000u + k : 1u}});
            stream.insert(stream.end(), f.begin(), f.end());
        }
        size_t taken = 0;
        const auto start = std::chrono::steady_clock::now();
        auto push = [&](int ms, const std::function<bool()>& done) {
            while (std::chrono::steady_clock::now() < start + std::chrono::milliseconds(ms) && !done()) {
                taken += raw.trySend(stream.data() + taken, stream.size() - taken);
                m.pump();
            }
        };
        auto left = [&] { return m.count(0, NetEventKind::PlayerLeft) > 0; };
        push(300, left);
        EXPECT_LT(taken, 40u << 20) << "the host read on while its frames were held";
        EXPECT_TRUE(textsFrom(m, 0, rawId).empty());
        ASSERT_FALSE(left());
        if (c.causeComes) {
            ASSERT_TRUE(m.t[1]->sendToAll("cause", 5));
        }
        push(4000, [&] { return left() || textsFrom(m, 0, rawId).size() == sent.size(); });
        if (c.escalate) {
            EXPECT_EQ(m.idsOf(0, NetEventKind::PlayerLeft), (std::vector<uint32_t>{rawId}));
            EXPECT_TRUE(logHas("stayed over"));
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(m.timeoutMs))
                << "dropped before the timeout";
            EXPECT_EQ(m.host().players().size(), 1u);
        } else {
            EXPECT_FALSE(left());
            EXPECT_EQ(textsFrom(m, 0, rawId), sent);
        }
        expectInStep(m);
    }
}

// Connections that never say hello cannot keep a newcomer out.
TEST_F(NetTcp, IdleConnectionsDoNotKeepANewcomerOut) {
    Mesh m;
    m.build(0);
    std::vector<std::unique_ptr<Raw>> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(std::make_unique<Raw>(m.host().listenPort()));
        m.pump();
    }
    m.until([] { return false; }, 50);
    m.addJoiner("newcomer");
    ASSERT_TRUE(m.until([&] { return m.allOpen() && m.count(0, NetEventKind::PlayerJoined) == 1; }));
    EXPECT_TRUE(logHas("to make room"));
}

// A connection from another loopback address (127.0.0.x) that sends one frame once it is up:
// floods come from sources of their own, apart from the honest players on 127.0.0.1.
struct Flooder {
    int fd = -1;
    std::vector<uint8_t> first;
    bool sent = false, closed = false;

    Flooder(uint32_t source, uint16_t port, std::vector<uint8_t> frameToSend)
        : first(std::move(frameToSend)) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in from{}, to{};
        from.sin_family = to.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(source);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        closed = fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
                 (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS);
    }
    ~Flooder() {
        if (fd >= 0) ::close(fd);
    }
    Flooder(const Flooder&) = delete;
    Flooder& operator=(const Flooder&) = delete;
    // Sends the frame once connected; false once the other side has closed.
    bool alive() {
        if (closed) return false;
        pollfd p{fd, static_cast<short>(POLLIN | (sent ? 0 : POLLOUT)), 0};
        if (::poll(&p, 1, 0) <= 0) return true;
        if (!sent && (p.revents & POLLOUT)) {
            sent = true;
            closed =
                ::send(fd, first.data(), first.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(first.size());
        }
        uint8_t sink[256];
        for (ssize_t n; (n = ::recv(fd, sink, sizeof sink, 0)) != 0;)
            if (n < 0) return !(closed |= errno != EAGAIN && errno != EWOULDBLOCK);
        closed = true;
        return false;
    }
};

// Floods of unfinished handshakes from other addresses, renewed as fast as they are closed, do not
// keep an honest joiner out: join hellos whose listening address takes the host's check and never
// answers it, and peer hellos with the session's name and made-up ids, to the host and a member.
TEST_F(NetTcp, FloodsOfUnfinishedHandshakesDoNotKeepAnHonestJoinerOut) {
    constexpr uint32_t kSources = 5;
    struct Case {
        const char* name;
        uint8_t kind;
        bool atMember;
    };
    for (Case c : {Case{"join hellos whose address never answers", netwire::kHelloJoin, false},
                   Case{"peer hellos with made-up ids", netwire::kHelloPeer, true}}) {
        SCOPED_TRACE(c.name);
        gLog.clear();
        Mesh m;
        m.build(1);
        std::vector<uint16_t> targets{m.host().listenPort()};
        if (c.atMember) targets.push_back(m.t[1]->listenPort());
        std::vector<TcpSocket> silent; // never accepts: a check's connection waits there unanswered
        std::string error;
        for (uint32_t s = 0; s < kSources; ++s) {
            silent.push_back(TcpSocket::listenOn(ipv4Text(INADDR_LOOPBACK + 1 + s), 0, error));
            ASSERT_TRUE(silent.back().valid()) << error;
        }
        uint32_t made = 0;
        std::vector<std::unique_ptr<Flooder>> flood(24 * targets.size());
        m.extra.push_back([&] {
            for (size_t i = 0; i < flood.size(); ++i) {
                if (flood[i] && flood[i]->alive()) continue;
                const uint32_t source = (i / targets.size()) % kSources;
                auto h = hello(c.kind);
                h.wListenPort = silent[source].localPort();
                h.dwPlayerId = 100 + made++;
                h.qwToken = 7919ull * made;
                flood[i] = std::make_unique<Flooder>(INADDR_LOOPBACK + 1 + source,
                                                     targets[i % targets.size()], frame(&h, sizeof h));
            }
        });
        m.until([] { return false; }, 300);
        m.addJoiner("honest");
        ASSERT_TRUE(m.until([&] { return m.allOpen() && m.count(0, NetEventKind::PlayerJoined) == 2; }));
        EXPECT_EQ(m.t[2]->players().size(), 2u);
        EXPECT_EQ(m.count(1, NetEventKind::PlayerJoined), 1) << "the member heard of the honest joiner only";
        EXPECT_GT(made, 100u) << "the flood went on";
    }
}

// A kicked member's departure comes out at once, what was queued for him still reaches him, and
// nothing more of his is read.
TEST_F(NetTcp, AKickedMemberIsToldThenNoLongerRead) {
    Mesh m;
    m.build(1);
    Raw raw(m.host().listenPort());
    const uint32_t rawId = joinByHand(m, raw);
    ASSERT_NE(rawId, 0u);
    raw.send(dataFrame("held", {{m.t[1]->ownId(), 5}}));
    m.until([] { return false; }, 50);
    ASSERT_TRUE(m.host().sendTo(rawId, "go away", 7));
    EXPECT_TRUE(m.host().kick(rawId));
    EXPECT_FALSE(m.host().kick(rawId));
    m.pump();
    EXPECT_EQ(textsOf(m.got[0]).back(), "left " + std::to_string(rawId));
    EXPECT_TRUE(m.host().players().size() == 1);
    raw.send(dataFrame("still talking"));
    std::vector<uint8_t> body;
    std::string told;
    ASSERT_TRUE(m.until([&] {
        raw.read();
        while (raw.takeFrame(body))
            if (body[0] == netwire::kFrameData) told.assign(body.end() - 7, body.end());
        return raw.closed;
    }));
    EXPECT_EQ(told, "go away");
    m.until([] { return false; }, 50);
    EXPECT_TRUE(textsFrom(m, 0, rawId).empty()) << "neither the held frame nor the later one";
    EXPECT_EQ(m.count(0, NetEventKind::PlayerLeft), 1);
    expectInStep(m);
}

// A joiner whose listening address does not answer is refused before anyone hears of him, and the
// next joiner gets in; one who answers the check is welcomed.
TEST_F(NetTcp, AJoinerWhoseAddressCannotBeReachedIsRefused) {
    Mesh m;
    m.build(1);
    uint16_t deadPort;
    {
        RawListener gone;
        deadPort = gone.port();
    }
    RawListener silent; // takes the connection but never answers
    for (uint16_t port : {deadPort, silent.port()}) {
        SCOPED_TRACE(port);
        gLog.clear();
        Raw liar(m.host().listenPort());
        auto h = hello(netwire::kHelloJoin);
        h.wListenPort = port;
        liar.send(frame(&h, sizeof h));
        std::vector<uint8_t> body;
        ASSERT_TRUE(m.until([&] {
            liar.read();
            return liar.takeFrame(body);
        }));
        ASSERT_EQ(body[0], netwire::kFrameRefuse);
        EXPECT_EQ(body[1], netwire::kRefuseUnreachable);
        EXPECT_TRUE(logHas("cannot be reached"));
    }
    m.addJoiner("joiner2");
    ASSERT_TRUE(m.until([&] { return m.allOpen() && m.count(0, NetEventKind::PlayerJoined) == 2; }));
    EXPECT_EQ(m.count(1, NetEventKind::PlayerJoined), 1) << "the first joiner heard of no liar";
    expectInStep(m);
}

// A member whose address stops answering after his join makes the next join fail, but is found
// out then and dropped: the join after that succeeds.
TEST_F(NetTcp, AMemberWhoseAddressStopsAnsweringIsDroppedAfterAFailedJoin) {
    Mesh m;
    m.build(1);
    Raw raw(m.host().listenPort());
    const uint32_t rawId = joinByHand(m, raw); // its listening socket is closed once joined
    ASSERT_NE(rawId, 0u);
    m.extra.push_back([&] { raw.read(); });
    m.addJoiner("first try");
    ASSERT_TRUE(m.until([&] { return m.count(0, NetEventKind::PlayerLeft) == 1; }, 5000));
    EXPECT_EQ(m.idsOf(0, NetEventKind::PlayerLeft), (std::vector<uint32_t>{rawId}));
    EXPECT_TRUE(logHas("its address cannot be reached"));
    EXPECT_EQ(m.t[2]->state(), NetState::Lost);
    m.t[2].reset();
    m.addJoiner("second try");
    ASSERT_TRUE(m.until([&] { return m.t[3]->state() == NetState::Open; }));
    ASSERT_TRUE(m.until([&] { return m.host().players().size() == 2; }));
    expectInStep(m);
}

// The host a machine answers is the one of the events it has taken: a message from the host who
// then left is still his when it is taken.
TEST_F(NetTcp, TheHostChangesWhenHisDepartureIsTaken) {
    Mesh m;
    m.build(2);
    const uint32_t oldHost = m.host().ownId();
    NetTransport& joiner = *m.t[1];
    m.host().sendToAll("last", 4);
    m.host().leave(1000);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (joiner.pending() < 2 && std::chrono::steady_clock::now() < end) joiner.poll(1);
    ASSERT_GE(joiner.pending(), 2u);
    EXPECT_EQ(joiner.hostId(), oldHost);
    NetEvent e;
    ASSERT_TRUE(joiner.receive(e));
    EXPECT_EQ(e.kind, NetEventKind::Message);
    EXPECT_EQ(joiner.hostId(), oldHost);
    ASSERT_TRUE(joiner.receive(e));
    EXPECT_EQ(e.kind, NetEventKind::PlayerLeft);
    EXPECT_EQ(joiner.hostId(), joiner.ownId());
    ASSERT_TRUE(joiner.receive(e));
    EXPECT_EQ(e.kind, NetEventKind::BecameHost);
}

} // namespace
