// Attack planning: cities in an attack role point at a target city with a countdown of turns; the
// side keeps about a quarter of its cities attacking, sends their armies at the best linked target
// and ends attacks that ran out or reached their goal.

#include "ai/ai_city_scan.h"
#include "ai/ai_player.h"
#include "engine/dice.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/selection.h"

namespace {

// City index 0 is valid, so adding 100 keeps an attack on it (result 100) apart from the 0 that
// means no attack was sent.
constexpr int kCheckedResult = 100; // aiCheckCityForAttack: the city attacked plus this

// Returns the city to the active role, from which it can be chosen for another attack. The cleared
// target 0 is also a real city index, so nRoleTarget is to be read together with the role.
void endAttack(int city) {
    AiSideRec& me = aiSideRecord();
    me.nCityRole[city] = AI_ROLE_ACTIVE;
    me.nRoleTarget[city] = 0;
    me.nRoleCount[city] = 0;
}

bool hostileOwner(int city) {
    return aiIsHostile(g.City[city].nOwner) != 0;
}

// The best hostile link target of one city and the city's score for attacking from it.
struct LinkChoice {
    int value = 0;
    int target = -1;
};

// Rates a city as a starting point by summing all its usable links, while the target is the single
// best hostile one. With one hostile link at cost 30 (107) and one neutral at cost 50 (105, halved
// to 52), neither attacked yet, the value is 100 + 52 + 107 = 259. A target of -1 means no hostile
// link, whatever the value says.
LinkChoice scoreCityLinks(int city, int enemy) {
    int neutralSum = 0, hostileSum = 0, attackedCount = 0;
    int bestValue = 0, bestCity = -1;
    bool bestAttacked = false;
    for (const CityLinkRec& link : gCityLink[city]) {
        const int t = aiLinkCity(link);
        if (t < 0 || !aiCityStanding(t) || aiIsCityUnseen(static_cast<int16_t>(t))) continue;
        const int d = aiLinkCost(link);
        if (d == 0) continue;
        // Nearness runs in steps of ten and stops at 1, so cost 30 gives 7 and anything from 90 up
        // gives 1. The 100 added next makes an unattacked far city outweigh an attacked near one.
        const int v = std::max((100 - d) / 10, 1);
        int w = v + 100;
        bool attacked = false;
        if (aiIsAttackTarget(static_cast<int16_t>(t))) {
            w = v;
            attacked = true;
            ++attackedCount;
        }
        const int owner = g.City[t].nOwner;
        if (owner == gAiCurSide) continue;
        if (owner == kNeutralSide) {
            neutralSum += w;
            continue;
        }
        if (owner != enemy && !aiIsHostile(static_cast<int16_t>(owner))) continue;
        // A reserved city keeps weight 1, so it becomes the target only if no earlier or later
        // hostile link weighs more.
        if (aiIsReservedCity(t)) w = 1;
        hostileSum += w;
        if (w > bestValue) {
            bestValue = w;
            bestCity = t;
            bestAttacked = attacked;
        }
    }
    return {(bestAttacked ? 0 : 100) - 5 * attackedCount + neutralSum / 2 + hostileSum, bestCity};
}

} // namespace

void aiBalanceAttacks() {
    if (!aiPlayingSide()) return;
    const AiSideRec& me = aiSideRecord();
    int neutral = 0, search = 0, active = 0, attacking = 0;
    for (int c = 0; c < aiCityCount(); ++c) {
        if (g.City[c].nOwner != gAiCurSide) continue;
        const uint8_t role = me.nCityRole[c];
        neutral += role == AI_ROLE_NEUTRAL;
        search += role == AI_ROLE_SEARCH;
        active += aiIsActiveRole(role);
        attacking += aiIsAttackRole(role);
    }
    // Cities in the neutral and search roles count half. With 4 neutral, 2 search, 7 active and 2
    // attacking, (3 + 7 + 2) / 4 gives 3, so one more attack is formed.
    int ideal = ((neutral + search) / 2 + active + attacking) / 4;
    // The division gives 0 for fewer than four counted cities; a side without neutral or search
    // roles still aims for one attack.
    if (ideal == 0 && neutral == 0 && search == 0) ideal = 1;
    while (attacking < ideal && aiFormAttack()) ++attacking;
    for (; attacking > ideal; --attacking) aiDeleteAttack();
}

// Drops the attack with the fewest turns left. The scan runs downwards with a strict comparison,
// so a tie goes to the higher city index.
void aiDeleteAttack() {
    if (!aiPlayingSide()) return;
    const AiSideRec& me = aiSideRecord();
    int chosen = -1;
    for (int c = aiCityCount() - 1; c >= 0; --c)
        if (aiCityOfSide(c) && aiIsAttackRole(me.nCityRole[c]) &&
            (chosen < 0 || me.nRoleCount[c] < me.nRoleCount[chosen]))
            chosen = c;
    if (chosen >= 0) endAttack(chosen);
}

