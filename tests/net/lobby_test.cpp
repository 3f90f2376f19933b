// The lobby over loopback: this process's session is one machine, bare transports are the others.
#include "net/lobby.h"

#include "engine/net_session.h"
#include "platform/net_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs the lobby's host and joiner sides over real loopback connections and checks three results:
// the global list of names and ids, the window states and messages the lobby asks for, and the
// records that reach the remote machines. resetAll puts the shared globals back around a test and
// hooks the window callbacks into gStates and gMessages. A Peer scripts one remote machine, and
// pumpUntil alternates lobbyTick with the peers in gPeers, so a peer has to be entered there
// before a test waits on what it receives.
constexpr uint32_t kLoopback = 0x7F000001;

std::vector<int16_t> gStates;
std::vector<std::string> gMessages;

// The session is closed first, while gNet and the transport still hold what it was opened with.
// The recordings are emptied after that, so whatever closing reports through hooks left by an
// earlier test does not show up in the next one.
void resetAll() {
    closeLobbySession();
    gNet = xcNet();
    gNetTransport.reset();
    gOwnPlayerId = kNetFreeSlot;
    gIsHost = gLobbyDone = gHostCancelled = 0;
    gSessionRunning = 0;
    clearLobby();
    gStates.clear();
    gMessages.clear();
    gLobbyWindow.pfnSetState = [](int16_t s) { gStates.push_back(s); };
    gLobbyWindow.pfnMessage = [](const char* t) { gMessages.emplace_back(t); };
}

// The player part stays all zero for a message that carries no full player record.
struct Received {
    int16_t id;
    LobbyPlayerRec player;
};

// A machine of its own: a bare transport and the lobby messages it was sent.
struct Peer {
    std::unique_ptr<platform::NetTransport> t;
    std::vector<Received> got;

    // One poll, then the queue is drained. Connection events and messages too short for a header
    // are skipped, since there is no id to read from them.
    void pump() {
        t->poll(5);
        platform::NetEvent e;
        while (t->receive(e)) {
            if (e.kind != platform::NetEventKind::Message || e.data.size() < kNetHeaderSize) continue;
            Received r{};
            std::memcpy(&r.id, e.data.data(), sizeof r.id);
            // Only a payload of exactly one player record is copied. A message of another size is
            // still kept by its id, so idsOf can find a bare notice such as the start of the game.
            if (e.data.size() == kNetHeaderSize + sizeof(LobbyPlayerRec))
                std::memcpy(&r.player, e.data.data() + kNetHeaderSize, sizeof r.player);
            got.push_back(r);
        }
    }
    void send(int16_t id, const void* payload, size_t size) {
        std::vector<uint8_t> rec(kNetHeaderSize + size);
        std::memcpy(rec.data(), &id, sizeof id);
        // A message without a payload passes nullptr, which memcpy must not be given even for zero
        // bytes.
        if (size) std::memcpy(rec.data() + kNetHeaderSize, payload, size);
        t->sendToAll(rec.data(), rec.size());
    }
    void sendPlayer(int16_t id, const char* name) {
        LobbyPlayerRec p{};
        p.dwPlayerId = t->ownId();
        // The record starts zeroed and the copy stops one byte short, so a long name is cut but
        // keeps its terminator.
        std::strncpy(p.szName, name, sizeof p.szName - 1);
        send(id, &p, sizeof p);
    }
};

// Borrowed pointers to Peers on the running test's stack. They are gone when TearDown runs, so it
// empties this list before anything else.
std::vector<Peer*> gPeers;

// Both ends run on this one thread, so a message and its answer may need several rounds. The
// condition is tested after a round, never before the first one.
bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        lobbyTick();
        for (Peer* p : gPeers) p->pump();
        if (done()) return true;
    }
    return false;
}

// ASSERT_TRUE needs a function returning void, so a failed join is only recorded here and a Peer
// with an empty transport comes back.
Peer joinAt(uint16_t port, const char* name) {
    platform::NetConfig config;
    config.shortName = config.longName = name;
    std::string error;
    Peer peer{platform::netJoin(config, "127.0.0.1", port, error), {}};
    EXPECT_TRUE(peer.t) << error;
    return peer;
}

class Lobby : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override {
        gPeers.clear();
        resetAll();
    }
    // No fixed port is asked for; the tests read the one in use from listenPort() once the game is
    // created.
    LobbyAddress where{"127.0.0.1", 0, 0};
};

