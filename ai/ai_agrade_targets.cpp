// What the A-grade stack could do next: the best candidate of each kind of target around it, and the
// choice of one task among them by the stack's size, the target's distance and the favoured kind.
#include <algorithm>

#include "ai/ai_agrade_members.h"
#include "ai/ai_player.h"
#include "engine/dice.h"
#include "rules/path_finding.h"
#include "rules/path_steps.h"
#include "rules/quest_generation.h"
#include "world/game_state.h"

// Filled by aiEvaluateAGradeTargets and read by aiChooseAGradeTask, which does not test again
// whether a target still stands. Index -1 means nothing of that kind was found.
AGradeTargetsRec gAGradeTargets;

namespace {

constexpr int16_t kContinuity = 15; // a current target is this much nearer
// Given to a quest target that cannot be reached now; it lands in the far band of byDistance, so
// the quest stays a candidate at its lowest value.
constexpr int16_t kNoCost = 10000;

int countOf(int16_t n, int table) {
    return std::clamp<int>(n, 0, table);
}

bool isCurrent(uint16_t kind, int index) {
    const AiSideRec* rec = aGradeSide();
    return rec && rec->nTargetKind == kind && rec->nTargetIndex == index;
}

int roll6() {
    return xRollDice(1, 6, 0);
}

// Base 4 at cost 12 gives 4 + 38 = 42. Costs from 50 up add nothing, and a discounted cost below
// zero adds more than 50.
int nearness(int base, int cost) {
    return base + std::max(0, 50 - cost);
}

// Keeps the candidate when its rating is strictly above the best so far.
void offer(AGradeCandidate& best, int& bestRating, int rating, int index, int cost, int opportunities) {
    // Ratings start against a best of 0, and of equal ratings the first one offered stays.
    if (rating <= bestRating) return;
    bestRating = rating;
    best = {static_cast<int16_t>(index), static_cast<int16_t>(cost), static_cast<int16_t>(opportunities)};
}

// Rates a candidate on (x, y) at the cost: 1d6, nearness, and the opportunities around it, weighted.
void offerAt(AGradeCandidate& best, int& bestRating, int index, int cost, int x, int y, int weight) {
    const int o = aiCountNearbyOpportunities(static_cast<int16_t>(x), static_cast<int16_t>(y));
    offer(best, bestRating, nearness(roll6(), cost) + weight * o, index, cost, o);
}

// The cost of the best reachable cell next to the city, or -1.
int costNextToCity(int city) {
    int16_t x = 0, y = 0, water = 0, cost = 0;
    // Failure is -1 here, whereas getPathDistance answers 0 for a cell out of reach, so callers
    // test the two differently.
    return findTileNextToCity(static_cast<int16_t>(city), &x, &y, &water, &cost, gAiCurSide) ? cost : -1;
}

// The cost next to a standing city that the stack wins against at least `wins` times in 100, else -1.
int winnableCityCost(int c, int wins) {
    const CityRec& city = g.City[c];
    if (city.nLevel == 0) return -1;
    const int cost = costNextToCity(c);
    return cost >= 0 && aiWinPercent(static_cast<uint16_t>(city.nX), static_cast<uint16_t>(city.nY)) >= wins
               ? cost
               : -1;
}

// Explored ruins are out. On a hidden map the side must have seen the cell, and with hidden ruins
// its own bit in byKnownBy must be set: side 3 needs the bit of value 8.
bool ruinOpen(const RuinRec& r) {
    if (r.bExplored) return false;
    if (optHiddenMap(g.Options) && !aiCellSeenBy(r.nX, r.nY, static_cast<uint8_t>(gAiCurSide))) return false;
    return !optRuinsHidden(g.Options) || (r.byKnownBy >> gAiCurSide & 1) != 0;
}

int proximity(int x, int y, int tx, int ty) {
    const int d = tileDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(tx),
                               static_cast<int16_t>(ty));
    return (d < 26 ? 1 : 0) + (d < 16 ? 1 : 0);
}

