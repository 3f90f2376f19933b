// The TCP mesh behind NetTransport.
//
// Joining: the joiner connects to the host and says hello; the host gives it an id and a token,
// tells every member about it (id, address, names, token) and welcomes it with the member list. The
// joiner then connects to each member and shows the token; a member accepts it only when the host
// announced that id with that token. Once every member has accepted, the joiner tells the host,
// which reports the join. Before it tells anyone of a joiner, the host checks that the address the
// joiner gave for later joiners answers (a probe hello, answered with its token): a member nobody
// can reach would make every later join fail. When a join fails all the same, the host checks every
// member's address again and drops a member whose address no longer answers. The host checks every
// joiner's address at once but welcomes one joiner at a time, so each joiner's member list holds
// everyone. Every machine listens, so a later host can take newcomers too.
//
// Unfinished handshakes are bounded in all and per source address, each expires on its own clock,
// and a joiner whose address answered keeps his place: floods of hellos from elsewhere that never
// finish cannot keep an honest joiner out.
//
// Order: a connection keeps its own order, but over a mesh a message can overtake what caused it
// (the host's answer to a request reaching a third machine before the request). So every data frame
// carries the sender's counts of the others' messages to all, and a frame is held, behind the rest
// of its sender's, until this machine has handed out as many. A player's departure waits behind his
// last messages the same way.
//
// The counts are a peer's claim and are not trusted further than the session's timeout
// (NetConfig::handshakeMs): a frame that has waited that long is handed out without what it names,
// and its sender's later claims about that player are read with the same offset, so that neither a
// made-up count nor a message to all withheld from this machine holds the sender's traffic more than
// once. A count alone drops nobody. What one sender has held is capped in bytes;
// beyond that his connection is not read until some of it has gone. A sender stays over the cap
// while he reaches it again before what he has held has stayed under half of it for a timeout; one
// who is still at the cap a timeout after he first reached it is disconnected: faster than the
// timeout lets it out, he sends what names messages that do not come. An honest sender's held
// frames go once what they name arrives, or all at once when the timeout waives it, and do not fill
// the cap again.
#include "platform/net_transport.h"
#include "platform/net_wire.h"
#include "platform/socket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <poll.h>
#include <random>

namespace platform {
namespace {

using namespace netwire;
using Clock = std::chrono::steady_clock;

constexpr size_t kMaxQueuedOut = 8u << 20; // bytes waiting for one slow peer before he is dropped
constexpr size_t kMaxQueuedEvents = 4096;  // no more reading while this many wait to be taken
constexpr size_t kReadChunk = 65536;
constexpr size_t kMaxReadPerPoll = 1u << 20;  // one busy peer cannot hold up a poll
constexpr size_t kMaxHandshakes = 16;         // unfinished inbound connections
constexpr size_t kMaxHandshakesPerSource = 8; // of them from one address: room for players behind one
constexpr size_t kMaxExpected = 16;           // announced joiners not yet connected to us
constexpr size_t kMaxHeldBytes = 4u << 20;    // one sender's frames waiting for their causes

enum class Role {
    Inbound,       // accepted; its hello is due
    Probing,       // host: a join hello whose listening address is being checked
    QueuedJoin,    // host: a joiner whose address answered, waiting for the join before it to finish
    Probe,         // host: the check's connection to that address
    Joiner,        // host: welcomed, its "joined" is due
    AwaitAnnounce, // member: a peer hello that the host has not announced yet
    ToHost,        // joiner: the connection to the host before the welcome
    ToPeer,        // joiner: to a member, its acceptance is due
    Member,
    Closing, // a refusal is being sent
};

// Connections made to us that are not yet, or will never be, a member's.
bool inHandshake(Role r) {
    return r != Role::Member && r != Role::ToHost && r != Role::ToPeer;
}

// Those that take a place among the unfinished handshakes: a check's connection is ours and goes
// with its joiner's, and a refusal or a kick is sent and closed at once.
bool takesPlace(Role r) {
    return inHandshake(r) && r != Role::Probe && r != Role::Closing;
}

// Those that have shown nothing the host could check yet.
bool unproven(Role r) {
    return r == Role::Inbound || r == Role::Probing || r == Role::AwaitAnnounce;
}

struct Member {
    uint32_t id = kNetNoPlayer;
    uint32_t address = 0;
    uint16_t port = 0;
    std::string shortName, longName;
};

// A frame the test delay holds back until it is due.
struct Delayed {
    Clock::time_point due;
    std::vector<uint8_t> bytes;
};

struct Conn {
    TcpSocket sock;
    Role role = Role::Inbound;
    bool connecting = false;
    bool dead = false;
    // A send failed: nothing more is sent, but what the peer sent before is still read, until its
    // end of stream or the deadline.
    bool sendBroken = false;
    Member info;
    uint32_t source = 0; // accepted: the peer's address
    uint64_t token = 0;
    HelloRec hello{};               // AwaitAnnounce: the hello to match
    uint32_t probed = kNetNoPlayer; // Probe: the member whose address it checks, if not a joiner's
    Clock::time_point deadline;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    size_t outPos = 0;
    std::deque<Delayed> delayed; // frames to a member under the test delay, due in order
    size_t delayedBytes = 0;
};

// A sender's run over the cap of held bytes: from when he reached it until what he has held has
// stayed at most half of it for a timeout.
struct OverCap {
    Clock::time_point since;
    bool under = false; // his held bytes fell to half the cap since he last reached it
    Clock::time_point underSince;
};

// A member's message (or his departure) waiting for the messages it names.
struct Held {
    bool left = false;
    bool toAll = false;
    std::vector<DepRec> deps;
    std::vector<uint8_t> data;
    Clock::time_point due; // handed out by then whatever it names
};

struct Expected {
    Member member;
    uint64_t token = 0;
    Clock::time_point deadline;
};

const char* refusalText(uint8_t reason) {
    switch (reason) {
    case kRefuseVersion:
        return "a different protocol version";
    case kRefuseApplication:
        return "a different program";
    case kRefuseSession:
        return "no such session";
    case kRefuseNames:
        return "invalid names";
    case kRefuseFull:
        return "the session is full";
    case kRefuseNotHost:
        return "not the host";
    case kRefuseUnknownPeer:
        return "not announced by the host";
    case kRefuseUnreachable:
        return "its address cannot be reached";
    default:
        return "refused";
    }
}

std::string fieldText(const char (&field)[kNameSize]) {
    return std::string(field, strnlen(field, kNameSize));
}

bool nameValid(const std::string& name) {
    if (name.size() >= kNameSize) return false;
    char field[kNameSize];
    setNameField(field, name.c_str());
    return nameFieldValid(field, true);
}

uint64_t randomToken() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

MemberRec memberRecord(const Member& m) {
    MemberRec r{};
    r.dwPlayerId = m.id;
    r.dwAddress = m.address;
    r.wPort = m.port;
    setNameField(r.szShortName, m.shortName.c_str());
    setNameField(r.szLongName, m.longName.c_str());
    return r;
}

bool memberFromRecord(const MemberRec& r, Member& m) {
    if (r.dwPlayerId == 0 || r.dwPlayerId == kNetNoPlayer || r.wPort == 0) return false;
    if (!nameFieldValid(r.szShortName, true) || !nameFieldValid(r.szLongName, true)) return false;
    m.id = r.dwPlayerId;
    m.address = r.dwAddress;
    m.port = r.wPort;
    m.shortName = fieldText(r.szShortName);
    m.longName = fieldText(r.szLongName);
    return true;
}

class TcpTransport final : public NetTransport {
public:
    explicit TcpTransport(const NetConfig& config) : cfg(config) {}

