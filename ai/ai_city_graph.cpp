// The computer player's graph of cities: up to 12 links from each standing city to the cities it
// reaches, best first, with the cell an attacker stands on and its path cost; components joined by
// up to 10 long links; and the claims that spread the sides over the neutral cities. Built once per
// started or loaded game for the fixed graph side 0, on every machine alike (the claims roll dice).
#include <algorithm>
#include <cstring>

#include "ai/ai_player.h"
#include "engine/debug_log.h"
#include "engine/dice.h"
#include "rules/city_block_stamp.h"
#include "rules/path_finding.h"
#include "rules/path_steps.h"
#include "world/game_state.h"
#include "world/map_records.h"

uint16_t gCityGraphBuilt{};
uint8_t gCityClaim[80];
CityLinkRec gCityLink[80][kAiCityLinks];

namespace {

constexpr int kCandidates = 20;
constexpr int16_t kGraphSide = 0;
constexpr int kLinkPasses = 4;
constexpr int kMaxJoins = 10;
constexpr int kClaimCycles = 40;
constexpr int kJoinBudget = 400;
constexpr int kFarCost = 1000;
constexpr int kFarDistance = 10000;

struct PassSearch {
    uint32_t budget;
    uint16_t skills;
    uint16_t mode;
};
constexpr PassSearch kPasses[kLinkPasses] = {{40, 0, 1}, {40, 2, 1}, {40, 1, 1}, {40, 0, 2}};
constexpr uint32_t kRetryBudget = 100;

int cityCount() {
    return std::clamp<int>(g.nCity, 0, kMaxCities);
}

bool standing(int c) {
    return g.City[c].nLevel != 0;
}

bool onMap(int c) {
    return mapInBounds(g.City[c].nX, g.City[c].nY);
}

uint8_t quadrantOf(int from, int to) {
    const CityRec& c = g.City[from];
    const CityRec& t = g.City[to];
    if (t.nX <= c.nX) return t.nY <= c.nY ? 0 : 3;
    return t.nY <= c.nY ? 1 : 2;
}

CityLinkRec emptyLink() {
    CityLinkRec l{};
    l.nCity = kAiNoCity;
    return l;
}

// A pass's cost in its byte: 0 means "not reached", so a reached cell costs at least 1, and a long
// join link keeps 255 rather than wrapping.
CityLinkPass passOf(int16_t x, int16_t y, int16_t cost) {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
            static_cast<uint8_t>(std::clamp<int>(cost, 1, 255))};
}

// The link cost, or the sea cost where the link cost is 0.
int linkDistance(const CityLinkRec& l) {
    return l.Pass[0].cost != 0 ? l.Pass[0].cost : l.Pass[3].cost;
}

struct Candidates {
    CityLinkRec link[kCandidates];
    uint16_t score[kCandidates];
};

// Every standing city the last search reached goes into its candidate slot with this pass's cell.
int collect(Candidates& cands, int from, int pass) {
    int found = 0;
    for (int j = 0; j < cityCount(); ++j) {
        if (j == from || !standing(j)) continue;
        int slot = -1;
        for (int i = 0; i < kCandidates && slot < 0; ++i)
            if (cands.link[i].nCity == j) slot = i;
        for (int i = 0; i < kCandidates && slot < 0; ++i)
            if (cands.link[i].nCity == kAiNoCity) slot = i;
        if (slot < 0) continue;
        int16_t x = 0, y = 0, water = 0, cost = 0;
        if (!findTileNextToCity(static_cast<int16_t>(j), &x, &y, &water, &cost, kGraphSide)) continue;
        CityLinkRec& l = cands.link[slot];
        l.nCity = static_cast<uint8_t>(j);
        l.nQuadrant = quadrantOf(from, j);
        l.Pass[pass] = passOf(x, y, cost);
        ++found;
    }
    return found;
}

void searchFrom(int city, const PassSearch& s) {
    findReachable(kGraphSide, g.City[city].nX, g.City[city].nY, s.budget, s.skills, s.mode);
}