int liveCitiesOf(int owner) {
    int n = 0;
    for (int c = 0; c < countOf(g.nCity, kMaxCities); ++c)
        if (g.City[c].nLevel > 0 && g.City[c].nOwner == owner) ++n;
    return n;
}

// A task's value: the far value, or the near one at a cost up to 10, or the middle one up to 20.
int byDistance(int cost, int far, int nearValue, int middle) {
    // The parameters run far, near, middle: with 4, 8, 6 a cost of 10 yields 8, a cost of 11 to 20
    // yields 6 and 21 yields 4.
    return cost <= 10 ? nearValue : cost <= 20 ? middle : far;
}

int favoured(uint16_t kind) {
    const AiSideRec* rec = aGradeSide();
    return rec && rec->nBias == kind ? rec->nBiasBonus : 0;
}

int crowdValue(int opportunities) {
    // Up to five opportunities are worth nothing; nine give (9 - 4) / 2 = 2.
    return std::max(0, (opportunities - 4) / 2);
}

bool isCityQuest(uint16_t kind) {
    return kind == QUEST_VISIT_CITY || kind == QUEST_SCOUT_CITY || kind == QUEST_OCCUPY_CITY ||
           kind == QUEST_RAZE_CITY;
}

} // namespace

void aiClearAGradeTargets() {
    constexpr AGradeCandidate kNone{-1, 0, 0};
    AGradeTargetsRec& t = gAGradeTargets;
    t.Ruin = t.Site = t.Hero = t.FormCity = t.NeutralCity = t.EnemyCity = t.Item = kNone;
    t.nEnemyCityValue = 0;
    t.nQuestCity = t.nQuestHero = -1;
    t.nQuestCost = 0;
    t.nMembers = 0;
}

void aiEvaluateAGradeTargets() {
    AiSideRec* rec = aGradeSide();
    if (!rec || rec->nAStackArmy[0] == 0 || rec->nAStackArmy[0] >= kMaxArmies) return;
    aiClearAGradeTargets();
    // The order matters: the flood starts from the selected stack, and the ratings below read
    // their distances from that flood. aiClearAGradeTargets has to come before them because each
    // stores a result only when it finds a candidate.
    aiSelectStack(rec->nAStackArmy);
    // The field covers three turns of the hero's movement.
    aiFloodFromStack(3u * armyMaxMoves(g.Army[rec->nAStackArmy[0]]));
    aiRateRuinTarget();
    aiRateSiteTarget();
    aiRateHeroTarget();
    aiRateFormCityTarget();
    aiRateNeutralCityTarget();
    aiRateEnemyCityTarget();
    aiRateQuestTarget();
    aiRateItemTarget();
    gAGradeTargets.nMembers = static_cast<int16_t>(
        std::count_if(rec->nAStackArmy + 1, std::end(rec->nAStackArmy), [](uint16_t m) { return m != 0; }));
}

// Scores open ruins and standing neutral cities that can be reached, nearer ones double; whether
// the stack could win the city is not asked. A ruin 10 tiles away and a neutral city 20 away give
// 2 + 1 = 3.
int16_t aiCountNearbyOpportunities(int16_t x, int16_t y) {
    int n = 0;
    for (int i = 0; i < countOf(g.nRuin, kMaxRuins); ++i) {
        const RuinRec& r = g.Ruin[i];
        // The target's own cell is passed over so that a ruin does not count as its own neighbour.
        if ((r.nX == x && r.nY == y) || getPathDistance(gAiCurSide, r.nX, r.nY) == 0 || !ruinOpen(r))
            continue;
        n += proximity(x, y, r.nX, r.nY);
    }
    for (int c = 0; c < countOf(g.nCity, kMaxCities); ++c) {
        const CityRec& city = g.City[c];
        if (city.nOwner != kNeutralSide || city.nLevel == 0 || (city.nX == x && city.nY == y) ||
            costNextToCity(c) < 0)
            continue;
        n += proximity(x, y, city.nX, city.nY);
    }
    return static_cast<int16_t>(n);
}