    bool startHost(std::string& error);
    bool startJoin(const std::string& host, uint16_t port, std::string& error);

    NetState state() const override { return eState; }
    uint32_t ownId() const override { return self.id; }
    // As of the events taken: a host who left is the host until his departure has been taken.
    uint32_t hostId() const override { return dwReportedHost; }
    std::string sessionName() const override { return strSession; }
    uint16_t listenPort() const override { return listener.localPort(); }
    std::vector<NetPlayerInfo> players() const override;
    bool sendToAll(const void* data, size_t size) override;
    bool sendTo(uint32_t player, const void* data, size_t size) override;
    void poll(int waitMs) override;
    bool receive(NetEvent& event) override;
    size_t pending() const override { return events.size(); }
    void setSuccession(const std::vector<uint32_t>& order) override { succession = order; }
    bool kick(uint32_t player) override;
    void leave(int timeoutMs) override;

private:
    void log(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void pushEvent(NetEvent&& e);
    std::string describe(const Conn& c) const;
    void drop(Conn& c, const char* why);
    void sessionLost(const std::string& reason);
    void reap();
    void elect();
    Conn* member(uint32_t id);
    bool makeRoom(uint32_t source);

    void acceptWaiting(Clock::time_point now);
    void onIo(Conn& c, short revents);
    void onConnected(Conn& c);
    void readFrom(Conn& c);
    void parseFrames(Conn& c);
    void onFrame(Conn& c, const uint8_t* body, size_t size);
    void onHello(Conn& c, const HelloRec& h);
    void onJoinHello(Conn& c, const HelloRec& h);
    void welcomeJoiner(Conn& c);
    bool startProbe(uint32_t address, uint16_t port, uint64_t token, uint32_t probed,
                    Clock::time_point deadline);
    void probeMembers();
    void onProbeReply(Conn& c, const uint8_t* body, size_t size);
    void onPeerHello(Conn& c, const HelloRec& h);
    void onWelcome(Conn& c, const uint8_t* body, size_t size);
    void onAnnounce(const AnnounceRec& a);
    void acceptPeer(Conn& c, const Member& m);
    void finishJoinIfDone();
    void serveQueuedJoins();
    void refuse(Conn& c, uint8_t reason);
    void checkDeadlines(Clock::time_point now);

    void becameMember(Conn& c);
    void onData(Conn& c, const uint8_t* body, size_t size);
    void queueData(Conn& c, uint8_t flags, const void* data, size_t size);
    bool awaited(uint32_t id) const;
    bool causesIn(uint32_t from, const std::vector<DepRec>& deps) const;
    void waiveCauses(uint32_t from, const std::vector<DepRec>& deps);
    bool inputHeld(const Conn& c) const;
    bool atCap(uint32_t sender) const;
    void disconnect(Conn& c);
    void dropOverCap(Clock::time_point now);
    void releaseHeld();
    int msToNextDue(int waitMs, Clock::time_point now) const;
    void handOut(uint32_t from, Held& h);

    void queueFrame(Conn& c, const void* body, size_t size, const void* tail = nullptr, size_t tailSize = 0);
    void flush(Conn& c);
    void releaseDelayed(Conn& c, Clock::time_point upTo);
    void releaseDelayed(Clock::time_point upTo);
    void sendHello(Conn& c, uint8_t kind);

    NetConfig cfg;
    NetState eState = NetState::Open;
    Member self;
    uint32_t dwHost = kNetNoPlayer;                        // the host as this machine's transport knows it
    uint32_t dwReportedHost = kNetNoPlayer;                // the host as of the events taken so far
    uint64_t qwPushed = 0, qwTaken = 0;                    // events queued and taken, ever
    std::deque<std::pair<uint64_t, uint32_t>> hostChanges; // (the departure's number, the next host)
    uint32_t dwMaxId = 0;
    uint64_t qwOwnToken = 0;
    std::string strSession;
    TcpSocket listener;
    std::vector<std::unique_ptr<Conn>> conns;
    std::vector<uint8_t> readScratch; // what one read brings, before it joins its connection's input
    std::vector<pollfd> pollSet;      // kept between polls, so that a poll allocates nothing
    std::vector<Expected> expected;
    std::deque<NetEvent> events;
    std::vector<uint32_t> succession;
    Clock::time_point joinDeadline;
    uint32_t dwSentToAll = 0;              // our messages to all so far
    std::map<uint32_t, uint32_t> received; // per member: his messages to all handed out, baseline on
    std::map<uint32_t, std::deque<Held>> held;
    std::map<uint32_t, size_t> heldBytes; // per sender: the bytes of his held frames
    std::map<uint32_t, OverCap> overCap;  // per sender over the cap of held bytes

    // (sender, player named): how far the sender's counts of that player run ahead of this
    // machine's, learnt when one of his frames waited out the timeout.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> lead;
    std::minstd_rand delayDice{std::random_device{}()}; // the test delay's
};

// --- set-up ---

bool configValid(const NetConfig& cfg, std::string& error) {
    if (!nameValid(cfg.application) || cfg.application.empty())
        error = "invalid application name";
    else if (!nameValid(cfg.session))
        error = "invalid session name";
    else if (!nameValid(cfg.shortName) || !nameValid(cfg.longName))
        error = "invalid player name";
    else if (cfg.maxFrame < 1024)
        error = "frame limit below 1024 bytes";
    else if (cfg.testDelayMs >= cfg.handshakeMs)
        error = "the test delay is not shorter than the timeout";
    else
        return true;
    return false;
}

bool TcpTransport::startHost(std::string& error) {
    if (!configValid(cfg, error)) return false;
    listener = TcpSocket::listenOn(cfg.bindAddress.empty() ? "127.0.0.1" : cfg.bindAddress, cfg.port, error);
    if (!listener.valid()) return false;
    self = {1, 0, listener.localPort(), cfg.shortName, cfg.longName};
    dwHost = dwReportedHost = dwMaxId = self.id;
    strSession = cfg.session;
    eState = NetState::Open;
    return true;
}

bool TcpTransport::startJoin(const std::string& host, uint16_t port, std::string& error) {
    if (!configValid(cfg, error)) return false;
    auto c = std::make_unique<Conn>();
    c->sock = TcpSocket::connectTo(host, port, error);
    if (!c->sock.valid()) return false;
    c->role = Role::ToHost;
    c->connecting = true;
    c->info.address = 0;
    c->info.port = port;
    self.shortName = cfg.shortName;
    self.longName = cfg.longName;
    eState = NetState::Joining;
    joinDeadline = Clock::now() + std::chrono::milliseconds(cfg.handshakeMs);
    conns.push_back(std::move(c));
    return true;
}

// --- bookkeeping ---

void TcpTransport::log(const char* fmt, ...) {
    char line[512];
    int n = std::snprintf(line, sizeof line, "net: ");
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line + n, sizeof line - n, fmt, ap);
    va_end(ap);
    if (cfg.log)
        cfg.log(line);
    else
        std::fprintf(stderr, "%s\n", line);
}

std::string TcpTransport::describe(const Conn& c) const {
    std::string who = c.info.id != kNetNoPlayer ? "player " + std::to_string(c.info.id) : "connection";
    uint32_t addr = c.sock.peerIPv4();
    return addr ? who + " (" + ipv4Text(addr) + ")" : who;
}

void TcpTransport::drop(Conn& c, const char* why) {
    if (c.dead) return;
    if (why) log("dropped %s: %s", describe(c).c_str(), why);
    c.dead = true;
}

Conn* TcpTransport::member(uint32_t id) {
    for (auto& c : conns)
        if (!c->dead && c->role == Role::Member && c->info.id == id) return c.get();
    return nullptr;
}

// Room for one more unfinished handshake from source. A source holds a few at most: at its bound
// it gives up its oldest idle one (no hello yet) or is turned away. When every place is taken, the
// source holding the most gives up its oldest unproven one, so that no address can fill the places
// of the others. A joiner whose address answered is never closed for room.
bool TcpTransport::makeRoom(uint32_t source) {
    std::map<uint32_t, size_t> bySource;
    size_t total = 0;
    for (const auto& c : conns)
        if (!c->dead && takesPlace(c->role)) ++bySource[c->source], ++total;
    uint32_t from = source;
    if (bySource[source] < kMaxHandshakesPerSource) {
        if (total < kMaxHandshakes) return true;
        for (const auto& [address, n] : bySource)
            if (n > bySource[from]) from = address;
    }
    Conn* victim = nullptr;
    for (const auto& c : conns) {
        if (c->dead || c->source != from || !unproven(c->role)) continue;
        if (c->role == Role::Inbound) {
            victim = c.get();
            break;
        }
        if (!victim && from != source) victim = c.get();
    }
    if (!victim) return false;
    drop(*victim,
         victim->role == Role::Inbound ? "closed to make room: no hello yet" : "closed to make room");
    return true;
}

void TcpTransport::sessionLost(const std::string& reason) {
    if (eState == NetState::Lost) return;
    log("session lost: %s", reason.c_str());
    eState = NetState::Lost;
    // The connections go at the next reap: a caller up the stack may still hold one.
    for (auto& c : conns) c->dead = true;
    expected.clear();
    held.clear();
    heldBytes.clear();
    overCap.clear();
    lead.clear();
    received.clear();
    listener.close();
    NetEvent e;
    e.kind = NetEventKind::SessionLost;
    e.reason = reason;
    pushEvent(std::move(e));
}

void TcpTransport::reap() {
    if (eState == NetState::Lost) {
        conns.clear();
        return;
    }
    // A probe that ended unanswered: its joiner is told and goes, a member is dropped. A joiner
    // who went takes his probe with him.
    bool joinerLost = false;
    for (auto& p : conns) {
        if (!p->dead) continue;
        joinerLost |= p->role == Role::Joiner && dwHost == self.id;
        if (p->role == Role::Probing && p->token != 0)
            for (auto& o : conns)
                if (o->role == Role::Probe && o->token == p->token) {
                    o->token = 0;
                    drop(*o, nullptr);
                }
        if (p->role != Role::Probe || p->token == 0) continue;
        for (auto& o : conns) {
            if (o->dead) continue;
            if (o->role == Role::Probing && o->token == p->token) refuse(*o, kRefuseUnreachable);
            if (o->role == Role::Member && o->info.id == p->probed) drop(*o, "its address cannot be reached");
        }
        p->token = 0;
    }
    if (joinerLost) probeMembers();
    bool joinFailed = false;
    for (size_t i = 0; i < conns.size();) {
        Conn& c = *conns[i];
        if (!c.dead) {
            ++i;
            continue;
        }
        bool joining = eState == NetState::Joining;
        if (joining && (c.role == Role::ToHost || c.role == Role::ToPeer || c.role == Role::Member))
            joinFailed = true;
        if (!joining && c.role == Role::Member) {
            Held departure;
            departure.left = true;
            departure.due = Clock::now();
            held[c.info.id].push_back(std::move(departure));
        }
        conns.erase(conns.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (joinFailed)
        sessionLost("the connection to the session broke during the join");
    else
        releaseHeld();
}

void TcpTransport::elect() {
    std::vector<uint32_t> candidates{self.id};
    for (auto& c : conns)
        if (!c->dead && c->role == Role::Member) candidates.push_back(c->info.id);
    uint32_t next = *std::min_element(candidates.begin(), candidates.end());
    for (uint32_t id : succession)
        if (std::find(candidates.begin(), candidates.end(), id) != candidates.end()) {
            next = id;
            break;
        }
    dwHost = next;
    if (next == self.id) {
        NetEvent e;
        e.kind = NetEventKind::BecameHost;
        e.player = self.id;
        pushEvent(std::move(e));
    }
}

std::vector<NetPlayerInfo> TcpTransport::players() const {
    std::vector<NetPlayerInfo> list;
    for (auto& c : conns)
        if (!c->dead && c->role == Role::Member)
            list.push_back({c->info.id, c->info.shortName, c->info.longName});
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return list;
}

// --- sending ---

void TcpTransport::queueFrame(Conn& c, const void* body, size_t size, const void* tail, size_t tailSize) {
    if (c.dead || c.sendBroken) return;
    // Under the test delay a member's frame waits its random time, and behind the frame before it.
    const bool delay = cfg.testDelayMs > 0 && c.role == Role::Member;
    std::vector<uint8_t>* to = &c.out;
    if (delay) {
        auto due = Clock::now() + std::chrono::milliseconds(
                                      std::uniform_int_distribution<uint32_t>(0, cfg.testDelayMs)(delayDice));
        if (!c.delayed.empty()) due = std::max(due, c.delayed.back().due);
        to = &c.delayed.emplace_back(Delayed{due, {}}).bytes;
    }
    uint32_t length = static_cast<uint32_t>(size + tailSize);
    auto put = [to](const void* p, size_t n) {
        auto b = static_cast<const uint8_t*>(p);
        to->insert(to->end(), b, b + n);
    };
    put(&length, sizeof length);
    put(body, size);
    if (tailSize) put(tail, tailSize);
    if (delay)
        c.delayedBytes += to->size();
    else
        flush(c);
    if (!c.dead && c.out.size() - c.outPos + c.delayedBytes > kMaxQueuedOut)
        drop(c, "does not take its data");
}

void TcpTransport::releaseDelayed(Conn& c, Clock::time_point upTo) {
    if (c.delayed.empty() || c.delayed.front().due > upTo) return;
    while (!c.delayed.empty() && c.delayed.front().due <= upTo) {
        const std::vector<uint8_t>& bytes = c.delayed.front().bytes;
        c.out.insert(c.out.end(), bytes.begin(), bytes.end());
        c.delayedBytes -= bytes.size();
        c.delayed.pop_front();
    }
    flush(c);
}

void TcpTransport::releaseDelayed(Clock::time_point upTo) {
    for (size_t i = 0; i < conns.size(); ++i) releaseDelayed(*conns[i], upTo);
}

void TcpTransport::flush(Conn& c) {
    if (c.dead || c.connecting || c.sendBroken) return;
    while (c.outPos < c.out.size()) {
        size_t sent = 0;
        IoResult r = c.sock.send(c.out.data() + c.outPos, c.out.size() - c.outPos, sent);
        if (r == IoResult::WouldBlock) break;
        if (r != IoResult::Done) {
            if (c.role != Role::Member) {
                drop(c, c.role == Role::Closing ? nullptr : "a send failed");
                return;
            }
            c.sendBroken = true;
            c.out.clear();
            c.outPos = 0;
            c.delayed.clear();
            c.delayedBytes = 0;
            c.deadline = Clock::now() + std::chrono::milliseconds(cfg.handshakeMs);
            return;
        }
        c.outPos += sent;
    }
    if (c.outPos == c.out.size()) {
        c.out.clear();
        c.outPos = 0;
        if (c.role == Role::Closing) drop(c, nullptr);
    } else if (c.outPos > 65536 && c.outPos * 2 > c.out.size()) {
        c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(c.outPos));
        c.outPos = 0;
    }
}

bool TcpTransport::sendToAll(const void* data, size_t size) {
    if (eState != NetState::Open) return false;
    if (size + sizeof(DataRec) + kMaxDeps * sizeof(DepRec) > cfg.maxFrame) {
        log("refused to send a message of %zu bytes", size);
        return false;
    }
    for (auto& c : conns)
        if (c->role == Role::Member) queueData(*c, kDataToAll, data, size);
    ++dwSentToAll;
    reap();
    return true;
}

bool TcpTransport::sendTo(uint32_t player, const void* data, size_t size) {
    if (eState != NetState::Open) return false;
    if (size + sizeof(DataRec) + kMaxDeps * sizeof(DepRec) > cfg.maxFrame) {
        log("refused to send a message of %zu bytes", size);
        return false;
    }
    Conn* c = member(player);
    if (!c) return false;
    queueData(*c, 0, data, size);
    reap();
    return true;
}

bool TcpTransport::kick(uint32_t player) {
    Conn* c = member(player);
    if (!c) return false;
    log("disconnected player %u", player);
    disconnect(*c);
    return true;
}

// Nothing more of his is read or handed out; what is queued for him still goes, then the close.
void TcpTransport::disconnect(Conn& c) {
    const uint32_t player = c.info.id;
    c.role = Role::Closing;
    c.in.clear();
    c.deadline = Clock::now() + std::chrono::milliseconds(cfg.handshakeMs);
    held.erase(player);
    heldBytes.erase(player);
    Held departure;
    departure.left = true;
    handOut(player, departure);
    releaseDelayed(c, Clock::time_point::max());
    flush(c);
    releaseHeld();
}

void TcpTransport::dropOverCap(Clock::time_point now) {
    const auto timeout = std::chrono::milliseconds(cfg.handshakeMs);
    std::vector<uint32_t> flooders;
    for (auto it = overCap.begin(); it != overCap.end();) {
        if (atCap(it->first) && now - it->second.since > timeout) flooders.push_back(it->first);
        it = it->second.under && now - it->second.underSince > timeout ? overCap.erase(it) : std::next(it);
    }
    for (uint32_t id : flooders)
        if (Conn* c = member(id)) {
            log("dropped player %u: his held messages stayed over %zu bytes for longer than the timeout", id,
                kMaxHeldBytes);
            disconnect(*c);
        }
}

void TcpTransport::queueData(Conn& c, uint8_t flags, const void* data, size_t size) {
    // The head on the stack: a message sent allocates nothing of its own here.
    uint8_t head[sizeof(DataRec) + kMaxDeps * sizeof(DepRec)];
    size_t used = sizeof(DataRec);
    for (const auto& [id, count] : received) {
        if (count == 0 || used >= sizeof head) continue;
        const DepRec d{id, count};
        std::memcpy(head + used, &d, sizeof d);
        used += sizeof d;
    }
    const DataRec r{kFrameData, flags, static_cast<uint8_t>((used - sizeof(DataRec)) / sizeof(DepRec))};
    std::memcpy(head, &r, sizeof r);
    queueFrame(c, head, used, data, size);
}

// The other side now sends us what it sends to all: tell it from where our own count starts.
void TcpTransport::becameMember(Conn& c) {
    const BaselineRec b{kFrameBaseline, dwSentToAll};
    queueFrame(c, &b, sizeof b);
}

void TcpTransport::sendHello(Conn& c, uint8_t kind) {
    HelloRec h{};
    h.byType = kFrameHello;
    h.dwMagic = kMagic;
    h.wVersion = kVersion;
    h.byKind = kind;
    h.wListenPort = listener.localPort();
    setNameField(h.szApplication, cfg.application.c_str());
    setNameField(h.szShortName, self.shortName.c_str());
    setNameField(h.szLongName, self.longName.c_str());
    if (kind == kHelloProbe) {
        h.qwToken = c.token;
        setNameField(h.szSession, strSession.c_str());
    } else if (kind == kHelloPeer) {
        h.dwPlayerId = self.id;
        h.qwToken = qwOwnToken;
        setNameField(h.szSession, strSession.c_str());
    } else {
        setNameField(h.szSession, cfg.session.c_str());
    }
    queueFrame(c, &h, sizeof h);
}

void TcpTransport::refuse(Conn& c, uint8_t reason) {
    log("refused %s: %s", describe(c).c_str(), refusalText(reason));
    RefuseRec r{kFrameRefuse, reason};
    c.role = Role::Closing;
    queueFrame(c, &r, sizeof r);
}

// --- polling ---

void TcpTransport::poll(int waitMs) {
    if (eState == NetState::Lost) return;
    const auto before = Clock::now();
    releaseDelayed(before);
    std::vector<pollfd> fds = std::move(pollSet); // the last poll's buffer; a nested poll makes its own
    fds.clear();
    fds.push_back({listener.fd(), POLLIN, 0});
    for (auto& c : conns) {
        short ev = 0;
        if (c->connecting || (c->outPos < c->out.size() && !c->sendBroken)) ev |= POLLOUT;
        if (!c->connecting && events.size() < kMaxQueuedEvents && !inputHeld(*c)) ev |= POLLIN;
        fds.push_back({c->dead || (ev == 0 && inputHeld(*c)) ? -1 : c->sock.fd(), ev, 0});
    }
    int r = ::poll(fds.data(), fds.size(), msToNextDue(waitMs, before));
    if (r < 0 && errno != EINTR) {
        sessionLost(std::string("poll failed: ") + std::strerror(errno));
        return;
    }
    auto now = Clock::now();
    releaseDelayed(now);
    // Connections accepted below are not in fds; they are read on the next poll.
    size_t known = conns.size();
    if (r > 0) {
        for (size_t i = 0; i < known && eState != NetState::Lost; ++i)
            if (fds[i + 1].revents) onIo(*conns[i], fds[i + 1].revents);
        if (eState != NetState::Lost && (fds[0].revents & POLLIN)) acceptWaiting(now);
    }
    if (eState != NetState::Lost) checkDeadlines(now);
    reap(); // also hands out what the expiry of an announce or the timeout no longer holds back
    if (eState != NetState::Lost) dropOverCap(now);
    // Frames left unread while their sender had too much held.
    for (size_t i = 0; i < conns.size() && eState != NetState::Lost; ++i)
        if (!conns[i]->dead && !conns[i]->in.empty() && !inputHeld(*conns[i])) parseFrames(*conns[i]);
    reap();
    serveQueuedJoins();
    pollSet = std::move(fds);
}

// The wait of a poll, cut short for the first held frame that falls due.
int TcpTransport::msToNextDue(int waitMs, Clock::time_point now) const {
    int wait = std::max(waitMs, 0);
    auto until = [&](Clock::time_point due) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        wait = static_cast<int>(std::clamp<long long>(ms + 1, 0, wait));
    };
    for (const auto& [from, queue] : held)
        if (!queue.empty()) until(queue.front().due);
    // A sender at the cap is not read: only the clock tells when he has stayed there too long.
    for (const auto& [from, over] : overCap)
        if (atCap(from)) until(over.since + std::chrono::milliseconds(cfg.handshakeMs));
    for (const auto& c : conns)
        if (!c->delayed.empty()) until(c->delayed.front().due);
    return wait;
}

// A member who has too much waiting for its causes is not read until some of it has gone.
bool TcpTransport::inputHeld(const Conn& c) const {
    return c.role == Role::Member && atCap(c.info.id);
}

bool TcpTransport::atCap(uint32_t sender) const {
    const auto b = heldBytes.find(sender);
    return b != heldBytes.end() && b->second >= kMaxHeldBytes;
}

void TcpTransport::acceptWaiting(Clock::time_point now) {
    for (;;) {
        TcpSocket s = listener.accept();
        if (!s.valid()) return;
        const uint32_t source = s.peerIPv4();
        if (!makeRoom(source)) {
            log("turned away a connection from %s: too many unfinished joins", ipv4Text(source).c_str());
            continue;
        }
        auto c = std::make_unique<Conn>();
        c->sock = std::move(s);
        c->source = source;
        c->role = Role::Inbound;
        c->deadline = now + std::chrono::milliseconds(cfg.handshakeMs);
        conns.push_back(std::move(c));
    }
}

void TcpTransport::onIo(Conn& c, short revents) {
    if (c.dead) return;
    if (c.connecting) {
        int err = c.sock.connectError();
        if (err == EINPROGRESS) return;
        if (err != 0) {
            log("cannot connect to %s: %s", describe(c).c_str(), std::strerror(err));
            drop(c, nullptr);
            return;
        }
        c.connecting = false;
        onConnected(c);
    }
    if (revents & (POLLIN | POLLHUP | POLLERR)) readFrom(c);
    if (revents & POLLOUT) flush(c);
}

void TcpTransport::onConnected(Conn& c) {
    if (c.role == Role::ToHost) {
        std::string error;
        std::string address = cfg.bindAddress.empty() ? ipv4Text(c.sock.localIPv4()) : cfg.bindAddress;
        listener = TcpSocket::listenOn(address, 0, error);
        if (!listener.valid()) {
            sessionLost(error);
            return;
        }
        self.port = listener.localPort();
        sendHello(c, kHelloJoin);
    } else if (c.role == Role::ToPeer) {
        sendHello(c, kHelloPeer);
    } else if (c.role == Role::Probe) {
        sendHello(c, kHelloProbe);
    }
}

void TcpTransport::readFrom(Conn& c) {
    size_t total = 0;
    while (!c.dead && total < kMaxReadPerPoll && !inputHeld(c)) {
        // Read into the one scratch buffer and append what came: no zero-filled growth per attempt.
        // Nothing runs between the read and the append, so a nested poll cannot share it.
        readScratch.resize(kReadChunk);
        size_t got = 0;
        IoResult r = c.sock.receive(readScratch.data(), kReadChunk, got);
        c.in.insert(c.in.end(), readScratch.begin(), readScratch.begin() + static_cast<std::ptrdiff_t>(got));
        total += got;
        if (r == IoResult::Done) {
            if (c.role == Role::Closing)
                c.in.clear(); // a refused or disconnected peer: nothing of his is read
            else
                parseFrames(c);
            // Less than asked for: the socket held no more. Asking again would only be told so.
            if (got < kReadChunk) return;
            continue;
        }
        if (r == IoResult::Closed)
            drop(c, c.role == Role::Member ? nullptr : "closed during the handshake");
        else if (r == IoResult::Failed)
            drop(c, "the connection broke");
        return;
    }
}

void TcpTransport::parseFrames(Conn& c) {
    size_t pos = 0;
    while (!c.dead && eState != NetState::Lost && c.role != Role::Closing && !inputHeld(c)) {
        uint32_t length = 0;
        const FrameCut cut = nextFrame(c.in.data() + pos, c.in.size() - pos, cfg.maxFrame, length);
        if (cut == FrameCut::Bad) {
            char what[96];
            std::snprintf(what, sizeof what, "a frame of %u bytes (limit %zu)", length, cfg.maxFrame);
            drop(c, what);
            return;
        }
        if (cut == FrameCut::Partial) break;
        onFrame(c, c.in.data() + pos + kLengthSize, length);
        pos += kLengthSize + length;
    }
    if (eState != NetState::Lost && !c.dead)
        c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(pos));
}

void TcpTransport::onFrame(Conn& c, const uint8_t* body, size_t size) {
    uint8_t type = body[0];
    switch (c.role) {
    case Role::Inbound: {
        HelloRec h;
        if (type == kFrameHello && readRecord(body, size, h))
            onHello(c, h);
        else
            drop(c, "no valid hello");
        return;
    }
    case Role::ToHost:
        if (type == kFrameWelcome) {
            onWelcome(c, body, size);
        } else {
            RefuseRec r{};
            sessionLost(type == kFrameRefuse && readRecord(body, size, r)
                            ? std::string("the host refused the join: ") + refusalText(r.byReason)
                            : "the host sent no valid welcome");
        }
        return;
    case Role::ToPeer: {
        PeerAcceptRec a{};
        RefuseRec r{};
        if (type == kFramePeerAccept && readRecord(body, size, a) && a.dwPlayerId == c.info.id) {
            c.role = Role::Member;
            becameMember(c);
            finishJoinIfDone();
        } else if (type == kFrameRefuse && readRecord(body, size, r)) {
            sessionLost("player " + std::to_string(c.info.id) +
                        " refused the join: " + refusalText(r.byReason));
        } else {
            sessionLost("player " + std::to_string(c.info.id) + " sent no valid acceptance");
        }
        return;
    }
    case Role::Joiner:
        if (type == kFrameJoined && size == 1) {
            c.role = Role::Member;
            becameMember(c);
            NetEvent e;
            e.kind = NetEventKind::PlayerJoined;
            e.player = c.info.id;
            e.shortName = c.info.shortName;
            e.longName = c.info.longName;
            pushEvent(std::move(e));
            serveQueuedJoins();
        } else {
            drop(c, "an unexpected frame during the join");
        }
        return;
    case Role::Member:
        if (type == kFrameData) return onData(c, body, size);
        if (type == kFrameBaseline) {
            BaselineRec b;
            if (readRecord(body, size, b) && !received.count(c.info.id)) {
                received[c.info.id] = b.dwSent;
                releaseHeld();
                return;
            }
            drop(c, "a second or malformed baseline");
            return;
        }
        if (type == kFrameAnnounce && c.info.id == dwHost) {
            AnnounceRec a;
            if (readRecord(body, size, a)) {
                onAnnounce(a);
                return;
            }
        }
        drop(c, "an unexpected frame");
        return;
    case Role::Probe:
        return onProbeReply(c, body, size);
    case Role::QueuedJoin:
    case Role::AwaitAnnounce:
    case Role::Probing:
        drop(c, "a frame before its acceptance");
        return;
    case Role::Closing:
        return;
    }
}

void TcpTransport::onData(Conn& c, const uint8_t* body, size_t size) {
    DataFrame d;
    if (const char* fault = parseData(body, size, d)) return drop(c, fault);
    if (!received.count(c.info.id)) return drop(c, "data before its baseline");
    Held h;
    h.toAll = (d.flags & kDataToAll) != 0;
    h.deps = std::move(d.deps);
    h.data.assign(d.payload, d.payload + d.payloadSize);
    if ((heldBytes[c.info.id] += size) >= kMaxHeldBytes) {
        auto [over, fresh] = overCap.try_emplace(c.info.id);
        if (fresh) over->second.since = Clock::now();
        over->second.under = false;
    }
    // With nothing held and its causes in, releaseHeld would hand it straight out: do so without
    // queueing it (a queue per sender made and dropped for every message).
    if (held.empty() && causesIn(c.info.id, h.deps)) return handOut(c.info.id, h);
    h.due = Clock::now() + std::chrono::milliseconds(cfg.handshakeMs);
    held[c.info.id].push_back(std::move(h));
    releaseHeld();
}

// A player whose messages may still come: connected or joining, announced, or leaving.
bool TcpTransport::awaited(uint32_t id) const {
    for (const auto& c : conns)
        if (!c->dead && c->role != Role::Closing &&
            (c->info.id == id || (c->role == Role::AwaitAnnounce && c->hello.dwPlayerId == id)))
            return true;
    return held.count(id) != 0 || std::any_of(expected.begin(), expected.end(),
                                              [id](const Expected& e) { return e.member.id == id; });
}

// Whether everything the message names has been handed out here. A count for a player who is gone
// (or never was) holds nothing back: what of his never came will not come.
bool TcpTransport::causesIn(uint32_t from, const std::vector<DepRec>& deps) const {
    for (const DepRec& d : deps) {
        if (d.dwPlayerId == self.id || d.dwPlayerId == from) continue;
        const auto r = received.find(d.dwPlayerId);
        if (r == received.end()) {
            if (awaited(d.dwPlayerId)) return false;
            continue;
        }
        const auto ahead = lead.find({from, d.dwPlayerId});
        const uint64_t have = r->second + static_cast<uint64_t>(ahead != lead.end() ? ahead->second : 0);
        if (have < d.dwCount) return false;
    }
    return true;
}

// A frame waited out the timeout: what it names did not come. From now on the sender's counts of
// each such player are taken as running that far ahead of this machine's.
void TcpTransport::waiveCauses(uint32_t from, const std::vector<DepRec>& deps) {
    for (const DepRec& d : deps) {
        const auto r = received.find(d.dwPlayerId);
        if (d.dwPlayerId == self.id || d.dwPlayerId == from || r == received.end()) continue;
        uint32_t& ahead = lead[{from, d.dwPlayerId}];
        if (d.dwCount > r->second && d.dwCount - r->second > ahead) {
            log("player %u named message %u of player %u, who sent this machine %u: not waited for any more",
                from, d.dwCount, d.dwPlayerId, r->second);
            ahead = d.dwCount - r->second;
        }
    }
}

void TcpTransport::releaseHeld() {
    const auto now = Clock::now();
    for (bool moved = true; moved && eState != NetState::Lost;) {
        moved = false;
        for (auto it = held.begin(); it != held.end();) {
            std::deque<Held>& queue = it->second;
            const uint32_t from = it->first;
            while (!queue.empty()) {
                Held& front = queue.front();
                if (!front.left && !causesIn(from, front.deps)) {
                    if (now < front.due) break;
                    waiveCauses(from, front.deps);
                }
                Held h = std::move(front);
                queue.pop_front();
                handOut(from, h);
                moved = true;
            }
            it = queue.empty() ? held.erase(it) : std::next(it);
        }
    }
}

void TcpTransport::handOut(uint32_t from, Held& h) {
    NetEvent e;
    e.player = from;
    if (h.left) {
        e.kind = NetEventKind::PlayerLeft;
        pushEvent(std::move(e));
        received.erase(from);
        heldBytes.erase(from);
        overCap.erase(from);
        for (auto it = lead.begin(); it != lead.end();)
            it = it->first.first == from || it->first.second == from ? lead.erase(it) : std::next(it);
        if (from == dwHost) {
            const uint64_t departure = qwPushed;
            elect();
            hostChanges.emplace_back(departure, dwHost);
        }
        return;
    }
    auto bytes = heldBytes.find(from);
    if (bytes != heldBytes.end()) {
        bytes->second -=
            std::min(bytes->second, h.data.size() + sizeof(DataRec) + h.deps.size() * sizeof(DepRec));
        auto over = overCap.find(from);
        if (over != overCap.end() && !over->second.under && bytes->second <= kMaxHeldBytes / 2) {
            over->second.under = true;
            over->second.underSince = Clock::now();
        }
    }
    e.kind = NetEventKind::Message;
    e.data = std::move(h.data);
    pushEvent(std::move(e));
    if (h.toAll) ++received[from];
}

void TcpTransport::onHello(Conn& c, const HelloRec& h) {
    if (h.dwMagic != kMagic || h.wVersion != kVersion) return refuse(c, kRefuseVersion);
    if (!nameFieldValid(h.szApplication, false) || fieldText(h.szApplication) != cfg.application)
        return refuse(c, kRefuseApplication);
    if (!nameFieldValid(h.szSession, true) || !nameFieldValid(h.szShortName, true) ||
        !nameFieldValid(h.szLongName, true) || h.wListenPort == 0)
        return refuse(c, kRefuseNames);
    if (h.byKind == kHelloJoin) return onJoinHello(c, h);
    if (h.byKind == kHelloPeer) return onPeerHello(c, h);
    if (h.byKind == kHelloProbe) {
        const ProbeReplyRec r{kFrameProbeReply, h.qwToken};
        c.role = Role::Closing;
        queueFrame(c, &r, sizeof r);
        return;
    }
    drop(c, "an unknown kind of hello");
}

void TcpTransport::onJoinHello(Conn& c, const HelloRec& h) {
    if (eState != NetState::Open || dwHost != self.id) return refuse(c, kRefuseNotHost);
    std::string wanted = fieldText(h.szSession);
    if (!wanted.empty() && wanted != strSession) return refuse(c, kRefuseSession);
    size_t inSession = 1;
    for (auto& o : conns)
        if (!o->dead && (o->role == Role::Member || o->role == Role::Joiner)) ++inSession;
    if (inSession >= static_cast<size_t>(kMaxMembers)) return refuse(c, kRefuseFull);
    // The address the others will connect to is checked first, for every joiner at once: only
    // joiners whose address answered wait in turn for their welcome. The check has half of the
    // joiner's time, so that a failure is told to him and frees his place while he still waits.
    c.hello = h;
    c.role = Role::Probing;
    c.token = randomToken();
    const auto probeDeadline =
        std::min(c.deadline, Clock::now() + std::chrono::milliseconds(cfg.handshakeMs / 2));
    if (!startProbe(c.sock.peerIPv4(), h.wListenPort, c.token, kNetNoPlayer, probeDeadline))
        refuse(c, kRefuseUnreachable);
}

bool TcpTransport::startProbe(uint32_t address, uint16_t port, uint64_t token, uint32_t probed,
                              Clock::time_point deadline) {
    std::string error;
    auto p = std::make_unique<Conn>();
    p->sock = TcpSocket::connectTo(address, port, error);
    if (!p->sock.valid()) return false;
    p->role = Role::Probe;
    p->connecting = true;
    p->token = token;
    p->probed = probed;
    p->deadline = deadline;
    conns.push_back(std::move(p));
    return true;
}

// A join failed: perhaps a member's address no longer answers.
void TcpTransport::probeMembers() {
    std::vector<Member> check;
    for (const auto& c : conns)
        if (!c->dead && c->role == Role::Member) check.push_back(c->info);
    for (const Member& m : check) {
        const bool inFlight = std::any_of(conns.begin(), conns.end(), [&](const auto& o) {
            return !o->dead && o->role == Role::Probe && o->probed == m.id;
        });
        if (inFlight) continue;
        if (!startProbe(m.address, m.port, randomToken(), m.id,
                        Clock::now() + std::chrono::milliseconds(cfg.handshakeMs)))
            if (Conn* c = member(m.id)) drop(*c, "its address cannot be reached");
    }
}

void TcpTransport::onProbeReply(Conn& c, const uint8_t* body, size_t size) {
    ProbeReplyRec r;
    const uint64_t token = c.token;
    c.token = 0; // answered: its end is no failure
    c.role = Role::Closing;
    drop(c, nullptr);
    if (!readRecord(body, size, r) || r.byType != kFrameProbeReply || r.qwToken != token) {
        c.token = token;
        log("the address check of a joiner got a wrong answer");
        return;
    }
    for (auto& o : conns)
        if (!o->dead && o->role == Role::Probing && o->token == token) {
            o->role = Role::QueuedJoin;
            o->token = 0;
            return serveQueuedJoins();
        }
}

void TcpTransport::welcomeJoiner(Conn& c) {
    const HelloRec& h = c.hello;
    c.role = Role::Joiner;
    c.token = randomToken(); // not the probe's: whoever answered the probe does not learn it
    c.info = {++dwMaxId, c.sock.peerIPv4(), h.wListenPort, fieldText(h.szShortName), fieldText(h.szLongName)};
    c.deadline = Clock::now() + std::chrono::milliseconds(cfg.handshakeMs);

    AnnounceRec a{};
    a.byType = kFrameAnnounce;
    a.member = memberRecord(c.info);
    a.qwToken = c.token;
    std::vector<MemberRec> list{memberRecord(self)};
    for (auto& o : conns)
        if (!o->dead && o->role == Role::Member) {
            list.push_back(memberRecord(o->info));
            queueFrame(*o, &a, sizeof a);
        }
    WelcomeRec w{};
    w.byType = kFrameWelcome;
    w.dwYourId = c.info.id;
    w.dwHostId = self.id;
    w.qwToken = c.token;
    setNameField(w.szSession, strSession.c_str());
    w.byCount = static_cast<uint8_t>(list.size());
    queueFrame(c, &w, sizeof w, list.data(), list.size() * sizeof(MemberRec));
}

void TcpTransport::onPeerHello(Conn& c, const HelloRec& h) {
    if (eState != NetState::Open || fieldText(h.szSession) != strSession) return refuse(c, kRefuseSession);
    if (h.dwPlayerId == self.id || member(h.dwPlayerId)) return refuse(c, kRefuseUnknownPeer);
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i].member.id == h.dwPlayerId) {
            if (expected[i].token != h.qwToken) return refuse(c, kRefuseUnknownPeer);
            Member m = expected[i].member;
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
            return acceptPeer(c, m);
        }
    // The host's announce may still be on its way, unless this machine is the host: it asks no
    // joiner to show himself to it.
    if (dwHost == self.id) return refuse(c, kRefuseUnknownPeer);
    c.role = Role::AwaitAnnounce;
    c.hello = h;
}

