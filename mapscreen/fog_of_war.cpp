/*
 * Keeps what each side has explored and what the current side can see, as bits in the map cells.
 * Exploration lasts in bySeenBy; applyExplorationView derives the view bits of wFeature from it,
 * and storeExploration adds the side bit back to it outside network games. Fog has no lasting
 * record: rebuildFog covers the whole map and then clears it around the side's cities and armies.
 * Both layers share the same walks over reaches and sights, and do nothing when their option is
 * off, except that a new game without the hidden map marks every cell as seen.
 */
#include "mapscreen/fog_of_war.h"

#include "engine/application.h"
#include "engine/control_calls.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/strategic_map.h"
#include "rules/turn_sides.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/options_records.h"

// Both callers test the pointer, so a null one turns the notice off.
void (*gExplorationChanged)() = discardMoveUndo;

namespace {

constexpr uint16_t kSideBit = 1u << 11, kShownBit = 1u << 12, kFogBit = 1u << 13;

// Calls f for every cell of the reach of radius r around (x, y) that lies on the map.
template <typename F>
void forReach(int16_t x, int16_t y, int16_t r, F&& f) {
    // With r = 2 the 5 x 5 square loses its four corners, where 2 + 2 exceeds 3, and f gets 21
    // cells. Cells off the map come back as null and are skipped.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (inReach(dx, dy, r))
                if (MapCell* c = mapCellAt(x + dx, y + dy)) f(*c);
}

template <typename F>
void forEveryCell(F&& f) {
    for (int y = 0; y < gMapHeader.nHeight; ++y)
        for (int x = 0; x < gMapHeader.nWidth; ++x)
            if (MapCell* c = mapCellAt(x, y)) f(*c);
}

bool armyOnMap(const ArmyRec& a) {
    return armyInUse(a) && mapInBounds(a.nX, a.nY);
}

int16_t viewRange(const ArmyRec& a) {
    return static_cast<int16_t>(armyViewBonus(a));
}

// Calls f(x, y, range) for each of the four cells of every city with a level that passes keep,
// and for every army on the map that passes keepArmy.
template <typename City, typename Army, typename F>
void forEachSight(City&& keep, Army&& keepArmy, F&& f) {
    // A city covers 2 x 2 cells from (nX, nY), and q = 0 to 3 steps through them, each with a
    // reach of level + 2: a level 1 city sees 3 cells far. The second bound keeps the index inside
    // the array whatever the count says.
    for (int i = 0; i < g.nCity && i < kMaxCities; ++i) {
        const CityRec& c = g.City[i];
        if (c.nLevel == 0 || !keep(c)) continue;
        for (int q = 0; q < 4; ++q)
            f(static_cast<int16_t>(c.nX + q % 2), static_cast<int16_t>(c.nY + q / 2),
              static_cast<int16_t>(c.nLevel + 2), static_cast<int16_t>(c.nOwner));
    }
    for (int i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyOnMap(a) && keepArmy(a)) f(a.nX, a.nY, viewRange(a), static_cast<int16_t>(armySide(a)));
    }
}

bool hasLivePersonSide() {
    return countLivePersonSides() > 0;
}

// A computer side while a person plays: its exploration stays off the screen.
bool hiddenFromScreen(int16_t side) {
    // With no live person side left nothing is held back, so a game among computer sides can be
    // watched.
    return hasLivePersonSide() && !isPersonSide(side);
}

} // namespace

// Without the hidden map every side has seen every cell. With it, the cells are wiped first and
// the starting sights are then added to bySeenBy alone, because they are marked by side number;
// the view bits stay clear here.
void initExploration() {
    const bool hidden = optHiddenMap(g.Options) != 0;
    forEveryCell([&](MapCell& c) {
        c.bySeenBy = hidden ? 0 : 0xFF;
        c.wFeature = static_cast<uint16_t>(hidden ? c.wFeature & ~(kSideBit | kShownBit)
                                                  : c.wFeature | kSideBit | kShownBit);
    });
    xSetBitmapFile(kStratUnfoggedBitmap, stratPictureName(gScreenWidth == 640 ? 100 : 200),
                   FILE_KIND_SCENARIO);
    if (!hidden) return;
    xLoadBitmap(kStratUnfoggedBitmap);
    // Every city with a level passes, whoever owns it; markExplored turns away owners that are not
    // playing sides.
    forEachSight([](const CityRec&) { return true; },
                 [](const ArmyRec& a) { return armySide(a) != kNeutralSide; },
                 [](int16_t x, int16_t y, int16_t r, int16_t side) { markExplored(x, y, r, side); });
}

