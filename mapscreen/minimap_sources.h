#pragma once
// What the mini-map's display modes read beside g: lists that the report windows prepare (the
// owner history, the turn history's events, the active spells), the player's map filters and the
// deployment screen's allowed areas. A list that no window has filled is empty, and the modes
// that read it draw only what the game itself gives.

#include <cstdint>

// The owner of every city at each turn: row t - 1 holds turn t, one byte per city (a negative
// owner, as int8, a razed city). Shown only while gReportHistoryMode is 1.
struct CityOwnerHistory {
    const uint8_t* pOwners = nullptr;
    int16_t nTurns = 0;
    int16_t nCities = 0;
};
extern CityOwnerHistory gCityOwnerHistory;
extern uint8_t gReportHistoryMode; // 0 now, 1 history

// One event of the turn history, in turn order.
struct MiniMapEvent {
    int16_t nTurn;
    int16_t nImportance;
    uint16_t nSide;
    char szName[16];
    uint16_t nA, nB, nC; // a, b: the cell; c: the hero id for hero events
};
struct MiniMapEventList {
    const MiniMapEvent* pEvents = nullptr;
    int32_t nCount = 0;
};
extern MiniMapEventList gMiniMapEvents;

// The side's heroes in the order the hero deeds page through them and mini-map mode 18 numbers
// them: the turn-start summary's entries in use, then the heroes who joined (events of kind 14)
// in history order. False past the last; the count without an index.
struct HeroSequenceEntry {
    char szName[17];
    uint16_t nHeroId;
    int16_t nX, nY;
    bool bSummary; // a living hero of the summary
};
bool heroSequenceEntry(int16_t side, int index, const MiniMapEventList& events, HeroSequenceEntry* out);
int heroSequenceCount(int16_t side, const MiniMapEventList& events);

// The cells of the Spells Report's active spells, by list index.
struct MiniMapSpellCell {
    int16_t nX, nY;
};
struct MiniMapSpellList {
    const MiniMapSpellCell* pCells = nullptr;
    int16_t nCount = 0;
};
extern MiniMapSpellList gMiniMapSpells;

// The deployment screen's areas: a flag per area id; null allows every area.
extern const uint8_t* gMiniMapDeployAreas;