void gatherCandidates(Candidates& cands, int city) {
    for (CityLinkRec& l : cands.link) l = emptyLink();
    std::fill(std::begin(cands.score), std::end(cands.score), uint16_t{0});
    if (!onMap(city)) return;
    // The start city is the graph side's for the searches, every cell of it put back after.
    const CityBlockStamp stamp(kGraphSide, g.City[city].nX, g.City[city].nY);
    searchFrom(city, kPasses[0]);
    if (collect(cands, city, 0) == 0) {
        searchFrom(city, {kRetryBudget, kPasses[0].skills, kPasses[0].mode});
        collect(cands, city, 0);
    }
    for (int pass = 1; pass < kLinkPasses; ++pass) {
        searchFrom(city, kPasses[pass]);
        collect(cands, city, pass);
    }
}

// Nearness, with a bonus for the first candidate of each quadrant, picked one at a time.
void scoreCandidates(Candidates& cands) {
    int quadrantCount[4] = {};
    bool scored[kCandidates] = {};
    for (;;) {
        int best = -1, bestValue = 0;
        for (int i = 0; i < kCandidates; ++i) {
            const CityLinkRec& l = cands.link[i];
            if (l.nCity == kAiNoCity || scored[i]) continue;
            int value = std::max(0, 100 - linkDistance(l));
            if (quadrantCount[l.nQuadrant & 3] == 0) value += 100;
            if (value > bestValue) {
                best = i;
                bestValue = value;
            }
        }
        if (best < 0) return;
        cands.score[best] = static_cast<uint16_t>(bestValue);
        scored[best] = true;
        ++quadrantCount[cands.link[best].nQuadrant & 3];
    }
}

void keepBest(const Candidates& cands, int city) {
    bool taken[kCandidates] = {};
    for (int slot = 0; slot < kAiCityLinks; ++slot) {
        int best = -1;
        for (int i = 0; i < kCandidates; ++i)
            if (!taken[i] && cands.score[i] > 0 && (best < 0 || cands.score[i] > cands.score[best])) best = i;
        if (best < 0) return;
        taken[best] = true;
        gCityLink[city][slot] = cands.link[best];
    }
}

void addLink(int from, int to, int16_t x, int16_t y, int16_t cost) {
    int slot = kAiCityLinks - 1;
    for (int i = 0; i < kAiCityLinks; ++i)
        if (gCityLink[from][i].nCity == kAiNoCity) {
            slot = i;
            break;
        }
    CityLinkRec& l = gCityLink[from][slot];
    l = emptyLink();
    l.nCity = static_cast<uint8_t>(to);
    l.nQuadrant = quadrantOf(from, to);
    l.Pass[0] = passOf(x, y, cost);
    xDebugLog(2, "city graph: join %d -> %d at %d,%d cost %d (slot %d)\n", from, to, x, y, cost, slot);
}

enum Visit : uint8_t { UNVISITED, TO_VISIT, VISITED };

// Marks what the links reach from the first standing city. False when there is no standing city.
bool markComponent(Visit (&visit)[kMaxCities]) {
    std::fill(std::begin(visit), std::end(visit), UNVISITED);
    int first = -1;
    for (int c = 0; c < cityCount() && first < 0; ++c)
        if (standing(c)) first = c;
    if (first < 0) return false;
    visit[first] = TO_VISIT;
    for (bool swept = true; swept;) {
        swept = false;
        for (int c = 0; c < cityCount(); ++c) {
            if (!standing(c) || visit[c] != TO_VISIT) continue;
            visit[c] = VISITED;
            swept = true;
            for (const CityLinkRec& l : gCityLink[c])
                if (l.nCity < cityCount() && l.Pass[0].cost != 0 && visit[l.nCity] == UNVISITED)
                    visit[l.nCity] = TO_VISIT;
        }
    }
    return true;
}

// The cheapest standing city of the wanted visit mark next to which the last search from `from`
// reached, as a link from it. False when none costs below 1000.
bool cheapestReached(int from, const Visit (&visit)[kMaxCities], bool wantVisited) {
    if (!onMap(from)) return false;
    findReachable(kGraphSide, g.City[from].nX, g.City[from].nY, kJoinBudget, 0, 1);
    int best = -1;
    int16_t bestX = 0, bestY = 0, bestCost = kFarCost;
    for (int c = 0; c < cityCount(); ++c) {
        if (c == from || !standing(c) || (visit[c] == VISITED) != wantVisited) continue;
        int16_t x = 0, y = 0, water = 0, cost = 0;
        if (!findTileNextToCity(static_cast<int16_t>(c), &x, &y, &water, &cost, kGraphSide)) continue;
        if (cost < bestCost) {
            best = c;
            bestX = x;
            bestY = y;
            bestCost = cost;
        }
    }
    if (best < 0) return false;
    addLink(from, best, bestX, bestY, bestCost);
    return true;
}

