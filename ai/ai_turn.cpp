// Stand-in until the computer player is built: plays nothing; the city graph is only its built mark.
#include "ai/ai_turn.h"

#include <cstring>

#include "world/game_state.h"

uint16_t gCityGraphBuilt = 0;

void aiRunTurn() {
    if (!gCityGraphBuilt) aiBuildCityGraph();
}

void aiReset(uint16_t rebuild, uint16_t clear) {
    if (clear)
        for (AiSideRec& rec : g.AiSide) rec.bInit = 0;
    gCityGraphBuilt = 0;
    if (rebuild) aiBuildCityGraph();
}

void aiBuildCityGraph() {
    aiInitSideRecords();
    gCityGraphBuilt = 1;
}

void aiInitSideRecords() {
    const uint8_t hidden = optHiddenMap(g.Options) ? 1 : 0;
    for (AiSideRec& rec : g.AiSide) {
        if (rec.bInit) continue;
        // The single-byte fields before the A-grade stack, the war record and the city tables; the
        // A-grade stack fields stay as they are.
        std::memset(&rec, 0, offsetof(AiSideRec, bAStack));
        rec.bInit = 1;
        rec.nSearchType = kAiNoSearchType;
        rec.nReservedCity = kAiNoReservedCity;
        std::memset(rec.nTreachery, 0, sizeof rec.nTreachery);
        rec.nRazedCount = 0;
        rec.byReserved85 = 0;
        std::memset(rec.nLoot, 0, sizeof rec.nLoot);
        std::memset(rec.nCityRole, 0, offsetof(AiSideRec, bCityHidden) - offsetof(AiSideRec, nCityRole));
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c) rec.bCityHidden[c] = hidden;
    }
}