void TcpTransport::acceptPeer(Conn& c, const Member& m) {
    c.role = Role::Member;
    c.info = m;
    PeerAcceptRec a{kFramePeerAccept, self.id};
    queueFrame(c, &a, sizeof a);
    becameMember(c);
    NetEvent e;
    e.kind = NetEventKind::PlayerJoined;
    e.player = m.id;
    e.shortName = m.shortName;
    e.longName = m.longName;
    pushEvent(std::move(e));
}

void TcpTransport::onAnnounce(const AnnounceRec& a) {
    Member m;
    if (!memberFromRecord(a.member, m) || m.id == self.id || member(m.id)) {
        log("ignored an invalid announce of player %u", a.member.dwPlayerId);
        return;
    }
    dwMaxId = std::max(dwMaxId, m.id);
    // Others may have shown that id too: only the one with the token is the joiner.
    bool accepted = false;
    for (auto& c : conns)
        if (!c->dead && c->role == Role::AwaitAnnounce && c->hello.dwPlayerId == m.id) {
            if (!accepted && c->hello.qwToken == a.qwToken) {
                acceptPeer(*c, m);
                accepted = true;
            } else {
                refuse(*c, kRefuseUnknownPeer);
            }
        }
    if (accepted) return;
    if (expected.size() >= kMaxExpected) expected.erase(expected.begin());
    expected.push_back({m, a.qwToken, Clock::now() + std::chrono::milliseconds(cfg.handshakeMs)});
}

