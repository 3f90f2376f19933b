// Stand-in until the computer turn driver is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

#include <cstring>

#include "world/game_state.h"

AiEvalRec gAiEval{};
uint16_t gAiTraceOn{};
void aiTurn(uint16_t) {}
void aiRunTurn() {
    if (!gCityGraphBuilt) aiBuildCityGraph();
}

void aiReset(uint16_t rebuild, uint16_t clear) {
    if (clear)
        for (AiSideRec& rec : g.AiSide) rec.bInit = 0;
    gCityGraphBuilt = 0;
    if (rebuild) aiBuildCityGraph();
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
void aiEvaluate(uint16_t) {}
void aiLog(int16_t, const char*) {}
void aiClearLog() {}
void aiPause(uint32_t) {}
void aiDrawLog() {}
void aiDrawDebugOverlay() {}
void aiShowDebugLog() {}
