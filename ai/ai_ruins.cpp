// The computer player's heroes search the nearest ruins in the first turns, and choose a Sage's gift.
#include <cstdio>

#include "ai/ai_player.h"
#include "engine/dice.h"
#include "rules/path_finding.h"
#include "rules/ruin_search.h"
#include "rules/sage_gifts.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/turn_sequencer.h"

namespace {

// Sends a computer side's heroes to unexplored ruins in the early turns, and picks what a Sage
// gives such a side. A hero's loop selects its stack, floods path distances from it, takes the
// nearest open ruin, then walks there and searches; the ruin choice reads the distances the flood
// left, so that order matters. The ruin order stays on the stack when a walk is cut short, which
// lets a later call resume it. The Sage's choice rates the listed ruins first, then lets a map
// region with enough hidden cities replace the result.
constexpr int kRuinsTurns = 6;      // the phase runs before this turn
constexpr int kSearchesPerTurn = 5; // by one hero
constexpr uint16_t kFar = 10000;

// Index 0 is never accepted as an army. The check is repeated after a move or a search, since
// either may end with the hero no longer in use.
bool ownHeroInUse(int16_t army, int side) {
    if (army <= 0 || army >= g.nArmy || army >= kMaxArmies) return false;
    const ArmyRec& a = g.Army[army];
    return armyInUse(a) && static_cast<int>(armySide(a)) == side && armySlot(a) == kHeroSlot;
}

bool onMap(const ArmyRec& a) {
    return a.nX >= 0 && a.nY >= 0;
}

// A ruin the side may go for: unexplored, seen and known as the options ask.
bool ruinOpenTo(const RuinRec& ruin, int side) {
    if (ruin.bExplored) return false;
    // With the hidden map the side's own bit must be set on the ruin's cell: side 3 tests 1 << 3 =
    // 8. A cell that cannot be looked up counts as unseen.
    if (optHiddenMap(g.Options)) {
        const MapCell* cell = mapCellAt(ruin.nX, ruin.nY);
        if (!cell || !(cell->bySeenBy & (1u << side))) return false;
    }
    return !optRuinsHidden(g.Options) || (ruin.byKnownBy & (1u << side));
}

// The nearest ruin in the current distance field (strictly nearer wins; ties keep the lower index).
int16_t nearestOpenRuin(int side) {
    int16_t best = -1;
    uint16_t bestDistance = kFar;
    for (int r = 0; r < g.nRuin && r < kMaxRuins; ++r) {
        const RuinRec& ruin = g.Ruin[r];
        if (!ruinOpenTo(ruin, side)) continue;
        const uint16_t d = getPathDistance(static_cast<int16_t>(side), ruin.nX, ruin.nY);
        // Distance 0 is never a target, and the starting limit shuts out 10000 and above. With
        // distances 12, 7 and 7 the second ruin wins; -1 is returned when none qualifies.
        if (d == 0 || d >= bestDistance) continue;
        best = static_cast<int16_t>(r);
        bestDistance = d;
    }
    return best;
}

// The armies of the side with the ruin order on the army's cell, in army order.
template <class Fn>
void forRuinStack(int16_t army, Fn&& fn) {
    // This is a reference, read again for each comparison, so the callback must not move the
    // starting army while the scan runs. That army is itself passed on only if it has the ruin
    // order.
    const ArmyRec& at = g.Army[army];
    for (int a = 1; a < g.nArmy && a < kMaxArmies; ++a) {
        const ArmyRec& other = g.Army[a];
        if (armyInUse(other) && static_cast<int>(armySide(other)) == gAiCurSide &&
            other.aiTask == AI_TASK_RUIN && other.nX == at.nX && other.nY == at.nY)
            fn(static_cast<int16_t>(a));
    }
}

// Centres of the Sage's nine regions: centre, top, then clockwise from the top right.
void regionCentre(int row, int16_t& x, int16_t& y) {
    static constexpr int kX[kSageRegions] = {2, 2, 3, 3, 3, 2, 1, 1, 1}; // quarters of the width
    static constexpr int kY[kSageRegions] = {2, 1, 1, 2, 3, 3, 3, 2, 1};
    // Multiplying before dividing keeps the quarters exact: a width of 112 gives columns 28, 56
    // and 84, and a width of 110 gives 55 for two quarters, not 54.
    x = static_cast<int16_t>(gMapHeader.nWidth * kX[row] / 4);
    y = static_cast<int16_t>(gMapHeader.nHeight * kY[row] / 4);
}

int sageEntryRating(uint16_t prize) {
    // A rating of 0 keeps an entry from being chosen, because aiChooseSageGift takes only ratings
    // above its starting best of 0.
    switch (prize) {
    case 3:
        return xRollDice(1, 10, 0); // an item
    case 4:
        return xRollDice(1, 10, 5); // allies
    case 5:
        return xRollDice(1, 12, 0); // something unusual
    default:
        return 0; // treasure, mana crystals
    }
}

} // namespace