void TcpTransport::onWelcome(Conn& c, const uint8_t* body, size_t size) {
    WelcomeRec w;
    std::vector<MemberRec> records;
    if (const char* fault = parseWelcome(body, size, w, records))
        return sessionLost(std::string("the host sent ") + fault);
    if (w.dwYourId == 0 || w.dwYourId == kNetNoPlayer) return sessionLost("the host sent an invalid welcome");
    if (!cfg.session.empty() && fieldText(w.szSession) != cfg.session)
        return sessionLost("the host's session is " + fieldText(w.szSession));
    std::vector<Member> list;
    bool hostListed = false;
    for (const MemberRec& r : records) {
        Member m;
        bool dup =
            std::any_of(list.begin(), list.end(), [&](const Member& o) { return o.id == r.dwPlayerId; });
        if (!memberFromRecord(r, m) || dup || m.id == w.dwYourId)
            return sessionLost("the host sent an invalid member list");
        hostListed |= m.id == w.dwHostId;
        list.push_back(m);
    }
    if (!hostListed) return sessionLost("the host sent an invalid member list");

    self.id = w.dwYourId;
    dwHost = dwReportedHost = w.dwHostId;
    qwOwnToken = w.qwToken;
    strSession = fieldText(w.szSession);
    dwMaxId = self.id;
    for (const Member& m : list) {
        dwMaxId = std::max(dwMaxId, m.id);
        if (m.id == dwHost) {
            c.role = Role::Member;
            c.info = m;
            c.info.address = c.sock.peerIPv4();
            continue;
        }
        std::string error;
        auto p = std::make_unique<Conn>();
        p->sock = TcpSocket::connectTo(m.address ? m.address : c.sock.peerIPv4(), m.port, error);
        if (!p->sock.valid()) return sessionLost(error);
        p->role = Role::ToPeer;
        p->connecting = true;
        p->info = m;
        conns.push_back(std::move(p));
    }
    finishJoinIfDone();
}

