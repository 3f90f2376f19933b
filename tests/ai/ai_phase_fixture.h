#pragma once
// A plain map for the rescue, search and neutral-city tests: side 0 is the computer side being
// played, the trial battles are a table the test sets, and the city graph is written by hand.

#include <gtest/gtest.h>

#include "ai/ai_player.h"
#include "rules/war_services.h"
#include "tests/ai/ai_dispatch_here.h"
#include "tests/rules/war_map_fixture.h"
#include "world/rule_services.h"

namespace ai_phase_test {

using namespace war_test;

// Wins out of 40 trial battles of the selected stack of `members` armies against the cell.
inline int (*gWins)(int x, int y, int members) = nullptr;

// One of the four rounds of ten trials of one odds estimate: the wins spread over the rounds.
inline int16_t fakeWinChance(int16_t side, int16_t x, int16_t y) {
    static unsigned call = 0;
    const int wins = gWins ? gWins(x, y, gSelection[side].nCount) : 0;
    const unsigned round = call++ % 4;
    return static_cast<int16_t>(wins / 4 + (round < unsigned(wins % 4) ? 1 : 0));
}

class AiPhaseTest : public ::testing::Test {
protected:
    void SetUp() override { buildWorld(40, 40); }
    void TearDown() override {
        gWins = nullptr;
        installWarRuleServices();
    }
    AiDispatchHere dispatch;

    static void buildWorld(int width, int height) {
        buildPlainMap(width, height);
        prepareWar();
        installWarRuleServices();
        gWorldRuleServices.estimateWinChance = fakeWinChance;
        gWins = nullptr;
        gAiCurSide = 0;
        for (AiSideRec& rec : g.AiSide) {
            rec.nReservedCity = kAiNoReservedCity;
            rec.nSearchType = kAiNoSearchType;
        }
        for (auto& links : gCityLink)
            for (CityLinkRec& l : links) l = CityLinkRec{kAiNoCity, 0, {}};
        for (uint8_t& claim : gCityClaim) claim = kAiNoClaim;
        for (int side = 0; side < kSides; ++side) {
            defineArmyType(side, 0, {"Foot", 3, 2, 10});
            defineArmyType(side, 1, {"Wing", 3, 2, 16});
            g.ArmyType[side][1].nMoveKind = MOVE_KIND_FLY;
        }
    }
    // A link from city `from` in `slot` to city `to`: the cell left of its top-left cell, pass 0 at
    // `cost` and the sea pass at `sea`.
    static void link(int from, int slot, int to, int cost, int sea = 0) {
        CityLinkRec& l = gCityLink[from][slot];
        l = CityLinkRec{static_cast<uint8_t>(to), 0, {}};
        const auto x = static_cast<uint8_t>(g.City[to].nX - 1), y = static_cast<uint8_t>(g.City[to].nY);
        l.Pass[0] = {x, y, static_cast<uint8_t>(cost)};
        l.Pass[3] = {x, y, static_cast<uint8_t>(sea)};
    }
};

} // namespace ai_phase_test
