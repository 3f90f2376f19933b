// The neutral-city phase: the armies standing in the side's cities go against the weak neutral
// cities among the cities' links, in groups just large enough to win; with the hidden-map option
// single armies go searching where hidden cities lie. Cities gained during the phase join in.
#include <algorithm>
#include <cstring>

#include "ai/ai_player.h"
#include "ai/ai_table_bounds.h"
#include "rules/message_senders.h"
#include "world/turn_sequencer.h"

using namespace ai_tables;

// Filled from the front in link order; unused entries keep city -1, which the readers skip through
// isCity.
AiNeutralTargetRec gAiNeutralTarget[kAiCityLinks];
// Shrinks as groups are sent, so later targets of the same city draw only on the armies still
// there.
uint16_t gAiCityArmy[kStackMembers];

namespace {

constexpr int kPasses = 10;
constexpr uint16_t kWeakStrength = 8;
constexpr uint8_t kMostGroups = 3; // groups sent against one city in a turn
constexpr int16_t kEnoughOdds = 75;
constexpr int16_t kHeroOdds = 90; // a group with a hero must do better than this
constexpr uint16_t kShortLink = 24;
constexpr unsigned kFullStackOption = 2; // neutral-city option letting groups grow to a full stack

// A neutral army's home city is set (ArmyRec.byAiFlags bit 1 of a side-8 army).
constexpr auto neutralHomeSet = DV3_BITS(ArmyRec, byAiFlags, 1, 1);

int cityArmyCount() {
    int n = 0;
    while (n < kStackMembers && gAiCityArmy[n] != 0) ++n;
    return n;
}

// Closes the gap without changing the order and zeroes the tail, since cityArmyCount stops at the
// first 0.
void removeFromCityList(uint16_t army) {
    const int n = cityArmyCount();
    const auto end = std::remove(gAiCityArmy, gAiCityArmy + n, army);
    std::fill(end, gAiCityArmy + kStackMembers, uint16_t{0});
}

// A threshold rather than a cap: attackTarget sends a group of all candidates whatever its odds
// once it has this many armies. A side limit of 8 gives 3, or 8 with the full-stack option.
int maxSend() {
    const int stackMax = std::clamp<int>(g.Side[gAiCurSide].nStackMax, 1, kStackMembers);
    return optNeutralStrength(g.Options) == kFullStackOption ? stackMax : std::min(stackMax, 3);
}

// Sends the group against the target: its armies leave the city's list.
void sendGroup(const uint16_t (&group)[kStackMembers], int k, const AiNeutralTargetRec& target,
               uint8_t committed[80]) {
    for (int i = 0; i < k; ++i) removeFromCityList(group[i]);
    // Grows by the number of armies, so one group of three takes a city from 0 to 3 and
    // aiSendNeutralAttacks then passes it over. The cap keeps the sum within a byte.
    committed[target.nCity] = static_cast<uint8_t>(std::min(committed[target.nCity] + k, 255));
    // The task goes to the stack attackTarget has just selected, and must be set before
    // aiPlayStack, which resolves it and deselects the stack.
    aiSetStackTask(AI_TASK_CITY_POINT, static_cast<uint8_t>(target.nCity), target.nX, target.nY);
    aiPlayStack(target.nX, target.nY, 0);
    postAiProgress(1, 1, 90);
}

// Grows a group from the city's candidates (non-heroes first, heroes last; a hero only joins with
// everybody else) until it is sent against the target or the candidates run out.
void attackTarget(const AiNeutralTargetRec& target, uint8_t committed[80]) {
    uint16_t candidates[kStackMembers] = {};
    int total = 0;
    bool hasHero = false;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < cityArmyCount(); ++i) {
            const bool hero = isHero(g.Army[gAiCityArmy[i]]);
            if (hero != (pass == 1)) continue;
            candidates[total++] = gAiCityArmy[i];
            hasHero = hasHero || hero;
        }
    // Non-heroes fill the front, so a hero in first place means only heroes are here, and they
    // stay.
    if (total == 0 || isHero(g.Army[candidates[0]])) return;

    const bool levelOne = g.Side[gAiCurSide].nController == 0;
    uint16_t group[kStackMembers] = {};
    int k = 0;
    bool heroIn = false;
    const auto addNext = [&] {
        group[k] = candidates[k];
        heroIn = heroIn || isHero(g.Army[group[k]]);
        ++k;
    };
    while (k < total) {
        addNext();
        // With three others and one hero, the groups tried have 1, 2 and 4 armies: the last
        // non-hero brings the hero along at once.
        if (hasHero && k == total - 1) addNext();
        aiSelectStack(group);
        const CityRec& city = g.City[target.nCity];
        // At controller level 0 the odds stay 0, so only the full-group rule below can send
        // anyone.
        const int16_t odds =
            levelOne ? 0 : aiWinPercent(static_cast<uint16_t>(city.nX), static_cast<uint16_t>(city.nY));
        const bool full = k == total && k >= maxSend();
        // Odds of 75 are enough without a hero; with one, exactly 90 still fails and 91 passes. If
        // no group qualifies, the armies stay listed for the next target.
        if (full || (odds >= kEnoughOdds && (odds > kHeroOdds || !heroIn))) {
            sendGroup(group, k, target, committed);
            return;
        }
    }
}

} // namespace

