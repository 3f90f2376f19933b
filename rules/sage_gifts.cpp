/*
 * Works out what a Sage can give, posts the gift chosen, and remembers each side's open visit.
 * noteSageVisit opens a visit; the functions that answer for a side, such as takeSageGem and
 * sageKnowsRuin, read its note in gSageNote and refuse once it is closed. Taking the gem closes
 * the visit, and endSageVisit closes it without checking a gift. regionStep serves both the
 * drawing of a region and its later check, so both must see the same map size.
 */
#include "rules/sage_gifts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "rules/message_senders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/ruin_discovery.h"

namespace {

struct SageNote {
    bool bPending;
    uint16_t nArmy;
    uint16_t nSage;
    int16_t nGem;
};
// One note per side: a new visit replaces the side's earlier one.
SageNote gSageNote[kPlayingSides] = {};

bool playingSide(int16_t side) {
    return side >= 0 && side < kPlayingSides;
}

// A die of `sides` faces moved by `add` (negative subtracts), as the shared dice roll it.
int roll(int sides, int add) {
    return xRollDice(1, int16_t(sides), uint16_t(add));
}

} // namespace

void buildSageRuinList(uint16_t sage, SageRuinList& list) {
    list = SageRuinList{};
    const int n = std::clamp<int>(g.nRuin, 0, kMaxRuins);
    if (sage >= n) return;
    const RuinRec& s = g.Ruin[sage];
    for (int i = 0; i < n && list.nCount < kSageRuins; ++i) {
        const RuinRec& r = g.Ruin[i];
        // The rich ruins are the ones a Sage knows of.
        if (i == sage || !r.bHidden || r.bExplored || r.nPrize == PRIZE_NOTHING || r.nPrize == PRIZE_SAGE)
            continue;
        // The larger axis counts: offsets of 24 and 10 are near enough, 25 and 0 are not.
        if (std::max(std::abs(r.nX - s.nX), std::abs(r.nY - s.nY)) >= kSageReach) continue;
        list.Entry[list.nCount++] = SageRuinEntry{r.nPrize, uint16_t(i), r.nPrizeArg};
    }
}

namespace {

// The step of a region's rectangle on this map: a region is at most four steps across.
void regionStep(int& w, int& h) {
    w = gMapHeader.nWidth / 15;
    h = gMapHeader.nHeight / 15;
    // Small maps get at least 4 by 5: a width of 60 gives 4, while 112 gives 7.
    if (w < 5) w = 4;
    if (h < 6) h = 5;
}

} // namespace

RevealArea sageRegionArea(int16_t row) {
    const int W = gMapHeader.nWidth, H = gMapHeader.nHeight;
    int w = 0, h = 0;
    regionStep(w, h);
    static const int kCentre[kSageRegions][2] = {{2, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3},
                                                 {2, 3}, {1, 3}, {1, 2}, {1, 1}};
    const int r = std::clamp<int>(row, 0, kSageRegions - 1);
    // In quarters of the map: 2 is the middle.
    int cx = kCentre[r][0] == 2 ? W / 2 : kCentre[r][0] * W / 4;
    int cy = kCentre[r][1] == 2 ? H / 2 : kCentre[r][1] * H / 4;
    // Shifts the centre a little: for w = 7 a die of 1 to 7 less 3 moves it by -2 to 4.
    cx += roll(w, -(w / 2));
    cy += roll(h, -(h / 2));
    RevealArea a{};
    // The left edge lies w + 1 to 2w before the centre and the width is 2w + 1 to 4w, so the
    // centre stays inside. For w = 7 that is 8 to 14 cells back and 15 to 28 wide.
    a.nX = int16_t(cx - roll(w, w));
    a.nY = int16_t(cy - roll(h, h));
    a.nWidth = int16_t(roll(2 * w, 2 * w));
    a.nHeight = int16_t(roll(2 * h, 2 * h));
    return a;
}

