#include "engine/net_session.h"

#include "engine/debug_log.h"
#include "engine/net_order.h"
#include "platform/net_transport.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using platform::NetEvent;
using platform::NetEventKind;
using platform::NetTransport;

namespace {

struct Handled {
    int16_t id;
    uint16_t player;
    std::vector<uint8_t> payload;
};
std::vector<Handled> gHandled;

void recordMessage(const GameMsgRec* msg, uint16_t size) {
    gHandled.push_back({msg->nId, msg->nPlayer, {msg->abPayload, msg->abPayload + size}});
}

struct LobbyCall {
    int32_t kind, redraw;
    std::string name;
    uint32_t id;
};
std::vector<LobbyCall> gLobby;
void recordLobby(int32_t kind, int32_t redraw, const char* name, uint32_t id) {
    gLobby.push_back({kind, redraw, name ? name : "", id});
}

std::string gConnectShort, gConnectLong;
int16_t gConnectResult = 0;
int16_t recordConnect(char* shortName, char* longName) {
    gConnectShort = shortName;
    gConnectLong = longName;
    return gConnectResult;
}

void resetSession() {
    gNet = xcNet();
    gNetTransport.reset();
    gOwnPlayerId = kNetFreeSlot;
    gIsHost = gLobbyDone = gHostCancelled = 0;
    gSessionRunning = 0;
    gHandled.clear();
    gLobby.clear();
    gNet.pfnMessageHandler = recordMessage;
}

std::vector<uint8_t> record(int16_t id, uint16_t player, const std::vector<uint8_t>& payload = {}) {
    std::vector<uint8_t> r(kNetHeaderSize + payload.size());
    std::memcpy(r.data(), &id, 2);
    std::memcpy(r.data() + 2, &player, 2);
    if (!payload.empty()) std::memcpy(r.data() + 4, payload.data(), payload.size());
    return r;
}

template <typename Rec>
std::vector<uint8_t> bytesOf(const Rec& rec) {
    auto p = reinterpret_cast<const uint8_t*>(&rec);
    return {p, p + sizeof rec};
}

LobbyPlayerRec lobbyPlayer(uint32_t id, const char* name) {
    LobbyPlayerRec p{};
    p.dwPlayerId = id;
    std::memcpy(p.szName, name, std::min(std::strlen(name), sizeof p.szName));
    return p;
}

LobbyStartRec table(std::vector<uint32_t> ids) {
    LobbyStartRec t;
    std::fill(std::begin(t.adwPlayerId), std::end(t.adwPlayerId), kNetFreeSlot);
    std::copy(ids.begin(), ids.end(), t.adwPlayerId);
    return t;
}

platform::NetConfig peerConfig(const std::string& name) {
    platform::NetConfig c;
    c.shortName = name;
    c.session = "session test";
    c.log = [](const char*) {};
    return c;
}

// gNet and the other machines of a session, all in this process: the others are bare transports
// that the test drives by hand.
struct Session {
    std::vector<std::unique_ptr<NetTransport>> peer;
    std::vector<std::vector<NetEvent>> got;

    void pump() {
        for (size_t i = 0; i < peer.size(); ++i) {
            if (!peer[i]) continue;
            peer[i]->poll(1);
            NetEvent e;
            while (peer[i]->receive(e)) got[i].push_back(std::move(e));
        }
        gNet.xPoll();
    }
    bool until(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            pump();
        }
        return true;
    }
    void settle() {
        for (int i = 0; i < 20; ++i) pump();
    }
    std::vector<std::vector<uint8_t>> messages(size_t i) {
        std::vector<std::vector<uint8_t>> m;
        for (auto& e : got[i])
            if (e.kind == NetEventKind::Message) m.push_back(e.data);
        return m;
    }
    void addPeer(std::unique_ptr<NetTransport> t) {
        ASSERT_TRUE(t);
        peer.push_back(std::move(t));
        got.emplace_back();
    }
    uint32_t id(size_t i) { return peer[i]->ownId(); }

