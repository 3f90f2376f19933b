#pragma once
// A game at one machine for the movement and attack tests: every post is dispatched at once, and
// each pump of a waiting command is one tick of the engine timer, so the host's movement tick runs
// every second pump.

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/net_session.h"
#include "engine/timer.h"
#include "rules/attack_requests.h"
#include "rules/dispatcher.h"
#include "rules/movement.h"
#include "rules/tile_reservations.h"
#include "tests/rules/war_map_fixture.h"
#include "world/turn_sequencer.h"

namespace war_test {

class SoloWarGame : public ::testing::Test {
protected:
    void SetUp() override {
        previousHandler = gNet.pfnMessageHandler;
        gNet.pfnMessageHandler = dispatchGameMessage;
        gNet.nPlayers = 1;
        gNet.nLocalPlayer = 0;
        host.pfnPumpMessage = [] {
            gTimer.xOnTimer();
            return false;
        };
        gVorn.xSetHost(&host);
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.nSide = 0;
        setBattleSeedSource([](int16_t) -> uint16_t { return 4321; });
    }
    void TearDown() override {
        gTimer.xSetPeriodic(0, nullptr, 0);
        gVorn.xSetHost(nullptr);
        gNet.pfnMessageHandler = previousHandler;
        setBattleSeedSource(nullptr);
    }

    // The map, sides at war and the movement timer of a fresh game.
    void startGame(std::initializer_list<const char*> rows) {
        buildMap(rows);
        prepareWar();
        clearTileReservations();
        startMovementTimer();
    }

    xcHost host;
    xcNet::MessageHandler previousHandler = nullptr;
};

} // namespace war_test
