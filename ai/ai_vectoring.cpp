// Vectoring between a computer side's own cities: its producing cities send their best idle armies
// to the cities that attack, or else to those working on neutral cities and searching.
#include "ai/ai_player.h"
#include "engine/dice.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

// Moves idle armies from a computer side's active home cities to cities whose roles call for more.
// Attacking cities are served first, and cities with the neutral or search role only when nothing
// attacks. Each round visits every needy city once, and each visit picks the most valuable waiting
// armies one at a time. A chosen army is posted as in transit, with its old home as origin and the
// needy city as destination.
constexpr uint16_t kNoCity = 0xFFFF;
constexpr int16_t kHeroValue = 100;

bool sideValid() {
    return gAiCurSide >= 0 && gAiCurSide < kPlayingSides;
}

int cityCount() {
    return g.nCity < 0 ? 0 : (g.nCity > kMaxCities ? kMaxCities : g.nCity);
}

bool ownStandingCity(int city) {
    return city >= 0 && city < cityCount() && g.City[city].nOwner == gAiCurSide && g.City[city].nLevel != 0;
}

bool needsArmies(uint8_t role, uint16_t toNeutral) {
    return toNeutral ? role == AI_ROLE_NEUTRAL || role == AI_ROLE_SEARCH : aiIsAttackRole(role);
}

// An idle army of the side on the top-left cell of its home city, a depot (an active role).
bool waitsInDepot(int16_t army) {
    // The army must stand on exactly the home city's stored cell; one elsewhere in the city does
    // not qualify. Members of an A-grade stack are left out so that stack is not broken up.
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySide(a) != unsigned(gAiCurSide) || a.aiTask != AI_TASK_NULL) return false;
    const int home = a.nHomeCity;
    return ownStandingCity(home) && a.nX == g.City[home].nX && a.nY == g.City[home].nY &&
           aiIsActiveRole(g.AiSide[gAiCurSide].nCityRole[home]) && !aiIsInAGradeStack(army);
}

} // namespace

void aiVectorPhase() {
    if (!sideValid()) return;
    int neutral = 0, attacking = 0;
    for (int c = 0; c < cityCount(); ++c) {
        if (!ownStandingCity(c)) continue;
        const uint8_t role = g.AiSide[gAiCurSide].nCityRole[c];
        neutral += needsArmies(role, 1) ? 1 : 0;
        attacking += needsArmies(role, 0) ? 1 : 0;
    }
    if (attacking == 0) {
        if (neutral > 0) aiVectorFromCities(0, 1);
        return;
    }
    aiVectorFromCities(0, 0);
    // The second round is skipped for controller 0, which also has the smaller allowance per city
    // in aiVectorFromCities.
    if (g.Side[gAiCurSide].nController != 0) aiVectorFromCities(1, 0);
}

void aiVectorFromCities(uint16_t second, uint16_t toNeutral) {
    if (!sideValid()) return;
    const SideRec& side = g.Side[gAiCurSide];
    const AiSideRec& rec = g.AiSide[gAiCurSide];
    // The two rounds split the stack limit: with nStackMax 7 the first sends up to 4 and the
    // second up to 3. Controller 0 is capped at 2.
    int count = second ? side.nStackMax / 2 : (side.nStackMax + 1) / 2;
    if (side.nController == 0 && count > 2) count = 2;
    bool served[kMaxCities] = {};
    // Each pass marks one city as served, so the loop ends once no needy city is left. Earlier
    // cities get first pick of the waiting armies.
    for (;;) {
        int16_t city = -1;
        int best = 0;
        for (int c = cityCount() - 1; c >= 0; --c) {
            if (served[c] || !ownStandingCity(c) || !needsArmies(rec.nCityRole[c], toNeutral)) continue;
            // The lowest key goes first. For attackers that favours a low nRoleCount, with a small
            // roll to vary the order; for neutral and search cities the order is left to the dice.
            const int key = toNeutral ? xRollDice(1, 10, 0) : rec.nRoleCount[c] + xRollDice(1, 4, 0);
            if (city < 0 || key < best) {
                best = key;
                city = static_cast<int16_t>(c);
            }
        }
        if (city < 0) return;
        served[city] = true;
        aiSendArmiesToCity(static_cast<int16_t>(count), city, 0);
    }
}

void aiSendArmiesToCity(int16_t count, int16_t city, uint16_t) {
    if (!sideValid() || city < 0 || city >= cityCount()) return;
    // At most one hero is sent, and none if one already has this city as home or is on its way.
    bool heroBound = aiHeroBoundForCity(city) != 0;
    for (int sent = 0; sent < count; ++sent) {
        int16_t chosen = 0;
        int best = 0;
        for (int16_t i = static_cast<int16_t>((g.nArmy < kMaxArmies ? g.nArmy : kMaxArmies) - 1); i > 0;
             --i) {
            if (!waitsInDepot(i)) continue;
            const bool hero = armySlot(g.Army[i]) == kHeroSlot;
            if (hero && heroBound) continue;
            const int value =
                hero ? kHeroValue : aiArmyTypeValue(static_cast<int16_t>(armySlot(g.Army[i])), 1);
            // best starts at 0, so an army type valued at 0 or less is not sent. Army index 0 is
            // unused, which lets chosen = 0 mean that nothing was found.
            if (value > best) {
                best = value;
                chosen = i;
            }
        }
        if (!chosen) return;
        heroBound = heroBound || armySlot(g.Army[chosen]) == kHeroSlot;
        aiVectorArmy(chosen, static_cast<uint16_t>(city));
    }
}

int16_t aiHeroBoundForCity(int16_t city) {
    if (!sideValid()) return 0;
    for (int i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || armySide(a) != unsigned(gAiCurSide) || armySlot(a) != kHeroSlot) continue;
        // A negative nX marks an army off the map, so nToCity is considered only for a hero in
        // transit.
        if (a.nHomeCity == city || (a.nX < 0 && a.nToCity == city)) return 1;
    }
    return 0;
}

void aiVectorArmy(int16_t army, uint16_t city) {
    if (city == kNoCity || army < 1 || army >= kMaxArmies || city >= unsigned(cityCount()) ||
        !armyInUse(g.Army[army]))
        return;
    // The changes are made on a copy and handed to postArmyPlan; this function does not write to
    // the record in g.Army itself.
    ArmyRec a = g.Army[army];
    a.aiTask = AI_TASK_NULL;
    a.nToCity = static_cast<int8_t>(city);
    a.nX = a.nY = kArmyInTransit;
    a.nFromCity = a.nHomeCity;
    postArmyPlan(static_cast<uint16_t>(army), a);
}