int16_t aiIsLinkUsable(int16_t city, int16_t link) {
    if (!isCity(city) || link < 0 || link >= kAiCityLinks || !sidePlayed()) return 0;
    if (city == g.AiSide[gAiCurSide].nReservedCity) return 0;
    if (gCityClaim[city] == gAiCurSide) return 1;
    const uint16_t d = gCityLink[city][link].Pass[0].cost, s = gCityLink[city][link].Pass[3].cost;
    const bool shortSea = s >= 1 && s <= kShortLink;
    // The first four links accept any nonzero Pass[0] cost, later ones only up to 24. At cost 40,
    // link 2 is usable and link 5 is not, even if its Pass[3] is short, because that is consulted
    // only when Pass[0] is 0.
    if (link < 4) return d != 0 || shortSea;
    if (d != 0) return d <= kShortLink;
    return shortSea;
}

void aiHomeNeutralArmies(uint16_t strength[80]) {
    // Written on the host only and never shared: nothing on another machine may read these homes.
    for (int a = armyCount() - 1; a >= 1; --a) {
        ArmyRec& army = g.Army[a];
        if (!isOwnArmy(a, kNeutralSide)) continue;
        // A valid home is kept once set, so the army goes on counting for that city wherever it
        // stands now.
        if (!neutralHomeSet(army) || !isCity(army.nHomeCity)) {
            const int16_t home =
                nearestCityEuclid(static_cast<uint16_t>(army.nX), static_cast<uint16_t>(army.nY), false);
            if (home < 0) continue;
            army.nHomeCity = static_cast<int8_t>(home);
            neutralHomeSet.set(army, 1);
        }
        // Capped because a wrapped sum would make a strongly held city look weak.
        strength[army.nHomeCity] = static_cast<uint16_t>(
            std::min<unsigned>(strength[army.nHomeCity] + armyStrength(army), UINT16_MAX));
    }
}

void aiSortCityArmyLists() {
    const int n = cityArmyCount();
    // Armies with equal maximum moves keep the order aiArmiesInCity gave them.
    std::stable_sort(gAiCityArmy, gAiCityArmy + n, [](uint16_t a, uint16_t b) {
        return armyMaxMoves(g.Army[a]) > armyMaxMoves(g.Army[b]);
    });
}

int16_t aiCityArmyLists(int16_t city) {
    uint16_t found[kStackMembers] = {};
    const int n = std::clamp<int>(aiArmiesInCity(city, found), 0, kStackMembers);
    std::fill(std::begin(gAiCityArmy), std::end(gAiCityArmy), uint16_t{0});
    int kept = 0;
    // Armies of other sides found in the city are left out; the list was zeroed first, so it ends
    // right after the last one kept.
    for (int i = 0; i < n; ++i)
        if (isOwnArmy(found[i], gAiCurSide)) gAiCityArmy[kept++] = found[i];
    aiSortCityArmyLists();
    return static_cast<int16_t>(kept);
}

int16_t aiCollectNeutralTargets(int16_t city, uint16_t strength[80]) {
    for (AiNeutralTargetRec& t : gAiNeutralTarget) t = AiNeutralTargetRec{-1, 0, 0, 0, 0, 0};
    if (!sidePlayed()) return 0;
    int entries = 0, result = 0;
    for (int k = 0; k < kAiCityLinks; ++k) {
        const int t = linkedCity(city, k);
        const CityLinkPass& pass = gCityLink[city][k].Pass[0];
        // A link that aiIsLinkUsable accepts on Pass[3] alone still gives no target, since the
        // cell and cost stored here come from Pass[0].
        if (t < 0 || g.City[t].nOwner == gAiCurSide || pass.cost == 0 ||
            !aiIsLinkUsable(city, static_cast<int16_t>(k)))
            continue;
        AiNeutralTargetRec& e = gAiNeutralTarget[entries++];
        e.nCity = static_cast<int16_t>(t);
        e.nX = pass.x;
        e.nY = pass.y;
        e.nCost = pass.cost;
        e.bHidden = g.AiSide[gAiCurSide].bCityHidden[t] & 1;
        e.bWeak = g.City[t].nOwner == kNeutralSide && strength[t] < kWeakStrength;
        // A city both hidden and weak adds 2, and one that is neither is listed but adds 0. The
        // result therefore tells whether there is work here, not how many entries were filled.
        result += e.bHidden + e.bWeak;
    }
    return static_cast<int16_t>(result);
}

