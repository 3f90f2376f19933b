#pragma once
// A computer side (side 1) on a plain map, at war with every side, with the tables the city graph
// and the role upkeep would fill set by hand: cities with roles and links between them. Every post
// is dispatched at once and each pump is one engine tick, so stacks move and fight headless.

#include <gtest/gtest.h>

#include <cstring>

#include "ai/ai_player.h"
#include "engine/dice.h"
#include "tests/rules/war_game_fixture.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace ai_test {

using namespace war_test;

inline constexpr int kAi = 1;    // the computer side being played
inline constexpr int kEnemy = 0; // a side at war with it

class AiWarGame : public SoloWarGame {
protected:
    void SetUp() override {
        SoloWarGame::SetUp();
        startPlain(40, 12);
    }

    // A fresh plain map with no cities; side 1 plays, every side at war, no diplomacy option.
    void startPlain(int width, int height) {
        buildPlainMap(width, height);
        prepareWar();
        clearTileReservations();
        startMovementTimer();
        gAiCurSide = kAi;
        g.nCurSide = kAi;
        gTurnSequencer.nSide = kAi;
        g.Options.byRules = 0;
        for (int s = 0; s < kPlayingSides; ++s) {
            g.AiSide[s] = AiSideRec{};
            g.AiSide[s].bInit = 1;
            g.AiSide[s].nReservedCity = kAiNoReservedCity;
            g.AiSide[s].nSearchType = kAiNoSearchType;
            gSideIncome[s] = 10;
            gSideUpkeep[s] = 0;
        }
        for (auto& row : gCityLink)
            for (CityLinkRec& link : row) link = CityLinkRec{kAiNoCity, 0, {}};
        std::memset(gCityClaim, kAiNoClaim, sizeof gCityClaim);
        defineArmyType(kAi, 0, {"Blades", 9, 4, 12});
        defineArmyType(kEnemy, 0, {"Peasants", 1, 1, 8});
    }

    AiSideRec& me() { return g.AiSide[kAi]; }

    int16_t city(int x, int y, int owner, uint8_t role = AI_ROLE_NULL) {
        const int16_t c = placeCity(x, y, owner);
        me().nCityRole[c] = role;
        return c;
    }

    // A graph link of `from` in its first free slot, reaching a cell left of `to` at `cost`.
    void link(int16_t from, int16_t to, int cost) {
        for (CityLinkRec& l : gCityLink[from]) {
            if (l.nCity != kAiNoCity) continue;
            l.nCity = static_cast<uint8_t>(to);
            l.Pass[0] = {static_cast<uint8_t>(g.City[to].nX - 1), static_cast<uint8_t>(g.City[to].nY),
                         static_cast<uint8_t>(cost)};
            return;
        }
        ADD_FAILURE() << "no free link slot";
    }

    void attack(int16_t from, int16_t target, int count) {
        me().nCityRole[from] = AI_ROLE_ATTACK;
        me().nRoleTarget[from] = static_cast<uint8_t>(target);
        me().nRoleCount[from] = static_cast<uint8_t>(count);
    }

    // `count` armies of side 1 on the cell, with the moves left given.
    int16_t stack(int x, int y, int count, int movesLeft = 12) {
        int16_t first = 0;
        for (int i = 0; i < count; ++i) {
            const int16_t a = addArmy(kAi, 0, x, y);
            armyMovesLeft.set(g.Army[a], movesLeft);
            if (i == 0) first = a;
        }
        return first;
    }

    void task(int16_t army, uint8_t t, uint8_t a, uint8_t b = 0, uint8_t c = 0) {
        g.Army[army].aiTask = t;
        g.Army[army].aiTaskArg[0] = a;
        g.Army[army].aiTaskArg[1] = b;
        g.Army[army].aiTaskArg[2] = c;
    }

    // Seeds the shared dice so that the next xRollDice(1, 20, 0) gives `roll`.
    static void nextD20(int roll) {
        for (uint32_t seed = 0; seed < 65536; ++seed) {
            xSetRandomSeed(seed);
            if (xRollDice(1, 20, 0) == roll) {
                xSetRandomSeed(seed);
                return;
            }
        }
        FAIL() << "no seed rolls " << roll;
    }
};

} // namespace ai_test