// Writes the role, target and countdown only once both cities are known to be in the table. A
// return of 0 stops the loop in aiBalanceAttacks, which would otherwise not end.
int16_t aiFormAttack() {
    if (!aiPlayingSide()) return 0;
    int16_t from = -1, target = -1;
    if (!aiChooseAttack(&from, &target) || !aiCityInTable(from) || !aiCityInTable(target)) return 0;
    AiSideRec& me = aiSideRecord();
    me.nCityRole[from] = AI_ROLE_ATTACK;
    me.nRoleTarget[from] = static_cast<uint8_t>(target);
    const bool lowest = g.Side[gAiCurSide].nController == 0;
    me.nRoleCount[from] = static_cast<uint8_t>(lowest ? xRollDice(1, 10, 5) : xRollDice(1, 20, 5));
    return 1;
}

// Takes the free city with the highest link score and that city's best target. If this yields
// nothing, or a target already under attack, aiReverseAttack looks for a better pair.
int16_t aiChooseAttack(int16_t* from, int16_t* target) {
    if (!from || !target || !aiPlayingSide()) return 0;
    *from = *target = -1;
    const int enemy = aiChooseEnemy();
    if (enemy < 0) return 0;
    const AiSideRec& me = aiSideRecord();
    int best = 0;
    for (int c = aiCityCount() - 1; c >= 0; --c) {
        if (!aiCityOfSide(c) || aiIsAttackRole(me.nCityRole[c])) continue;
        const LinkChoice choice = scoreCityLinks(c, enemy);
        if (choice.target >= 0 && choice.value > best) {
            best = choice.value;
            *target = static_cast<int16_t>(choice.target);
            *from = static_cast<int16_t>(c);
        }
    }
    if (*target < 0 || aiIsAttackTarget(*target)) aiReverseAttack(target, from);
    return *target >= 0;
}

// Searches from the other end: for each foreign city that is standing, seen and not reserved, it
// finds the nearest linked own city without an attack role. Both outputs stay untouched when no
// such pair exists.
void aiReverseAttack(int16_t* target, int16_t* from) {
    if (!target || !from || !aiPlayingSide()) return;
    const AiSideRec& me = aiSideRecord();
    int best = 0, candidate = -1, candidateFrom = -1;
    for (int u = aiCityCount() - 1; u >= 0; --u) {
        if (!aiCityStanding(u) || g.City[u].nOwner == gAiCurSide || aiIsCityUnseen(static_cast<int16_t>(u)) ||
            aiIsReservedCity(u))
            continue;
        const bool attacked = aiIsAttackTarget(static_cast<int16_t>(u)) != 0;
        int bestScore = 0, bestFrom = -1;
        for (const CityLinkRec& link : gCityLink[u]) {
            const int w = aiLinkCity(link);
            const int d = aiLinkCost(link);
            if (!aiCityOfSide(w) || aiIsAttackRole(me.nCityRole[w]) || d == 0) continue;
            // The 400 puts unattacked cities first at any distance: one at cost 95 scores 501, an
            // attacked one at cost 1 only 109.
            const int s = std::max((100 - d) / 10, 1) + (attacked ? 0 : 400) + 100;
            if (s > bestScore) {
                bestScore = s;
                bestFrom = w;
            }
        }
        if (bestFrom >= 0 && bestScore > best) {
            best = bestScore;
            candidate = u;
            candidateFrom = bestFrom;
        }
    }
    if (candidate < 0) return;
    // An attacked target already chosen is replaced only by an unattacked one; swapping it for
    // another attacked city would gain nothing.
    if (*target < 0 || !aiIsAttackTarget(static_cast<int16_t>(candidate))) {
        *target = static_cast<int16_t>(candidate);
        *from = static_cast<int16_t>(candidateFrom);
    }
}

void aiCheckCitiesForAttack() {
    if (!aiPlayingSide()) return;
    const AiSideRec& me = aiSideRecord();
    // Phase 1 goes first and takes only linked targets within this turn's moves; phase 0 then
    // sends what remains towards farther ones.
    for (const uint16_t phase : {1, 0}) {
        for (int c = aiCityCount() - 1; c >= 0; --c) {
            const uint8_t role = me.nCityRole[c];
            if (!aiCityOfSide(c) ||
                (role != AI_ROLE_ATTACK && role != AI_ROLE_FLY_ATTACK && role != AI_ROLE_VFAST_ATTACK))
                continue;
            const auto city = static_cast<int16_t>(c);
            const int16_t r1 = aiCheckCityForAttack(city, phase, 1);
            int16_t r2 = 0;
            if (r1) {
                cleanUpCity(city, 1);
                r2 = aiCheckCityForAttack(city, phase, 1);
                if (r2) cleanUpCity(city, 1);
            }
            for (const int16_t r : {r1, r2}) {
                if (!r) continue;
                // The target was hostile when chosen, so finding it in the side's hands now means
                // the stack captured it.
                const auto t = static_cast<int16_t>(r - kCheckedResult);
                if (!aiCityOfSide(t)) continue;
                // The attack took its target: the captured city attacks on at once.
                cleanUpCity(t, 1);
                // The result is dropped, so a city taken by this follow-up starts no further
                // attack from here.
                aiCheckCityForAttack(t, phase, 1);
            }
        }
    }
}