    // gNet hosts, with n peers joined.
    void hostWith(int n) {
        std::string error;
        gNet.pfnLobbyEvent = recordLobby;
        auto cfg = gNet.xTransportConfig();
        cfg.session = "session test";
        xNetAttach(platform::netHost(cfg, error));
        ASSERT_TRUE(gNetTransport) << error;
        for (int i = 0; i < n; ++i) {
            addPeer(platform::netJoin(peerConfig("peer" + std::to_string(i)), "127.0.0.1",
                                      gNetTransport->listenPort(), error));
            ASSERT_TRUE(until([&] { return peer.back()->state() == platform::NetState::Open; }));
        }
        ASSERT_TRUE(until([&] { return gLobby.size() == static_cast<size_t>(n); }));
    }
    // Peer 0 hosts, gNet and the other peers join; nothing is installed yet.
    void joinWith(int others) {
        std::string error;
        addPeer(platform::netHost(peerConfig("host"), error));
        auto t = platform::netJoin(gNet.xTransportConfig(), "127.0.0.1", peer[0]->listenPort(), error);
        ASSERT_TRUE(t) << error;
        NetTransport& own = *t;
        ASSERT_TRUE(until([&] {
            own.poll(1);
            return own.state() == platform::NetState::Open;
        }));
        xNetAttach(std::move(t));
        for (int i = 0; i < others; ++i) {
            addPeer(platform::netJoin(peerConfig("peer" + std::to_string(i + 1)), "127.0.0.1",
                                      peer[0]->listenPort(), error));
            ASSERT_TRUE(until([&] { return peer.back()->state() == platform::NetState::Open; }));
        }
        settle();
    }
    // The host peer sends a lobby or game record to everyone.
    void send(size_t from, const std::vector<uint8_t>& bytes) {
        peer[from]->sendToAll(bytes.data(), bytes.size());
    }
    // A guest peer posts a game record: to the host, to be numbered.
    void submit(size_t from, const std::vector<uint8_t>& bytes) {
        const auto f = orderSubmitFrame(++submitted[from], bytes.data(), bytes.size());
        peer[from]->sendTo(peer[from]->hostId(), f.data(), f.size());
    }
    // A host peer numbers a record (from origin) for everyone.
    void number(size_t from, uint32_t n, uint32_t origin, const std::vector<uint8_t>& bytes,
                uint32_t sub = 1) {
        const auto f = orderedFrame(MSG_ORDERED, n, origin, sub, bytes.data(), bytes.size());
        peer[from]->sendToAll(f.data(), f.size());
    }
    // The game records peer i was sent numbered, in number order.
    std::vector<std::vector<uint8_t>> numbered(size_t i) {
        std::vector<std::vector<uint8_t>> m;
        std::vector<uint8_t> rec;
        for (auto& e : got[i])
            if (e.kind == NetEventKind::Message && orderRecordOf(e.data, rec)) m.push_back(rec);
        return m;
    }
    std::map<size_t, uint32_t> submitted;
};

class NetSession : public ::testing::Test {
protected:
    void SetUp() override { resetSession(); }
    void TearDown() override { resetSession(); }
    xcDebugCapture log;
};

TEST_F(NetSession, TheSettingsFileChoosesPlayingAloneOrTheStartUpWindow) {
    std::string longName(40, 'n');
    struct Case {
        const char* name;
        const char* contents; // null: no file
        bool solo;
        const char* shortName;
        const char* longName;
    };
    std::vector<Case> cases = {
        {"solo", "SOLO\r\n", true, "Solo", "Solo"},
        {"solo lower case, names ignored", "solo\r\nAnna\r\nAnna L\r\n", true, "Solo", "Solo"},
        {"mixed case without a line end", "SoLo", true, "Solo", "Solo"},
        {"no file", nullptr, true, "Solo", "Solo"},
        {"network", "NET\r\nAnna\r\nAnna Lovelock\r\n", false, "Anna", "Anna Lovelock"},
        {"empty names", "NET\r\n\r\n", false, "Myself", "Myself"},
        {"line ends of a hand edit", "NET\nBo\nBo B\n", false, "Bo", "Bo B"},
    };
    std::string overlong = "NET\r\n" + std::string(300, 'x') + "\r\nLong\r\n";
    cases.push_back({"an over-long name is cut and does not run on", overlong.c_str(), false,
                     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "Long"});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSession();
        TempGameFolder folder;
        if (c.contents) folder.write("NET.INI", c.contents);
        gConnectShort = gConnectLong = "not called";
        gConnectResult = 0;
        EXPECT_EQ(gNet.xOpen("NET.INI", recordMessage, recordConnect), 0);
        EXPECT_EQ(gNet.bSolo, c.solo ? 1u : 0u);
        EXPECT_STREQ(gNet.szShortName, c.shortName);
        EXPECT_STREQ(gNet.szLongName, c.longName);
        EXPECT_EQ(gConnectShort, c.solo ? "not called" : c.shortName);
        EXPECT_EQ(gNet.nPlayers, 1);
        EXPECT_EQ(gNet.nLocalPlayer, 0);
        EXPECT_STREQ(gNet.szIniName, "NET.INI");
    }
    // A failed connect is the open's result, and the session is left single-player.
    resetSession();
    TempGameFolder folder;
    folder.write("NET.INI", "NET\r\nAnna\r\nAnna\r\n");
    gConnectResult = 17;
    EXPECT_EQ(gNet.xOpen("NET.INI", recordMessage, recordConnect), 17);
    EXPECT_EQ(gNet.nStatus, 17);
    EXPECT_EQ(gNet.bSolo, 1u);
    EXPECT_STREQ(gNet.szShortName, "Solo");
    // Without a handler or a name there is nothing to read.
    gConnectShort = "not called";
    EXPECT_EQ(gNet.xOpen("", recordMessage, recordConnect), 0);
    EXPECT_EQ(gNet.xOpen("NET.INI", nullptr, recordConnect), 0);
    EXPECT_EQ(gConnectShort, "not called");
}

