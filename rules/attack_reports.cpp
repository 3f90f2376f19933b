/*
 * Turns finished battles against person-controlled sides into entries of one fixed pool, g.Event,
 * shared by the sides, with a filter and counters per side in g.EventFilter. A battle is condensed
 * into a local record, tested against the defender's filter and copied to the first free entry.
 * Readers address a side's reports by page, its rank among that side's used entries, so pages
 * shift when entries are freed. The rules, turn loop and loader reach these functions only through
 * the pointers that installAttackReportServices sets.
 */
#include "rules/attack_reports.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mapscreen/turn_loop.h"
#include "rules/battle_resolution.h"
#include "rules/turn_sides.h"
#include "rules/war_armies.h"
#include "rules/war_services.h"
#include "world/game_state.h"
#include "world/scenario_load_services.h"

namespace {

constexpr uint8_t kFilterFailed = 1, kFilterWon = 2, kFilterHero = 4, kFilterAll = 7;
constexpr uint16_t kNoArmy = 0xFFFF;

// One matching bit is enough: with filter 4 alone, a repulsed attack is still kept if a hero
// attacked or a defending hero fell.
bool keeps(uint8_t filter, const EventRec& e) {
    return ((filter & kFilterFailed) && e.bResult) || ((filter & kFilterWon) && !e.bResult) ||
           ((filter & kFilterHero) && (e.bHeroLost || e.bHero));
}

bool isDefenderDeath(uint8_t event) {
    return event == BATTLE_DEFENDER_DIES || event == BATTLE_ATTACKER_MISSILE_KILLS ||
           event == BATTLE_ATTACKER_ASSASSINATES;
}

// The defenders that fell, in battle order; the walk ends at the winner's event or the log's end.
void countDefenderDeaths(const BattleRec& b, const BattleLogRec& log, EventRec& e) {
    int dead = 0;
    for (const uint8_t event : log.byEvent) {
        if (event == BATTLE_ATTACKER_WINS || event == BATTLE_DEFENDER_WINS) break;
        // Defenders fall in array order, so the n-th death event belongs to Defender[n]; the
        // bounds keep a longer log from indexing past them.
        if (!isDefenderDeath(event) || dead >= b.nDefenders || dead >= kBattleDefenders) continue;
        if (b.Defender[dead++].nSlot == kHeroSlot) {
            ++e.nHeroesLost;
            e.bHeroLost = 1;
        } else {
            ++e.nArmiesLost;
        }
    }
}

bool reportOf(const EventRec& e, int16_t side) {
    return e.bUsed && e.nSide == side;
}

} // namespace

void resetAttackReports() {
    for (EventFilterRec& f : g.EventFilter) f = EventFilterRec{kFilterAll, 0, 0, 0};
    for (EventRec& e : g.Event) e = EventRec{};
}

void addAttackReport(const BattleRec& b, const BattleLogRec& log) {
    const int16_t defender = b.nDefendSide;
    if (defender >= kPlayingSides || !isPersonSide(defender)) return;
    EventRec e{};
    e.bUsed = 1;
    // Inverted from the log: 1 here means the attack failed.
    e.bResult = log.nResult == 1 ? 0 : 1;
    e.nOther = b.nAttackSide;
    e.nSide = b.nDefendSide;
    // The side's name is the default; an attacking hero's name replaces it below, the last hero
    // winning. Both copies leave the last byte for the terminator.
    std::memcpy(e.szName, g.Side[b.nAttackSide % kSides].szName, sizeof e.szName - 1);
    for (int i = 0; i < kBattleAttackers; ++i) {
        e.nArmyType[i] = kNoArmy;
        if (i >= b.nAttackers) continue;
        const FighterRec& f = b.Attacker[i];
        if (f.nSlot != kHeroSlot) {
            e.nArmyType[i] = f.nSlot;
            continue;
        }
        e.nArmyType[i] = static_cast<uint16_t>(kHeroSlot + f.nHeroPicture);
        e.bHero = 1;
        // Reads the army record, so the report must be made before the fallen armies are removed.
        if (isArmyIndex(f.nArmy) && isHeroArmy(g.Army[f.nArmy]))
            std::memcpy(e.szName, heroOfArmy(g.Army[f.nArmy]).szName, sizeof e.szName - 1);
    }
    e.szName[sizeof e.szName - 1] = 0;
    e.nX = b.nX;
    e.nY = b.nY;
    countDefenderDeaths(b, log, e);
    e.nCountC = log.nPoisoned;
    e.nCountD = log.nDiseased;
    EventFilterRec& filter = g.EventFilter[defender];
    if (!keeps(filter.byFilter, e)) return;
    // With no free entry the report is dropped, and neither the count nor the new flag changes.
    for (int i = 0; i < kMaxEvents; ++i) {
        if (g.Event[i].bUsed) continue;
        g.Event[i] = e;
        filter.bNew = 1;
        ++filter.nCount;
        // This is an index into g.Event, not a page.
        filter.nCurrent = static_cast<uint16_t>(i);
        return;
    }
}

void clearAttackReports(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    g.EventFilter[side].nCount = 0;
    g.EventFilter[side].bNew = 0;
    for (EventRec& e : g.Event) {
        if (!e.bUsed) continue;
        const int16_t owner = e.nSide;
        // Entries of sides that are dead or no longer a person's go too, so that they don't keep
        // occupying the shared pool.
        if (owner == side || owner >= kPlayingSides || !isLiveSide(owner) || !isPersonSide(owner))
            e = EventRec{};
    }
}

int16_t attackReportCount(int16_t side) {
    int16_t n = 0;
    for (const EventRec& e : g.Event) n = static_cast<int16_t>(n + reportOf(e, side));
    return n;
}

int16_t attackReportEntry(int16_t side, int16_t page) {
    if (page < 0) return -1;
    // The page counts down only on the side's own entries: page 1 passes the first match and
    // returns the second.
    for (int i = 0; i < kMaxEvents; ++i)
        if (reportOf(g.Event[i], side) && page-- == 0) return static_cast<int16_t>(i);
    return -1;
}

int16_t nearestAttackReport(int16_t side, int16_t x, int16_t y) {
    int best = 10000;
    int16_t page = -1, nearest = -1;
    for (const EventRec& e : g.Event) {
        if (!reportOf(e, side)) continue;
        // Counts the side's entries in the same order as attackReportEntry, so the result can be
        // passed to it.
        ++page;
        const int d = std::max(std::abs(e.nX - x), std::abs(e.nY - y));
        if (d < best) {
            best = d;
            nearest = page;
        }
    }
    return nearest;
}

void installAttackReportServices() {
    gWarServices.addAttackReport = addAttackReport;
    gTurnLoopServices.clearAttackReports = clearAttackReports;
    gScenarioLoadServices.resetAttackReports = resetAttackReports;
}
