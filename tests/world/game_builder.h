// A game in memory built without scenario files: a map of land with a water column, a few cities
// of two sides and the neutral side, armies, a hero with an item, and a running turn sequencer.
// For the save, economy and selection tests, the save fuzz target and the save benchmark.
#pragma once
#include <cstring>

#include "world/army_alloc.h"
#include "world/campaign_state.h"
#include "world/current_scenario.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/map_records.h"
#include "world/save_header.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

namespace testgame {

// The defaults give a small but complete game. A test that counts things exactly passes {16, 16,
// 0, 0, false} for a bare map and adds its own pieces.
struct Shape {
    int width = 16, height = 16;
    int cities = 4;
    int armies = 6; // besides the hero
    bool hero = true;
};

// Clears the whole field first, so no bytes of an older, longer text remain behind the new one. At
// most N - 1 characters are copied, which keeps the last byte zero. N comes from the array type,
// so a plain pointer does not compile.
template <std::size_t N>
void setText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// Sets only the fields the tests need and relies on resetGameState having zeroed the others.
inline void buildMap(int width, int height) {
    // Finds the smallest power of two that holds a row: width 16 gives shift 4 and stride 16,
    // width 20 gives shift 5 and stride 32.
    int shift = 0;
    while ((1 << shift) < width) ++shift;
    const int16_t stride = static_cast<int16_t>(1 << shift);
    // The header is filled before the cells because mapCellAt has to know the map's size. The cell
    // count uses the stride, so it includes the unused cells at the end of each row.
    gMapHeader = {static_cast<int16_t>(width),
                  static_cast<int16_t>(height),
                  stride,
                  static_cast<int16_t>(shift),
                  static_cast<int16_t>(stride * height),
                  100,
                  125,
                  {0, 0}};
    gTerrainSet.nTerrain = 2;
    setText(gTerrainSet.Terrain[0].szName, "Grass");
    gTerrainSet.Terrain[0].nMoveCost = 2;
    setText(gTerrainSet.Terrain[1].szName, "Water");
    gTerrainSet.Terrain[1].nClass = TERRAIN_WATER;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            MapCell& cell = *mapCellAt(x, y);
            // Column 0 is water and the rest grass; the areas split the map into a left and a
            // right half.
            cellTerrain.set(cell, x == 0 ? 1 : 0);
            cellArea.set(cell, x < width / 2 ? 1 : 2);
            // Has to be set explicitly, since a zero would name side 0.
            cellOwner.set(cell, kNoOwner);
        }
}

// Puts two playing sides and the neutral side into the game; only side 0 is played by a person.
inline void buildSides() {
    const char* names[3] = {"Avel", "Borun", "Neutral"};
    for (int s : {0, 1, kNeutralSide}) {
        SideRec& side = g.Side[s];
        side.bInGame = side.bAlive = 1;
        side.nController = s == 0 ? kControllerPerson : 0;
        // -1 means no capital, because 0 is a valid city index. build fills in the real ones once
        // the cities exist.
        side.nCapital = -1;
        side.nHomeCity = -1;
        // The name list has three entries, so the neutral side's number cannot index it directly.
        setText(side.szName, names[s == kNeutralSide ? 2 : s]);
        for (int k = 0; k < 17; ++k) side.nArmyOrder[k] = static_cast<uint16_t>(k);
        setText(g.ArmyType[s][0].szFile, "PIKE");
        setText(g.ArmyType[s][1].szFile, "KNIGHT");
        setText(g.ArmyType[s][kExtraSlot].szFile, "SHIP");
        // These counts must match the types filled in above: two from slot 0 on and one at
        // kExtraSlot.
        g.nStdTypes[s] = 2;
        g.nExtraTypes[s] = 1;
    }
    // The sides not in play were zeroed by the reset, which would make city 0 their capital.
    for (int s = 2; s < kPlayingSides; ++s) g.Side[s].nCapital = g.Side[s].nHomeCity = -1;
    setText(g.HeroClass[0][0].szFile, "WIZARD");
    g.nHeroClasses[0] = 1;
}

// A city of a side at (x, y) with its four map cells stamped.
inline void addCity(int x, int y, int owner, int level) {
    // Takes the next record with no check of the limit, so callers have to stay within the table.
    CityRec& c = g.City[g.nCity++];
    c.nX = static_cast<int16_t>(x);
    c.nY = static_cast<int16_t>(y);
    // nCity has already gone up, so the city at index 0 is called "City1".
    std::snprintf(c.szName, sizeof c.szName, "City%d", g.nCity);
    c.nOwner = static_cast<uint8_t>(owner);
    c.nLevel = static_cast<uint8_t>(level);
    c.nIncome = 10;
    c.nCurSlot = -1;
    c.nVectorTo = -1;
    // Bit 0 of k is the column and bit 1 the row, so k = 2 is the cell below (x, y). Cells off the
    // map are skipped.
    for (int k = 0; k < 4; ++k)
        if (MapCell* cell = mapCellAt(x + (k & 1), y + (k >> 1))) {
            cellFeature.set(*cell, FEATURE_CITY);
            cityCellCorner.set(*cell, k);
            cityCellOwner.set(*cell, owner);
            cityCellLevel.set(*cell, level);
        }
}