TEST_F(NetSession, AloneEveryPostIsHandledAtOnceExactlyOnce) {
    gNet.xOpen("NET.INI", recordMessage, recordConnect); // no file: alone
    uint8_t side[2] = {3, 0};
    EXPECT_TRUE(gNet.xSend(320, side, sizeof side));
    ASSERT_EQ(gHandled.size(), 1u);
    EXPECT_EQ(gHandled[0].id, 320);
    EXPECT_EQ(gHandled[0].player, 0);
    EXPECT_EQ(gHandled[0].payload, (std::vector<uint8_t>{3, 0}));
    gNet.xPoll();
    EXPECT_EQ(gHandled.size(), 1u);

    std::vector<uint8_t> full(kNetMaxPayload, 0xAB);
    EXPECT_TRUE(gNet.xSend(399, full.data(), kNetMaxPayload));
    ASSERT_EQ(gHandled.size(), 2u);
    EXPECT_EQ(gHandled[1].payload, full);
    full.push_back(0);
    EXPECT_FALSE(gNet.xSend(399, full.data(), kNetMaxPayload + 1));
    EXPECT_FALSE(gNet.xSend(399, full.data(), -1));
    EXPECT_EQ(gHandled.size(), 2u);
}

TEST_F(NetSession, NestedPostsDoNotDisturbTheMessageBeingHandled) {
    // Deeper than any ring of sixteen slots.
    static int depth;
    static bool intact;
    depth = 0;
    intact = true;
    gNet.pfnMessageHandler = [](const GameMsgRec* msg, uint16_t size) {
        int16_t id = msg->nId;
        uint8_t mark = msg->abPayload[0];
        if (++depth < 40) {
            uint8_t next[8];
            std::memset(next, depth, sizeof next);
            gNet.xSend(static_cast<int16_t>(id + 1), next, sizeof next);
        }
        intact &= msg->nId == id && msg->abPayload[0] == mark && msg->abPayload[size - 1] == mark;
    };
    uint8_t first[8] = {};
    gNet.xSend(400, first, sizeof first);
    EXPECT_EQ(depth, 40);
    EXPECT_TRUE(intact);
}