void aiRateRuinTarget() {
    int best = 0;
    for (int i = 0; i < countOf(g.nRuin, kMaxRuins); ++i) {
        const RuinRec& r = g.Ruin[i];
        int d = getPathDistance(gAiCurSide, r.nX, r.nY);
        if (!ruinOpen(r) || d == 0) continue;
        // Discounted only after the test for 0: a current ruin at distance 15 becomes 0 here and
        // would otherwise pass for unreachable. The lower cost is also stored and can move the
        // ruin into a nearer band of byDistance.
        if (isCurrent(AGRADE_RUIN, i)) d -= kContinuity;
        offerAt(gAGradeTargets.Ruin, best, i, d, r.nX, r.nY, 1);
    }
}

void aiRateSiteTarget() {
    const AiSideRec* rec = aGradeSide();
    if (!rec) return;
    // The hero counts as well; with fewer than four members lacking a blessing no site is rated.
    const auto unblessed =
        std::count_if(std::begin(rec->nAStackArmy), std::end(rec->nAStackArmy),
                      [](uint16_t m) { return m != 0 && m < kMaxArmies && !armyBlessed(g.Army[m]); });
    if (unblessed < 4) return;
    int best = 0;
    for (int i = 0; i < countOf(g.nSite, kMaxSites); ++i) {
        const SiteRec& s = g.Site[i];
        if (s.bRazed || s.nType >= kSiteTypes || g.SiteType[s.nType].Bonus.nCode != BONUS_BLESS) continue;
        if (optHiddenMap(g.Options) && !aiCellSeenBy(s.nX, s.nY, static_cast<uint8_t>(gAiCurSide))) continue;
        int d = getPathDistance(gAiCurSide, s.nX, s.nY);
        if (d == 0) continue;
        if (isCurrent(AGRADE_SITE, i)) d -= kContinuity;
        offerAt(gAGradeTargets.Site, best, i, d, s.nX, s.nY, 1);
    }
}

void aiRateHeroTarget() {
    int best = 0;
    for (int i = countOf(g.nArmy, kMaxArmies) - 1; i >= 0; --i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || int(armySide(a)) == gAiCurSide || armySlot(a) != kHeroSlot || armyInvisible(a) ||
            a.nX < 0 || a.nY < 0)
            continue;
        const int16_t city = cityAtTile(static_cast<uint16_t>(a.nX), a.nY, false);
        // A hero inside a city is measured to the cells around it, so the two cases fail
        // differently: 0 in the open, -1 at a city.
        int d = city < 0 ? getPathDistance(gAiCurSide, a.nX, a.nY) : costNextToCity(city);
        if ((city < 0 && d == 0) || (city >= 0 && d < 0)) continue;
        if (!aiIsHostile(static_cast<int16_t>(armySide(a))) || aiWinPercent(a.nX, a.nY) <= 94) continue;
        // Taken before the discount, so being the current target does not raise the rating; it
        // only lowers the cost that aiChooseAGradeTask sees.
        const int rating = roll6() + std::max(0, 30 - d);
        if (isCurrent(AGRADE_HERO, i)) d -= kContinuity;
        offer(gAGradeTargets.Hero, best, rating, i, d, 0);
    }
}

// Finds a place to fall back on: aiChooseAGradeTask turns to it only when no other task is chosen.
// Opportunities weigh double, so cities near open ruins and neutral cities are preferred.
void aiRateFormCityTarget() {
    int best = 0;
    for (int c = countOf(g.nCity, kMaxCities) - 1; c >= 0; --c) {
        const CityRec& city = g.City[c];
        if (city.nOwner != gAiCurSide || city.nLevel == 0) continue;
        const int d = getPathDistance(gAiCurSide, city.nX, city.nY);
        if (d == 0) continue;
        offerAt(gAGradeTargets.FormCity, best, c, d, city.nX, city.nY, 2);
    }
}

