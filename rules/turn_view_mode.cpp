/*
 * Derives g.nViewMode and g.nWatchMode from the sequencer's current side, the map options and the
 * number of live person sides, and stores both in g. Network games are settled first, then games
 * without a live person side.
 */
#include "rules/turn_view_mode.h"

#include "rules/turn_sides.h"
#include "world/turn_sequencer.h"

namespace {

// A computer side's moves are shown by the side's watch flag, within what may be seen.
uint8_t watchOf(bool watched, bool limited) {
    if (!watched) return 0;
    return limited ? 3 : 4;
}

} // namespace

void updateTurnViewMode() {
    const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
    const bool person = isPersonSide(side);
    const int16_t viewed = g.nViewSide;
    const bool hidden =
        optHiddenMap(g.Options) && viewed >= 0 && viewed < kSides && !g.Side[viewed].bMapRevealed;
    const bool fog = optFogOfWar(g.Options) != 0;
    const bool watched = side >= 0 && side < kSides && g.Side[side].bWatch;
    const bool limited = hidden || fog;

    if (isNetworkGame()) {
        g.nViewMode = 0;
        g.nWatchMode = person ? 2 : limited ? 3 : 4;
        return;
    }
    const int persons = countLivePersonSides();
    if (persons == 0) {
        g.nViewMode = 2;
        g.nWatchMode = 1;
        return;
    }
    g.nViewMode = persons >= 2 ? 1 : 0;
    // With two persons, fog on and bHumanTurnSeen still false, a computer side gets 0 even if it
    // is watched; once the flag is true, a watched side gets 3.
    if (person)
        g.nWatchMode = 2;
    else if (persons >= 2 && (optHiddenMap(g.Options) || fog) && !gTurnSequencer.bHumanTurnSeen)
        g.nWatchMode = 0;
    else
        g.nWatchMode = watchOf(watched, limited);
}