// One call writes one layer: a side number sets that side's bit in bySeenBy, a negative code sets
// view bits. Side 3 gives seen = 8 and bits = 0, kExploreSideBit gives seen = 0 and bit 11.
void markExplored(int16_t x, int16_t y, int16_t r, int16_t code) {
    if (!optHiddenMap(g.Options) || code >= kPlayingSides || code < kExploreBothBits) return;
    const uint16_t bits = code == kExploreSideBit    ? kSideBit
                          : code == kExploreShownBit ? kShownBit
                          : code == kExploreBothBits ? uint16_t(kSideBit | kShownBit)
                                                     : uint16_t(0);
    const auto seen = code >= 0 ? static_cast<uint8_t>(1u << code) : uint8_t(0);
    bool changed = false;
    forReach(x, y, r, [&](MapCell& c) {
        // A mask of zero always compares equal, so the layer this call leaves alone never makes a
        // cell fresh.
        const bool fresh = (c.wFeature & bits) != bits || (c.bySeenBy & seen) != seen;
        c.wFeature |= bits;
        c.bySeenBy |= seen;
        if (fresh && !changed) {
            changed = true;
            if (gExplorationChanged) gExplorationChanged();
        }
    });
}

void exploreAround(int16_t x, int16_t y, int16_t r, int16_t side, int16_t updateMiniMap) {
    if (!optHiddenMap(g.Options) || side < 0 || side >= kPlayingSides) return;
    const bool here = g.Side[side].nPlayer == gNet.nLocalPlayer;
    const bool offScreen = hiddenFromScreen(side) && !optHotSeatView(g.Options);
    // The view bits change only on the machine that plays the side, while the lasting record below
    // is written on every machine that runs this call. An off-screen computer side gets the side
    // bit without the shown bit.
    if (here) markExplored(x, y, r, offScreen ? kExploreSideBit : kExploreBothBits);
    markExplored(x, y, r, side);
    if (updateMiniMap && here && !offScreen) gStrategicMap.uncoverArea(x, y, r);
}

// With revealAll the cells free of fog become both explored and shown, whatever the record says.
// Otherwise the side bit comes from the record, and a side number out of range has seen nothing.
void applyExplorationView(int16_t side, int16_t revealAll) {
    const bool keepScreen = hiddenFromScreen(side);
    const auto seen = side >= 0 && side < kPlayingSides ? static_cast<uint8_t>(1u << side) : uint8_t(0);
    forEveryCell([&](MapCell& c) {
        bool sideBit = false, shown = false;
        if (revealAll) {
            sideBit = shown = (c.wFeature & kFogBit) == 0;
        } else {
            sideBit = (c.bySeenBy & seen) != 0;
            // A computer side's turn leaves the shown bits as they were, so the person keeps
            // looking at the same map.
            shown = keepScreen ? (c.wFeature & kShownBit) != 0 : sideBit;
        }
        c.wFeature = static_cast<uint16_t>((c.wFeature & ~(kSideBit | kShownBit)) | (sideBit ? kSideBit : 0) |
                                           (shown ? kShownBit : 0));
    });
}

// In a network game every machine has already recorded the side's exploration as its moves and
// battles were applied; what this machine's view holds beyond that (the sight of computer sides
// played here) is its own and must not reach the shared record, or the machines fall out of step.
void storeExploration(int16_t side) {
    if (side < 0 || side >= kPlayingSides || isNetworkGame()) return;
    forEveryCell([&](MapCell& c) {
        // Bits are only added, so a side never forgets a cell. The shown bit plays no part.
        if (c.wFeature & kSideBit) c.bySeenBy |= static_cast<uint8_t>(1u << side);
    });
}

void rebuildFog(int16_t side) {
    if (!optFogOfWar(g.Options)) return;
    if (side < 0) side = g.nCurSide;
    // The fog must cover the map before the sights are cut out of it; otherwise cells that the
    // side no longer sees would stay clear. Clearing it again also calls gExplorationChanged, so a
    // rebuild can make the undo snapshot stale.
    forEveryCell([](MapCell& c) { c.wFeature |= kFogBit; });
    forEachSight([side](const CityRec& c) { return c.nOwner == side; },
                 [side](const ArmyRec& a) { return armySide(a) == static_cast<unsigned>(side); },
                 [](int16_t x, int16_t y, int16_t r, int16_t) { clearFogAround(x, y, r); });
}

void clearFogAround(int16_t x, int16_t y, int16_t r) {
    if (!optFogOfWar(g.Options)) return;
    bool changed = false;
    forReach(x, y, r, [&](MapCell& c) {
        // Cells already clear are passed over, so a move within known sight does not fire the
        // notice.
        if (!(c.wFeature & kFogBit)) return;
        c.wFeature &= static_cast<uint16_t>(~kFogBit);
        if (!changed) {
            changed = true;
            if (gExplorationChanged) gExplorationChanged();
        }
    });
}
