/*
 * Records in byKnownBy which sides know a ruin and passes the news to the player at this machine.
 * discoverNearbyRuin finds a ruin by distance and hands it to msgRuinKnown, which changes the game
 * state first and notifies last.
 */
#include "world/ruin_discovery.h"

#include <cstdio>
#include <cstdlib>

#include "world/game_state.h"
#include "world/scenario_load_services.h"
#include "world/state_queries.h"
#include "world/world_services.h"

namespace {
int gDiscoveryCounter = 0;
} // namespace

void msgRuinKnown(int16_t side, int16_t ruin, int16_t mode, const char* text) {
    if (side < 0 || side >= kPlayingSides || ruin < 0 || ruin >= g.nRuin || ruin >= kMaxRuins) return;
    char shown[kRuinKnownTextMax + 1];
    std::snprintf(shown, sizeof shown, "%s", text ? text : "");
    RuinRec& r = g.Ruin[ruin];
    const bool discovery = optRuinsHidden(g.Options) != 0;
    const bool hiddenMap = optHiddenMap(g.Options) != 0;
    // State changes come before the test for the viewing side, so they happen whichever side is
    // shown here.
    if (discovery) r.byKnownBy = static_cast<uint8_t>(r.byKnownBy | (1u << side));
    if (hiddenMap) revealRectTo(side, static_cast<int16_t>(r.nX - 1), static_cast<int16_t>(r.nY - 1), 3, 3);
    if (discovery || hiddenMap) rebuildMapOccupancy();
    if (side != g.nViewSide || mode == 0) return;
    if (mode == 2)
        callWorldService(gWorldServices.postMapMessage, shown, int16_t{20});
    else if (g.Side[side].nController == kControllerPerson)
        callWorldService(gWorldServices.ruinDiscovered, ruin, shown);
}

bool discoverNearbyRuin(int16_t side, int16_t x, int16_t y, int16_t radius) {
    // Advances before any test, so refused calls count too. With radius 3, the counter values 0, 1
    // and 2 pass: 3 calls in 10.
    gDiscoveryCounter = (gDiscoveryCounter + 1) % 10;
    if (!optRuinsHidden(g.Options) || !optRuinsNearby(g.Options) || gDiscoveryCounter >= radius ||
        g.nRuin <= 0)
        return false;
    if (side < 0 || side >= kPlayingSides) return false;
    for (int16_t i = 0; i < g.nRuin && i < kMaxRuins; ++i) {
        const RuinRec& r = g.Ruin[i];
        if (r.byKnownBy & (1u << side)) continue;
        // With radius 3, offsets 2 and 1 are in reach, 2 and 2 are not.
        if (std::abs(r.nX - x) + std::abs(r.nY - y) > radius) continue;
        char text[kRuinKnownTextMax + 1];
        std::snprintf(text, sizeof text, "You have discovered %.16s!", r.szName);
        msgRuinKnown(side, i, 2, text);
        // One ruin per call; others in reach wait for a later one.
        return true;
    }
    return false;
}

void resetRuinDiscovery() {
    gDiscoveryCounter = 0;
}
