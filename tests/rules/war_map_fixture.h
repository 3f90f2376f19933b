#pragma once
// Small hand-made maps for the war rules' tests, drawn as rows of characters:
//   .  open land (cost 2)          ~  water (cost 2)           f  woods (class 2, cost 4)
//   h  hills (class 3, cost 5)     ^  mountains (class 4)      #  peaks (class 5, cost 7)
//   =  road on land                b  bridge (road on water)   p  port: land that joins the water
// Cities are stamped over the drawn cells with placeCity. Every cell starts explored by every side.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/dice.h"
#include "rules/path_finding.h"
#include "rules/war_services.h"
#include "world/army_alloc.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace war_test {

enum : uint16_t { T_LAND, T_WATER, T_WOODS, T_HILLS, T_MOUNTAINS, T_PEAKS, T_COUNT };

inline void defineTerrains() {
    struct Def {
        const char* name;
        uint16_t cost, cls;
    };
    static constexpr Def kDefs[T_COUNT] = {
        {"Grass", 2, TERRAIN_LAND},        {"Sea", 2, TERRAIN_WATER},       {"Woods", 4, TERRAIN_MOVE_FIRST},
        {"Hills", 5, TERRAIN_MOVE_SECOND}, {"Crags", 0, TERRAIN_COST_ZERO}, {"Peaks", 7, TERRAIN_COST_SEVEN}};
    gTerrainSet.nTerrain = T_COUNT;
    for (int i = 0; i < T_COUNT; ++i) {
        TerrainRec& t = gTerrainSet.Terrain[i];
        std::strncpy(t.szName, kDefs[i].name, sizeof t.szName - 1);
        t.nMoveCost = kDefs[i].cost;
        t.nClass = kDefs[i].cls;
    }
}

inline void setMapSize(int width, int height) {
    int shift = 0;
    while ((1 << shift) < width) ++shift;
    gMapHeader.nWidth = static_cast<int16_t>(width);
    gMapHeader.nHeight = static_cast<int16_t>(height);
    gMapHeader.nShift = static_cast<int16_t>(shift);
    gMapHeader.nStride = static_cast<int16_t>(1 << shift);
    gMapHeader.nCells = static_cast<int16_t>((1 << shift) * height);
}

inline MapCell& cell(int x, int y) {
    MapCell* c = mapCellAt(x, y);
    EXPECT_NE(c, nullptr) << x << "," << y;
    return *c;
}

inline void drawCell(int x, int y, char c) {
    MapCell& m = cell(x, y);
    m = MapCell{};
    cellOwner.set(m, kNoOwner);
    cellArea.set(m, kNoArea);
    m.bySeenBy = 0xFF;
    uint16_t terrain = T_LAND;
    switch (c) {
    case '~':
        terrain = T_WATER;
        break;
    case 'f':
        terrain = T_WOODS;
        break;
    case 'h':
        terrain = T_HILLS;
        break;
    case '^':
        terrain = T_MOUNTAINS;
        break;
    case '#':
        terrain = T_PEAKS;
        break;
    case 'b':
        terrain = T_WATER;
        cellFeature.set(m, FEATURE_ROAD);
        break;
    case '=':
        cellFeature.set(m, FEATURE_ROAD);
        break;
    case 'p':
        cellPort.set(m, 1);
        break;
    default:
        break;
    }
    cellTerrain.set(m, terrain);
}

// A square map of plain land, every cell seen, on the test terrains.
inline void plainLandMap(int size) {
    defineTerrains();
    setMapSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) drawCell(x, y, '.');
}

inline void resetSides() {
    for (int s = 0; s < kSides; ++s) g.Side[s].nStackMax = 8;
    for (auto& sel : gSelection) sel = SelectionRec{};
}

// Sides ready to fight: every playing side alive, a computer side, at war with every other; ranks by
// type slot; a 20-sided combat die; the rules' services installed.
inline void prepareWar() {
    for (int s = 0; s < kSides; ++s) {
        g.Side[s].bInGame = g.Side[s].bAlive = 1;
        g.Side[s].nController = 1;
        g.Side[s].nCapital = -1;
        for (int slot = 0; slot <= kHeroSlot; ++slot)
            g.Side[s].nArmyOrder[slot] = static_cast<uint16_t>(slot);
    }
    for (int s = 0; s < kPlayingSides; ++s)
        for (int o = 0; o < kSides; ++o) g.Diplomacy[s].nState[o] = o == s ? DIPLO_ALLIED : DIPLO_WAR;
    g.nCurSide = 0;
    g.nViewSide = 0;
    g.Options.byCombat = 20 << 3; // a 20-sided combat die
    g.nBonusCap = 5;
    installWarRuleServices();
}

// A fresh game on a map of equal-length rows; the path caches are reset for it.
inline void buildMap(std::initializer_list<const char*> rows) {
    resetGameState();
    defineTerrains();
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(std::strlen(*rows.begin()));
    setMapSize(width, height);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < width; ++x) drawCell(x, y, row[x]);
        ++y;
    }
    resetSides();
    resetPathCaches();
}

