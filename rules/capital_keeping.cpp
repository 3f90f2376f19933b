/*
 * Decides when a side's capital must change and applies the change. checkCapital only posts a
 * message, and msgSetCapital writes the new capital after checking ownership again, as the city
 * may have changed hands in between.
 */
#include "rules/capital_keeping.h"

#include "mapscreen/map_view.h"
#include "mapscreen/strategic_map.h"
#include "rules/message_senders.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

bool cityIndex(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities;
}

bool ownsStanding(int16_t side, int16_t city) {
    return cityIndex(city) && g.City[city].nOwner == side && g.City[city].nLevel > 0;
}

} // namespace

void checkCapital(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    const int16_t capital = g.Side[side].nCapital;
    const int16_t home = g.Side[side].nHomeCity;
    if (!cityIndex(capital)) return;
    // The first capital is tried before the present one is checked, so it wins even while the
    // present capital still stands. A city at level 0 is in ruins and does not count.
    if (capital != home && ownsStanding(side, home)) return postSetCapital(side, home);
    if (ownsStanding(side, capital)) return;
    const int16_t nearest =
        nearestCity(g.City[capital].nX, g.City[capital].nY, static_cast<uint16_t>(side), true);
    if (cityIndex(nearest)) postSetCapital(side, nearest);
}

void msgSetCapital(int16_t side, int16_t city) {
    // A capital is one of the side's own cities: what names another's is refused.
    if (side < 0 || side >= kPlayingSides || !cityIndex(city) || g.City[city].nOwner != side) return;
    g.Side[side].nCapital = city;
    // The capital is set for every side, but the view moves just for the person whose turn it is.
    if (side != g.nCurSide || g.Side[side].nController != kControllerPerson) return;
    if (gMapView.bSetUp) gMapView.centreOn(g.City[city].nX, g.City[city].nY, 0, 0);
    gStrategicMap.draw(1, -1, -1);
}