TEST_F(NetSession, TheHostSendsOnceToAllAndStampsEachSenderFromItsConnection) {
    Session s;
    s.hostWith(2);
    EXPECT_EQ(gNet.nPlayers, 3) << "the lobby counts each joiner once";
    EXPECT_EQ(gLobby[0].kind, kLobbyPlayerAdded);
    EXPECT_EQ(gLobby[0].name, "peer0");
    EXPECT_EQ(gLobby[1].id, s.id(1));

    // The start message installs the table here without reaching the handler.
    auto t = table({gOwnPlayerId, s.id(0), s.id(1)});
    EXPECT_TRUE(xNetTransmit(MSG_LOBBY_START, &t, sizeof t, true));
    EXPECT_EQ(gLobbyDone, 1u);
    EXPECT_EQ(gNet.nPlayers, 3);
    EXPECT_EQ(gNet.nLocalPlayer, 0);
    EXPECT_TRUE(gHandled.empty());
    auto bad = table({s.id(0), gOwnPlayerId});
    EXPECT_FALSE(xNetTransmit(MSG_LOBBY_START, &bad, sizeof bad, true)) << "a table must start with its host";

    // A game message: handled here before the send returns, numbered once for each peer.
    uint8_t move[6] = {1, 0, 5, 0, 7, 0};
    EXPECT_TRUE(gNet.xSend(330, move, sizeof move));
    ASSERT_EQ(gHandled.size(), 1u);
    EXPECT_EQ(gHandled[0].id, 330);
    for (size_t p = 0; p < 2; ++p) {
        ASSERT_TRUE(s.until([&] { return s.numbered(p).size() == 1; }));
        EXPECT_EQ(s.numbered(p)[0], record(330, 0, {1, 0, 5, 0, 7, 0}));
    }

    // Peers write the host's slot (0) into their headers; the session stamps their own. What a
    // guest sends to all instead of to the host is outside the order and handled nowhere.
    log.xClear();
    s.submit(0, record(365, 0, {2, 0}));
    s.submit(1, record(365, 0, {4, 0}));
    s.send(1, record(365, 0, {6, 0}));
    ASSERT_TRUE(s.until([] { return gHandled.size() == 3; }));
    ASSERT_TRUE(s.until([&] { return log.xText().find("outside the host's order") != std::string::npos; }));
    s.settle();
    std::vector<uint16_t> senders{gHandled[1].player, gHandled[2].player};
    std::sort(senders.begin(), senders.end());
    EXPECT_EQ(senders, (std::vector<uint16_t>{1, 2}));
    for (auto& h : gHandled) {
        if (h.player == 2) {
            EXPECT_EQ(h.payload, (std::vector<uint8_t>{4, 0}));
        }
    }

    // What a guest may not send, and what is not a message record at all: dropped, nothing else.
    auto forged = table({s.id(0), gOwnPlayerId, s.id(1)});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    std::vector<Case> cases = {
        {"a player table", record(MSG_LOBBY_START, 0, bytesOf(forged)), "not from the host"},
        {"a cancel", record(MSG_LOBBY_HOST_CANCELLED, 0), "not from the host"},
        {"a refusal", record(MSG_GAME_ALREADY_STARTED, 0), "not from the host"},
        {"became host", record(MSG_BECAME_HOST, 0), "a session id from the wire"},
        {"session lost", record(MSG_SESSION_LOST, 0), "a session id from the wire"},
        {"a player left naming another", record(MSG_PLAYER_LEFT, 0, bytesOf(lobbyPlayer(s.id(1), "x"))),
         "names another player"},
        {"over a record", std::vector<uint8_t>(357, 1), "not a message record"},
        {"under a header", {0x4D, 0x01, 0}, "not a message record"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.xClear();
        s.send(0, c.bytes);
        ASSERT_TRUE(s.until([&] { return log.xText().find(c.logged) != std::string::npos; })) << log.xText();
    }
    EXPECT_EQ(gHandled.size(), 3u);
    EXPECT_EQ(gHostCancelled, 0u);
    EXPECT_EQ(gNet.dwPlayerId[0], gOwnPlayerId);
    EXPECT_EQ(gNet.nLocalPlayer, 0);
    // The peer is still in the game; both peers got every message in the host's order.
    s.submit(0, record(366, 0));
    ASSERT_TRUE(s.until([] { return gHandled.size() == 4; }));
    EXPECT_EQ(gHandled[3].player, 1);
    ASSERT_TRUE(s.until([&] { return s.numbered(0).size() == 4 && s.numbered(1).size() == 4; }));
    EXPECT_EQ(s.numbered(0), s.numbered(1));
    EXPECT_EQ(s.numbered(0)[1], record(365, gHandled[1].player, gHandled[1].payload));
}

TEST_F(NetSession, AJoinerTakesTheLobbyFromTheHostOnly) {
    Session s;
    s.joinWith(1);
    uint32_t host = s.id(0), other = s.id(1);
    gNet.pfnLobbyEvent = recordLobby;
    EXPECT_EQ(gNet.xHostId(), host);

    // The host announces everyone, some twice; a name filling its field is cut to 31 characters.
    std::string full(32, 'N');
    for (uint32_t id : {host, other, gOwnPlayerId, other})
        s.send(0, record(MSG_LOBBY_PLAYER, 0, bytesOf(lobbyPlayer(id, id == other ? full.c_str() : "h"))));
    ASSERT_TRUE(s.until([] { return gLobby.size() == 4; }));
    EXPECT_EQ(gNet.nPlayers, 3) << "repeated announcements are counted once";
    EXPECT_EQ(gLobby[1].name, std::string(31, 'N'));
    EXPECT_EQ(gLobby[1].redraw, 1);

    // Another guest may not announce, cancel or start.
    s.send(1, record(MSG_LOBBY_PLAYER, 0, bytesOf(lobbyPlayer(999, "ghost"))));
    s.send(1, record(MSG_LOBBY_HOST_CANCELLED, 0));
    auto guestTable = table({other, gOwnPlayerId});
    s.send(1, record(MSG_LOBBY_START, 0, bytesOf(guestTable)));
    // The host's table must hold this machine.
    auto without = table({host, other});
    s.send(0, record(MSG_LOBBY_START, 0, bytesOf(without)));
    ASSERT_TRUE(s.until([&] { return log.xText().find("does not hold this machine") != std::string::npos; }));
    s.settle();
    EXPECT_EQ(gLobby.size(), 4u);
    EXPECT_EQ(gHostCancelled, 0u);
    EXPECT_EQ(gLobbyDone, 0u);
    EXPECT_FALSE(gNet.xTableSet());

    // A guest may say that he himself leaves the lobby.
    s.send(1, record(MSG_PLAYER_LEFT, 0, bytesOf(lobbyPlayer(other, "me"))));
    ASSERT_TRUE(s.until([] { return gLobby.size() == 5; }));
    EXPECT_EQ(gLobby[4].kind, kLobbyPlayerRemoved);
    EXPECT_EQ(gLobby[4].id, other);
    EXPECT_EQ(gNet.nPlayers, 2);

    auto good = table({host, other, gOwnPlayerId});
    s.send(0, record(MSG_LOBBY_START, 0, bytesOf(good)));
    ASSERT_TRUE(s.until([] { return gLobbyDone == 1; }));
    EXPECT_EQ(gNet.nLocalPlayer, 2);
    EXPECT_EQ(gNet.nPlayers, 3);
    EXPECT_EQ(gLobby.back().kind, kLobbyStart);

    // Only the host's refusal reaches the game, as from slot 0.
    s.send(1, record(MSG_GAME_ALREADY_STARTED, 1));
    s.send(0, record(MSG_GAME_ALREADY_STARTED, 5));
    ASSERT_TRUE(s.until([] { return !gHandled.empty(); }));
    s.settle();
    ASSERT_EQ(gHandled.size(), 1u);
    EXPECT_EQ(gHandled[0].id, MSG_GAME_ALREADY_STARTED);
    EXPECT_EQ(gHandled[0].player, 0);
}

TEST_F(NetSession, WhenTheHostLeavesTheNextSlotTakesOverOnEveryMachine) {
    for (bool ownSlotFirst : {true, false}) {
        SCOPED_TRACE(ownSlotFirst ? "this machine is next" : "the other peer is next");
        resetSession();
        Session s;
        s.joinWith(1);
        uint32_t host = s.id(0), other = s.id(1);
        auto t = ownSlotFirst ? table({host, gOwnPlayerId, other}) : table({host, other, gOwnPlayerId});
        s.send(0, record(MSG_LOBBY_START, 0, bytesOf(t)));
        ASSERT_TRUE(s.until([] { return gLobbyDone == 1; }));
        // The peers install the same table (their own session object would do it).
        uint32_t order[3];
        std::memcpy(order, t.adwPlayerId, sizeof order);
        s.peer[1]->setSuccession({order, order + 3});
        s.number(0, 1, host, record(330, 0));
        ASSERT_TRUE(s.until([] { return gHandled.size() == 1; }));

        // The survivors tell the next host how far they got; it numbers the departure first.
        s.peer[0]->leave(1000);
        const auto hostGone = [&] {
            for (auto& e : s.got[1])
                if (e.kind == NetEventKind::PlayerLeft && e.player == host) return true;
            return false;
        };
        ASSERT_TRUE(s.until(hostGone));
        if (ownSlotFirst) {
            OrderCountRec count{MSG_ORDER_STATE, 0, 1};
            s.peer[1]->sendTo(gOwnPlayerId, &count, sizeof count);
        } else {
            ASSERT_TRUE(s.until([&] {
                for (auto& e : s.got[1])
                    if (e.kind == NetEventKind::Message && e.data.size() == sizeof(OrderCountRec))
                        return true;
                return false;
            }));
            s.number(1, 2, host, record(MSG_PLAYER_LEFT, 0), 0);
        }
        ASSERT_TRUE(s.until([] { return gHandled.back().id == MSG_PLAYER_LEFT; }));
        s.settle();
        EXPECT_EQ(gHandled.back().player, 0) << "the departed player's former slot";
        EXPECT_EQ(gNet.nPlayers, 2);
        EXPECT_EQ(gNet.nLocalPlayer, ownSlotFirst ? 0 : 1);
        EXPECT_EQ(gIsHost, ownSlotFirst ? 1u : 0u);
        EXPECT_EQ(gNet.dwPlayerId[0], ownSlotFirst ? gOwnPlayerId : other);
        EXPECT_EQ(gNet.dwPlayerId[2], kNetFreeSlot);
        // The transports agree with the table.
        uint32_t next = ownSlotFirst ? gOwnPlayerId : other;
        EXPECT_EQ(gNetTransport->hostId(), next);
        EXPECT_EQ(s.peer[1]->hostId(), next);
        if (ownSlotFirst) {
            ASSERT_TRUE(s.until([&] { return s.numbered(1).size() == 2; }));
            EXPECT_EQ(s.numbered(1)[1], record(MSG_PLAYER_LEFT, 0)) << "numbered on from the highest";
        }

        // The other peer's messages carry his new slot.
        if (ownSlotFirst)
            s.submit(1, record(365, 0, {0, 0}));
        else
            s.number(1, 3, other, record(365, 0, {0, 0}), 2);
        ASSERT_TRUE(s.until([&] { return gHandled.back().id == 365; }));
        EXPECT_EQ(gHandled.back().player, ownSlotFirst ? 1 : 0);
    }
}

// The host dies having sent its last number to one guest only: the new host (this machine) fills
// it in from that guest before it numbers on, and drops what the guest sends again that was numbered.
TEST_F(NetSession, ANewHostFillsInWhatOnlySomeSurvivorsGotAndDropsRepeats) {
    Session s;
    s.joinWith(1);
    const uint32_t host = s.id(0), other = s.id(1);
    auto t = table({host, gOwnPlayerId, other});
    s.send(0, record(MSG_LOBBY_START, 0, bytesOf(t)));
    ASSERT_TRUE(s.until([] { return gLobbyDone == 1; }));
    s.peer[1]->setSuccession({host, gOwnPlayerId, other});
    s.number(0, 1, host, record(330, 0));
    ASSERT_TRUE(s.until([] { return gHandled.size() == 1; }));
    const auto last = orderedFrame(MSG_ORDERED, 2, other, 1, record(331, 2).data(), kNetHeaderSize);
    s.peer[0]->sendTo(other, last.data(), last.size());
    s.peer[0]->leave(1000);
    ASSERT_TRUE(s.until([&] {
        for (auto& e : s.got[1])
            if (e.kind == NetEventKind::PlayerLeft && e.player == host) return true;
        return false;
    }));
    const OrderCountRec count{MSG_ORDER_STATE, 0, 2};
    s.peer[1]->sendTo(gOwnPlayerId, &count, sizeof count);
    s.submit(1, record(331, 2)); // sent again: it was number 2
    s.submit(1, record(332, 2));
    // Asked for number 2, the guest fills it in.
    ASSERT_TRUE(s.until([&] {
        for (auto& e : s.got[1])
            if (e.kind == NetEventKind::Message && e.data.size() == sizeof(OrderRangeRec)) return true;
        return false;
    }));
    const auto fill = orderedFrame(MSG_ORDER_FILL, 2, other, 1, record(331, 2).data(), kNetHeaderSize);
    s.peer[1]->sendTo(gOwnPlayerId, fill.data(), fill.size());
    ASSERT_TRUE(s.until([] { return gHandled.back().id == 332; }));
    s.settle();
    std::vector<int16_t> ids;
    for (auto& h : gHandled)
        if (h.id != MSG_BECAME_HOST) ids.push_back(h.id);
    EXPECT_EQ(ids, (std::vector<int16_t>{330, 331, MSG_PLAYER_LEFT, 332}));
    EXPECT_EQ(gIsHost, 1u);
    // The guest gets what follows its number 2, numbered on from there.
    ASSERT_TRUE(s.until([&] { return s.numbered(1).size() == 4; }));
    EXPECT_EQ(s.numbered(1)[2], record(MSG_PLAYER_LEFT, 0));
    EXPECT_EQ(s.numbered(1)[3], record(332, 1));
}

// A link that breaks between two guests only: the host keeps one membership for all by
// disconnecting the later of the two in the table, and numbers his departure for everyone.
TEST_F(NetSession, AGuestsLostLinkToAnotherIsSettledByTheHost) {
    Session s;
    s.hostWith(2);
    auto t = table({gOwnPlayerId, s.id(0), s.id(1)});
    ASSERT_TRUE(xNetTransmit(MSG_LOBBY_START, &t, sizeof t, true));
    const OrderCountRec lost{MSG_LINK_LOST, 0, s.id(1)};
    s.peer[0]->sendTo(gOwnPlayerId, &lost, sizeof lost);
    ASSERT_TRUE(s.until([] { return !gHandled.empty(); }));
    EXPECT_EQ(gHandled[0].id, MSG_PLAYER_LEFT);
    EXPECT_EQ(gHandled[0].player, 2);
    EXPECT_EQ(gNet.nPlayers, 2);
    ASSERT_TRUE(s.until([&] { return !s.numbered(0).empty(); }));
    EXPECT_EQ(s.numbered(0)[0], record(MSG_PLAYER_LEFT, 0)) << "the other guest hears of it in its turn";
    // A report naming a player no longer there changes nothing.
    s.peer[0]->sendTo(gOwnPlayerId, &lost, sizeof lost);
    s.settle();
    EXPECT_EQ(gHandled.size(), 1u);
}

// A guest reported lost by another because he died: the host's own link tells it a little later,
// and the reporter, though later in the table, stays in the game.
TEST_F(NetSession, AGuestWhoDiedCostsTheGuestWhoReportedHimNothing) {
    Session s;
    s.hostWith(2);
    auto t = table({gOwnPlayerId, s.id(0), s.id(1)});
    ASSERT_TRUE(xNetTransmit(MSG_LOBBY_START, &t, sizeof t, true));
    const OrderCountRec lost{MSG_LINK_LOST, 0, s.id(0)};
    s.peer[1]->sendTo(gOwnPlayerId, &lost, sizeof lost);
    s.pump();
    s.peer[0].reset(); // gone without a word
    const auto past = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    s.until([&] { return std::chrono::steady_clock::now() > past; });
    ASSERT_EQ(gHandled.size(), 1u);
    EXPECT_EQ(gHandled[0].id, MSG_PLAYER_LEFT);
    EXPECT_EQ(gHandled[0].player, 1) << "the one who died";
    EXPECT_EQ(gNet.nPlayers, 2);
}

// A handler that pumps the session (as posting, flushing and waiting do) gets only the ids the game
// lets through; the rest wait for it to return, except, while it waits for another machine, a
// departure, which the departing player's messages go before.
TEST_F(NetSession, AMessageIsHandledWholeBeforeTheNextFromTheWire) {
    static std::vector<std::string> order;
    static int16_t waitFor;
    order.clear();
    gNet.pfnTakeNested = [](int16_t id) { return id == 424; };
    gNet.pfnMessageHandler = [](const GameMsgRec* msg, uint16_t) {
        const int16_t id = msg->nId;
        if (id != 330 && id != 332) return order.push_back(std::to_string(id));
        order.push_back("begin " + std::to_string(id));
        waitFor = id == 330 ? 424 : MSG_PLAYER_LEFT;
        const NetPeerWaitScope waiting; // as the rules' waits for another machine hold one
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end &&
               std::find(order.begin(), order.end(), std::to_string(waitFor)) == order.end()) {
            gNetTransport->poll(1);
            gNet.xPoll();
        }
        order.push_back("end " + std::to_string(id));
    };
    Session s;
    s.hostWith(1);
    auto t = table({gOwnPlayerId, s.id(0)});
    ASSERT_TRUE(xNetTransmit(MSG_LOBBY_START, &t, sizeof t, true));

    for (int16_t id : {330, 331, 424}) s.submit(0, record(id, 1));
    ASSERT_TRUE(s.until([] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"begin 330", "424", "end 330", "331"}));

    order.clear();
    for (int16_t id : {332, 333}) s.submit(0, record(id, 1));
    s.peer[0]->leave(1000);
    ASSERT_TRUE(s.until([] { return order.size() == 4; }));
    EXPECT_EQ(order,
              (std::vector<std::string>{"begin 332", "333", std::to_string(MSG_PLAYER_LEFT), "end 332"}));
    gNet.pfnTakeNested = nullptr;
}