// A uniform map of one terrain.
inline void buildPlainMap(int width, int height, char c = '.') {
    std::string row(static_cast<size_t>(width), c);
    resetGameState();
    defineTerrains();
    setMapSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) drawCell(x, y, c);
    resetSides();
    resetPathCaches();
}

// A standing city of level `level` with its top-left cell at (x, y), stamped on its four cells.
inline int16_t placeCity(int x, int y, int owner, int level = 1, const char* name = "Town") {
    const int16_t index = g.nCity++;
    CityRec& c = g.City[index];
    c = CityRec{};
    c.nX = static_cast<int16_t>(x);
    c.nY = static_cast<int16_t>(y);
    std::strncpy(c.szName, name, sizeof c.szName - 1);
    c.nLevel = static_cast<uint8_t>(level);
    c.nOwner = static_cast<uint8_t>(owner);
    c.nVectorTo = -1;
    c.nCurSlot = -1;
    for (int corner = 0; corner < 4; ++corner) {
        MapCell& m = cell(x + corner % 2, y + corner / 2);
        cellFeature.set(m, FEATURE_CITY);
        cellOwner.set(m, owner);
        cityCellCorner.set(m, corner);
        cityCellOwner.set(m, owner);
        cityCellRazed.set(m, level == 0);
        cityCellLevel.set(m, level);
    }
    resetPathCaches();
    return index;
}

struct TypeDef {
    const char* name;
    int strength, hits, moves;
    int16_t abilityCode = 0, abilityValue = 0;
};

inline void defineArmyType(int side, int slot, const TypeDef& def) {
    ArmyTypeRec& t = g.ArmyType[side][slot];
    t = ArmyTypeRec{};
    std::snprintf(t.szName, sizeof t.szName, "%s", def.name);
    std::snprintf(t.szFile, sizeof t.szFile, "%.8s", def.name);
    t.nStrength = static_cast<uint8_t>(def.strength);
    t.nHits = static_cast<uint8_t>(def.hits);
    t.nMoves = static_cast<uint8_t>(def.moves);
    t.nView = 1;
    t.Ability.nCode = def.abilityCode;
    t.Ability.nValue = def.abilityValue;
}

// An army of the type slot on the cell, as strong as its type; group ids bind it into stacks.
inline int16_t addArmy(int side, int slot, int x, int y, uint8_t group = 2, int medals = 0) {
    ArmyRec* a = allocArmy(static_cast<int8_t>(side));
    EXPECT_NE(a, nullptr);
    const ArmyTypeRec& t = g.ArmyType[side][slot];
    a->nX = static_cast<int16_t>(x);
    a->nY = static_cast<int16_t>(y);
    a->nDestX = a->nDestY = -1;
    a->nGroup = group;
    armySlot.set(*a, slot);
    armyStrength.set(*a, t.nStrength);
    armyHits.set(*a, t.nHits);
    armyMovesLeft.set(*a, t.nMoves);
    armyMaxMoves.set(*a, t.nMoves);
    armyViewBonus.set(*a, 1);
    armyMedals.set(*a, medals);
    rebuildMapOccupancy();
    return static_cast<int16_t>(a - g.Army);
}

// A hero of class 0 with its own record.
inline int16_t addHero(int side, int x, int y, int strength, int hits, int moves, const char* name = "Avel") {
    ArmyRec* a = allocArmy(static_cast<int8_t>(side));
    EXPECT_NE(a, nullptr);
    int hero = 0;
    while (heroInUse(g.Hero[hero])) ++hero;
    HeroRec& h = g.Hero[hero];
    h = HeroRec{};
    heroInUse.set(h, 1);
    std::strncpy(h.szName, name, sizeof h.szName - 1);
    h.nHeroId = static_cast<uint16_t>(100 + hero);
    a->nX = static_cast<int16_t>(x);
    a->nY = static_cast<int16_t>(y);
    a->nDestX = a->nDestY = -1;
    a->nGroup = 2;
    armySlot.set(*a, kHeroSlot);
    armyHeroIndex.set(*a, hero);
    armyStrength.set(*a, strength);
    armyHits.set(*a, hits);
    armyMovesLeft.set(*a, moves);
    armyMaxMoves.set(*a, moves);
    armyViewBonus.set(*a, 1);
    rebuildMapOccupancy();
    return static_cast<int16_t>(a - g.Army);
}

// Selects the stack of the army (every army of its side on its cell with its group id).
inline void selectStack(int side, int16_t army) {
    msgSelectStack(static_cast<int16_t>(side), army, false, false, false, true);
    ASSERT_NE(+gSelection[side].nLeader, 0) << "army " << army;
}

// The found path of the side as a string of direction digits.
inline std::string pathOf(int16_t side) {
    std::string s;
    const uint8_t* steps = getPathSteps(side);
    for (int i = 0; i < kPathSteps && steps[i] != kPathEnd; ++i) s += static_cast<char>('0' + steps[i]);
    return s;
}

} // namespace war_test
