// A computer side's turn: the phases in their fixed order with the progress the status panel shows,
// the side records' reset at game start and load, the per-turn evaluation and the developer trace.
#include <cstdio>
#include <cstring>

#include "ai/ai_player.h"
#include "engine/bitmap_list.h"
#include "engine/font.h"
#include "engine/timer.h"
#include "rules/message_senders.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/state_queries.h"

AiEvalRec gAiEval{};
uint16_t gAiTraceOn{};

void (*gAiMarkerHook)(int16_t marker) = nullptr;

namespace {

constexpr int kTraceLines = 30;
constexpr int kTraceWidth = 80;
constexpr int32_t kTraceBitmap = 39; // the map view's off-screen picture
constexpr int32_t kTraceFont = 1;
constexpr int16_t kTraceColour = 15;

char gAiTrace[kTraceLines][kTraceWidth];

void progress(int16_t value) {
    postAiProgress(value, 0, 100);
}

void marker(int16_t n) {
    if (gAiMarkerHook) gAiMarkerHook(n);
}

} // namespace

void aiTurn(uint16_t key) {
    gAiTraceOn = key != 0 ? 1 : 0; // the turn loop passes 0: a developer's key switches the trace on
    gAiCurSide = g.nCurSide;
    const int16_t side = gAiCurSide;
    aiPrepareProduction();
    aiResetUpgradeFlag();
    aiRunTurn();
    if (side >= 0 && side < kPlayingSides && gSelection[side].nLeader != 0) postDeselectStack(side);
    // What the host alone wrote this turn reaches the other machines, so each one's saves hold it.
    postAiSideState(side);
}

void aiRunTurn() {
    if (!gCityGraphBuilt) aiBuildCityGraph();
    gAiCurSide = g.nCurSide;
    if (gAiTraceOn) {
        char line[kTraceWidth];
        std::snprintf(line, sizeof line, "Real AI Player this %d view %d", gAiCurSide, g.nViewSide);
        aiLog(0, line);
        aiPause(2000);
    }

    aiMaybeStartRazing();
    aiRuinsPhase();
    aiTestFormAGradeStack();
    aiContinueAGradeStack();
    aiPlanQuests();
    aiPursueHardQuests();
    progress(10);
    marker(1);

    rebuildMapOccupancy();
    aiUpdateCityRoles(1);
    progress(20);

    aiEvaluate(0);
    marker(2);
    progress(25);
    marker(3);

    aiAssignHomeCities();
    progress(30);
    marker(4);

    aiMoveArmies(0);
    aiMoveArmies(1);
    progress(40);
    marker(5);

    doInitialRescue();
    progress(50);
    marker(6);

    aiNeutralCitiesPhase();
    progress(55);
    marker(7);

    aiCleanUpCities();
    progress(60);
    marker(8);

    aiBalanceAttacks();
    progress(65);
    marker(9);

    aiCheckCitiesForAttack();
    progress(70);
    marker(10);

    aiDecrementAndCheckAttacks();
    progress(75);
    marker(11);

    aiVectorPhase();
    progress(80);
    marker(12);

    aiRunNeutralPhase();
    progress(90);
    marker(13);

    prodCity();
    marker(14);

    aiUpdateDiplomacy();
    aiBuildUpCityPhase();
    marker(15);
    progress(95);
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

void aiEvaluate(uint16_t) {
    gAiEval = AiEvalRec{};
    int own = 0;
    for (int c = 0; c < g.nCity && c < kMaxCities; ++c)
        own += g.City[c].nLevel != 0 && g.City[c].nOwner == gAiCurSide;
    gAiEval.nOwnCities = static_cast<uint8_t>(own);
}

const char* aiLogLine(int16_t line) {
    return line >= 0 && line < kTraceLines ? gAiTrace[line] : nullptr;
}

void aiLog(int16_t line, const char* text) {
    if (!gAiTraceOn || line < 0 || line >= kTraceLines || !text) return;
    // Cut to the line's width in the copy; the caller's text stays as it is.
    std::snprintf(gAiTrace[line], kTraceWidth, "%s", text);
}

void aiClearLog() {
    if (!gAiTraceOn) return;
    std::memset(gAiTrace, 0, sizeof gAiTrace);
}

void aiPause(uint32_t ms) {
    if (!gAiTraceOn) return;
    // Tenths of a second, the timer's own unit.
    gTimer.xWaitOrInput(static_cast<int16_t>(ms / 100 > 32000 ? 32000 : ms / 100), 0);
}

void aiDrawLog() {
    if (!gAiTraceOn) return;
    xcBmap* bitmap = gBmapList.xFind(kTraceBitmap);
    if (!bitmap || gFontManager.xFind(kTraceFont) < 0) return;
    gFontManager.xSelect(kTraceFont);
    gFontManager.xSetStyle(kTraceFont, kTraceColour, 0, 0, xk_STYLE_PLAIN);
    for (int line = 0; line < kTraceLines; ++line)
        if (gAiTrace[line][0]) gFontManager.xDrawLeft(60, 80 + 15 * line, gAiTrace[line], bitmap);
}

void aiDrawDebugOverlay() {
    aiDrawLog();
}

void aiShowDebugLog() {
    aiDrawLog();
}