void aiRateNeutralCityTarget() {
    int best = 0;
    for (int c = countOf(g.nCity, kMaxCities) - 1; c >= 0; --c) {
        const CityRec& city = g.City[c];
        int cost = city.nOwner == kNeutralSide ? winnableCityCost(c, 100) : -1;
        if (cost < 0) continue;
        if (isCurrent(AGRADE_NEUTRAL_CITY, c)) cost -= kContinuity;
        offerAt(gAGradeTargets.NeutralCity, best, c, cost, city.nX, city.nY, 2);
    }
}

void aiRateEnemyCityTarget() {
    // Any other side's city counts: taking one from a friend declares war on him.
    int best = 0;
    for (int c = countOf(g.nCity, kMaxCities) - 1; c >= 0; --c) {
        const CityRec& city = g.City[c];
        if (city.nOwner == kNeutralSide || city.nOwner == gAiCurSide) continue;
        const int cost = winnableCityCost(c, 90);
        if (cost < 0) continue;
        const int live = liveCitiesOf(city.nOwner);
        const int o = aiCountNearbyOpportunities(city.nX, city.nY);
        // At cost 20 with two opportunities, an owner down to two cities and a roll of 3, this is
        // 30 + 4 + 10 + 3 = 47.
        const int rating = std::max(0, 50 - cost) + 2 * o + (live == 2 ? 10 : live == 1 ? 30 : 0) + roll6();
        const int before = best;
        offer(gAGradeTargets.EnemyCity, best, rating, c, cost, o);
        // offer changes best only when it takes the candidate, so the value stays that of the
        // stored city.
        if (best != before)
            gAGradeTargets.nEnemyCityValue = static_cast<int16_t>(live == 2 ? 20 : live == 1 ? 50 : 1);
    }
}

void aiRateQuestTarget() {
    const AiSideRec* rec = aGradeSide();
    if (!rec) return;
    const QuestRec& q = g.Quest[gAiCurSide];
    if (!optQuests(g.Options) || !q.bActive || q.nArmy != rec->nAStackArmy[0]) return;
    AGradeTargetsRec& t = gAGradeTargets;
    if (q.nKind == QUEST_KILL_HERO) {
        if (q.nTarget >= kMaxArmies) return;
        const ArmyRec& a = g.Army[q.nTarget];
        if (!armyInUse(a) || int(armySide(a)) == gAiCurSide || armySlot(a) != kHeroSlot || a.nX < 0 ||
            a.nY < 0)
            return;
        const int16_t city = cityAtTile(static_cast<uint16_t>(a.nX), a.nY, false);
        const int16_t wx = city < 0 ? a.nX : g.City[city].nX, wy = city < 0 ? a.nY : g.City[city].nY;
        if (aiWinPercent(static_cast<uint16_t>(wx), static_cast<uint16_t>(wy)) < 90) return;
        int cost = city < 0 ? getPathDistance(gAiCurSide, a.nX, a.nY) : costNextToCity(city);
        if (cost <= 0) cost = kNoCost;
        t.nQuestHero = static_cast<int16_t>(q.nTarget);
        // For a hero in a city this names the city, which makes aiChooseAGradeTask issue the city
        // task; in the open it is -1 and the hero himself is chased.
        t.nQuestCity = city;
        t.nQuestCost = static_cast<int16_t>(cost);
        return;
    }
    // Only these kinds name a city as their target.
    if (!isCityQuest(q.nKind) || q.nTarget >= countOf(g.nCity, kMaxCities)) return;
    const CityRec& city = g.City[q.nTarget];
    if (city.nLevel == 0 || aiWinPercent(static_cast<uint16_t>(city.nX), static_cast<uint16_t>(city.nY)) < 90)
        return;
    const int cost = costNextToCity(q.nTarget);
    t.nQuestCity = static_cast<int16_t>(q.nTarget);
    t.nQuestHero = -1;
    t.nQuestCost = static_cast<int16_t>(cost < 0 ? kNoCost : cost);
}

