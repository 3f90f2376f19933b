/*
 * Defines g and the three map globals, all zero from program start, and the two resets that clear
 * them. The scenario reset copies the spans listed in kSetupMembers into a buffer, runs the full
 * reset, then copies them back. A member the set-up fills must be in that list, or its value is
 * lost before the loader runs.
 */
#include "world/game_state.h"

#include <cstring>
#include <vector>

#include "world/map_records.h"

GameRec g{};
MapHeaderRec gMapHeader{};
MapCell gMapCell[kMapMaxCells]{};
TerrainSetRec gTerrainSet{};

namespace {

struct Span {
    std::size_t offset;
    std::size_t size;
};
// Offset and size come from the same member, so a changed array length needs no edit in the list.
#define DV3_MEMBER(m)                                                                                        \
    Span {                                                                                                   \
        offsetof(GameRec, m), sizeof(GameRec::m)                                                             \
    }

// What the new-game set-up writes into g before the scenario loader runs.
constexpr Span kSetupMembers[] = {
    DV3_MEMBER(Side),         DV3_MEMBER(Options),           DV3_MEMBER(nLimitKind),
    DV3_MEMBER(nLimitValue),  DV3_MEMBER(nVictoryCond),      DV3_MEMBER(bTutorial),
    DV3_MEMBER(byTipShown),   DV3_MEMBER(bRandomMap),        DV3_MEMBER(bCampaign),
    DV3_MEMBER(szCampaign),   DV3_MEMBER(nCampaignScenario), DV3_MEMBER(dwEmailGameId),
    DV3_MEMBER(szEmailGame),  DV3_MEMBER(szPlayerName),      DV3_MEMBER(szEmailAddr),
    DV3_MEMBER(nEmailCodeA),  DV3_MEMBER(nEmailCodeB),       DV3_MEMBER(szPassword),
    DV3_MEMBER(szPictureSet),
};
#undef DV3_MEMBER

void zeroMap() {
    std::memset(&gMapHeader, 0, sizeof gMapHeader);
    std::memset(gMapCell, 0, sizeof gMapCell);
    std::memset(&gTerrainSet, 0, sizeof gTerrainSet);
}

} // namespace

void resetGameState() {
    std::memset(&g, 0, sizeof g);
    zeroMap();
}

void resetGameStateForScenario() {
    auto* bytes = reinterpret_cast<unsigned char*>(&g);
    std::vector<unsigned char> kept;
    for (const Span& s : kSetupMembers) kept.insert(kept.end(), bytes + s.offset, bytes + s.offset + s.size);
    resetGameState();
    std::size_t at = 0;
    // Must walk the spans in the order of the saving loop: kept holds bare bytes, and only the
    // running offset tells where a member's bytes begin.
    for (const Span& s : kSetupMembers) {
        std::memcpy(bytes + s.offset, kept.data() + at, s.size);
        at += s.size;
    }
}
