#pragma once
// A game hosted here with two raw peers over the loopback transport, the first of them a forger:
// sides 0-2 are the players', side 3 the computer's. The host stamps each message with the
// sender's connection, so what the forger writes in its headers never makes him another player.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/net_order.h"
#include "engine/net_session.h"
#include "platform/net_transport.h"
#include "rules/dispatcher.h"
#include "rules/state_hash.h"
#include "tests/support/test_globals.h"
#include "world/current_scenario.h"
#include "world/game_messages.h"
#include "world/game_state.h"

inline std::vector<uint8_t> words(std::initializer_list<uint16_t> w) {
    std::vector<uint8_t> b;
    for (uint16_t v : w) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    return b;
}
inline std::vector<uint8_t> sized(std::vector<uint8_t> b, size_t size) {
    b.resize(size, 'x');
    return b;
}

inline void resetSession() {
    gNet = xcNet();
    gNetTransport.reset();
    gOwnPlayerId = kNetFreeSlot;
    gIsHost = gLobbyDone = gHostCancelled = 0;
    gSessionRunning = 0;
}

class LoopbackGame : public ::testing::Test {
protected:
    void SetUp() override {
        resetSession();
        resetTestGlobals();
        gNet.pfnMessageHandler = dispatchGameMessage;
        // This machine hosts; two peers join, the first of them the forger.
        std::string error;
        auto cfg = gNet.xTransportConfig();
        cfg.session = "loopback game";
        xNetAttach(platform::netHost(cfg, error));
        ASSERT_TRUE(gNetTransport) << error;
        for (int i = 0; i < 2; ++i) {
            platform::NetConfig c;
            c.shortName = "peer" + std::to_string(i);
            c.session = "loopback game";
            c.log = [](const char*) {};
            peer.push_back(platform::netJoin(c, "127.0.0.1", gNetTransport->listenPort(), error));
            ASSERT_TRUE(peer.back()) << error;
            ASSERT_TRUE(until([&] { return peer.back()->state() == platform::NetState::Open; }));
        }
        ASSERT_TRUE(until([] { return gNet.nPlayers == 3; }));
        LobbyStartRec table;
        std::fill(std::begin(table.adwPlayerId), std::end(table.adwPlayerId), kNetFreeSlot);
        table.adwPlayerId[0] = gOwnPlayerId;
        table.adwPlayerId[1] = peer[0]->ownId();
        table.adwPlayerId[2] = peer[1]->ownId();
        ASSERT_TRUE(xNetTransmit(MSG_LOBBY_START, &table, sizeof table, true));
        ASSERT_EQ(gNet.nLocalPlayer, 0);
        ASSERT_EQ(gNet.nPlayers, 3);
        // The set-up of a scenario: sides 0-2 the players', side 3 the computer's.
        for (int16_t s = 0; s < 4; ++s) {
            SideRec& side = g.Side[s];
            side.bInGame = side.bAlive = 1;
            side.nController = s < 3 ? kControllerPerson : 1;
            side.nPlayer = static_cast<uint8_t>(s < 3 ? s : 0);
            std::snprintf(side.szName, sizeof side.szName, "Side %d", s);
        }
        std::strcpy(gScenario, "KALDMERE");
        xSetRandomSeed(4242);
    }
    void TearDown() override {
        peer.clear();
        resetSession();
        resetGameState();
    }

    void pump() {
        for (auto& p : peer) {
            p->poll(1);
            platform::NetEvent e;
            while (p->receive(e)) {
            }
        }
        gNet.xPoll();
    }
    bool until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            pump();
        }
        return true;
    }
    // The forger's record: the host's slot (0) in its header, whatever it claims to be.
    void forge(int16_t id, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> r(kNetHeaderSize + payload.size());
        const uint16_t hostSlot = 0;
        std::memcpy(r.data(), &id, 2);
        std::memcpy(r.data() + 2, &hostSlot, 2);
        if (!payload.empty()) std::memcpy(r.data() + kNetHeaderSize, payload.data(), payload.size());
        const auto frame = orderSubmitFrame(++forged, r.data(), r.size());
        peer[0]->sendTo(gOwnPlayerId, frame.data(), frame.size());
    }
    uint32_t forged = 0;
    // Each of the forger's messages is refused for the reason the log names, and the game is as it was.
    struct Forged {
        const char* what;
        int16_t id;
        std::vector<uint8_t> payload;
        const char* why;
    };
    void expectRefused(const std::vector<Forged>& messages) {
        for (const Forged& m : messages) {
            SCOPED_TRACE(m.what);
            xcDebugCapture log;
            const uint64_t before = gameStateHash();
            forge(m.id, m.payload);
            ASSERT_TRUE(until([&] { return log.xText().find(m.why) != std::string::npos; })) << log.xText();
            EXPECT_EQ(gameStateHash(), before);
        }
    }

    std::vector<std::unique_ptr<platform::NetTransport>> peer;
};