void aiSendNeutralAttacks(int16_t /*city*/, uint8_t committed[80]) {
    if (!sidePlayed()) return;
    // Targets are tried in link order, so the better links get first pick of the armies.
    for (const AiNeutralTargetRec& target : gAiNeutralTarget) {
        if (!isCity(target.nCity) || target.bHidden || !target.bWeak ||
            committed[target.nCity] >= kMostGroups)
            continue;
        attackTarget(target, committed);
    }
}

void aiSendSearchArmies(int16_t city) {
    if (!sidePlayed()) return;
    int hidden = 0;
    for (const AiNeutralTargetRec& t : gAiNeutralTarget) hidden += isCity(t.nCity) && t.bHidden;
    // At most one army goes per hidden city: five armies and two hidden cities send two.
    int m = std::min(cityArmyCount(), hidden);
    const AiSideRec& rec = g.AiSide[gAiCurSide];
    uint16_t list[kStackMembers];
    // The loop walks a copy, so changes to the shared list during a search cannot shift it.
    std::memcpy(list, gAiCityArmy, sizeof list);
    for (int i = 0; i < kStackMembers && list[i] != 0 && m > 0; ++i) {
        const ArmyRec& a = g.Army[list[i]];
        if (isHero(a)) continue;
        // Once a search type is set, from turn 2 on only armies of that slot or flyers go; before
        // that any non-hero may.
        if (rec.nSearchType != kAiNoSearchType && gTurnSequencer.turnNumber() != 1 &&
            armySlot(a) != rec.nSearchType && !isFlyingArmy(static_cast<int16_t>(list[i]), gAiCurSide))
            continue;
        --m;
        aiSearchWithArmy(static_cast<int16_t>(list[i]), city);
        postAiProgress(1, 1, 90);
    }
}

int16_t neutralPhase(uint16_t pass, uint8_t committed[80], uint16_t strength[80]) {
    if (!sidePlayed()) return 0;
    AiSideRec& rec = g.AiSide[gAiCurSide];
    int16_t n = 0;
    for (int c = cityCount() - 1; c >= 0; --c) {
        if (g.City[c].nOwner != gAiCurSide) continue;
        const auto city = static_cast<int16_t>(c);
        // Later passes look only at cities whose role is still null or new, such as ones just
        // gained; those made neutral or active are done for this turn.
        if (pass > 0 && rec.nCityRole[c] > AI_ROLE_NEW) continue;
        if (rec.nCityRole[c] == AI_ROLE_NEW) {
            cleanUpCity(city, 1);
            rec.nCityRole[c] = AI_ROLE_NEUTRAL;
        }
        // A city without own armies keeps its role, because this skips the promotion to active
        // below.
        if (aiCityArmyLists(city) == 0) continue;
        aiSelectArmy(gAiCityArmy[0]);
        if (aiCollectNeutralTargets(city, strength) > 0) {
            ++n;
            aiSendNeutralAttacks(city, committed);
            if (hiddenMapOn()) aiSendSearchArmies(city);
        } else if (rec.nCityRole[c] < AI_ROLE_ACTIVE) {
            rec.nCityRole[c] = AI_ROLE_ACTIVE;
        }
    }
    // Counts the cities that had targets, even if nothing was sent; 0 ends the passes in
    // aiRunNeutralPhase.
    return n;
}

int16_t aiRunNeutralPhase() {
    if (!sidePlayed()) return 1;
    uint16_t strength[kMaxCities] = {};
    uint8_t committed[kMaxCities] = {};
    // Strengths are totalled once, before the passes, and not refreshed as neutral armies fall.
    aiHomeNeutralArmies(strength);
    // Armies already under way to a city count as committed, so it is not sent more than it needs.
    for (int a = 1; a < armyCount(); ++a) {
        const ArmyRec& army = g.Army[a];
        if (armyInUse(army) && int(armySide(army)) == gAiCurSide && army.aiTask == AI_TASK_CITY_POINT &&
            isCity(army.aiTaskArg[0]))
            committed[army.aiTaskArg[0]] =
                static_cast<uint8_t>(std::min(committed[army.aiTaskArg[0]] + 1, 255));
    }
    for (int pass = 0; pass < kPasses; ++pass) {
        // Exposure and roles are refreshed before each pass, so that neutralPhase sees cities
        // found or taken in the previous one.
        aiExposeHiddenCities(gAiCurSide);
        aiUpdateCityRoles(0);
        if (neutralPhase(static_cast<uint16_t>(pass), committed, strength) == 0) break;
    }
    return 1;
}