void aiRateItemTarget() {
    int best = 0;
    for (int i = 0; i < countOf(g.nItem, kMaxItems); ++i) {
        const ItemRec& item = g.Item[i];
        if (itemState(item) != ITEM_ON_MAP || item.nX < 0 || item.nY < 0) continue;
        int d = getPathDistance(gAiCurSide, item.nX, item.nY);
        if (d == 0) continue;
        if (isCurrent(AGRADE_ITEM, i)) d -= kContinuity;
        offerAt(gAGradeTargets.Item, best, i, d, item.nX, item.nY, 2);
    }
}

// Larger stacks are offered more: ruins and sites from two armies, quests from three, heroes,
// cities and items from four. Either pointer may be null.
void aiChooseAGradeTask(uint16_t* kind, uint16_t* target) {
    const AGradeTargetsRec& t = gAGradeTargets;
    const int n = t.nMembers + 1;
    int best = 0;
    uint16_t chosenKind = AGRADE_NONE, chosen = 0;
    auto consider = [&](int value, uint16_t k, int index) {
        // Only a higher value displaces the choice, so on a tie the kind considered first stays:
        // an enemy hero at 8 holds against a ruin at 8.
        if (value <= best) return;
        best = value;
        chosenKind = k;
        chosen = static_cast<uint16_t>(index);
    };
    if (n >= 4) {
        // Army number 0 stands for no army, so this index must be above 0 where the others may be
        // 0.
        if (t.Hero.nIndex > 0)
            consider(byDistance(t.Hero.nCost, 4, 8, 6) + favoured(AGRADE_HERO), AGRADE_HERO, t.Hero.nIndex);
        if (t.NeutralCity.nIndex >= 0) {
            const int c = crowdValue(t.NeutralCity.nOpportunities);
            // With eight opportunities c is 2, so a cost of 15 gives 5 before any bonus.
            consider(byDistance(t.NeutralCity.nCost, c + 2, c + 4, c + 3) + favoured(AGRADE_NEUTRAL_CITY),
                     AGRADE_NEUTRAL_CITY, t.NeutralCity.nIndex);
        }
        // Neither distance nor bonus enters: the value is 1, or 20 and 50 when the owner has two
        // cities or one left.
        if (t.EnemyCity.nIndex >= 0) consider(t.nEnemyCityValue, AGRADE_ENEMY_CITY, t.EnemyCity.nIndex);
        if (t.Item.nIndex >= 0) {
            const int c = crowdValue(t.Item.nOpportunities);
            consider(byDistance(t.Item.nCost, c + 3, c + 5, c + 4) + favoured(AGRADE_ITEM), AGRADE_ITEM,
                     t.Item.nIndex);
        }
    }
    if (n >= 3 && (t.nQuestCity >= 0 || t.nQuestHero >= 0)) {
        const int value = byDistance(t.nQuestCost, 4, 8, 6) + favoured(AGRADE_QUEST_CITY);
        if (t.nQuestCity < 0)
            consider(value, AGRADE_QUEST_HERO, t.nQuestHero);
        else
            consider(value, AGRADE_QUEST_CITY, t.nQuestCity);
    }
    if (n >= 2) {
        const int ro = t.Ruin.nOpportunities, so = t.Site.nOpportunities;
        if (t.Ruin.nIndex >= 0)
            consider(byDistance(t.Ruin.nCost, ro + 2, ro + 4, ro + 3) + favoured(AGRADE_RUIN), AGRADE_RUIN,
                     t.Ruin.nIndex);
        if (t.Site.nIndex >= 0)
            consider(byDistance(t.Site.nCost, so + 1, so + 7, so + 3) + favoured(AGRADE_SITE), AGRADE_SITE,
                     t.Site.nIndex);
    }
    // Applies to a stack of any size, even the hero alone; without such a city the kind stays
    // AGRADE_NONE, for which runStep returns 0.
    if (chosenKind == AGRADE_NONE && t.FormCity.nIndex >= 0) {
        chosenKind = AGRADE_FORM;
        chosen = static_cast<uint16_t>(t.FormCity.nIndex);
    }
    if (kind) *kind = chosenKind;
    if (target) *target = chosen;
}