void joinComponents() {
    for (int join = 0; join < kMaxJoins; ++join) {
        Visit visit[kMaxCities];
        if (!markComponent(visit)) return;
        int a = -1, b = -1, nearest = kFarDistance;
        for (int i = 0; i < cityCount(); ++i) {
            if (!standing(i) || visit[i] != VISITED) continue;
            for (int j = 0; j < cityCount(); ++j) {
                if (!standing(j) || visit[j] == VISITED) continue;
                const int d = tileDistance(g.City[i].nX, g.City[i].nY, g.City[j].nX, g.City[j].nY);
                if (d < nearest) {
                    nearest = d;
                    a = i;
                    b = j;
                }
            }
        }
        if (a < 0) return; // connected, or nothing near enough
        if (!cheapestReached(a, visit, false)) return;
        if (!cheapestReached(b, visit, true)) return;
    }
}

// The nearest neutral, unclaimed city linked from a city the side holds or claims.
void claimFor(int side) {
    int best = -1, bestDistance = 0;
    for (int c = 0; c < cityCount(); ++c) {
        if (!standing(c) || (g.City[c].nOwner != side && gCityClaim[c] != side)) continue;
        for (int k = kAiCityLinks - 1; k >= 0; --k) {
            const CityLinkRec& l = gCityLink[c][k];
            if (l.nCity >= cityCount()) continue;
            const int t = l.nCity;
            if (!standing(t) || g.City[t].nOwner != kNeutralSide || gCityClaim[t] != kAiNoClaim) continue;
            const int d = linkDistance(l);
            if (d != 0 && (best < 0 || d < bestDistance)) {
                best = t;
                bestDistance = d;
            }
        }
    }
    if (best >= 0) gCityClaim[best] = static_cast<uint8_t>(side);
}

bool unclaimedNeutralLeft() {
    for (int c = 0; c < cityCount(); ++c)
        if (standing(c) && g.City[c].nOwner == kNeutralSide && gCityClaim[c] == kAiNoClaim) return true;
    return false;
}

void distributeClaims() {
    std::fill(std::begin(gCityClaim), std::end(gCityClaim), kAiNoClaim);
    bool holder[kPlayingSides] = {};
    for (int c = 0; c < cityCount(); ++c) {
        const int owner = g.City[c].nOwner;
        if (!standing(c) || owner >= kPlayingSides) continue;
        gCityClaim[c] = static_cast<uint8_t>(owner);
        holder[owner] = true;
    }
    for (int cycle = 0; cycle < kClaimCycles; ++cycle) {
        if (!unclaimedNeutralLeft()) return;
        int waiting[kPlayingSides];
        int n = 0;
        for (int s = 0; s < kPlayingSides; ++s)
            if (holder[s]) waiting[n++] = s;
        while (n > 0) {
            const int pick = std::clamp<int>(xRollDice(1, static_cast<int16_t>(n), 0), 1, n) - 1;
            const int side = waiting[pick];
            std::copy(waiting + pick + 1, waiting + n, waiting + pick);
            --n;
            claimFor(side);
        }
    }
}

} // namespace

void aiBuildCityGraph() {
    gCityGraphBuilt = 1;
    setPathIgnoreHiddenMap(true);
    for (auto& links : gCityLink)
        for (CityLinkRec& l : links) l = emptyLink();
    Candidates cands;
    for (int c = 0; c < cityCount(); ++c) {
        if (!standing(c)) continue;
        gatherCandidates(cands, c);
        scoreCandidates(cands);
        keepBest(cands, c);
    }
    joinComponents();
    distributeClaims();
    aiInitSideRecords();
    setPathIgnoreHiddenMap(false);
}