void TcpTransport::finishJoinIfDone() {
    if (eState != NetState::Joining) return;
    Conn* host = nullptr;
    for (auto& c : conns) {
        if (c->dead || c->role == Role::ToPeer || c->role == Role::ToHost) return;
        if (c->role == Role::Member && c->info.id == dwHost) host = c.get();
    }
    if (!host) return;
    uint8_t joined = kFrameJoined;
    queueFrame(*host, &joined, 1);
    becameMember(*host);
    eState = NetState::Open;
}

// One join at a time, in the order the joiners' addresses answered, so that each joiner's member
// list holds everyone.
void TcpTransport::serveQueuedJoins() {
    if (eState != NetState::Open || dwHost != self.id) return;
    for (;;) {
        Conn* next = nullptr;
        size_t inSession = 1;
        for (auto& c : conns) {
            if (c->dead) continue;
            if (c->role == Role::Joiner) return;
            if (c->role == Role::QueuedJoin && !next) next = c.get();
            if (c->role == Role::Member) ++inSession;
        }
        if (!next) return;
        if (inSession < static_cast<size_t>(kMaxMembers)) return welcomeJoiner(*next);
        refuse(*next, kRefuseFull);
    }
}

void TcpTransport::checkDeadlines(Clock::time_point now) {
    if (eState == NetState::Joining && now >= joinDeadline) return sessionLost("the join timed out");
    for (auto& c : conns) {
        if (inHandshake(c->role) && now >= c->deadline)
            drop(*c, c->role == Role::Closing ? nullptr : "the handshake timed out");
        else if (c->sendBroken && now >= c->deadline)
            drop(*c, "a send failed");
    }
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [now](const Expected& e) { return now >= e.deadline; }),
                   expected.end());
}