// A mark that passes a hold, kept while a handler ran that then held the session (as the end of a
// computer turn does), goes while the hold lasts; the rest waits for the hold's end.
TEST_F(NetSession, AMarkKeptDuringAHandlerThatHoldsTheSessionStillPassesTheHold) {
    static std::vector<int16_t> order;
    order.clear();
    gNet.pfnMessageHandler = [](const GameMsgRec* msg, uint16_t) {
        order.push_back(msg->nId);
        if (msg->nId != 340) return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) { // 341 and 425 come meanwhile, and are kept
            gNetTransport->poll(1);
            gNet.xPoll();
        }
        xNetHold(true, [](int16_t id) { return id == 425; });
    };
    Session s;
    s.hostWith(1);
    auto t = table({gOwnPlayerId, s.id(0)});
    ASSERT_TRUE(xNetTransmit(MSG_LOBBY_START, &t, sizeof t, true));
    for (int16_t id : {340, 341, 425}) s.submit(0, record(id, 1));
    ASSERT_TRUE(s.until([] { return std::count(order.begin(), order.end(), int16_t{425}) == 1; }));
    s.settle();
    EXPECT_EQ(order, (std::vector<int16_t>{340, 425})) << "341 waits for the hold's end";
    xNetHold(false);
    ASSERT_TRUE(s.until([] { return order.size() == 3; }));
    EXPECT_EQ(order.back(), 341);
}