// Arrival order and repeats are kept, so a comparison with a list checks who was announced, in
// what order and how often.
std::vector<uint32_t> idsOf(const std::vector<Received>& got, int16_t id) {
    std::vector<uint32_t> ids;
    for (const Received& r : got)
        if (r.id == id) ids.push_back(uint32_t{r.player.dwPlayerId}); // a copy: the record is packed
    return ids;
}

} // namespace

TEST_F(Lobby, ASearchFindsAGameCreatedOnLoopbackAndAnEmptySearchGoesBack) {
    // A search port of this test's own, so that parallel runs do not answer each other.
    const uint16_t searchPort = 47700 + static_cast<uint16_t>(::getpid() % 200);
    where.searchPort = searchPort;
    ASSERT_TRUE(createLobbyGame("Harbour", "Anna", where));
    std::atomic<bool> stop{false};
    // searchGames blocks this thread while it waits, so another one has to tick the lobby for the
    // search to be answered. It is joined before the test reads the transport again.
    std::thread host([&] {
        while (!stop) {
            lobbyTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::vector<FoundGame> found = searchGames({kLoopback}, searchPort, 400);
    stop = true;
    host.join();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Harbour");
    EXPECT_EQ(found[0].ipv4, kLoopback);
    EXPECT_EQ(found[0].port, gNetTransport->listenPort());
    EXPECT_EQ(found[0].players, 1);

    // Creating the game has already recorded state 5; without this the comparison with a lone 3
    // would fail.
    gStates.clear();
    EXPECT_TRUE(searchLobbyGames({kLoopback}, static_cast<uint16_t>(searchPort + 1), 100).empty());
    EXPECT_EQ(gMessages.back(), "No sessions were found to connect to");
    EXPECT_EQ(gStates, std::vector<int16_t>{3});
}

TEST_F(Lobby, TheHostListsJoinersAnnouncesEveryoneAndClosesGaps) {
    // Longer than both limits: of the 45 characters the list row keeps 40 and the message sent to
    // others keeps 31.
    const std::string longName(45, 'n');
    ASSERT_TRUE(createLobbyGame("Harbour", longName.c_str(), where));
    EXPECT_EQ(gStates, std::vector<int16_t>{5});
    ASSERT_EQ(gLobbyCount, 1);
    EXPECT_EQ(std::string(gLobbyNames[0]), longName.substr(0, 40)) << "rows hold 40 characters";
    const uint16_t port = gNetTransport->listenPort();

    Peer bo = joinAt(port, "Bo");
    gPeers = {&bo};
    ASSERT_TRUE(pumpUntil([&] { return idsOf(bo.got, MSG_LOBBY_PLAYER).size() >= 2; }));
    EXPECT_EQ(idsOf(bo.got, MSG_LOBBY_PLAYER), (std::vector<uint32_t>{gOwnPlayerId, bo.t->ownId()}))
        << "the first join announces both players, host first";
    EXPECT_EQ(std::string(bo.got[0].player.szName), longName.substr(0, 31)) << "messages carry 31 characters";
    EXPECT_EQ(std::string(gLobbyNames[1]), "Bo");

    Peer cy = joinAt(port, "Cy");
    gPeers = {&bo, &cy};
    ASSERT_TRUE(pumpUntil([&] { return gLobbyCount == 3 && idsOf(cy.got, MSG_LOBBY_PLAYER).size() >= 3; }));
    // Bo leaves: his row goes and Cy's moves up; a departure naming someone else is not taken.
    LobbyPlayerRec forged{};
    forged.dwPlayerId = cy.t->ownId();
    bo.send(MSG_PLAYER_LEFT, &forged, sizeof forged);
    bo.sendPlayer(MSG_PLAYER_LEFT, "Bo");
    ASSERT_TRUE(pumpUntil([&] { return gLobbyCount == 2; }));
    // This tells the two departures apart: had the forged one been obeyed, Cy's row would have
    // gone and Bo would stand here.
    EXPECT_EQ(gLobbyIds[1], cy.t->ownId());
    EXPECT_STREQ(gLobbyNames[1], "Cy");
    // The row freed at the end is reset, not left as a second copy of Cy.
    EXPECT_EQ(gLobbyIds[2], kNetFreeSlot);
    EXPECT_STREQ(gLobbyNames[2], "");

    // A repeated announcement changes nothing; Start Game makes the list the player table.
    onLobbyEvent(kLobbyPlayerAdded, 1, "Cy again", cy.t->ownId());
    EXPECT_EQ(gLobbyCount, 2);
    ASSERT_TRUE(startLobbyGame());
    EXPECT_EQ(gLobbyDone, 1u);
    // The table follows the rows after the gap was closed, so Cy is player 1 although he joined
    // third.
    EXPECT_EQ(gNet.nPlayers, 2);
    EXPECT_EQ(gNet.dwPlayerId[0], gOwnPlayerId);
    EXPECT_EQ(gNet.dwPlayerId[1], cy.t->ownId());
    ASSERT_TRUE(pumpUntil([&] { return !idsOf(cy.got, MSG_LOBBY_START).empty(); }));
}

// No session is needed, as the events are fed straight to the list. Reading the id just past the
// limit relies on the array having one entry more than the list may fill.
TEST_F(Lobby, TheListHoldsAtMostEightPlayers) {
    for (uint32_t id = 1; id <= 10; ++id) onLobbyEvent(kLobbyPlayerAdded, 1, "P", id);
    EXPECT_EQ(gLobbyCount, kLobbyMaxPlayers);
    EXPECT_EQ(gLobbyIds[kLobbyMaxPlayers], kNetFreeSlot);
    onLobbyEvent(kLobbyPlayerRemoved, 0, nullptr, 99);
    EXPECT_EQ(gLobbyCount, kLobbyMaxPlayers) << "an id not listed changes nothing";
}

TEST_F(Lobby, AJoinerLearnsTheNamesAndIsSentBackWhenTheHostCancels) {
    platform::NetConfig config;
    config.shortName = config.longName = "Anna";
    config.bindAddress = "127.0.0.1";
    std::string error;
    // The host here is a bare transport without lobby code, so the joiner sees only the messages
    // this test sends.
    Peer host{platform::netHost(config, error), {}};
    ASSERT_TRUE(host.t) << error;
    // The host answers the join at once only when polled: a thread stands in for its timer.
    std::atomic<bool> stop{false};
    std::thread hostLoop([&] {
        while (!stop) host.t->poll(5);
    });
    const bool joined = joinLobbyGame(kLoopback, host.t->listenPort(), "Bo", 5000);
    // The thread must have ended before pumpUntil polls the same transport from this one.
    stop = true;
    hostLoop.join();
    ASSERT_TRUE(joined);
    EXPECT_EQ(gStates, std::vector<int16_t>{5});
    gPeers = {&host};
    ASSERT_TRUE(pumpUntil([&] { return !idsOf(host.got, MSG_LOBBY_PLAYER).empty(); }));
    EXPECT_EQ(idsOf(host.got, MSG_LOBBY_PLAYER), std::vector<uint32_t>{gOwnPlayerId})
        << "the joiner announces himself";

    LobbyPlayerRec rec{};
    // The third record repeats the first id, which must not add a row: the count stays at 2.
    for (auto [id, name] : {std::pair{host.t->ownId(), "Anna"}, std::pair{gOwnPlayerId, "Bo"},
                            std::pair{host.t->ownId(), "Anna"}}) {
        rec.dwPlayerId = id;
        // strncpy fills the rest of the field with zeros, so "Bo" written over "Anna" leaves no
        // "na" behind.
        std::strncpy(rec.szName, name, sizeof rec.szName - 1);
        host.send(MSG_LOBBY_PLAYER, &rec, sizeof rec);
    }
    ASSERT_TRUE(pumpUntil([] { return gLobbyCount == 2; }));
    EXPECT_STREQ(gLobbyNames[0], "Anna");
    EXPECT_STREQ(gLobbyNames[1], "Bo");

    host.send(MSG_LOBBY_HOST_CANCELLED, nullptr, 0);
    ASSERT_TRUE(pumpUntil([] { return !gNetTransport; })) << "the next tick closes the session";
    EXPECT_EQ(gMessages, std::vector<std::string>{"The host has cancelled this game"});
    // 5 came from the successful join and 1 from the cancellation; a join that fails outright
    // gives 2 instead.
    EXPECT_EQ(gStates, (std::vector<int16_t>{5, 1}));
}

TEST_F(Lobby, AJoinThatFindsNoHostGoesBackToTheNames) {
    EXPECT_FALSE(joinLobbyGame(kLoopback, 1, "Bo", 2000));
    EXPECT_EQ(gMessages, std::vector<std::string>{"Error opening session"});
    EXPECT_EQ(gStates, std::vector<int16_t>{2});
    EXPECT_FALSE(gNetTransport);
}