void TcpTransport::pushEvent(NetEvent&& e) {
    events.push_back(std::move(e));
    ++qwPushed;
}

bool TcpTransport::receive(NetEvent& event) {
    if (events.empty()) return false;
    event = std::move(events.front());
    events.pop_front();
    ++qwTaken;
    while (!hostChanges.empty() && hostChanges.front().first <= qwTaken) {
        dwReportedHost = hostChanges.front().second;
        hostChanges.pop_front();
    }
    return true;
}

void TcpTransport::leave(int timeoutMs) {
    if (eState == NetState::Lost) return;
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (auto& c : conns) {
        releaseDelayed(*c, Clock::time_point::max());
        while (!c->dead && !c->connecting && c->outPos < c->out.size() && Clock::now() < deadline) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            c->sock.waitWritable(static_cast<int>(std::max<long long>(left, 1)));
            flush(*c);
        }
        // Take in what the peer sent, so the close is a clean end of stream behind our data.
        c->sock.shutdownWrite();
        uint8_t sink[4096];
        size_t got = 0;
        while (c->sock.receive(sink, sizeof sink, got) == IoResult::Done && got > 0) {
        }
    }
    conns.clear();
    expected.clear();
    held.clear();
    heldBytes.clear();
    overCap.clear();
    lead.clear();
    received.clear();
    listener.close();
    eState = NetState::Lost;
}

} // namespace

std::unique_ptr<NetTransport> netHost(const NetConfig& config, std::string& error) {
    auto t = std::make_unique<TcpTransport>(config);
    if (!t->startHost(error)) return nullptr;
    return t;
}

std::unique_ptr<NetTransport> netJoin(const NetConfig& config, const std::string& host, uint16_t port,
                                      std::string& error) {
    auto t = std::make_unique<TcpTransport>(config);
    if (!t->startJoin(host, port, error)) return nullptr;
    return t;
}

} // namespace platform
