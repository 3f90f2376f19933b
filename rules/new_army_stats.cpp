/*
 * Adds up a new army's statistics in plain ints and narrows them to bytes only at the end. The
 * side's type record gives the base, the side's strength bonus and the city's unrazed sites change
 * it, and the clamps come last. Sums may therefore pass a limit on the way, and the order of the
 * sites does not matter.
 */
#include "rules/new_army_stats.h"

#include <algorithm>

#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

uint8_t clampStat(int v, int lo, int hi) {
    return static_cast<uint8_t>(std::clamp(v, lo, hi));
}

} // namespace

bool calcNewArmyStats(int16_t city, int16_t side, int16_t slot, NewArmyStatsRec* out) {
    if (!out || side < 0 || side >= kSides || slot < 0 || slot >= kArmyTypeSlots) return false;
    if (city >= kMaxCities || city >= g.nCity) return false;
    const ArmyTypeRec& t = g.ArmyType[side][slot];
    int strength = t.nStrength, moves = t.nMoves, hits = t.nHits, turns = t.nTurns;
    int view = t.nView;
    bool blessed = false;
    if (g.Side[side].bStrengthBonus) strength += 2;
    if (city >= 0) {
        for (int16_t s = 0; s < std::min<int>(g.nSite, kMaxSites); ++s) {
            const SiteRec& site = g.Site[s];
            if (site.bRazed || site.nType >= kSiteTypes || cityOfSite(s) != city) continue;
            const BonusRec& b = g.SiteType[site.nType].Bonus;
            switch (b.nCode) {
            case BONUS_MOVE:
                moves += b.nValue;
                break;
            case BONUS_STRENGTH:
                strength += b.nValue;
                break;
            case BONUS_HITS:
                hits += b.nValue;
                break;
            case BONUS_PRODUCTION:
                // A production bonus shortens the build: 3 turns less 2 gives 1, and 3 less 4 is
                // raised to 1 by the clamp.
                turns -= b.nValue;
                break;
            case BONUS_VIEW:
                view += b.nValue;
                break;
            case BONUS_BLESS:
                blessed = true;
                break;
            default:
                break;
            }
        }
    }
    // Blessings do not stack: two such sites set the same flag, and strength rises by 1 once.
    if (blessed) strength += 1;
    out->nStrength = clampStat(strength, 1, 9);
    out->nHits = clampStat(hits, 1, 4);
    out->nMoves = clampStat(moves, 8, 50);
    out->nUpkeep = clampStat(t.nUpkeep, 1, 16);
    out->nTurns = clampStat(turns, 1, 5);
    out->nView = clampStat(view, 1, 7);
    out->bBlessed = blessed ? 1 : 0;
    return true;
}
