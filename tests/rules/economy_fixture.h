#pragma once
// A small game for the economy rules' tests: a plain map from the war fixture, two live sides with
// a few army types, and the messages of this machine dispatched as in a game at one machine.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "rules/dispatcher.h"
#include "rules/host_requests.h"
#include "tests/rules/war_map_fixture.h"
#include "world/army_alloc.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace econ_test {

struct TypeDef {
    const char* file;
    uint8_t strength, moves, hits, turns, upkeep, view;
    uint16_t cost;
};

inline void defineType(int side, int slot, const TypeDef& d) {
    ArmyTypeRec& t = g.ArmyType[side][slot];
    t = ArmyTypeRec{};
    std::strncpy(t.szName, d.file, sizeof t.szName - 1);
    std::strncpy(t.szFile, d.file, sizeof t.szFile - 1);
    t.nStrength = d.strength;
    t.nMoves = d.moves;
    t.nHits = d.hits;
    t.nTurns = d.turns;
    t.nUpkeep = d.upkeep;
    t.nView = d.view;
    t.nCost = d.cost;
}

// An army of the side standing on the cell (or in transit with x = y = kArmyInTransit).
inline int16_t placeArmy(int side, int slot, int x, int y, int upkeep = 1) {
    ArmyRec* a = allocArmy(static_cast<int8_t>(side));
    EXPECT_NE(a, nullptr);
    armySlot.set(*a, slot);
    armyStrength.set(*a, 3);
    armyHits.set(*a, 2);
    armyUpkeep.set(*a, upkeep);
    a->nX = static_cast<int16_t>(x);
    a->nY = static_cast<int16_t>(y);
    a->nDestX = a->nDestY = -1;
    rebuildMapOccupancy();
    return static_cast<int16_t>(a - g.Army);
}

inline int countArmies(int side) {
    int n = 0;
    for (int i = 1; i < g.nArmy; ++i) n += armyInUse(g.Army[i]) && armySide(g.Army[i]) == unsigned(side);
    return n;
}

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        previousHandler = gNet.pfnMessageHandler;
        gNet.pfnMessageHandler = dispatchGameMessage;
    }
    void TearDown() override { gNet.pfnMessageHandler = previousHandler; }

    // A fresh game: two live person sides with 1,000 gold, side 0 at its turn.
    virtual void resetGame() {
        war_test::buildPlainMap(16, 16);
        for (int s = 2; s < kSides; ++s) g.Side[s].bInGame = g.Side[s].bAlive = 0;
        for (int s = 0; s < 2; ++s) {
            g.Side[s].bInGame = 1;
            g.Side[s].bAlive = 1;
            g.Side[s].nGold = 1000;
            g.Side[s].nController = kControllerPerson;
            std::snprintf(g.Side[s].szName, sizeof g.Side[s].szName, "Side%d", s);
            defineType(s, 0, {"SPEAR", 3, 12, 2, 2, 2, 2, 25});
            defineType(s, 1, {"KNIGHT", 8, 16, 3, 3, 4, 3, 60});
            defineType(s, 12, {"DRAKE", 5, 20, 2, 4, 6, 4, 0});
            g.nStdTypes[s] = 2;
        }
        g.nCurSide = 0;
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.nSide = -1; // no turn start runs behind a resumed window
        gTurnSequencer.nTurn = 5;
        forgetHostRequests();
        gNet.nPlayers = 1;
        gNet.nLocalPlayer = 0;
        xSetRandomSeed(1234);
    }

    xcNet::MessageHandler previousHandler = nullptr;
    xcDebugCapture log; // production traces its entries when the log level is raised
};

} // namespace econ_test