void sageRuinLine(const SageRuinEntry& entry, char* out, size_t size) {
    if (size == 0) return;
    out[0] = 0;
    if (entry.nRuin >= kMaxRuins) return;
    const FieldText ruin(g.Ruin[entry.nRuin].szName);
    switch (entry.nPrize) {
    case PRIZE_GOLD:
        std::snprintf(out, size, "Seek your fortune in %s", ruin.c_str());
        break;
    case PRIZE_MANA:
        std::snprintf(out, size, "Seek magic in %s", ruin.c_str());
        break;
    case PRIZE_ITEM: {
        // An item number beyond the table shows item 0's name rather than reading past the array.
        const FieldText item(g.Item[entry.nArg < kMaxItems ? entry.nArg : 0].szName);
        std::snprintf(out, size, "Seek %s in %s", item.c_str(), ruin.c_str());
        break;
    }
    case PRIZE_ALLIES:
        std::snprintf(out, size, "Seek allies in %s", ruin.c_str());
        break;
    case PRIZE_UNUSUAL:
        std::snprintf(out, size, "Seek your destiny in %s", ruin.c_str());
        break;
    default:
        break;
    }
}

void applySageChoice(const SageVisit& visit) {
    switch (visit.nKind) {
    case SAGE_GEM:
        postAddGold(visit.nSide, visit.nGem);
        break;
    case SAGE_RUIN: {
        if (visit.nRow < 0 || visit.nRow >= visit.List.nCount) return;
        const SageRuinEntry& e = visit.List.Entry[visit.nRow];
        char line[kRuinKnownTextMax + 1];
        sageRuinLine(e, line, sizeof line);
        postRuinKnown(visit.nSide, int16_t(e.nRuin), 1, line);
        break;
    }
    case SAGE_REGION: {
        const RevealArea a = sageRegionArea(visit.nRow < 0 ? 0 : visit.nRow);
        postRevealRect(visit.nSide, a.nX, a.nY, a.nWidth, a.nHeight);
        break;
    }
    default:
        break;
    }
}

void noteSageVisit(int16_t side, uint16_t army, uint16_t sage, int16_t gem) {
    if (playingSide(side)) gSageNote[side] = SageNote{true, army, sage, gem};
}

int16_t sageGemOf(int16_t side) {
    return playingSide(side) && gSageNote[side].bPending ? gSageNote[side].nGem : 0;
}

bool sageVisitPending(int16_t side) {
    return playingSide(side) && gSageNote[side].bPending;
}

bool takeSageGem(int16_t side, int16_t amount) {
    // The amount must equal the gem noted, and clearing the flag makes a second claim of it fail.
    if (!sageVisitPending(side) || amount <= 0 || amount != gSageNote[side].nGem) return false;
    gSageNote[side].bPending = false;
    return true;
}

bool sageKnowsRuin(int16_t side, uint16_t ruin) {
    if (!sageVisitPending(side)) return false;
    SageRuinList list;
    // Built afresh from the ruins' present state, so one explored since the visit began no longer
    // counts.
    buildSageRuinList(gSageNote[side].nSage, list);
    for (int i = 0; i < list.nCount; ++i)
        if (list.Entry[i].nRuin == ruin) return true;
    return false;
}

bool sageRegionFits(int16_t side, int16_t width, int16_t height) {
    if (!sageVisitPending(side)) return false;
    int w = 0, h = 0;
    regionStep(w, h);
    // Four steps is the most the size dice can give: 28 for w = 7.
    return width >= 0 && height >= 0 && width <= 4 * w && height <= 4 * h;
}

void endSageVisit(int16_t side) {
    // Only the flag is cleared; the readers test it before they use the other fields.
    if (playingSide(side)) gSageNote[side].bPending = false;
}

void forgetSageVisits() {
    std::fill(std::begin(gSageNote), std::end(gSageNote), SageNote{});
}
