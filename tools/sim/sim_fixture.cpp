/*
 * Builds a small game in the global state from constants alone. buildTestGame clears the state,
 * lays out the map, sets up the sides, then places cities and armies, and the helpers each fill
 * one record. The order matters: the sides come before the cities that become their capitals, and
 * the stamping and the computer players' reset come last because they work from the finished
 * records.
 */
#include "tools/sim/sim_fixture.h"

#include <cstdio>
#include <cstring>

#include "ai/ai_player.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_stamping.h"
#include "world/state_queries.h"

namespace dv3sim {

namespace {

constexpr int kSize = 32;
constexpr int kPlaying = 4;
constexpr uint8_t kWar = 2;

// Clears the whole field first, so no old bytes stay behind a shorter name; a longer one is cut to
// fit with its terminator.
void copyName(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    std::snprintf(field, size, "%s", text);
}

void addCity(int16_t index, int16_t x, int16_t y, uint8_t owner) {
    CityRec& c = g.City[index];
    c.nX = x;
    c.nY = y;
    char name[32];
    std::snprintf(name, sizeof name, "Town %d", index + 1);
    copyName(c.szName, sizeof c.szName, name);
    c.nLevel = 2;
    c.nOwner = owner;
    c.nIncome = 20;
    c.nCurSlot = -1;
    c.nVectorTo = -1;
}

void addArmy(int16_t index, int16_t side, int16_t x, int16_t y) {
    ArmyRec& a = g.Army[index];
    a.nX = x;
    a.nY = y;
    a.nDestX = a.nDestY = kNoDestination;
    a.nFromCity = a.nToCity = -1;
    a.nHomeCity = -1;
    // Slot 0 is the one army type setUpSide defines, and the strength, hits, moves and upkeep
    // below repeat its values by hand: change both together.
    armySlot.set(a, 0);
    armySide.set(a, side);
    armyStrength.set(a, 3);
    armyHits.set(a, 2);
    armyInUse.set(a, 1);
    armyMaxMoves.set(a, 12);
    armyMovesLeft.set(a, 12);
    armyUpkeep.set(a, 2);
}

void setUpSide(int16_t s) {
    SideRec& side = g.Side[s];
    // The neutral side is in the game and alive, since it owns cities, but its controller stays
    // off.
    const bool plays = s < kPlaying || s == kNeutralSide;
    side.bInGame = plays;
    side.bAlive = plays;
    side.bWatch = 1;
    char name[32];
    std::snprintf(name, sizeof name, s == kNeutralSide ? "Neutral" : "Side %d", s);
    copyName(side.szName, sizeof side.szName, name);
    side.nController = s < kPlaying ? kControllerPerson : kControllerOff;
    side.nGold = 100;
    side.nManaMax = 20;
    // No city exists yet; buildTestGame fills these in for the four playing sides.
    side.nCapital = side.nHomeCity = -1;
    ArmyTypeRec& t = g.ArmyType[s][0];
    copyName(t.szName, sizeof t.szName, "Spearmen");
    copyName(t.szFile, sizeof t.szFile, "SPEAR");
    t.nStrength = 3;
    t.nMoves = 12;
    t.nHits = 2;
    t.nTurns = 2;
    t.nUpkeep = 2;
    t.nView = 2;
    g.ArmyType[s][kExtraSlot].nMoves = 20;
    g.nStdTypes[s] = 1;
}

} // namespace

void buildTestGame() {
    resetGameState();
    gMapHeader.nWidth = gMapHeader.nHeight = gMapHeader.nStride = kSize;
    // The shift has to match the map's width: 1 << 5 is 32.
    gMapHeader.nShift = 5;
    gMapHeader.nCells = kSize * kSize;
    gMapHeader.nStratW = 100;
    gMapHeader.nStratH = 125;
    gTerrainSet.nTerrain = 1; // plain land: 2 movement points a step
    gTerrainSet.Terrain[0].nMoveCost = 2;
    for (int i = 0; i < kSize * kSize; ++i) {
        cellOwner.set(gMapCell[i], kNoOwner);
        cellArea.set(gMapCell[i], kNoArea);
    }
    for (int16_t s = 0; s < kSides; ++s) setUpSide(s);
    // Armies count from 1, so entry 0 stays unused.
    int16_t city = 0, army = 1;
    for (int16_t s = 0; s < kPlaying; ++s) {
        // Puts the sides on a two by two grid: side 1 gets (24, 4), side 2 (4, 24) and side 3 (24,
        // 24). The second city at x + 4 reaches 28 at most, still inside the map.
        const int16_t x = static_cast<int16_t>(4 + (s % 2) * 20), y = static_cast<int16_t>(4 + (s / 2) * 20);
        g.Side[s].nCapital = g.Side[s].nHomeCity = city;
        addCity(city++, x, y, static_cast<uint8_t>(s));
        addCity(city++, static_cast<int16_t>(x + 4), y, static_cast<uint8_t>(s));
        addArmy(army++, s, x, y);
        addArmy(army++, s, x, y);
        for (int16_t o = 0; o < kPlayingSides; ++o)
            if (o != s) g.Diplomacy[s].nState[o] = g.Diplomacy[s].nProposal[o] = kWar;
    }
    addCity(city++, 14, 14, kNeutralSide);
    addCity(city++, 16, 18, kNeutralSide);
    g.nCity = city;
    // One past the last index, not the number of armies: the eight armies are 1 to 8, so this is
    // 9.
    g.nArmy = army;
    stampMapFeatures(); // the cities on their cells, then the owners and army marks
    aiReset(1, 1);      // as the scenario loader ends: the computer players' graph and records
}

} // namespace dv3sim
