/*
 * Holds the lists the mini-map modes read and numbers a side's heroes. One walk visits the summary
 * heroes and then the joined ones, and both the lookup and the count run on it, so an index below
 * the count finds an entry.
 */
#include "mapscreen/minimap_sources.h"

#include <cstring>

#include "world/game_state.h"

CityOwnerHistory gCityOwnerHistory;
uint8_t gReportHistoryMode = 0;
MiniMapEventList gMiniMapEvents;
MiniMapSpellList gMiniMapSpells;
const uint8_t* gMiniMapDeployAreas = nullptr;

namespace {

constexpr int16_t kHeroJoinedKind = 14;

// Calls `each` for every hero of the sequence until it answers false.
template <typename Each>
void forEachSequenceHero(int16_t side, const MiniMapEventList& events, Each each) {
    if (side < 0 || side >= kPlayingSides) return;
    for (const HeroSummaryRec& h : g.HeroSummary[side]) {
        if (!h.bUsed) continue;
        HeroSequenceEntry e{};
        // Copies 16 bytes into a zeroed field of 17, so the name is terminated even when it fills
        // its source.
        std::memcpy(e.szName, h.szName, 16);
        e.nHeroId = h.nHeroId;
        e.nX = h.nX;
        e.nY = h.nY;
        e.bSummary = true;
        if (!each(e)) return;
    }
    for (int i = 0; i < events.nCount && events.pEvents; ++i) {
        const MiniMapEvent& m = events.pEvents[i];
        // The cast cannot change the side, as negative values were refused above.
        if (m.nImportance != kHeroJoinedKind || m.nSide != static_cast<uint16_t>(side)) continue;
        HeroSequenceEntry e{};
        std::memcpy(e.szName, m.szName, sizeof m.szName);
        e.nHeroId = m.nC;
        e.nX = static_cast<int16_t>(m.nA);
        e.nY = static_cast<int16_t>(m.nB);
        if (!each(e)) return;
    }
}

} // namespace

bool heroSequenceEntry(int16_t side, int index, const MiniMapEventList& events, HeroSequenceEntry* out) {
    bool found = false;
    forEachSequenceHero(side, events, [&](const HeroSequenceEntry& e) {
        // Counts down to the wanted hero; true moves the walk on. A negative index finds nothing.
        if (index-- != 0) return true;
        if (out) *out = e;
        found = true;
        return false;
    });
    return found;
}

int heroSequenceCount(int16_t side, const MiniMapEventList& events) {
    int n = 0;
    // Counts and, as n is then at least 1, answers true so that the walk reaches the end.
    forEachSequenceHero(side, events, [&](const HeroSequenceEntry&) { return ++n > 0; });
    return n;
}