void aiRuinsPhase() {
    if (gTurnSequencer.turnNumber() >= kRuinsTurns) return;
    aiClearLog();
    aiLog(0, "Ruins phase for heroes");
    for (int a = 1; a < g.nArmy && a < kMaxArmies; ++a) {
        const ArmyRec& army = g.Army[a];
        if (!ownHeroInUse(static_cast<int16_t>(a), gAiCurSide) || army.aiTask != AI_TASK_NULL || !onMap(army))
            continue;
        // onMap has already ruled out negative coordinates, which the cast of nX would turn into
        // large column numbers. A hero outside a city is not started from here.
        if (cityAtTile(static_cast<uint16_t>(army.nX), army.nY, false) < 0) continue;
        aiHeroSeekRuins(static_cast<int16_t>(a));
    }
}

void aiHeroSeekRuins(int16_t hero) {
    for (int searches = 0;; ++searches) {
        // Tested on each round, because the attempt at the end of the loop may have put the hero
        // into an A-grade stack, which then takes over.
        if (aiIsInAGradeStack(hero)) return;
        aiSelectArmy(static_cast<uint16_t>(hero));
        aiFloodFromStack(armyMovesLeft(g.Army[hero]));
        const int16_t ruin = nearestOpenRuin(gAiCurSide);
        // Five completed searches end the loop here, ahead of the test for no ruin, so this exit
        // does not clear the stack's orders.
        if (searches >= kSearchesPerTurn) return;
        if (ruin < 0) {
            aiClearRuinStack(hero);
            return;
        }
        if (!aiGoSearchRuin(ruin, hero)) return;
        if (!ownHeroInUse(hero, gAiCurSide)) return;
        aiTryAGradeStackWithHero(hero);
    }
}

// Returns 1 only when the hero stood on the ruin with moves left and searched it; the caller's
// loop goes on only then.
int16_t aiGoSearchRuin(int16_t ruin, int16_t hero) {
    if (ruin < 0 || ruin >= g.nRuin || ruin >= kMaxRuins || !ownHeroInUse(hero, gAiCurSide)) return 0;
    const RuinRec& r = g.Ruin[ruin];
    aiSetStackTask(AI_TASK_RUIN, static_cast<uint8_t>(ruin), 0, 0);
    aiPlayStack(r.nX, r.nY, 0);
    // Playing the stack can cost the hero, so its record is checked again before its position is
    // trusted.
    if (!ownHeroInUse(hero, gAiCurSide)) return 0;
    const ArmyRec& h = g.Army[hero];
    if (h.nX != r.nX || h.nY != r.nY) return 0; // the order stays; the move phase goes on with it
    if (armyMovesLeft(h) == 0) return 0;
    aiSelectArmy(static_cast<uint16_t>(hero));
    char line[80];
    std::snprintf(line, sizeof line, "Hero at ruin %s - now explore", r.szName);
    aiLog(1, line);
    aiSearchRuin(static_cast<uint16_t>(ruin));
    aiDeselectStack();
    return 1;
}

void aiContinueRuinStack(int16_t army) {
    if (army <= 0 || army >= g.nArmy || army >= kMaxArmies) return;
    int16_t hero = -1;
    // The whole stack is marked as moved before anything else happens. If it holds several heroes,
    // the one with the highest index leads; with none left, the orders are cleared.
    forRuinStack(army, [&](int16_t a) {
        armyAiMoved.set(g.Army[a], 1);
        if (armySlot(g.Army[a]) == kHeroSlot) hero = a;
    });
    if (hero >= 0)
        aiHeroSeekRuins(hero);
    else
        aiClearRuinStack(army);
}

