#pragma once
// A computer side of the highest level on an open map, ready to form and play its A-grade stack:
// side 0 has walking footmen (slot 0), a flying ally (slot 8) and a walking mercenary (slot 12).
// Every post is dispatched at once and attacks are fought, as in one machine's game.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

#include "ai/ai_player.h"
#include "engine/dice.h"
#include "tests/rules/war_game_fixture.h"

namespace agrade_test {

using namespace war_test;

enum : int { FOOT = 0, GRIFFIN = 8, SELLSWORD = 12 };

class AGradeGame : public SoloWarGame {
protected:
    void SetUp() override {
        SoloWarGame::SetUp();
        freshGame();
    }
    void TearDown() override {
        gAiCurSide = 0;
        SoloWarGame::TearDown();
    }

    static void freshGame() {
        buildPlainMap(40, 40);
        prepareWar();
        clearTileReservations();
        startMovementTimer();
        gAiCurSide = 0;
        g.Side[0].nController = 2;
        defineArmyType(0, FOOT, {"Foot", 2, 2, 12});
        defineArmyType(0, GRIFFIN, {"Griffin", 3, 2, 16});
        g.ArmyType[0][GRIFFIN].nMoveKind = MOVE_KIND_FLY;
        defineArmyType(0, SELLSWORD, {"Sellsword", 3, 2, 12});
        defineArmyType(1, FOOT, {"Foot", 2, 2, 12});
        g.nAllyTypes[0] = 1;
        g.nSpecialTypes[0] = 1;
        xSetRandomSeed(77);
    }

    static AiSideRec& rec() { return g.AiSide[0]; }

    // A hero of side 0 that flies through a carried item when `flies`.
    static int16_t hero(int x, int y, bool flies, int moves = 16) {
        const int16_t army = addHero(0, x, y, 4, 3, moves);
        if (flies) {
            ItemRec& item = g.Item[g.nItem++];
            item = ItemRec{};
            std::snprintf(item.szName, sizeof item.szName, "Wings");
            itemState.set(item, ITEM_CARRIED);
            item.nHolder = static_cast<int16_t>(armyHeroIndex(g.Army[army]));
            item.Bonus[0].nCode = BONUS_FLIGHT;
        }
        return army;
    }
    static void armies(int slot, int count, int x, int y, int side = 0) {
        for (int i = 0; i < count; ++i) addArmy(side, slot, x, y);
    }
    // The stack as a record: the hero and its members, the hero's flight code.
    static void setStack(int16_t leader, std::initializer_list<int16_t> members, uint16_t flight) {
        AiSideRec& r = rec();
        r.bAStack = 1;
        r.bFlyerCheckDone = 1;
        r.nAStackArmy[0] = static_cast<uint16_t>(leader);
        int n = 1;
        for (int16_t m : members) r.nAStackArmy[n++] = static_cast<uint16_t>(m);
        r.nHeroFlight = flight;
    }
    static int memberCount() {
        int n = 0;
        for (uint16_t m : rec().nAStackArmy) n += m != 0;
        return n;
    }
};

} // namespace agrade_test