TEST_F(NetSession, TheHostTurnsAwayNewcomersOnceTheGameRunsAndCanKick) {
    Session s;
    s.hostWith(1);
    auto t = table({gOwnPlayerId, s.id(0)});
    xNetTransmit(MSG_LOBBY_START, &t, sizeof t, true);
    gSessionRunning = 1;
    gLobby.clear();
    std::string error;
    s.addPeer(platform::netJoin(peerConfig("late"), "127.0.0.1", gNetTransport->listenPort(), error));
    ASSERT_TRUE(s.until([&] { return !s.messages(1).empty(); }));
    EXPECT_EQ(s.messages(1)[0], record(MSG_GAME_ALREADY_STARTED, 0));
    EXPECT_TRUE(gLobby.empty());
    EXPECT_EQ(gNet.nPlayers, 2);

    // The refused newcomer is disconnected: what he goes on sending is never read, and the host's
    // departure is what he sees next.
    NetTransport& late = *s.peer[1];
    ASSERT_TRUE(s.until([&] {
        late.sendToAll(record(330, 0).data(), kNetHeaderSize);
        for (auto& e : s.got[1])
            if (e.kind == NetEventKind::PlayerLeft && e.player == gOwnPlayerId) return true;
        return false;
    }));
    EXPECT_EQ(gNetTransport->players().size(), 1u);
    EXPECT_TRUE(gHandled.empty());

    // A kicked player is told, then disconnected: his departure is handled here at once.
    gNet.xKickPlayer(1);
    const auto kicked = [&] {
        auto m = s.messages(0);
        return std::count(m.begin(), m.end(), record(MSG_GAME_ALREADY_STARTED, 0)) == 1;
    };
    ASSERT_TRUE(s.until([&] { return kicked() && !gHandled.empty(); }));
    EXPECT_EQ(gHandled[0].id, MSG_PLAYER_LEFT);
    EXPECT_EQ(gNet.nPlayers, 1);
    ASSERT_TRUE(s.until([&] {
        for (auto& e : s.got[0])
            if (e.kind == NetEventKind::PlayerLeft && e.player == gOwnPlayerId) return true;
        return false;
    }));

    // Leaving closes the session; later posts are handled here only.
    gNet.xLeave();
    EXPECT_FALSE(gNetTransport);
    EXPECT_TRUE(gNet.xSend(366, nullptr, 0));
    EXPECT_EQ(gHandled.size(), 2u);
}