// Sends at most one stack from the city. A nonzero result means a stack was sent at that target,
// not that the city fell.
int16_t aiCheckCityForAttack(int16_t city, uint16_t phase, uint16_t) {
    if (!aiPlayingSide() || !aiCityInTable(city)) return 0;
    uint16_t armies[kStackMembers] = {};
    const int n = aiArmiesInCity(city, armies);
    if (n <= 0) return 0;
    const AiSideRec& me = aiSideRecord();
    const int stackMax = g.Side[gAiCurSide].nStackMax;
    // Half is rounded up: a limit of 7 or 8 both need 4 armies.
    const bool half = n >= (stackMax + 1) / 2;
    bool go = false;
    // In phase 0 a full stack goes whatever its odds, and so does a half stack when upkeep exceeds
    // income.
    if (phase == 0) {
        go = n == stackMax;
        if (half && gSideIncome[gAiCurSide] < gSideUpkeep[gAiCurSide]) go = true;
    }
    // The selection must come before the loop, which reads the selected stack's remaining moves.
    aiSelectStack(armies);
    const SelectionRec& sel = gSelection[gAiCurSide];

    int best = 0, bestTarget = -1, bestLink = -1;
    bool targetLinked = false;
    for (int k = 0; k < kAiCityLinks; ++k) {
        const CityLinkRec& link = gCityLink[city][k];
        const int t = aiLinkCity(link);
        if (t < 0 || !aiCityStanding(t) || aiIsReservedCity(t) || !hostileOwner(t) ||
            aiIsCityUnseen(static_cast<int16_t>(t)))
            continue;
        if (t == me.nRoleTarget[city]) targetLinked = true;
        const int ops = aiLinkCost(link);
        if (ops == 0) continue;
        const bool top4 = k < 4;
        const bool one = sel.nMovesLeft >= ops + 2; // reachable this turn
        const int com =
            aiWinPercent(static_cast<uint16_t>(g.City[t].nX), static_cast<uint16_t>(g.City[t].nY));
        if (phase == 1 && !one) continue;
        // At 80 percent a half stack may use link 2 even if out of reach this turn, but link 6
        // only if within reach.
        const bool legal =
            go || (com >= 75 && half && (top4 || one)) || (com >= 90 && one) || (com >= 95 && half);
        const int val = com + (one ? 25 : 0) + xRollDice(1, 20, 0);
        if (legal && val > best) {
            best = val;
            bestTarget = t;
            bestLink = k;
        }
    }
    // The extended target: the role's own target when no link leads to it. Only an attack role has
    // a target (a city just taken keeps whatever its record held before).
    const int roleTarget = me.nRoleTarget[city];
    if (phase == 0 && !targetLinked && aiIsAttackRole(me.nCityRole[city]) && aiCityStanding(roleTarget) &&
        hostileOwner(roleTarget)) {
        const CityRec& t = g.City[roleTarget];
        const int com = aiWinPercent(static_cast<uint16_t>(t.nX), static_cast<uint16_t>(t.nY));
        const bool legal = go || (com >= 80 && half) || com >= 95;
        const int val = com + xRollDice(1, 20, 0);
        if (legal && val > best) {
            bestTarget = roleTarget;
            bestLink = -1;
        }
    }
    if (bestTarget < 0) return 0;

    const auto t = static_cast<uint8_t>(bestTarget);
    int16_t x = 0, y = 0;
    if (bestLink >= 0) {
        const CityLinkPass& pass = gCityLink[city][bestLink].Pass[0];
        x = pass.x;
        y = pass.y;
        // The task must be set before aiPlayStack, since on arrival aiResolveCityTask reads the
        // city to attack from the leader's task.
        aiSetStackTask(AI_TASK_CITY_POINT, t, pass.x, pass.y);
    } else {
        aiSetStackTask(AI_TASK_CITY_DIRECT, t, 0, 0);
        auto cx = static_cast<uint16_t>(g.City[t].nX), cy = static_cast<uint16_t>(g.City[t].nY);
        nearestFootprintTile(g.City[city].nX, g.City[city].nY, &cx, &cy);
        x = static_cast<int16_t>(cx);
        y = static_cast<int16_t>(cy);
    }
    aiPlayStack(x, y, 0);
    return static_cast<int16_t>(bestTarget + kCheckedResult);
}

void aiDecrementAndCheckAttacks() {
    if (!aiPlayingSide()) return;
    AiSideRec& me = aiSideRecord();
    for (int c = aiCityCount() - 1; c >= 0; --c) {
        if (!aiCityOfSide(c) || !aiIsAttackRole(me.nCityRole[c])) continue;
        const int t = me.nRoleTarget[c];
        // A countdown of 6 lasts five calls, falling to 1, and the sixth ends the attack.
        if (aiCityStanding(t) && me.nRoleCount[c] >= 2 && !aiIsReservedCity(c)) {
            --me.nRoleCount[c];
            if (g.City[t].nOwner == gAiCurSide) endAttack(c); // taken
        } else {
            endAttack(c);
        }
    }
    // Balancing comes last, so cities just released count as active and can be given new attacks
    // in the same call.
    aiBalanceAttacks();
}
