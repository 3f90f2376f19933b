// A full battle of 8 against 8: set-up with every bonus, then the rounds to the end.

#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/dice.h"
#include "rules/battle_resolution.h"
#include "world/army_alloc.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

// Both sides get the same eight types, so neither stack starts stronger by type.
void defineType(int side, int slot, int strength, int hits, int16_t code, int16_t value) {
    ArmyTypeRec& t = g.ArmyType[side][slot];
    t.nStrength = static_cast<uint8_t>(strength);
    t.nHits = static_cast<uint8_t>(hits);
    t.nMoves = 12;
    t.Ability.nCode = code;
    t.Ability.nValue = value;
}

// Two stacks of eight mixed armies on open land; side 0's is selected.
void buildBattle() {
    // Comes first, because everything below writes into the state it resets.
    resetGameState();
    gMapHeader = MapHeaderRec{8, 8, 8, 3, 64, 100, 125, {0, 0}};
    gTerrainSet.nTerrain = 1;
    gTerrainSet.Terrain[0].nMoveCost = 2;
    for (int i = 0; i < 64; ++i) cellOwner.set(gMapCell[i], kNoOwner);
    // The shift leaves the lowest three bits clear: 20 << 3 stores 160.
    g.Options.byCombat = 20 << 3;
    g.nBonusCap = 5;
    const int16_t codes[8] = {0, BONUS_MISSILES, 0, BONUS_ASSASSIN, BONUS_DISEASE, BONUS_POISON,
                              0, BONUS_MORALE};
    // Slots 0 to 7 get strengths 3, 4, 5, 6, 7, 3, 4, 5 and hits 1, 2, 3, 4, 1, 2, 3, 4.
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 8; ++slot)
            defineType(side, slot, 3 + slot % 5, 1 + slot % 4, codes[slot], 2);
    SelectionRec& sel = gSelection[0];
    sel = SelectionRec{};
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 8; ++slot) {
            ArmyRec* a = allocArmy(static_cast<int8_t>(side));
            // Side 0 stands at (2, 2) and side 1 next to it at (3, 2), the square the benchmark
            // attacks.
            a->nX = static_cast<int16_t>(2 + side);
            a->nY = 2;
            armySlot.set(*a, slot);
            armyStrength.set(*a, g.ArmyType[side][slot].nStrength);
            armyHits.set(*a, g.ArmyType[side][slot].nHits);
            // The selection holds indexes into g.Army, not pointers.
            if (side == 0) sel.nArmy[sel.nCount++] = static_cast<uint16_t>(a - g.Army);
        }
    sel.nLeader = sel.nArmy[0];
    // Runs last, once the armies' positions have been written straight into their records.
    rebuildMapOccupancy();
}

void BM_Battle8Against8(benchmark::State& state) {
    buildBattle();
    uint16_t seed = 1;
    BattleRec battle;
    BattleLogRec log;
    for (auto _ : state) {
        // A new seed for each battle varies the dice, yet every run starts again from seed 1;
        // after 65535 the counter wraps to 0.
        xSetRandomSeed(seed++);
        setupBattle(0, 3, 2, battle);
        resetFighters(battle);
        benchmark::DoNotOptimize(simulateBattle(battle, log, true));
    }
}
BENCHMARK(BM_Battle8Against8);

} // namespace
