#pragma once
// A small game for the computer player's city tests: a plain map, side 0 a computer side at war
// with side 1 (a person) and at peace with side 2, a few army types, the computer's tables empty,
// and every post dispatched here at once as on a lone host. The shared queries' and the city
// graph's tables are set by the tests themselves.

#include <gtest/gtest.h>

#include <vector>

#include "ai/ai_player.h"
#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "rules/dispatcher.h"
#include "rules/host_requests.h"
#include "tests/rules/economy_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/economy.h"
#include "world/hero_records.h"
#include "world/map_records.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace ai_test {

struct TypeDef {
    const char* file;
    uint8_t strength, moves, hits, turns;
    uint16_t cost;
    uint8_t moveKind = MOVE_KIND_NONE;
    int16_t ability = BONUS_NONE;
};

inline void defineType(int side, int slot, const TypeDef& d) {
    econ_test::defineType(side, slot, {d.file, d.strength, d.moves, d.hits, d.turns, 1, 1, d.cost});
    g.ArmyType[side][slot].nMoveKind = d.moveKind;
    g.ArmyType[side][slot].Ability.nCode = d.ability;
}

// Values (aiArmyTypeValue without its dice): SCOUT 6, SPEAR 7, KNIGHT 13, GIANT 15.
enum : uint8_t { T_SCOUT, T_SPEAR, T_KNIGHT, T_GIANT };

struct PostedMsg {
    int16_t id;
    std::vector<uint8_t> payload;
};
inline std::vector<PostedMsg> gPosted; // every message applied here, in order
inline void notePosted(const MsgIn& in) {
    gPosted.push_back({in.nId, {in.abPayload, in.abPayload + in.nSize}});
}

class AiCityTest : public ::testing::Test {
protected:
    void SetUp() override {
        war_test::buildPlainMap(40, 24);
        for (int s = 0; s < kSides; ++s) g.Side[s].bInGame = g.Side[s].bAlive = s < 3 ? 1 : 0;
        g.Side[0].nController = 1; // the middle computer level
        g.Side[1].nController = g.Side[2].nController = kControllerPerson;
        for (int s = 0; s < 3; ++s) {
            g.Side[s].nGold = 1000;
            defineType(s, T_SCOUT, {"SCOUT", 1, 20, 2, 1, 20});
            defineType(s, T_SPEAR, {"SPEAR", 3, 12, 2, 2, 25});
            defineType(s, T_KNIGHT, {"KNIGHT", 6, 16, 3, 3, 60});
            defineType(s, T_GIANT, {"GIANT", 9, 10, 3, 4, 90});
            g.nStdTypes[s] = 4;
        }
        g.Options.byRules |= 1 << 3; // diplomacy
        setPair(0, 1, DIPLO_WAR);
        setPair(0, 2, DIPLO_PEACE);
        setPair(1, 2, DIPLO_PEACE);
        for (auto& row : g.Diplomacy) row.nState[kNeutralSide] = row.nProposal[kNeutralSide] = DIPLO_WAR;
        for (auto& links : gCityLink)
            for (CityLinkRec& l : links) l = CityLinkRec{kAiNoCity, 0, {}};
        gAiEval = AiEvalRec{};
        gAiClassSide = -1;
        gAiUpgradeDone = 0;
        gAiCurSide = 0;
        g.nCurSide = 0;
        g.AiSide[0].nSearchType = kAiNoSearchType;
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.nSide = -1;
        gTurnSequencer.nTurn = 10;
        forgetHostRequests();
        previousHandler = gNet.pfnMessageHandler;
        gNet.pfnMessageHandler = dispatchGameMessage;
        gNet.nPlayers = 1;
        gNet.nLocalPlayer = 0;
        gPosted.clear();
        setMessageAppliedHook(notePosted);
        xSetRandomSeed(1234);
    }
    void TearDown() override {
        setMessageAppliedHook(nullptr);
        gNet.pfnMessageHandler = previousHandler;
    }

    static void setPair(int a, int b, uint8_t state) {
        g.Diplomacy[a].nState[b] = g.Diplomacy[b].nState[a] = state;
        g.Diplomacy[a].nProposal[b] = g.Diplomacy[b].nProposal[a] = 0;
    }

    // A city of the side with a role held for some turns.
    static int16_t city(int x, int y, int owner, uint8_t role = AI_ROLE_ACTIVE, uint8_t turns = 10) {
        const int16_t c = war_test::placeCity(x, y, owner);
        if (owner < kPlayingSides) {
            g.AiSide[owner].nCityRole[c] = role;
            g.AiSide[owner].nRoleTurns[c] = turns;
        }
        return c;
    }

    static int16_t army(int side, int slot, int x, int y, int moves = 10) {
        const int16_t a = war_test::addArmy(side, slot, x, y);
        armyMovesLeft.set(g.Army[a], moves);
        return a;
    }

    static int16_t hero(int side, int x, int y) { return war_test::addHero(side, x, y, 5, 3, 20); }

    static std::vector<PostedMsg> posted(int16_t id) {
        std::vector<PostedMsg> out;
        for (const PostedMsg& m : gPosted)
            if (m.id == id) out.push_back(m);
        return out;
    }

    static bool cellHasArmy(int x, int y) { return cellArmy(*mapCellAt(x, y)) != 0; }

    xcNet::MessageHandler previousHandler = nullptr;
    xcDebugCapture log;
};

} // namespace ai_test