// A guest stops reading a player who has no slot in the table at his first game message.
TEST_F(NetSession, AGuestDisconnectsAPlayerOutsideTheTable) {
    Session s;
    s.joinWith(1);
    auto t = table({s.id(0), gOwnPlayerId});
    s.send(0, record(MSG_LOBBY_START, 0, bytesOf(t)));
    ASSERT_TRUE(s.until([] { return gLobbyDone == 1; }));
    ASSERT_EQ(gNetTransport->players().size(), 2u);
    ASSERT_TRUE(s.until([&] {
        s.send(1, record(330, 0));
        return gNetTransport->players().size() == 1;
    }));
    EXPECT_EQ(gNetTransport->players()[0].id, s.id(0));
    EXPECT_TRUE(gHandled.empty());
}

TEST_F(NetSession, ASessionHoldsNoMorePlayersThanTheGameTakes) {
    gNet.nMaxPlayers = 2;
    Session s;
    s.hostWith(1);
    EXPECT_EQ(gNet.nPlayers, 2);
    std::string error;
    s.addPeer(platform::netJoin(peerConfig("third"), "127.0.0.1", gNetTransport->listenPort(), error));
    ASSERT_TRUE(s.until([&] { return !s.messages(1).empty(); }));
    EXPECT_EQ(s.messages(1)[0], record(MSG_GAME_ALREADY_STARTED, 0)) << "the third is turned away";
    EXPECT_EQ(gNet.nPlayers, 2);
}