void aiClearRuinStack(int16_t army) {
    if (army <= 0 || army >= g.nArmy || army >= kMaxArmies) return;
    aiLog(2, "Ruin stack cleared for rescue");
    forRuinStack(army, [](int16_t a) { aiClearTask(static_cast<uint16_t>(a)); });
}

void aiChooseSageGift(SageVisit& visit) {
    // The gem is the fallback: it stands for an invalid side, for options that offer nothing else,
    // and when no ruin or region qualifies.
    visit.nKind = SAGE_GEM;
    visit.nRow = 0;
    const int side = visit.nSide;
    if (side < 0 || side >= kPlayingSides) return;
    if (optRuinsHidden(g.Options) && visit.List.nCount > 0) {
        int best = 0;
        for (int e = 0; e < visit.List.nCount && e < kSageRuins; ++e) {
            const int rating = sageEntryRating(visit.List.Entry[e].nPrize);
            if (rating > best) {
                best = rating;
                visit.nKind = SAGE_RUIN;
                visit.nRow = static_cast<int16_t>(e);
            }
        }
    }
    if (!optHiddenMap(g.Options)) return;
    const int threshold = xRollDice(1, 10, 4);
    uint16_t counts[kSageRegions] = {};
    const int16_t saved = gAiCurSide;
    // aiCountHiddenCitiesNear reads the side from gAiCurSide, so it is switched for the count and
    // must be restored before returning.
    gAiCurSide = static_cast<int16_t>(side); // the regions are counted for the visiting side
    aiCountHiddenSections(counts);
    gAiCurSide = saved;
    int bestRow = -1, bestCount = -1;
    // Runs downwards with a strict comparison, so of regions with equal counts the highest row
    // wins. The winner replaces a chosen ruin only if its count exceeds the rolled threshold.
    for (int row = kSageRegions - 1; row >= 0; --row)
        if (counts[row] > bestCount) {
            bestCount = counts[row];
            bestRow = row;
        }
    if (bestRow >= 0 && bestCount > threshold) {
        visit.nKind = SAGE_REGION;
        visit.nRow = static_cast<int16_t>(bestRow);
    }
}

void aiSageRegionSize(int16_t* w, int16_t* h) {
    *w = static_cast<int16_t>(gMapHeader.nWidth / 15);
    *h = static_cast<int16_t>(gMapHeader.nHeight / 15);
    // These set floors of 4 and 5: a width of 60 gives 4, a width of 45 gives 3 and is raised to
    // 4, and a height of 90 keeps its 6.
    if (*w < 5) *w = 4;
    if (*h < 6) *h = 5;
}

void aiCountHiddenSections(uint16_t counts[9]) {
    int16_t w, h;
    aiSageRegionSize(&w, &h);
    for (int row = 0; row < kSageRegions; ++row) {
        int16_t cx, cy;
        regionCentre(row, cx, cy);
        // The offset shifts the roll back around the region's centre. It is negative and passes
        // through uint16_t: w = 7 gives -3, handed over as 65533.
        const int x = cx + xRollDice(1, w, static_cast<uint16_t>(-(w / 2)));
        const int y = cy + xRollDice(1, h, static_cast<uint16_t>(-(h / 2)));
        counts[row] = static_cast<uint16_t>(
            aiCountHiddenCitiesNear(static_cast<int16_t>(x), static_cast<int16_t>(y), w, h));
    }
}

int16_t aiCountHiddenCitiesNear(int16_t x, int16_t y, int16_t w, int16_t h) {
    // The rectangle is rolled anew on each call, so the same centre can give different counts. All
    // four rolls come before the side check, so their number does not depend on the side.
    const int x0 = x - xRollDice(1, w, static_cast<uint16_t>(w)),
              y0 = y - xRollDice(1, h, static_cast<uint16_t>(h));
    const int width = xRollDice(1, static_cast<int16_t>(2 * w), static_cast<uint16_t>(2 * w));
    const int height = xRollDice(1, static_cast<int16_t>(2 * h), static_cast<uint16_t>(2 * h));
    const int side = gAiCurSide;
    if (side < 0 || side >= kPlayingSides) return 0;
    int16_t count = 0;
    for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
        const CityRec& city = g.City[c];
        if (!(g.AiSide[side].bCityHidden[c] & 1)) continue;
        if (city.nX >= x0 && city.nX <= x0 + width && city.nY >= y0 && city.nY <= y0 + height) ++count;
    }
    return count;
}