// Returns the index in g.Army, or 0 if no record could be had. The moves and upkeep are plain
// defaults that a test may overwrite.
inline int16_t addArmy(int side, int x, int y, int slot) {
    ArmyRec* a = allocArmy(static_cast<int8_t>(side));
    if (!a) return 0;
    a->nX = static_cast<int16_t>(x);
    a->nY = static_cast<int16_t>(y);
    a->nDestX = a->nDestY = kNoDestination;
    armySlot.set(*a, slot);
    armyMovesLeft.set(*a, 12);
    armyMaxMoves.set(*a, 12);
    armyUpkeep.set(*a, 1);
    return static_cast<int16_t>(a - g.Army);
}

// A hero is an army in kHeroSlot that points to a record in g.Hero, so both sides of the link are
// filled here. The caller picks the hero index, and using one twice overwrites the first hero.
inline int16_t addHero(int side, int x, int y, int hero, const char* name) {
    const int16_t army = addArmy(side, x, y, kHeroSlot);
    armyHeroIndex.set(g.Army[army], hero);
    setText(g.Hero[hero].szName, name);
    heroInUse.set(g.Hero[hero], 1);
    g.Hero[hero].nHeroId = static_cast<uint16_t>(1000 + hero);
    return army;
}

// Starts turn 1 with side 0 to move and side 1 next. The position and side fields must agree with
// nOrder; places without a side hold -1.
inline void startSequencer() {
    TurnSequencer& q = gTurnSequencer;
    q = TurnSequencer{};
    q.bValid = 1;
    for (int i = 0; i < 8; ++i) q.nOrder[i] = q.nNextOrder[i] = -1;
    q.nOrder[0] = q.nNextOrder[0] = 0;
    q.nOrder[1] = q.nNextOrder[1] = 1;
    q.nOrderCount = q.nNextCount = 2;
    q.nPos = 0;
    q.nSide = 0;
    q.nNextSide = 1;
    q.nNextPos = 1;
    q.nPrevSide = -1;
    q.nTurn = 1;
    q.dwDeadline = q.dwLastCheck = 0xFFFFFFFFu;
    q.nLastTurn = -1;
}

// The order matters: the reset comes first, the map must exist before cities are stamped on it,
// and the capitals need the cities.
inline void build(const Shape& shape = {}) {
    resetGameState();
    std::memset(gHistoryEvent, 0, sizeof gHistoryEvent);
    clearAllSelections();
    gCampaign[0] = '\0';
    setText(gScenario, "TEST");
    setText(gGfxSet, "STD");
    gSaveHeader = SaveHeaderRec{};
    gSaveHeader.dwSeed = 1234;
    buildMap(shape.width, shape.height);
    buildSides();
    g.nCurSide = 0;
    g.nViewSide = 0;
    setText(g.szMoneySuffix, "gp");
    g.nBonusCap = 3;
    for (int i = 0; i < shape.cities; ++i) {
        // Cities per row, at least 1 so that the modulo and division below cannot be by zero.
        const int per = shape.width / 4 > 0 ? shape.width / 4 : 1;
        // Owners go round in threes: side 0, side 1, neutral.
        const int owner = i % 3 == 2 ? kNeutralSide : i % 3;
        // With width 16 the columns are 2, 6, 10 and 14. The modulo keeps x at width - 2 or less,
        // so the 2 x 2 block fits.
        addCity(2 + (i % per) * 4 % (shape.width - 3), 2 + (i / per) * 4 % (shape.height - 3), owner,
                1 + i % 3);
    }
    if (g.nCity > 0) g.Side[0].nCapital = 0;
    if (g.nCity > 1) g.Side[1].nCapital = 1;
    if (shape.hero) addHero(0, 4, 4, 0, "Elara");
    // The armies alternate between the two sides and fill rows from x = 1, which keeps them off
    // the water column.
    for (int i = 0; i < shape.armies; ++i)
        addArmy(i % 2, 1 + i % (shape.width - 1), 1 + (i / (shape.width - 1)) % (shape.height - 1), i % 2);
    g.Side[0].nGold = 500;
    g.Side[1].nGold = 300;
    if (shape.hero) {
        g.nItem = 1;
        setText(g.Item[0].szName, "Sword");
        itemState.set(g.Item[0], ITEM_CARRIED);
        g.Item[0].nHolder = 0;
    }
    startSequencer();
}

} // namespace testgame