TEST_F(NetSession, AJoinerRefusesATableOfMorePlayersThanTheGameTakes) {
    gNet.nMaxPlayers = 2;
    Session s;
    s.joinWith(1);
    auto big = table({s.id(0), s.id(1), gOwnPlayerId});
    s.send(0, record(MSG_LOBBY_START, 0, bytesOf(big)));
    ASSERT_TRUE(
        s.until([&] { return log.xText().find("more players than the game takes") != std::string::npos; }));
    EXPECT_FALSE(gNet.xTableSet());
}

TEST_F(NetSession, AFailedJoinIsReportedAsSessionLost) {
    std::string error;
    uint16_t port;
    {
        auto probe = platform::netHost(peerConfig("probe"), error);
        port = probe->listenPort();
    }
    xNetAttach(platform::netJoin(peerConfig("me"), "127.0.0.1", port, error));
    ASSERT_TRUE(gNetTransport);
    Session s;
    ASSERT_TRUE(s.until([] { return !gHandled.empty(); }));
    EXPECT_EQ(gHandled[0].id, MSG_SESSION_LOST);
    EXPECT_EQ(gNetTransport->state(), platform::NetState::Lost);
    // Still alone: a post is handled here.
    EXPECT_TRUE(gNet.xSend(330, "abcdef", 6));
    EXPECT_EQ(gHandled.back().id, 330);
}

} // namespace
