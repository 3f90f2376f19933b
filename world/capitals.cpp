/*
 * Changes who owns a city and deals out neutral cities at the start of a game. Every change of
 * owner here goes through giveCityToSide, which writes the owner, restamps the map cells and
 * rebuilds the production. distributeCities starts its searches from the capitals, so these must
 * be set before it runs.
 */
#include "world/capitals.h"

#include "engine/dice.h"
#include "world/city_production.h"
#include "world/game_state.h"
#include "world/map_stamping.h"
#include "world/state_queries.h"

namespace {

struct SearchPoint {
    int16_t x;
    int16_t y;
};

bool validCity(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities;
}

} // namespace

bool sideInPlay(int16_t side) {
    return side >= 0 && side < kPlayingSides && g.Side[side].bInGame && g.Side[side].bAlive;
}

void assignRandomCapital(int16_t side) {
    int neutral = 0;
    for (int i = 0; i < g.nCity && i < kMaxCities; ++i)
        if (g.City[i].nOwner == kNeutralSide) ++neutral;
    if (neutral == 0) return;
    int k = xRollDice(1, static_cast<int16_t>(neutral), 0) - 1;
    // Short-circuiting lets k drop only on neutral cities: with k = 1 the second neutral city in
    // table order is taken.
    for (int16_t i = 0; i < g.nCity && i < kMaxCities; ++i)
        if (g.City[i].nOwner == kNeutralSide && k-- == 0) {
            setCapital(side, i);
            return;
        }
}

void setCapital(int16_t side, int16_t city) {
    if (side < 0 || side >= kPlayingSides || !validCity(city)) return;
    g.Side[side].nCapital = city;
    g.Side[side].nHomeCity = city;
    giveCityToSide(side, city);
}

void giveCityToSide(int16_t side, int16_t city) {
    if (side < 0 || side >= kSides || !validCity(city)) return;
    // The owner goes in before the rebuild, which sorts the slots by the army types of nOwner.
    g.City[city].nOwner = static_cast<uint8_t>(side);
    stampCityCells(city);
    rebuildCityProduction(city, side);
}

void distributeCities(const int16_t (&quota)[8]) {
    int owned[kPlayingSides] = {};
    SearchPoint current[kPlayingSides] = {};
    SearchPoint home[kPlayingSides] = {};
    // Only sides in play with a capital take part: the search starts from the capital.
    bool taking[kPlayingSides] = {};
    for (int16_t side = 0; side < kPlayingSides; ++side) {
        const int16_t capital = g.Side[side].nCapital;
        if (!sideInPlay(side) || !validCity(capital)) continue;
        taking[side] = true;
        // The capital counts towards the quota, so a quota of 3 hands out two more cities.
        owned[side] = 1;
        home[side] = current[side] = {g.City[capital].nX, g.City[capital].nY};
    }
    auto wants = [&](int side) { return taking[side] && owned[side] < quota[side]; };
    // The first side in order from `from` (wrapping) that still wants a city; -1 after 10 sides.
    auto nextFrom = [&](int from) {
        for (int tried = 0; tried < 10; ++tried) {
            const int side = (from + tried) % kPlayingSides;
            if (wants(side)) return side;
        }
        return -1;
    };

    // A roll of 8 wraps to side 0, so each side is equally likely to be tried first.
    int side = nextFrom(xRollDice(1, 8, 0) % kPlayingSides);
    while (side >= 0) {
        const int16_t city = nearestCity(current[side].x, current[side].y, kNeutralSide, false);
        // When no neutral city is left the whole deal ends, even with quotas still open.
        if (!validCity(city)) return;
        giveCityToSide(static_cast<int16_t>(side), city);
        ++owned[side];
        // Rolls 1-5 send the next search back to the capital, 6-10 continue it from the city just
        // gained.
        if (xRollDice(1, 10, 0) - 1 < 5)
            current[side] = home[side];
        else
            current[side] = {g.City[city].nX, g.City[city].nY};
        side = nextFrom(side + 1);
    }
}
